// Navigators the engine borrows for the length of an operation: taken from a pool and bound
// to the control, so that parsing paragraph after paragraph creates none.
#pragma once

#include "text_model/Navigator.h"

namespace zorva {

class TScratchNavigator {
 public:
  // A navigator of the control at position 0, registered with it until this goes.
  explicit TScratchNavigator(IzmModelHost* memo);
  ~TScratchNavigator();
  TScratchNavigator(const TScratchNavigator&) = delete;
  TScratchNavigator& operator=(const TScratchNavigator&) = delete;

  TZorvaNavigator& operator*() const { return *fNav; }
  TZorvaNavigator* operator->() const { return fNav; }

 private:
  TZorvaNavigator* fNav;
};

}  // namespace zorva
