// The C and C++ highlighter.
#pragma once

#include "highlighters/CPPHighlighter.h"
