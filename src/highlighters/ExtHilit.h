// The extended highlighter: categories, scoped and prioritised lists, the component.
#pragma once

#include "highlighters/ExtHighlighter.h"
#include "highlighters/ExtLists.h"
#include "highlighters/HighlightInfo.h"
