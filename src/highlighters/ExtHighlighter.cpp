/*
 * Keeps the settings the extended highlighters share and has the controls using them parse again
 * when a setting changes. Most setters end in designChanged, which acts only in the design
 * environment outside loading, whereas a changed link to a further highlighter also re-applies at
 * run time. The links form a chain without cycles, which setSubHighlighter ensures and
 * sectionBaseIn relies on to number sections across it. The delimiter set and its lookup table are
 * one state, changed together in setDelimiters.
 */
#include "highlighters/ExtHighlighter.h"

#include <algorithm>

#include "control/ZorvaMemo.h"
#include "highlighting/HighlightHost.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/SectionRuns.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "text_model/DynRecords.h"
#include "text_model/Navigator.h"

namespace zorva {

// The table is built from fDelimiters, so that member must stay declared before fDelimiterTable.
TCustomExtHighlighter::TCustomExtHighlighter(TComponent* owner)
    : TZorvaHighlighter(owner),
      fKeywords(std::make_unique<TExtKeywordList>()),
      fStartStopKeys(std::make_unique<TExtStartStopList>()),
      fDelimiters{9, ' ', ',', '.', ';'},
      fDelimiterTable(TWordBreaks::TableOf(fDelimiters)) {}

TCustomExtHighlighter::~TCustomExtHighlighter() {
  // Partners told while this one is still whole.
  BeforeDestruction();
}

UnicodeString TCustomExtHighlighter::getSeparators() const {
  UnicodeString out;
  // The counter is wider than a char because an unsigned char would wrap after 255 and never end
  // the loop. The default set yields " ,.;": its tab, 9, lies below 27 and is not listed.
  for (unsigned c = 27; c <= 255; ++c)
    if (fDelimiters.contains(static_cast<unsigned char>(c))) out += static_cast<char16_t>(c);
  return out;
}

void TCustomExtHighlighter::setSeparators(const UnicodeString& value) {
  // Control characters 0 to 26 are put in regardless of value, so a tab stays a delimiter although
  // getSeparators never reports it. Writing ",;" gives these 27 characters and the two named; the
  // space then no longer separates.
  TSysCharSet set = TSysCharSet::range(0, 26);
  for (const char16_t c : value) set.include(zmChar(c));
  setDelimiters(set);
}

void TCustomExtHighlighter::setDelimiters(const TSysCharSet& value) {
  if (value == fDelimiters) return;
  fDelimiters = value;
  fDelimiterTable = TWordBreaks::TableOf(value);
  // The table and this flag must be up to date before designChanged, which may parse the text
  // again at once.
  fStartStopKeys->setDelChecked(false);
  designChanged();
}

IzmHighlightHost* TCustomExtHighlighter::hostOf(const TZorvaNavigator& nav) {
  const void* memo = nav.getMemo();
  // Kept only while that control is one of this highlighter's: one that went is not.
  if (memo != fLastMemo || std::find(MemoList.begin(), MemoList.end(), fLastHost) == MemoList.end()) {
    fLastMemo = memo;
    fLastHost = HighlightHostOf(nav);
  }
  return fLastHost;
}

void TCustomExtHighlighter::setActive(bool value) {
  if (value == fActive) return;
  fActive = value;
  if (isDesigning()) ReApplyKeys();
}

void TCustomExtHighlighter::setSubHighlighter(TZorvaHighlighter* value) {
  if (value == fSubHighlighter) return;
  // Checked before anything is changed, so a throw leaves the old link whole. If A links to B,
  // giving B the link A walks from A to B, meets this and throws. The walk ends at null or at a
  // highlighter of another class, which has no link to follow.
  for (TZorvaHighlighter* h = value; h != nullptr;) {
    if (h == this) throw Exception("Circular highlighting references");
    auto* ext = dynamic_cast<TCustomExtHighlighter*>(h);
    h = ext != nullptr ? ext->fSubHighlighter : nullptr;
  }
  if (fSubHighlighter != nullptr) fSubHighlighter->RemoveFreeNotification(this);
  fSubHighlighter = value;
  // Asks for the notice that lets Notification clear the link when the linked highlighter is
  // destroyed; without it the pointer would dangle.
  if (value != nullptr) value->FreeNotification(this);
  // The runs the chain made, or makes now, cover the whole text of every control using it.
  if (!isLoading()) ReApplyKeys();
}

void TCustomExtHighlighter::Notification(TComponent* component, TOperation operation) {
  TZorvaHighlighter::Notification(component, operation);
  if (operation != TOperation::opRemove || component != fSubHighlighter) return;
  // Cleared before the keywords are re-applied, or parsing would pass calls on to the highlighter
  // being destroyed.
  fSubHighlighter = nullptr;
  // Its runs go with it.
  if (!isDestroying() && !isLoading()) ReApplyKeys();
}

void TCustomExtHighlighter::ReApplyKeys() {
  // Hosts that are not a TZorvaMemo are passed over.
  for (IzmHighlightHost* host : MemoList)
    if (auto* memo = dynamic_cast<TZorvaMemo*>(host)) memo->ReApplyKeywords();
}

void TCustomExtHighlighter::designChanged() {
  if (isDesigning() && !isLoading()) ReApplyKeys();
}

void TCustomExtHighlighter::defineSeparators(TFiler& filer) {
  // The default text must match what getSeparators returns for the constructor's set, in ascending
  // character order, or an untouched highlighter would be stored as changed.
  filer.DefineStringProperty(
      "Separators", [this] { return getSeparators(); }, [this](const UnicodeString& v) { setSeparators(v); }, u" ,.;");
}

void TExtHighlighter::DefineProperties(TFiler& filer) {
  TCustomExtHighlighter::DefineProperties(filer);
  filer.DefineBooleanProperty(
      "Active", [this] { return getActive(); }, [this](bool v) { setActive(v); }, true);
  defineSeparators(filer);
  filer.DefinePersistent("Keywords", &getKeywords());
  filer.DefinePersistent("StartStopKeys", &getStartStopKeys());
}

void TCustomExtHighlighter::setAltFont(bool value) { setDesignValue(fAltFont, value); }
void TCustomExtHighlighter::setContext(int16_t value) { fContext = value; }
void TCustomExtHighlighter::setBackgnd(TColor value) { setDesignValue(fBackgnd, value); }
void TCustomExtHighlighter::setForegnd(TColor value) { setDesignValue(fForegnd, value); }
void TCustomExtHighlighter::setStyle(TFontStyles value) { setDesignValue(fStyle, value); }
void TCustomExtHighlighter::setPriority(int32_t value) { setDesignValue(fPriority, value); }
void TCustomExtHighlighter::setScope(int32_t value) { setDesignValue(fScope, value); }

int32_t TCustomExtHighlighter::runPriority(const DynInfoRec& r, int32_t ssBase) const {
  const int32_t level = DynToLevel(r);
  if (level < 0 || level >= kMaxDynLevel + 1) return 0;
  const int16_t key = r.KeyIndex[level];
  // A key that is not negative is a keyword's. In a negative one the low 15 bits number a section
  // across the whole chain: key -32763 gives 5, which with ssBase 3 is entry 2 here. Sections of
  // other highlighters fall outside the list and get 0.
  if (key >= 0) return kPriorityEverywhere;
  const int32_t entry = (key & 0x7FFF) - ssBase;
  return entry >= 0 && entry < fStartStopKeys->getCount() ? fStartStopKeys->getPriority(entry) : 0;
}

int32_t TCustomExtHighlighter::sectionBaseIn(IzmHighlightHost& host, int32_t fallback) const {
  // With 2 sections in the control and 4 in the one highlighter above this, the base is 6. A
  // change in any of those counts shifts it, so it is computed afresh on each call.
  int32_t base = host.getStartStopKeys().getCount();
  for (TZorvaHighlighter* h = host.getHighlighter(); h != nullptr;) {
    if (h == this) return base;
    auto* ext = dynamic_cast<TCustomExtHighlighter*>(h);
    if (ext == nullptr) break;
    base += ext->fStartStopKeys->getCount();
    h = ext->fSubHighlighter;
  }
  return fallback;
}

}  // namespace zorva
