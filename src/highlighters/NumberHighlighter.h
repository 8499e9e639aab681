// TNumberHighlighter: colours decimal digit strings, "$" hexadecimal numbers and, with
// CTypeHex, "0x" hexadecimal numbers, in its one category of attributes.
#pragma once

#include "highlighters/ExtHighlighter.h"

namespace zorva {

class TNumberHighlighter : public TCustomExtHighlighter {
 public:
  // Context 3000, red text.
  explicit TNumberHighlighter(TComponent* owner);
  const char* ClassName() const override { return "TNumberHighlighter"; }

  // The number pass in start's paragraph, around [start, stop): every number there gets a
  // run with key index keywordBase. Active, the lists and the sub-highlighter play no part.
  void ApplyKeywordsList(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase) override;
  // The same for the control whose host is known (an owner passing its own calls on).
  void ApplyNumbers(IzmHighlightHost& host, TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase);

  // AltFont, Background, ContextNum, CTypeHex, Foreground, Separators, Style, Scope, Priority.
  void DefineProperties(TFiler& filer) override;

  bool getCTypeHex() const { return fCTypeHex; }
  void setCTypeHex(bool value);

  using TCustomExtHighlighter::getAltFont;
  using TCustomExtHighlighter::setAltFont;
  TColor getBackground() const { return getBackgnd(); }
  void setBackground(TColor value) { setBackgnd(value); }
  TColor getForeground() const { return getForegnd(); }
  void setForeground(TColor value) { setForegnd(value); }
  int16_t getContextNum() const { return getContext(); }
  void setContextNum(int16_t value) { setContext(value); }
  using TCustomExtHighlighter::getPriority;
  using TCustomExtHighlighter::getScope;
  using TCustomExtHighlighter::getStyle;
  using TCustomExtHighlighter::setPriority;
  using TCustomExtHighlighter::setScope;
  using TCustomExtHighlighter::setStyle;

  // Whether numbers are coloured under the record r in force: its scope value (0 outside
  // runs, -32768 in an application run, else its context cut to 16 bits) equals Scope, or
  // Priority is above 0; OnQueryHilit has the last word.
  bool OkContext(const DynInfoRec& r);

  // Whether the word of length units at word is a number: "$" and hexadecimal digits, with
  // CTypeHex "0x" and hexadecimal digits, or decimal digits.
  bool IsNumber(const char16_t* word, int32_t length) const {
    const char16_t first = word[0];  // most words are rejected here, without a call
    return (first == u'$' || (first >= u'0' && first <= u'9')) && isNumberBody(word, length);
  }
  // The run of a number of length units inside the record enclosing it, numbered keywordBase.
  DynInfoRec NumberRun(const DynInfoRec& enclosing, int32_t keywordBase, int32_t length) const;

 private:
  // IsNumber for a word beginning with "$" or a digit.
  bool isNumberBody(const char16_t* word, int32_t length) const;

  bool fCTypeHex = false;
};

}  // namespace zorva
