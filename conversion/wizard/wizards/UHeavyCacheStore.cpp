#include "conversion/wizard/wizards/UHeavyCacheStore.h"

#include "conversion/wizard/wizards/UHeavyCache.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<std::vector<THeavyCache*>>& List()
{
    static std::unique_ptr<std::vector<THeavyCache*>> list;
    return list;
}

// The list, made on first use by code that runs without the start-up modules (tests).
std::vector<THeavyCache*>& EnsuredList()
{
    if (!List())
        THeavyCacheStore::Initialize();
    return *List();
}

} // namespace

void THeavyCacheStore::Initialize()
{
    List() = std::make_unique<std::vector<THeavyCache*>>();
}

void THeavyCacheStore::Finalize()
{
    List().reset();
}

void THeavyCacheStore::Add(THeavyCache* cache)
{
    EnsuredList().push_back(cache);
}

void THeavyCacheStore::Remove(THeavyCache* cache)
{
    std::erase(EnsuredList(), cache);
}

void THeavyCacheStore::ReleaseAll()
{
    if (!List())
        return;
    // A copy: a cache may leave the list while it releases.
    const std::vector<THeavyCache*> caches = *List();
    for (THeavyCache* cache : caches)
        cache->Release();
}

const std::vector<THeavyCache*>& THeavyCacheStore::Caches()
{
    return EnsuredList();
}
