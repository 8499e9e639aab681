/*
 * Drives an export from the linked control to a string, a list, a stream, a file or the clipboard.
 * Each route picks a range, the whole text or the selection, and a sink, then leaves the document
 * itself to the virtual writeDocument. Stream output also passes through byteSink, which the
 * concrete exporter supplies, and needs a closing Finish. The control is only borrowed, so its
 * free notification has to be kept in step with fZorvaMemo.
 */
#include "output/FormattedText.h"

#include "control/ZorvaMemo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SafeFileWrite.h"
#include "platform/services/Clipboard.h"
#include "text_model/StyleCodes.h"

namespace zorva {

TZorvaToFormattedText::TZorvaToFormattedText(TComponent* owner) : TComponent(owner) {}

// Unlinking withdraws the free notification, so the control does not go on to notify a destroyed
// exporter.
TZorvaToFormattedText::~TZorvaToFormattedText() { setZorvaMemo(nullptr); }

void TZorvaToFormattedText::setZorvaMemo(TZorvaMemo* memo) {
  if (memo == fZorvaMemo) return;
  if (fZorvaMemo != nullptr) fZorvaMemo->RemoveFreeNotification(this);
  fZorvaMemo = memo;
  if (memo != nullptr) memo->FreeNotification(this);
}

void TZorvaToFormattedText::Notification(TComponent* component, TOperation operation) {
  // Clearing the pointer here keeps the destructor and setZorvaMemo from calling
  // RemoveFreeNotification on a control that is gone.
  if (operation == TOperation::opRemove && component == fZorvaMemo) fZorvaMemo = nullptr;
  TComponent::Notification(component, operation);
}

TZorvaMemo& TZorvaToFormattedText::memo() const {
  if (fZorvaMemo == nullptr) throw EComponentError("No ZorvaMemo linked");
  return *fZorvaMemo;
}

bool TZorvaToFormattedText::isWholeDocument(TZorvaNavigator& startNav, TZorvaNavigator& stopNav) const {
  return startNav.getPos() == 0 && stopNav.getPos() == memo().getCharCount();
}

// Works by whole paragraphs: a range that starts or stops inside a paragraph still has all of that
// paragraph parsed.
void TZorvaToFormattedText::prepareRuns(TZorvaNavigator& startNav, TZorvaNavigator& stopNav) {
  if (fDynFormat) memo().DoDynParse(startNav.getParNumber(), stopNav.getParNumber(), /*sectionsOnly=*/false);
}

// Uses fZorvaMemo unchecked, so callers first return when no control is linked.
template <typename Export>
void TZorvaToFormattedText::withWholeText(Export&& doExport) {
  TZorvaNavigator first(fZorvaMemo);
  TZorvaNavigator second(fZorvaMemo);
  second.setPos(fZorvaMemo->getCharCount());
  doExport(first, second);
}

template <typename Export>
void TZorvaToFormattedText::withSelection(Export&& doExport) {
  doExport(fZorvaMemo->getSelStartNav(), fZorvaMemo->getSelStopNav());
}

// A list takes precedence when both targets are given, and nothing is written when both are null.
// Only the byte sink buffers output, so only it needs Finish.
void TZorvaToFormattedText::getFormattedText(TZorvaNavigator& startNav, TZorvaNavigator& stopNav, TStream* stream,
                                             TStrings* list) {
  if (list != nullptr) {
    TStringsSink sink(*list);
    writeDocument(startNav, stopNav, sink);
    return;
  }
  if (stream == nullptr) return;
  const std::unique_ptr<TByteLinesSink> sink = byteSink(stream);
  writeDocument(startNav, stopNav, *sink);
  sink->Finish();
}

UnicodeString TZorvaToFormattedText::getText() {
  if (fZorvaMemo == nullptr || fZorvaMemo->getCharCount() == 0) return {};
  TTextLinesSink sink;
  withWholeText([&](TZorvaNavigator& a, TZorvaNavigator& b) { writeDocument(a, b, sink); });
  // Text() returns a reference; the move spares a copy of the whole document.
  return std::move(sink.Text());
}

UnicodeString TZorvaToFormattedText::getSelection() {
  if (fZorvaMemo == nullptr || fZorvaMemo->getSelLength() == 0) return {};
  TTextLinesSink sink;
  withSelection([&](TZorvaNavigator& a, TZorvaNavigator& b) { writeDocument(a, b, sink); });
  return std::move(sink.Text());
}

std::string TZorvaToFormattedText::selectionBytes() {
  if (fZorvaMemo == nullptr || fZorvaMemo->getSelLength() == 0) return {};
  // With a null stream the sink keeps every byte, so Bytes() holds the full document without a
  // Finish.
  const std::unique_ptr<TByteLinesSink> sink = byteSink(nullptr);
  withSelection([&](TZorvaNavigator& a, TZorvaNavigator& b) { writeDocument(a, b, *sink); });
  return std::move(sink->Bytes());
}

void TZorvaToFormattedText::SaveToStream(TStream& stream, bool utf8, bool doPreamble) {
  if (fZorvaMemo == nullptr) return;
  // The destructor resets the flag even when writing throws, so a failed UTF-8 save does not leave
  // fUTF8 set for later exports. It resets to false rather than to the earlier value.
  struct TUtf8Scope {
    bool& flag;
    TUtf8Scope(bool& f, bool value) : flag(f) { flag = value; }
    ~TUtf8Scope() { flag = false; }
  } scope(fUTF8, utf8);
  if (doPreamble && hasPreamble()) {
    static const uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
    static const uint8_t kUtf16Mark[] = {0xFF, 0xFE};
    if (utf8) stream.WriteBuffer(kUtf8Mark, sizeof kUtf8Mark);
    else stream.WriteBuffer(kUtf16Mark, sizeof kUtf16Mark);
  }
  withWholeText([&](TZorvaNavigator& a, TZorvaNavigator& b) { getFormattedText(a, b, &stream, nullptr); });
}

void TZorvaToFormattedText::SaveToFile(const UnicodeString& fileName, bool utf8, bool doPreamble) {
  if (fZorvaMemo == nullptr) return;
  WriteFileSafely(toUtf8(fileName), [&](TStream& file) { SaveToStream(file, utf8, doPreamble); });
}

std::string TZorvaToFormattedText::FormatForClipboard() { return toUtf8(getSelection()); }

void TZorvaToFormattedText::CopyToClipboard() {
  if (fZorvaMemo == nullptr || fZorvaMemo->getSelLength() == 0) return;
  // All data is produced before the clipboard is opened, so an exception from the export comes
  // before anything there is replaced.
  TClipboardFormats formats = FormatsForClipboard();
  UnicodeString plain = fZorvaMemo->getSelText();
  if (fZorvaMemo->getStaticFormat()) plain = StripCodes(plain);
  TClipboard& clipboard = Clipboard();
  TClipboardOpen open(clipboard);
  clipboard.SetAsText(plain);
  for (auto& [name, bytes] : formats) clipboard.SetFormatData(name, std::move(bytes));
}

}  // namespace zorva
