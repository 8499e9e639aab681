// The categories of the C++ highlighter carried into its list entries, and the keyword
// formats kept in "ModFormats".
#include "highlighters/CPPHighlighter.h"

#include <algorithm>

#include "platform/core/Filer.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

namespace zorva {

namespace {

constexpr int32_t kKeywordContext = 1;

// The keyword attributes the category gives.
TKeywordInfo categoryFormat(const THighlightInfo& category) {
  TKeywordInfo info;
  info.Options = TCPPHighlighter::kKeywordOptions;
  info.Style = category.RunStyle();
  info.ContextNumber = kKeywordContext;
  info.Cursor = 0;
  info.Backgnd = category.getBackground();
  info.Foregnd = category.getForeground();
  return info;
}

}  // namespace

// Bounds the loops over built-in keywords: entries at or past kKeywordCount keep their own
// formats, and a list shorter than the table is never indexed past its end.
int32_t TCPPHighlighter::keywordsInTable() { return std::min<int32_t>(kKeywordCount, getKeywords().GetCount()); }

// Compares the whole attribute record, so a difference in options, context or cursor alone also
// counts as a format of the keyword's own and gets it written to "ModFormats".
bool TCPPHighlighter::hasCategoryFormat(int32_t k) {
  return getKeywords().getKeyInfo(k) == categoryFormat(*fCPPKeywords);
}

void TCPPHighlighter::Loaded() {
  // The loaded category becomes the baseline that applyKeywordCategory compares against, so the
  // next change is measured from here.
  fPreviousCPPKeywords->Assign(fCPPKeywords.get());
  TExtKeywordList& keywords = getKeywords();
  const TKeywordInfo format = categoryFormat(*fCPPKeywords);
  keywords.BeginUpdate();
  for (int32_t k = 0; k < keywordsInTable(); ++k) {
    // Keywords that ReadModFormats flagged keep the format read for them. The size test covers a
    // load without "ModFormats", where the flags are empty and every keyword takes the category's
    // format.
    if (static_cast<size_t>(k) < fModFormatted.size() && fModFormatted[static_cast<size_t>(k)]) continue;
    keywords.setKeyInfo(k, format);
  }
  keywords.EndUpdate();
  fModFormatted.clear();
  // HighlightChange returns at once while isLoading() unless this flag is set. The keyword
  // category is left out of the loop because its formats were just written, and going through
  // applyKeywordCategory could ask for confirmation.
  fApplyHChange = true;
  for (THighlightInfo* category : {fStringsHilit.get(), fCommentSingleLine.get(), fCommentMultiline.get(),
                                   fNumbers.get(), fDirectives.get()})
    HighlightChange(category);
  fApplyHChange = false;
  TCustomExtHighlighter::Loaded();
}

// Passes the changed category on to whatever holds its formats: the keyword list, a start-stop
// entry or the number highlighter. A declined keyword change leaves before designChanged(), since
// nothing was altered.
void TCPPHighlighter::HighlightChange(TObject* sender) {
  if (isLoading() && !fApplyHChange) return;
  if (sender == fCPPKeywords.get()) {
    if (!applyKeywordCategory()) return;
  } else if (sender == fStringsHilit.get()) {
    applySectionCategory(kString, *fStringsHilit);
  } else if (sender == fCommentSingleLine.get()) {
    applySectionCategory(kLineComment, *fCommentSingleLine);
  } else if (sender == fDirectives.get()) {
    applySectionCategory(kDirective, *fDirectives);
  } else if (sender == fCommentMultiline.get()) {
    applySectionCategory(kBlockComment, *fCommentMultiline);
  } else if (sender == fNumbers.get()) {
    fNumHilit->setBackground(fNumbers->getBackground());
    fNumHilit->setForeground(fNumbers->getForeground());
    fNumHilit->setStyle(fNumbers->getStyle());
    fNumHilit->setAltFont(fNumbers->getAltFont());
  }
  designChanged();
}

// Applies only the difference between the previous and the current category, so attributes that
// single keywords have on their own survive. Returns false when the user declines, with the
// category put back.
bool TCPPHighlighter::applyKeywordCategory() {
  const THighlightInfo& before = *fPreviousCPPKeywords;
  THighlightInfo& now = *fCPPKeywords;
  if (isDesigning() && ConfirmFunc) {
    const bool styleChanged = before.getAltFont() != now.getAltFont() || before.getStyle() != now.getStyle();
    const bool colorChanged =
        before.getBackground() != now.getBackground() || before.getForeground() != now.getForeground();
    if (styleChanged || colorChanged) {
      const UnicodeString what = styleChanged ? u"the style " : u"the color ";
      if (!ConfirmFunc(u"Are you sure you want to change " + what + u"of all your keywords?")) {
        // The handler is detached while the old values are restored, so that Assign does not set
        // off another round of change handling and a second question.
        const auto onChange = std::move(now.OnChange);
        now.OnChange = nullptr;
        now.Assign(fPreviousCPPKeywords.get());
        now.OnChange = onChange;
        return false;
      }
    }
  }
  const uint8_t oldStyle = before.RunStyle().bits();
  const uint8_t newStyle = now.RunStyle().bits();
  // Works on style bits. With old 01 and new 10, added is 10 and removed is 01, so a keyword with
  // 101 becomes 110 and its own bit 100 stays.
  const auto added = static_cast<uint8_t>(newStyle & ~oldStyle);
  const auto removed = static_cast<uint8_t>(oldStyle & ~newStyle);
  TExtKeywordList& keywords = getKeywords();
  keywords.BeginUpdate();
  for (int32_t k = 0; k < keywordsInTable(); ++k) {
    TKeywordInfo info = keywords.getKeyInfo(k);
    info.Style = TFontStyles::fromBits(static_cast<uint8_t>((info.Style.bits() | added) & ~removed));
    // A colour is overwritten only if the category's own colour changed, so a new foreground
    // leaves differing keyword backgrounds alone.
    if (before.getBackground() != now.getBackground()) info.Backgnd = now.getBackground();
    if (before.getForeground() != now.getForeground()) info.Foregnd = now.getForeground();
    keywords.setKeyInfo(k, info);
  }
  keywords.EndUpdate();
  // Moves the baseline forward. Without this, switching a style on and then off would compare
  // equal to the old baseline and leave the style on the keywords.
  fPreviousCPPKeywords->Assign(&now);
  return true;
}

void TCPPHighlighter::applySectionCategory(int32_t section, const THighlightInfo& category) {
  // Edits the entry in place through the reference; its keys and the attributes not assigned here
  // stay as they are.
  StartStopInfo& entry = *getStartStopKeys().GetPointer(section);
  entry.Attributes.Style = category.RunStyle();
  entry.Attributes.Backgnd = category.getBackground();
  entry.Attributes.Foregnd = category.getForeground();
}

void TCPPHighlighter::DefineProperties(TFiler& filer) {
  TCustomExtHighlighter::DefineProperties(filer);
  filer.DefinePersistent("CPPKeywords", fCPPKeywords.get());
  filer.DefinePersistent("Strings", fStringsHilit.get());
  filer.DefinePersistent("CommentSingleLine", fCommentSingleLine.get());
  filer.DefinePersistent("CommentMultiLine", fCommentMultiline.get());
  filer.DefinePersistent("Directives", fDirectives.get());
  filer.DefinePersistent("Numbers", fNumbers.get());
  filer.DefineProperty(
      "ModFormats", [this](TReader& reader) { ReadModFormats(reader); },
      [this](TWriter& writer) { WriteModFormats(writer); }, true);
}

// Writes a flat list of seven integers per differing keyword, index first. ReadModFormats reads
// them by position, so the order must match in both. If no keyword differs, the list is empty.
void TCPPHighlighter::WriteModFormats(TWriter& writer) {
  writer.WriteListBegin();
  TExtKeywordList& keywords = getKeywords();
  for (int32_t k = 0; k < keywordsInTable(); ++k) {
    if (hasCategoryFormat(k)) continue;
    const TKeywordInfo info = keywords.getKeyInfo(k);
    for (const int64_t value : {int64_t{k}, int64_t{info.Options.bits()}, int64_t{info.Style.bits()},
                                int64_t{info.ContextNumber}, int64_t{info.Cursor}, int64_t{info.Backgnd},
                                int64_t{info.Foregnd}})
      writer.WriteInteger(value);
  }
  writer.WriteListEnd();
}

void TCPPHighlighter::ReadModFormats(TReader& reader) {
  reader.ReadListBegin();
  TExtKeywordList& keywords = getKeywords();
  // Sized before reading so that each accepted index has a flag. Loaded uses the flags later,
  // whichever order the categories and this list are read in.
  fModFormatted.assign(static_cast<size_t>(keywordsInTable()), false);
  keywords.BeginUpdate();
  try {
    while (!reader.EndOfList()) {
      int32_t n[7];
      // All seven values are consumed before the index is tested, so skipping an entry with an
      // unknown index leaves the reader at the start of the next one. If an index repeats, the
      // last entry wins.
      for (int32_t& value : n) value = reader.ReadInteger();
      if (n[0] < 0 || n[0] >= keywordsInTable()) continue;
      TKeywordInfo info;
      info.Options = TWordOptions::fromBits(static_cast<uint8_t>(n[1]));
      info.Style = TFontStyles::fromBits(static_cast<uint8_t>(n[2]));
      info.ContextNumber = n[3];
      info.Cursor = static_cast<int16_t>(n[4]);
      info.Backgnd = n[5];
      info.Foregnd = n[6];
      keywords.setKeyInfo(n[0], info);
      fModFormatted[static_cast<size_t>(n[0])] = true;
    }
  } catch (...) {
    // Balances BeginUpdate when reading fails halfway, then lets the error continue to the caller.
    keywords.EndUpdate();
    throw;
  }
  keywords.EndUpdate();
  reader.ReadListEnd();
}

}  // namespace zorva
