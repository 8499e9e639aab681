// What the highlighting engine asks of the control whose text it highlights. The editor
// control implements this; the engine finds it from the navigators it is given.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/List.h"
#include "platform/core/Set.h"
#include "text_model/ParRecords.h"

namespace zorva {

class TKeywordList;
class TParagraphsList;
class TStartStopKeyList;
class TZorvaHighlighter;
class TZorvaNavigator;

class IzmHighlightHost {
 public:
  virtual ~IzmHighlightHost() = default;

  // The document and its registered navigators.
  virtual TParagraphsList& getStore() = 0;
  virtual TList& getNavigators() = 0;
  virtual const TSysCharSet& getDelimiters() const = 0;

  // The control's own lists and whether it applies them.
  virtual TKeywordList& getKeywords() = 0;
  virtual TStartStopKeyList& getStartStopKeys() = 0;
  virtual bool getApplyKeyWords() const = 0;
  virtual bool getApplyStartStopKeys() const = 0;

  // The attached highlighter (null for none); setting it keeps both MemoLists right.
  virtual TZorvaHighlighter* getHighlighter() const = 0;
  virtual void setHighlighter(TZorvaHighlighter* value) = 0;

  // The upper-cased text of [start, start + len) of the paragraph (par, or paragraph parNb
  // when par is null), valid until the next call or edit.
  virtual const char16_t* GetUpText(ParInfo* par, int32_t parNb, int32_t start, int32_t len) = 0;
};

// The host of the control a navigator belongs to; null when it has none.
IzmHighlightHost* HighlightHostOf(const TZorvaNavigator& nav);

}  // namespace zorva
