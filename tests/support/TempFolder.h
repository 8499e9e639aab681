// A folder of its own for a test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace zorva::test {

struct TTempFolder {
  std::string path;

  TTempFolder() {
    std::string pattern = ::testing::TempDir() + "zorva_test_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    path = pattern;
  }
  ~TTempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
};

}  // namespace zorva::test
