// TZorvaHighlighter: the base of every highlighter component. A control with a highlighter
// asks it, at fixed points of keyword matching and start-stop parsing, to add its own keyword
// runs and sections. Every hook does nothing by default.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "highlighting/Notifications.h"
#include "platform/core/Component.h"

namespace zorva {

class IzmHighlightHost;
class TSweepRules;
class TZorvaNavigator;

// Key indexes form one numbering across the chain: a control's own keywords are 0 .. K0 - 1
// and its sections 0 .. S0 - 1; the highlighter numbers its own from the bases it is given.
class TZorvaHighlighter : public TComponent, public IzmsNotify {
 public:
  explicit TZorvaHighlighter(TComponent* owner) : TComponent(owner) {}
  // Detaches every control still using it.
  ~TZorvaHighlighter() override;
  const char* ClassName() const override { return "TZorvaHighlighter"; }

  // Sets keyword runs in one paragraph's [start, stop), numbering them from keywordBase;
  // called before the control's own keywords are matched, whatever the control applies.
  virtual void ApplyKeywordsList(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase);
  // When one of its start keys begins in the span, opens the section, moves stop to the key's
  // end and returns true.
  virtual bool FindStart(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t ssBase);
  // Closes the section of its own in force at start when its stop key lies in the span (or
  // the section ends at the paragraph end), moves stop past it and returns true.
  virtual bool FindStop(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t ssBase);
  void Notify(TComponent* sender, TzmEvents events) override;
  // May widen the span to re-parse after an edit; the result is ignored.
  virtual bool FixRange(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase, int32_t ssBase);
  // When its sections are the only ones of host and a paragraph without runs may be parsed
  // whole in one sweep (SectionSweep.h) making what FindStart and FindStop make: the rules
  // of that sweep, valid while neither the highlighter nor its lists change. Null (the
  // default) leaves every paragraph to FindStart and FindStop.
  virtual std::unique_ptr<TSweepRules> SweepRules(IzmHighlightHost& host, int32_t ssBase);

  // The controls using this highlighter, in the order they attached; kept by the controls.
  std::vector<IzmHighlightHost*> MemoList;
};

}  // namespace zorva
