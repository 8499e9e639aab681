// The exporters: HTML and RTF documents of a control's text, for strings, streams, files and
// the clipboard.
#pragma once

#include "output/FormattedText.h"
#include "output/HtmlClipboard.h"
#include "output/ZorvaToHTML.h"
#include "output/ZorvaToRTF.h"
