// TCPPHighlighter: C and C++ source: 97 keywords, string literals, single-line and multi-line
// comments, preprocessor directives and numbers, in six categories the application sets.
// Keyword formats changed one by one are kept in the "ModFormats" stream property.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "highlighters/ExtHighlighter.h"
#include "highlighters/HighlightInfo.h"
#include "highlighters/NumberHighlighter.h"
#include "highlighters/WholeWordKeys.h"

namespace zorva {

// The delimiters of the C++ highlighter and its number highlighter: tab, space and
// " ' ( ) , - . / : ; < = > [ ] { }.
TSysCharSet CPPDelimiters();

// Asked, when assigned, before a change of the keyword category restyles every keyword in
// the design environment; false keeps the keywords as they are.
using TConfirmFunc = std::function<bool(const UnicodeString& msg)>;
extern TConfirmFunc ConfirmFunc;

// A handle for editing the keywords at design time; it holds nothing.
class TCPPKeywordList : public TPersistent {
 public:
  const char* ClassName() const override { return "TCPPKeywordList"; }
};

class TCPPHighlighter : public TCustomExtHighlighter {
 public:
  // Start-stop entries, in this order.
  enum TSection : int32_t { kString = 0, kLineComment = 1, kDirective = 2, kBlockComment = 3 };
  static constexpr int32_t kKeywordCount = 97;
  // The options of every keyword of the table.
  static constexpr TWordOptions kKeywordOptions{woMatchCase, woWholeWordsOnly};

  explicit TCPPHighlighter(TComponent* owner);
  ~TCPPHighlighter() override;
  const char* ClassName() const override { return "TCPPHighlighter"; }

  // The extended keyword pass, then the numbers.
  void ApplyKeywordsList(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase) override;
  // A directive's run covers the blanks before its "#".
  bool FindStart(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t ssBase) override;
  // The extended rules with the directive and string rules, while the veto handlers are the
  // ones set up here.
  std::unique_ptr<TSweepRules> SweepRules(IzmHighlightHost& host, int32_t ssBase) override;
  // Keywords without a format of their own take the keyword category; then the other
  // categories are carried into their entries.
  void Loaded() override;
  // The six categories, and "ModFormats".
  void DefineProperties(TFiler& filer) override;
  // The stream form of "ModFormats": seven integers (index, options, style, context, cursor,
  // background, foreground) per keyword whose attributes differ from those the keyword
  // category gives. Reading marks the keywords it sets, so that Loaded keeps them; groups
  // with an index outside the keywords are skipped.
  void ReadModFormats(TReader& reader);
  void WriteModFormats(TWriter& writer);

  THighlightInfo& getCPPKeywords() { return *fCPPKeywords; }
  THighlightInfo& getStrings() { return *fStringsHilit; }
  THighlightInfo& getCommentSingleLine() { return *fCommentSingleLine; }
  THighlightInfo& getCommentMultiLine() { return *fCommentMultiline; }
  THighlightInfo& getDirectives() { return *fDirectives; }
  THighlightInfo& getNumbers() { return *fNumbers; }
  // Setting a category assigns into it.
  void setCPPKeywords(THighlightInfo& value) { fCPPKeywords->Assign(&value); }
  void setStrings(THighlightInfo& value) { fStringsHilit->Assign(&value); }
  void setCommentSingleLine(THighlightInfo& value) { fCommentSingleLine->Assign(&value); }
  void setCommentMultiLine(THighlightInfo& value) { fCommentMultiline->Assign(&value); }
  void setDirectives(THighlightInfo& value) { fDirectives->Assign(&value); }
  void setNumbers(THighlightInfo& value) { fNumbers->Assign(&value); }
  TCPPKeywordList& getKeywordsOvr() { return fKeywordsOvr; }
  TNumberHighlighter& getNumberHighlighter() { return *fNumHilit; }

  // The categories' OnChange: carries a category into its entries.
  void HighlightChange(TObject* sender);

 private:
  void addKeywords();
  void addSections();
  void setUpCategories();
  void setUpNumbers();
  // Whether keywords and numbers may be found in one walk (applyWordPass): no veto, no
  // sub-highlighter, whole-word keywords for plain text only (TWholeWordKeys), the number
  // highlighter as set up here.
  bool wordPassApplies();
  // Both passes in start's paragraph at once; false, having changed nothing, when a run there
  // or a match needs the general passes.
  bool applyWordPass(IzmHighlightHost& host, TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase);
  // The number highlighter's OnQueryHilit: numbers only outside every run with a context.
  static void NumbersOutsideContexts(TObject* sender, int16_t scope, bool& doHilit);
  // The veto handlers: a directive only after blanks, a string not at an escaped quote.
  static void GetStartConfirmation(TObject* sender, TZorvaNavigator* startKey, TZorvaNavigator* stopKey, int kIndex,
                                   bool& accept);
  static void GetStopConfirmation(TObject* sender, TZorvaNavigator* startKey, TZorvaNavigator* stopKey, int kIndex,
                                  bool& accept);
  // Carries what changed in the keyword category since it was last applied into every
  // keyword; false when the change was refused.
  bool applyKeywordCategory();
  // The section entry takes the category's style and colours.
  void applySectionCategory(int32_t section, const THighlightInfo& category);
  // Whether keyword k has the attributes the keyword category gives.
  bool hasCategoryFormat(int32_t k);
  // The keywords of the table still in the list.
  int32_t keywordsInTable();

  std::unique_ptr<THighlightInfo> fCPPKeywords;
  std::unique_ptr<THighlightInfo> fPreviousCPPKeywords;
  std::unique_ptr<THighlightInfo> fStringsHilit;
  std::unique_ptr<THighlightInfo> fDirectives;
  std::unique_ptr<THighlightInfo> fCommentSingleLine;
  std::unique_ptr<THighlightInfo> fCommentMultiline;
  std::unique_ptr<THighlightInfo> fNumbers;
  TCPPKeywordList fKeywordsOvr;
  bool fApplyHChange = false;
  std::unique_ptr<TNumberHighlighter> fNumHilit;
  // Keywords set from "ModFormats" and not yet seen by Loaded.
  std::vector<bool> fModFormatted;
  TWholeWordKeys fWholeWords;
};

}  // namespace zorva
