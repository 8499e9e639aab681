// The number highlighter.
#pragma once

#include "highlighters/NumberHighlighter.h"
