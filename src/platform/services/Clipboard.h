// The system clipboard: Unicode text plus named formats holding bytes, behind a device the
// backend supplies (an in-memory one until a backend installs its own).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Types.h"

namespace zorva {

// What the clipboard holds: the text and the other formats by name.
struct TClipboardContent {
  std::optional<UnicodeString> Text;
  std::map<AnsiString, std::string> Formats;
};

using TSelectionSource = std::function<UnicodeString()>;

class IClipboardDevice {
 public:
  virtual ~IClipboardDevice() = default;
  // Replaces everything the clipboard holds.
  virtual void SetContent(const TClipboardContent& content) = 0;
  virtual std::optional<UnicodeString> GetText() const = 0;
  virtual std::optional<std::string> GetFormatData(const AnsiString& name) const = 0;
  virtual bool HasText() const = 0;
  virtual bool HasFormat(const AnsiString& name) const = 0;
  // The selection buffer of the window system, which a middle click pastes: source gives its
  // text when somebody asks (until another owner takes the buffer); devices without one keep
  // the source in memory.
  virtual void SetSelectionSource(TSelectionSource source) = 0;
  virtual std::optional<UnicodeString> GetSelectionText() const = 0;
};

// A clipboard kept in the process: the default device, and the one tests read.
class TMemoryClipboardDevice : public IClipboardDevice {
 public:
  void SetContent(const TClipboardContent& content) override { content_ = content; }
  std::optional<UnicodeString> GetText() const override { return content_.Text; }
  std::optional<std::string> GetFormatData(const AnsiString& name) const override;
  bool HasText() const override { return content_.Text.has_value(); }
  bool HasFormat(const AnsiString& name) const override { return content_.Formats.count(name) != 0; }
  void SetSelectionSource(TSelectionSource source) override { selection_ = std::move(source); }
  std::optional<UnicodeString> GetSelectionText() const override;

 private:
  TClipboardContent content_;
  TSelectionSource selection_;
};

// Writes between Open and Close go out together as one content that replaces the old one;
// writes outside a pair go out at once. Reads see the device.
class TClipboard {
 public:
  explicit TClipboard(std::shared_ptr<IClipboardDevice> device) : device_(std::move(device)) {}

  void Open();
  void Close();
  void SetAsText(UnicodeView text);
  // Adds bytes under a named format.
  void SetFormatData(const AnsiString& name, std::string bytes);
  bool HasText() const { return device_->HasText(); }
  bool HasFormat(const AnsiString& name) const { return device_->HasFormat(name); }
  // "" when the clipboard holds no text.
  UnicodeString GetAsText() const { return device_->GetText().value_or(UnicodeString()); }
  // Empty when the format is not there.
  std::string GetFormatData(const AnsiString& name) const { return device_->GetFormatData(name).value_or(""); }
  void SetSelectionSource(TSelectionSource source) { device_->SetSelectionSource(std::move(source)); }
  std::optional<UnicodeString> GetSelectionText() const { return device_->GetSelectionText(); }

  const std::shared_ptr<IClipboardDevice>& device() const { return device_; }

 private:
  void publishIfClosed();

  std::shared_ptr<IClipboardDevice> device_;
  int32_t openCount_ = 0;
  TClipboardContent pending_;
};

// Opens the clipboard for its lifetime: the writes in between go out together when it ends,
// however it ends.
class TClipboardOpen {
 public:
  explicit TClipboardOpen(TClipboard& clipboard) : clipboard_(clipboard) { clipboard_.Open(); }
  ~TClipboardOpen() { clipboard_.Close(); }
  TClipboardOpen(const TClipboardOpen&) = delete;
  TClipboardOpen& operator=(const TClipboardOpen&) = delete;

 private:
  TClipboard& clipboard_;
};

// The process's clipboard.
TClipboard& Clipboard();
// Puts a backend's device behind Clipboard() (null: back to an in-memory one); returns the
// device it replaces.
std::shared_ptr<IClipboardDevice> SetClipboardDevice(std::shared_ptr<IClipboardDevice> device);

// A device behind Clipboard() for the scope's life; the one before comes back at its end.
class TClipboardDeviceScope {
 public:
  explicit TClipboardDeviceScope(std::shared_ptr<IClipboardDevice> device)
      : previous_(SetClipboardDevice(std::move(device))) {}
  ~TClipboardDeviceScope() { SetClipboardDevice(previous_); }
  TClipboardDeviceScope(const TClipboardDeviceScope&) = delete;
  TClipboardDeviceScope& operator=(const TClipboardDeviceScope&) = delete;

 private:
  std::shared_ptr<IClipboardDevice> previous_;
};

}  // namespace zorva
