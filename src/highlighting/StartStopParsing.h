// Start-stop parsing: sections (comments, strings and the like) from a start key to a stop
// key, recorded as dynamic runs and carried across paragraphs.
#pragma once

#include <memory>

#include "text_model/ParRecords.h"

namespace zorva {

class IzmHighlightHost;
class TPendingNavInvalidation;
class TZorvaNavigator;

// Opens a section at the first start key that begins in text outside sections between nav1
// (less a look-back of the longest start key + 1) and nav2 and reaches nav1; moves nav2 to
// the key's end and returns true. Without a start of the control's own, the highlighter is
// asked. Entries with an empty start key never open a section.
bool FindStart(TZorvaNavigator& nav1, TZorvaNavigator& nav2);

// Closes the section in force at nav1 at its stop key beginning between nav1 (less the stop
// key's length) and nav2, or at the paragraph end for a section that ends there; inserts the
// record that continues or resumes what follows, moves nav2 past the stop key and returns
// true. Sections that are not the control's own are the highlighter's to close.
bool FindStop(TZorvaNavigator& nav1, TZorvaNavigator& nav2);

// Re-parses sections of one paragraph from start to stop and as far on as the change of state
// requires: stop moves to where parsing ended. When the paragraph then ends in another state
// than the next one starts with, the next paragraph is marked for parsing (and formatting)
// and gets the new start state, so the change ripples on paragraph by paragraph. finalDyn
// holds the state that followed the span before parsing.
void ApplyStartStopKeyListP(TZorvaNavigator& start, TZorvaNavigator& stop, DynInfoRec& finalDyn);
// The same for the control whose host is known.
void ApplyStartStopKeyListP(IzmHighlightHost& host, TZorvaNavigator& start, TZorvaNavigator& stop,
                            DynInfoRec& finalDyn);

// ApplyStartStopKeyListP for paragraph after paragraph of one control, set up once: the
// start keys of its list and the navigators the parse borrows. A whole paragraph without runs
// is swept (SectionSweep.h) while only one list takes part: the control's own, or the
// highlighter's when it gives rules for that. The lists and the highlighter must not change
// while this lives.
class TSectionParser {
 public:
  explicit TSectionParser(IzmHighlightHost& host);
  ~TSectionParser();
  TSectionParser(const TSectionParser&) = delete;
  TSectionParser& operator=(const TSectionParser&) = delete;

  // With pending, the navigators' caches are dropped when the caller applies it.
  void Parse(TZorvaNavigator& start, TZorvaNavigator& stop, DynInfoRec& finalDyn,
             TPendingNavInvalidation* pending = nullptr);
  // Parse over the whole paragraph parNb; start and stop are navigators free for its use.
  void ParseParagraph(int32_t parNb, TZorvaNavigator& start, TZorvaNavigator& stop, DynInfoRec& finalDyn,
                      TPendingNavInvalidation* pending = nullptr);

 private:
  // Parse of a whole paragraph by the sweep; false when the sweep does not take it.
  bool sweep(int32_t parNb, DynInfoRec& finalDyn, TPendingNavInvalidation* pending);
  // Parse by the general parser.
  void parseSpan(TZorvaNavigator& start, TZorvaNavigator& stop, DynInfoRec& finalDyn,
                 TPendingNavInvalidation* pending);

  struct TSetUp;
  std::unique_ptr<TSetUp> fSetUp;
};

}  // namespace zorva
