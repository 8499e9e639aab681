#include "highlighting/ScratchNavigator.h"

#include <memory>
#include <vector>

namespace zorva {

namespace {
// Navigators not lent out, bound to no control; each thread keeps its own.
std::vector<std::unique_ptr<TZorvaNavigator>>& idle() {
  static thread_local std::vector<std::unique_ptr<TZorvaNavigator>> navigators;
  return navigators;
}
}  // namespace

TScratchNavigator::TScratchNavigator(IzmModelHost* memo) {
  std::vector<std::unique_ptr<TZorvaNavigator>>& pool = idle();
  if (pool.empty()) {
    fNav = new TZorvaNavigator(nullptr);
  } else {
    fNav = pool.back().release();
    pool.pop_back();
  }
  fNav->Bind(memo);
}

TScratchNavigator::~TScratchNavigator() {
  fNav->Bind(nullptr);
  idle().emplace_back(fNav);
}

}  // namespace zorva
