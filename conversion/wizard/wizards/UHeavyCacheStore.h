#pragma once

#include <vector>

class THeavyCache;

// The process-wide list of heavy caches, in the order they were added. The
// list does not own the caches: whoever adds one removes it before freeing
// it. It exists from the program's start-up modules to their end.
//
//     THeavyCacheStore::Add(&cache);
//     THeavyCacheStore::ReleaseAll();   // a wizard closed: cache.Release()
//     THeavyCacheStore::Remove(&cache);
class THeavyCacheStore {
public:
    THeavyCacheStore() = delete;

    // The start-up module's step: an empty list. Finalize drops it.
    static void Initialize();
    static void Finalize();

    static void Add(THeavyCache* cache);
    static void Remove(THeavyCache* cache);
    // Release of every cache, first to last; nothing when the list is empty
    // or not made.
    static void ReleaseAll();
    static const std::vector<THeavyCache*>& Caches();
};
