// The "HTML Format" clipboard envelope: a header of byte offsets, then the HTML fragment
// inside a small document.
#pragma once

#include <cstddef>
#include <string>

namespace zorva {

// The header of an envelope around fragmentBytes bytes of UTF-8 HTML: "Version:1.0" and the
// offsets StartHTML, EndHTML, StartFragment and EndFragment from the envelope's start, each
// in eight digits with leading zeros (a 97-byte header) while EndHTML fits in eight, else all
// in as many digits as EndHTML needs. Throws std::length_error for a fragment no envelope in
// memory can hold.
std::string HtmlClipboardHeader(size_t fragmentBytes);

// The envelope around fragment: HtmlClipboardHeader, then the fragment in its document.
std::string HtmlClipboardEnvelope(const std::string& fragment);

}  // namespace zorva
