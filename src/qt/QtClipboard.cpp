/*
 * Implements the clipboard device on QClipboard. Named formats pass through mimeOf both when
 * written and when looked up, so a name finds its data again under the same MIME type. The
 * selection buffer is kept apart from the clipboard: where the window system supports it, it holds
 * a TLazyText that fetches its text on demand, otherwise an in-process device stands in.
 * UseQtClipboard installs the device.
 */
#include "qt/QtClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cctype>

namespace zorva::qt {

namespace {

QString toQString(UnicodeView text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

QString mimeOf(const AnsiString& name) { return QString::fromUtf8(MimeTypeOfFormat(name)); }

QClipboard& clipboard() { return *QGuiApplication::clipboard(); }

// Text that is read from its source only when another application asks for it.
class TLazyText : public QMimeData {
 public:
  explicit TLazyText(TSelectionSource source) : source_(std::move(source)) {}
  QStringList formats() const override { return {QStringLiteral("text/plain")}; }
  bool hasFormat(const QString& mime) const override { return mime == QStringLiteral("text/plain"); }

 protected:
  // Runs source_ anew for each request, so a paste gets what the source returns at that moment.
  QVariant retrieveData(const QString& mime, QMetaType) const override {
    if (mime != QStringLiteral("text/plain")) return {};
    return QString::fromStdU16String(source_());
  }

 private:
  TSelectionSource source_;
};

}  // namespace

// "My Format" becomes application/x-zorva-my-format. Names that differ only in case, or in a blank
// against a dash, therefore share one type.
AnsiString MimeTypeOfFormat(const AnsiString& name) {
  if (name.find('/') != AnsiString::npos) return name;
  AnsiString mime = "application/x-zorva-";
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (const char c : name) mime += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return mime;
}

void TQtClipboardDevice::SetContent(const TClipboardContent& content) {
  auto data = std::make_unique<QMimeData>();
  if (content.Text) data->setText(toQString(*content.Text));
  for (const auto& [name, bytes] : content.Formats)
    data->setData(mimeOf(name), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // Text and formats go in one object, since each setMimeData replaces the whole content. The
  // clipboard takes ownership, hence release().
  clipboard().setMimeData(data.release(), QClipboard::Clipboard);
}

std::optional<UnicodeString> TQtClipboardDevice::GetText() const {
  const QMimeData* data = clipboard().mimeData(QClipboard::Clipboard);
  // No text gives nullopt, which differs from a text that is present but empty.
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdU16String();
}

std::optional<std::string> TQtClipboardDevice::GetFormatData(const AnsiString& name) const {
  const QMimeData* data = clipboard().mimeData(QClipboard::Clipboard);
  if (data == nullptr || !data->hasFormat(mimeOf(name))) return std::nullopt;
  const QByteArray bytes = data->data(mimeOf(name));
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool TQtClipboardDevice::HasText() const {
  const QMimeData* data = clipboard().mimeData(QClipboard::Clipboard);
  return data != nullptr && data->hasText();
}

bool TQtClipboardDevice::HasFormat(const AnsiString& name) const {
  const QMimeData* data = clipboard().mimeData(QClipboard::Clipboard);
  return data != nullptr && data->hasFormat(mimeOf(name));
}

void TQtClipboardDevice::SetSelectionSource(TSelectionSource source) {
  if (clipboard().supportsSelection()) clipboard().setMimeData(new TLazyText(std::move(source)), QClipboard::Selection);
  else noSelectionBuffer_.SetSelectionSource(std::move(source));
}

std::optional<UnicodeString> TQtClipboardDevice::GetSelectionText() const {
  // Must choose by the same test as SetSelectionSource, or it would read a buffer that was not
  // filled.
  if (!clipboard().supportsSelection()) return noSelectionBuffer_.GetSelectionText();
  const QMimeData* data = clipboard().mimeData(QClipboard::Selection);
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdU16String();
}

void UseQtClipboard() {
  // The static's initialiser runs once, so later calls do not replace a device set in the
  // meantime.
  static const bool installed = [] {
    SetClipboardDevice(std::make_shared<TQtClipboardDevice>());
    return true;
  }();
  (void)installed;
}

}  // namespace zorva::qt
