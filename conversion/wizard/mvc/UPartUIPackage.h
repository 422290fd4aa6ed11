#pragma once

#include "conversion/wizard/mvc/UUIPackage.h"

// The package of one area of a page (a source, a destination, the item
// map); the base of every per-area package. Composite packages derive from
// TUIPackage and forward InitByForm to their parts.
class TPartUIPackage : public TUIPackage {
    LVX_CLASS(TPartUIPackage)
};
