// The gutter: line numbers and bookmarks beside a control.
#pragma once

#include "adornments/BookmarkIcons.h"
#include "adornments/Gutter.h"
