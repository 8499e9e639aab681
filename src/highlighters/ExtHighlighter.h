// TCustomExtHighlighter: a highlighter with its own keyword and start-stop lists whose entries
// apply by scope and priority relative to the runs in force, its own delimiters, an Active
// switch, events that may veto each match, and a link to a further highlighter.
// TExtHighlighter is the general-purpose component whose lists the application fills.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "highlighters/ExtLists.h"
#include "highlighting/Highlighter.h"
#include "highlighting/WordBreaks.h"
#include "platform/core/Set.h"

namespace zorva {

class IzmHighlightHost;
class TZorvaNavigator;
struct DynInfoRec;
struct TStartKeys;

// A veto on one match: accept is preset to true. stopKey is null for a start key.
using TKeywordEvent =
    std::function<void(TObject* sender, TZorvaNavigator* startKey, TZorvaNavigator* stopKey, int kIndex, bool& accept)>;
// Whether to highlight in text of the given scope: doHilit is preset to the highlighter's answer.
using TQueryHilitEvent = std::function<void(TObject* sender, int16_t scope, bool& doHilit)>;

// Priority with which an entry applies anywhere.
inline constexpr int32_t kPriorityEverywhere = 32767;

class TCustomExtHighlighter : public TZorvaHighlighter {
 public:
  explicit TCustomExtHighlighter(TComponent* owner);
  ~TCustomExtHighlighter() override;
  const char* ClassName() const override { return "TCustomExtHighlighter"; }

  // Own keywords numbered from keywordBase, then the sub-highlighter's.
  void ApplyKeywordsList(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase) override;
  bool FindStart(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t ssBase) override;
  bool FindStop(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t ssBase) override;
  // Widens an edit among a paragraph's leading blanks (or delimiters) through its first word,
  // where positional keys may start or stop applying; true when stop moved.
  bool FixRange(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase, int32_t ssBase) override;
  // Sweep rules (ExtSectionSweep.h) while no veto handler is set and sweepable() holds.
  std::unique_ptr<TSweepRules> SweepRules(IzmHighlightHost& host, int32_t ssBase) override;

  TExtKeywordList& getKeywords() { return *fKeywords; }
  TExtStartStopList& getStartStopKeys() { return *fStartStopKeys; }

  // The characters 27 to 255 of the delimiter set; written, the set becomes its characters
  // (each above 254 taken as 255) and 0 to 26.
  UnicodeString getSeparators() const;
  void setSeparators(const UnicodeString& value);
  const TSysCharSet& getDelimiters() const { return fDelimiters; }
  void setDelimiters(const TSysCharSet& value);

  // An inactive highlighter applies nothing of its own but passes every call on.
  bool getActive() const { return fActive; }
  void setActive(bool value);

  TZorvaHighlighter* getSubHighlighter() const { return fSubHighlighter; }
  // Exception "Circular highlighting references" when the chain from value leads back here;
  // the old link then stays. A new link, like a linked highlighter destroyed, re-applies the
  // keywords of the controls using this one.
  void setSubHighlighter(TZorvaHighlighter* value);

  // Re-applies the keywords of every control using this highlighter.
  void ReApplyKeys();

  TKeywordEvent OnKeyword;
  TKeywordEvent OnStart;
  TKeywordEvent OnStop;
  TQueryHilitEvent OnQueryHilit;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // ReApplyKeys in the design environment outside loading.
  void designChanged();
  // Separators, stored when they are not the default ones.
  void defineSeparators(TFiler& filer);

  // The single category of the one-category highlighters.
  bool getAltFont() const { return fAltFont; }
  void setAltFont(bool value);
  int16_t getContext() const { return fContext; }
  void setContext(int16_t value);
  TColor getBackgnd() const { return fBackgnd; }
  void setBackgnd(TColor value);
  TColor getForegnd() const { return fForegnd; }
  void setForegnd(TColor value);
  TFontStyles getStyle() const { return fStyle; }
  void setStyle(TFontStyles value);
  int32_t getPriority() const { return fPriority; }
  void setPriority(int32_t value);
  int32_t getScope() const { return fScope; }
  void setScope(int32_t value);

