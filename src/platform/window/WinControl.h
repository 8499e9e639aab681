// TWinControl: a control with a window of its own, provided by a window host. It owns the
// host while the window exists, holds child controls, routes mouse messages to its
// windowless children and turns keyboard, focus, size and paint messages into handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/window/Control.h"
#include "platform/window/WindowHost.h"

namespace zorva {

using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char16_t& key)>;

// The factory used by windows that have none of their own and no parent with one.
void SetDefaultWindowHostFactory(IWindowHostFactory* factory);
IWindowHostFactory* GetDefaultWindowHostFactory();

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  // Destroys the window with the base steps only, so a class that adds its own steps calls
  // DestroyHandle in its own destructor. Children leave (they are not deleted).
  ~TWinControl() override;

  const char* ClassName() const override { return "TWinControl"; }

  // ---- children, in the order they joined (the last is on top)
  int getControlCount() const { return static_cast<int>(controls_.size()); }
  // EListError "List index out of bounds (i)" outside 0..count-1.
  TControl* getControls(int index) const;

  // ---- the window
  // Where the window comes from: this control's factory, else its parent's, else the default.
  IWindowHostFactory* getHostFactory() const;
  void setHostFactory(IWindowHostFactory* factory) { hostFactory_ = factory; }
  bool HandleAllocated() const { return host_ != nullptr; }
  // Null while there is no window.
  IWindowHost* getWindowHost() const { return host_.get(); }
  void CancelHint() override;
  // Creates the window (the parent's first) when there is none. EInvalidOperation
  // "Control 'Name' has no parent window" when no factory is found.
  void HandleNeeded();
  // Destroys the children's windows, then this one; the control and its settings stay.
  void DestroyHandle();
  // With a window: destroys it and creates a new one.
  void RecreateWnd();

  // ---- focus
  // Visible and enabled, and so are all parents.
  bool CanFocus() const;
  // EInvalidOperation "Cannot focus a disabled or invisible window" unless CanFocus.
  void SetFocus();
  bool Focused() const;

  // Scrolls the window's pixels (client coordinates; null rectangles: the client area).
  void ScrollWindow(int32_t dx, int32_t dy, const TRect* scrollRect = nullptr, const TRect* clipRect = nullptr);

  // ---- overrides
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  TRect getClientRect() const override;
  void InvalidateRect(const TRect& rect, bool erase) override;
  void Update() override;
  TShiftState getKeyShiftState() const override;
  void setMouseCapture(bool value) override;
  // Mouse messages over (or captured by) a windowless child go to that child.
  void WndProc(TMessage& message) override;

  // ---- events
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TNotifyEvent OnResize;

 protected:
  // ---- creating the window: CreateHandle runs CreateParams, CreateWindowHandle, then
  // creates the children's windows. Overrides of CreateHandle call the base first.
  virtual void CreateHandle();
  // Bounds; overrides add window styles.
  virtual void CreateParams(TCreateParams& params);
  // Asks the factory for the host.
  virtual void CreateWindowHandle(const TCreateParams& params);
  // Releases the host. Overrides free what lives with the window, then call the base.
  virtual void DestroyWindowHandle();

  void Dispatch(TMessage& message) override;
  // Fire the matching events; a key set to 0 is cancelled.
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char16_t& key);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void Resize();
  // Paints the window's own content for WM_PAINT (the windowless children follow).
  virtual void PaintWindow(TCanvas& canvas, const TRect& paintRect);

  void VisibleChanged() override;
  void EnabledChanged() override;
  void CursorChanged() override;
  void HintChanged() override;

 private:
  friend class TControl;

  void insertControl(TControl* control);
  void removeControl(TControl* control);
  void captureForChild(TControl* child, bool capture);
  TControl* windowlessChildAt(TPoint point) const;
  void paintHandler(const TMessage& message);
  void paint(TCanvas& canvas, const TRect& paintRect);

  std::vector<TControl*> controls_;
  std::unique_ptr<IWindowHost> host_;
  IWindowHostFactory* hostFactory_ = nullptr;
  TControl* captureChild_ = nullptr;
};

}  // namespace zorva
