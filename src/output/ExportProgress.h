// The exporters' progress reports.
#pragma once

#include <cstdint>

#include "output/FormattedText.h"

namespace zorva {

// Reports progress at most once per interval, and once at the end when asked.
class TExportProgress {
 public:
  TExportProgress(TZorvaToFormattedText& exporter, uint32_t intervalMs);
  void AfterParagraph();
  void Report();

 private:
  TZorvaToFormattedText& exporter_;
  uint32_t interval_;
  uint64_t last_;
};

}  // namespace zorva
