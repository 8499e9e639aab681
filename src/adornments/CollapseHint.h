// The hint over a collapsed block: the text of the hidden paragraphs after the block's first
// one, capped, and kept until the document or its folding changes.
#pragma once

#include <cstdint>

#include "platform/core/Types.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

class TzmCollapseHint {
 public:
  // At most this many paragraphs and code units; a cut text ends with "\r…".
  static constexpr int32_t kMaxParagraphs = 40;
  static constexpr size_t kMaxChars = 4000;

  // Each hidden paragraph right after par, preceded by "\r"; empty when none follows.
  const UnicodeString& TextAfter(const TParagraphsList& list, int32_t par);

 private:
  struct TKey {
    const TParagraphsList* List = nullptr;
    int32_t Par = -1;
    int32_t TextLen = -1;
    int32_t VisibleLines = -1;
    int32_t Count = -1;
    bool operator==(const TKey&) const = default;
  };
  TKey fKey;
  UnicodeString fText;
};

}  // namespace zorva
