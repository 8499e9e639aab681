/*
 * Gathers clipboard writes in pending_ and hands them to the device as one content, at the
 * outermost Close or at once when nothing is open. The process-wide clipboard lives here too, and
 * its device can be swapped.
 */
#include "platform/services/Clipboard.h"

namespace zorva {

void TClipboard::Open() {
  // A nested Open joins the running batch instead of clearing it.
  if (openCount_++ == 0) pending_ = {};
}

void TClipboard::Close() {
  if (openCount_ == 0) return;
  if (--openCount_ > 0) return;
  // A pair without writes leaves the device's content alone, while writing empty text still
  // counts, since Text is then set.
  if (pending_.Text || !pending_.Formats.empty()) device_->SetContent(pending_);
  pending_ = {};
}

void TClipboard::publishIfClosed() {
  if (openCount_ > 0) return;
  device_->SetContent(pending_);
  pending_ = {};
}

void TClipboard::SetAsText(UnicodeView text) {
  pending_.Text = UnicodeString(text);
  publishIfClosed();
}

void TClipboard::SetFormatData(const AnsiString& name, std::string bytes) {
  pending_.Formats[name] = std::move(bytes);
  publishIfClosed();
}

std::optional<std::string> TMemoryClipboardDevice::GetFormatData(const AnsiString& name) const {
  auto it = content_.Formats.find(name);
  if (it == content_.Formats.end()) return std::nullopt;
  return it->second;
}

std::optional<UnicodeString> TMemoryClipboardDevice::GetSelectionText() const {
  if (!selection_) return std::nullopt;
  return selection_();
}

namespace {

std::shared_ptr<IClipboardDevice> memoryDevice() { return std::make_shared<TMemoryClipboardDevice>(); }

TClipboard& processClipboard() {
  static TClipboard clipboard(memoryDevice());
  return clipboard;
}

}  // namespace

TClipboard& Clipboard() { return processClipboard(); }

std::shared_ptr<IClipboardDevice> SetClipboardDevice(std::shared_ptr<IClipboardDevice> device) {
  std::shared_ptr<IClipboardDevice> previous = processClipboard().device();
  // Assigning a whole new clipboard also resets the open count and pending writes, yet references
  // from Clipboard() stay valid.
  processClipboard() = TClipboard(device ? std::move(device) : memoryDevice());
  return previous;
}

}  // namespace zorva
