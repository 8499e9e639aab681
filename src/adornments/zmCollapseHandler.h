// The collapse handler: block bars and collapse signs in a control's left margin.
#pragma once

#include "adornments/CollapseHandler.h"
#include "adornments/CollapseHint.h"
#include "adornments/SignGeometry.h"
