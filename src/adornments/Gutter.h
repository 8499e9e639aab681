// TZorvaGutter: a windowless control beside a TZorvaMemo that paints, aligned with the
// memo's display lines, line or paragraph numbers, bookmark icons or what OnDrawItem
// supplies, and keeps ten numbered bookmarks that follow the text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "control/ZorvaMemo.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/window/GraphicControl.h"

namespace zorva {

using TBookmarkRange = int8_t;  // 0 .. 9
enum TGutterAlignment : uint8_t { gaLeftJustify, gaRightJustify, gaCenter };
// Text and graphic keep the values of the previous line until the handler changes them.
using TzgDrawItemEvent =
    std::function<void(TObject* sender, int32_t lineIndex, UnicodeString& text, const TBitmap*& graphic)>;
using TzgBookmarkEvent =
    std::function<void(TObject* sender, TBookmarkRange index, TZorvaNavigator* navigator, bool& accept)>;

class TZorvaGutter : public TGraphicControl, public IzmsNotify {
 public:
  static constexpr int kBookmarkCount = 10;

  explicit TZorvaGutter(TComponent* owner);
  ~TZorvaGutter() override;
  TZorvaGutter(const TZorvaGutter&) = delete;
  TZorvaGutter& operator=(const TZorvaGutter&) = delete;

  const char* ClassName() const override { return "TZorvaGutter"; }

  // ---- the memo it follows (none: only the background and border are painted)
  TZorvaMemo* getZorvaMemo() const { return fZorvaMemo; }
  void setZorvaMemo(TZorvaMemo* memo);

  // ---- appearance; each change repaints
  TGutterAlignment getAlignment() const { return fAlignment; }
  void setAlignment(TGutterAlignment value);
  bool getLineNumbers() const { return fLineNumbers; }
  void setLineNumbers(bool value);
  // The paragraph's number on its first display line instead of line numbers.
  bool getParagraphNumbers() const { return fParNumbers; }
  void setParagraphNumbers(bool value);
  // An empty last paragraph gets no number.
  bool getIgnoreLastLineIfEmpty() const { return fIgnoreLast; }
  void setIgnoreLastLineIfEmpty(bool value);
  bool getRightBorder() const { return fRightBorder; }
  void setRightBorder(bool value);
  TColor getColor() const { return fColor; }
  void setColor(TColor value);
  TFont& getFont() { return fFont; }
  // The width follows the number of digits the line count needs.
  bool getAutoWidth() const { return fAutoWidth; }
  void setAutoWidth(bool value);
  TzgDrawItemEvent getOnDrawItem() const { return fOnDrawItem; }
  void setOnDrawItem(TzgDrawItemEvent handler);

  // ---- bookmarks
  // Ctrl+Shift+digit in the memo toggles bookmark digit on the caret's line, Ctrl+digit jumps to it.
  bool getBookmarks() const { return fBookmarks; }
  void setBookmarks(bool value) { fBookmarks = value; }
  // On: a bookmark keeps its exact position and survives the deletion of its text. Off: it
  // stays at column 0 of its line and goes with its text.
  bool getKeepBookmarks() const { return fKeepBookmarks; }
  void setKeepBookmarks(bool value);
  TzgBookmarkEvent OnSetBookmark;
  TzgBookmarkEvent OnClearBookmark;
  // Clears bookmark index when it is on visible line `line`, else sets or moves it there.
  virtual bool BookmarkLine(int32_t line, TBookmarkRange index);
  // Sets or moves bookmark index to position pos.
  virtual void BookmarkPos(int32_t pos, TBookmarkRange index);
  void ClearBookmarks();
  // Moves the caret to the bookmark and scrolls it into view.
  void JumpToBookmark(TBookmarkRange index);
  // The first bookmark on visible line `line`, else -1.
  int16_t GetBookmarkFromLine(int32_t line);
  // The bookmark's visible line, -1 when unset; its navigator, null when unset.
  int32_t getBookmarkLine(TBookmarkRange index);
  TZorvaNavigator* getBookmarkList(TBookmarkRange index) const { return fBookmarkList[static_cast<size_t>(index)]; }

  // The memo's visible line under the mouse, -1 when there is none.
  int32_t getMouseMemoLine() const { return fMouseMemoLine; }

  // The width for the line count: digits + 1 widths of "0" and 3 pixels.
  void SetWidth();

  // For a host that shows the gutter outside a parent window (the Qt host widget): called
  // instead of invalidating the parent; and the memo's client top minus the gutter's.
  std::function<void()> HostInvalidate;
  std::function<int32_t()> HostMemoOffset;
  void InvalidateRect(const TRect& rect, bool erase) override;

  void Notify(TComponent* sender, TzmEvents events) override;

 protected:
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;

 private:
  struct TCounts {
    int32_t Lines = 0;
    int32_t Pars = 0;
    bool operator==(const TCounts&) const = default;
  };
  TCounts memoCounts() const;
  // Memo client y minus gutter client y: the host's, else 0 unless both share a parent window.
  int32_t memoOffset() const;
  bool measureFont();
  void keyDown(const TMessage& message);
  void changed();
  TZorvaNavigator* newBookmark(TBookmarkRange index);
  // Deletes a bookmark navigator without its slot hearing of it.
  static void discardBookmark(TZorvaNavigator* nav);
  void freeBookmark(TBookmarkRange index);
  void emptySlots();
  void paintLines(TCanvas& canvas, int32_t width);

  TGutterAlignment fAlignment = gaCenter;
  bool fAutoWidth = false;
  TZorvaMemo* fZorvaMemo = nullptr;
  bool fLineNumbers = true;
  bool fBookmarks = true;
  bool fParNumbers = false;
  bool fIgnoreLast = false;
  bool fKeepBookmarks = true;
  bool fRightBorder = true;
  int32_t fMouseMemoLine = -1;
  TzgDrawItemEvent fOnDrawItem;
  int32_t fFontWidth = 0;
  TColor fColor = clBtnFace;
  TFont fFont;

  int32_t fTopY = 0;
  TCounts fCounts;
  bool fWordWrap = false;
  std::array<int32_t, kBookmarkCount> fBookmarkValues;
  std::unique_ptr<TZorvaNavigator> fTrackNav;
  std::array<TZorvaNavigator*, kBookmarkCount> fBookmarkList{};
};

}  // namespace zorva
