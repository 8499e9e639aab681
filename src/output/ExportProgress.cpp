/*
 * Calls the exporter's OnProgress between paragraphs once more than the interval has passed since
 * the last such call or construction, and on Report without regard to time.
 */
#include "output/ExportProgress.h"

#include "platform/core/Clock.h"

namespace zorva {

TExportProgress::TExportProgress(TZorvaToFormattedText& exporter, uint32_t intervalMs)
    : exporter_(exporter), interval_(intervalMs), last_(GetTickCount64()) {}

void TExportProgress::AfterParagraph() {
  if (!exporter_.OnProgress) return;
  const uint64_t now = GetTickCount64();
  if (now - last_ <= interval_) return;
  last_ = now;
  exporter_.OnProgress(&exporter_);
}

void TExportProgress::Report() {
  if (exporter_.OnProgress) exporter_.OnProgress(&exporter_);
}

}  // namespace zorva
