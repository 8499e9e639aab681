// Real sources to highlight (this machine's headers) and the check that two stores hold the
// same runs, also after two controls highlighted their text whole.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "control/ZorvaMemo.h"
#include "text_model/DynRecords.h"
#include "text_model/ParagraphsList.h"

namespace zorva::test {

// The texts of the first `most` ".h" files of /usr/include in name order (none without them).
inline std::vector<UnicodeString> systemHeaders(size_t most) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator("/usr/include", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    if (it->is_regular_file() && it->path().extension() == ".h") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  files.resize(std::min(files.size(), most));
  std::vector<UnicodeString> texts;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    texts.emplace_back(bytes.begin(), bytes.end());
  }
  return texts;
}

// Every paragraph's start record and runs, each record with its key lengths and collapse fields.
inline void expectSameRecords(const TParagraphsList& a, const TParagraphsList& b) {
  ASSERT_EQ(a.getCount(), b.getCount());
  for (int32_t p = 0; p < a.getCount(); ++p) {
    const TDynInfoArray& x = GetDynArray(a.par(p));
    const TDynInfoArray& y = GetDynArray(b.par(p));
    ASSERT_EQ(*GetStartDynAttrib(a.par(p)), *GetStartDynAttrib(b.par(p))) << "paragraph " << p;
    ASSERT_EQ(x.size(), y.size()) << "paragraph " << p;
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(x.Get(i), y.Get(i)) << "paragraph " << p << " run " << i;
  }
}

// Both controls highlight their text whole; every start record and run must be equal.
inline void expectSameHighlighting(TZorvaMemo& a, TZorvaMemo& b) {
  a.DoDynParse(0, a.getIParList().getCount() - 1, false);
  b.DoDynParse(0, b.getIParList().getCount() - 1, false);
  expectSameRecords(a.getIParList(), b.getIParList());
}

}  // namespace zorva::test
