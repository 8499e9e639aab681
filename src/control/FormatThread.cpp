/*
 * Each signal of the event makes the worker loop send one ZM_UPDATEBKG from the window thread,
 * until termination or a failed Synchronize ends the loop.
 */
#include "control/FormatThread.h"

#include "control/ZorvaMemo.h"

namespace zorva {

TzmFormatThread::TzmFormatThread(TZorvaMemo* memo, std::shared_ptr<TWindowThreadQueue> windowThread)
    : TThread(std::move(windowThread)), fMemo(memo) {}

TzmFormatThread::~TzmFormatThread() {
  fMemo = nullptr;
  if (!getFinished()) {
    Terminate();
    WaitFor();
  }
}

void TzmFormatThread::Execute() {
  while (!getTerminated()) {
    // TerminatedSet signals this same event, so the flag is tested again after waking.
    if (fFormatEvent.WaitFor() != TWaitResult::wrSignaled || getTerminated()) break;
    if (!Synchronize([this] { UpdateChunck(); })) break;
  }
}

void TzmFormatThread::UpdateChunck() {
  TZorvaMemo* memo = fMemo;
  if (memo != nullptr && memo->HandleAllocated()) memo->getWindowHost()->SendMessage(ZM_UPDATEBKG, 0, 0);
}

void TzmFormatThread::PutToEnd(bool final) {
  // Cleared first, so a step that starts later finds no control.
  fMemo = nullptr;
  Terminate();
  if (final) WaitFor();
  else setFreeOnTerminate(true);
}

}  // namespace zorva
