// The "HTML Format" clipboard envelope: a header of byte offsets, then the HTML fragment
// inside a small document.
#pragma once

#include <string>

namespace zorva {

// The envelope around fragment (UTF-8 HTML): "Version:1.0" and the offsets StartHTML,
// EndHTML, StartFragment and EndFragment (eight digits each, from the envelope's start).
std::string HtmlClipboardEnvelope(const std::string& fragment);

}  // namespace zorva