  // Whether c (above 254 taken as 255) is a delimiter of this highlighter.
  bool isDelimiter(char16_t c) const { return fDelimiters.contains(c >= 255 ? 255 : static_cast<unsigned char>(c)); }
  // The delimiter set as a table for word breaks.
  const TWordBreaks::TTable& delimiterTable() const { return fDelimiterTable; }
  // The control a navigator of it belongs to (null for none), remembered while it uses this
  // highlighter: the lookup is asked for at every step of parsing.
  IzmHighlightHost* hostOf(const TZorvaNavigator& nav);
  // The run priority of record r for this highlighter's sections numbered from ssBase:
  // 0 outside levelled runs, kPriorityEverywhere in keyword runs, the section entry's
  // priority for its own sections, else 0.
  int32_t runPriority(const DynInfoRec& r, int32_t ssBase) const;
  // The section base of this highlighter in the chain of the control: the control's
  // start-stop count and those of the highlighters above this one; fallback when it is not
  // in that chain.
  int32_t sectionBaseIn(IzmHighlightHost& host, int32_t fallback) const;
  // Whether the sections may be swept (the vetoes aside): active, no sub-highlighter, and
  // every entry opening in plain text only (scope and priority 0), none collapsible. Brings
  // the check flags of the entries up to date.
  bool sweepable();
  // The start keys of the own sections, rebuilt when the list's keys changed.
  const TStartKeys& startKeys();

 private:
  template <typename Value>
  void setDesignValue(Value& field, Value value) {
    if (field == value) return;
    field = value;
    designChanged();
  }
  void applyOwnKeywords(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase);
  bool findOwnStart(IzmHighlightHost& host, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t ssBase);
  bool closeOwnSection(IzmHighlightHost& host, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t entry,
                       int32_t ssBase);

  std::unique_ptr<TExtKeywordList> fKeywords;
  std::unique_ptr<TExtStartStopList> fStartStopKeys;
  std::unique_ptr<const TStartKeys> fStartKeys;
  uint32_t fStartKeysVersion = 0;  // of the list when fStartKeys was built
  TSysCharSet fDelimiters;
  TWordBreaks::TTable fDelimiterTable;
  TZorvaHighlighter* fSubHighlighter = nullptr;
  const void* fLastMemo = nullptr;  // hostOf's last answer, for this navigator control
  IzmHighlightHost* fLastHost = nullptr;
  bool fActive = true;
  bool fAltFont = false;
  int16_t fContext = 0;
  TColor fBackgnd = clNone;
  TColor fForegnd = clNone;
  TFontStyles fStyle;
  int32_t fPriority = 0;
  int32_t fScope = 0;
};

// The general-purpose extended highlighter: its lists, separators, link and events are the
// application's.
class TExtHighlighter : public TCustomExtHighlighter {
 public:
  using TCustomExtHighlighter::TCustomExtHighlighter;
  const char* ClassName() const override { return "TExtHighlighter"; }
  // Active, Separators, Keywords and StartStopKeys.
  void DefineProperties(TFiler& filer) override;
};

// Whether an entry of scope and priority applies where the run in force has context and
// run priority runPriority: everywhere with kPriorityEverywhere, with scope 0 over runs of a
// lower priority, else where the context equals the scope.
inline bool EntryApplies(int32_t scope, int32_t priority, int32_t context, int32_t runPriority) {
  return priority == kPriorityEverywhere || (scope == 0 && runPriority < priority) || scope == context;
}

// Whether the positional option of options holds at offset of the paragraph text:
// woStartPar at offset 0, else woFirstNonBlank after blanks only, else woFirstParWord after
// delimiters only.
bool PositionAllows(TWordOptions options, const char16_t* text, int32_t offset, const TSysCharSet& delimiters);

}  // namespace zorva
