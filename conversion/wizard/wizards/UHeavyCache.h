#pragma once

#include "core/rtti/UObject.h"

// Memory a wizard part may hold between pages and can give back on request
// (THeavyCacheStore asks every registered cache when a wizard closes).
class THeavyCache : public TObject {
    LVX_CLASS(THeavyCache)
public:
    virtual void Release() = 0;
};
