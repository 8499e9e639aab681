// TzmFormatThread: waits on its event and, when signalled, has the window thread run one
// background formatting step of its control. It never touches the text itself.
#pragma once

#include <atomic>
#include <memory>

#include "platform/window/Thread.h"

namespace zorva {

class TZorvaMemo;

class TzmFormatThread : public TThread {
 public:
  TzmFormatThread(TZorvaMemo* memo, std::shared_ptr<TWindowThreadQueue> windowThread);
  ~TzmFormatThread() override;

  TEvent& getFormatEvent() { return fFormatEvent; }
  // Detaches the control and ends the thread. Final: waits for it (the caller then frees
  // the object); otherwise the thread frees itself once it has ended and the caller must
  // not use the object again.
  void PutToEnd(bool final);

 protected:
  void Execute() override;
  void TerminatedSet() override { fFormatEvent.SetEvent(); }

 private:
  // On the window thread: one step, unless the control left or lost its window.
  void UpdateChunck();

  std::atomic<TZorvaMemo*> fMemo;
  TEvent fFormatEvent;
};

}  // namespace zorva
