// TzmCollapseHandler: draws block bars and collapse signs in the left margin of the controls
// linked to it and turns clicks on the signs into collapsing and expanding their blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "adornments/CollapseHint.h"
#include "adornments/SignGeometry.h"
#include "control/ZorvaMemo.h"
#include "platform/graphics/Pen.h"

namespace zorva {

class TzmCollapseHandler : public TzmsCollapseHandler, public IzmsNotify, public IzmCollapseHandler {
 public:
  explicit TzmCollapseHandler(TComponent* owner);
  // Unlinks every control.
  ~TzmCollapseHandler() override;
  TzmCollapseHandler(const TzmCollapseHandler&) = delete;
  TzmCollapseHandler& operator=(const TzmCollapseHandler&) = delete;

  const char* ClassName() const override { return "TzmCollapseHandler"; }

  // Setting a pen copies it; any change of a pen repaints every linked control.
  TPen& getBarPen() { return fBarPen; }
  void setBarPen(TPen& pen) { fBarPen.Assign(&pen); }
  TPen& getCollapseSignPen() { return fCollapseSignPen; }
  void setCollapseSignPen(TPen& pen) { fCollapseSignPen.Assign(&pen); }
  // The hidden text of a collapsed block as the control's hint while the mouse is over it.
  bool getHintCollapsedText() const { return fHint; }
  void setHintCollapsedText(bool value) { fHint = value; }
  // Number of bar columns; deeper blocks share the last one.
  int32_t getMaxLevels() const { return fMaxLevels; }
  void setMaxLevels(int32_t value);

  // A sign under a point of a control's client area: Sign 0 for none, g to collapse the
  // block of level g, -g to expand it; Par the paragraph whose line shows it.
  struct TSignHit {
    int32_t Sign = 0;
    int32_t Par = -1;
  };
  TSignHit SignAt(TZorvaMemo& memo, int32_t x, int32_t y);

  // ---- IzmCollapseHandler: the control's calls
  void LinkMemo(TZorvaMemo* memo, bool link) override;
  void PaintLine(TZorvaMemo* memo, TCanvas& canvas, int32_t leftOrigin, int32_t lineHeight, int32_t par,
                 int32_t line) override;
  // ---- IzmsNotify: the linked controls' messages, before and after they handle them
  void Notify(TComponent* sender, TzmEvents events) override;

 private:
  TzmSignGeometry geometry(int32_t lineHeight) const { return {fBarPen.getWidth(), lineHeight, fMaxLevels}; }
  void invalidateMemos();
  void beforeMessage(TZorvaMemo& memo, TMessage& message);
  void afterMessage(TZorvaMemo& memo, const TMessage& message);
  void toggle(TZorvaMemo& memo, const TSignHit& hit);
  void showHint(TZorvaMemo& memo, int32_t y);

  TPen fBarPen;
  TPen fCollapseSignPen;
  int32_t fMaxLevels = 4;
  bool fHint = false;
  std::vector<TZorvaMemo*> fMemoList;
  std::unique_ptr<TZorvaNavigator> fNav;  // bound to a control only while it works there
  bool fMouseDown = false;
  TzmCollapseHint fHintText;
};

}  // namespace zorva
