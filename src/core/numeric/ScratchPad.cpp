#include "core/numeric/ScratchPad.hpp"

namespace kx {

namespace {

void emptyDoubles(TVmDVector& v, bool releaseMemory) {
    v.SetCount(0);
    if (releaseMemory) v.SetCapacity(0);
}

}  // namespace

TScratchPadCache* TScratchPadCache::GetCache() {
    if (InUse) return nullptr;
    ReleaseCache();
    InUse = true;
    return this;
}

void TScratchPadCache::ReleaseCache() {
    InUse = false;
}

void TScratchPadListCache::ReleaseCache() {
    TScratchPadCache::ReleaseCache();
    theList.clear();
    if (SetCapZeroOnRelease) std::vector<void*>().swap(theList);
}

void TScratchPadListParFacCache::ReleaseCache() {
    TScratchPadListCache::ReleaseCache();
    emptyDoubles(ParFacs, SetCapZeroOnRelease);
}

void TScratchPadVectorCache::ReleaseCache() {
    TScratchPadCache::ReleaseCache();
    theVector.SetCount(0);
    if (SetCapZeroOnRelease) theVector.SetCapacity(0);
}

void TScratchPadVectorParFacCache::ReleaseCache() {
    TScratchPadVectorCache::ReleaseCache();
    emptyDoubles(ParFacs, SetCapZeroOnRelease);
}

TScratchPadCacheList::TScratchPadCacheList(int32_t NumberInit,
                                           TScratchPadCacheClass theScratchClass)
    : MyScratchClass(theScratchClass) {
    if (NumberInit > 0) fItems.reserve(static_cast<std::size_t>(NumberInit));
    for (int32_t i = 0; i < NumberInit; ++i)
        fItems.push_back(createPad(false));
}

std::unique_ptr<TScratchPadCache> TScratchPadCacheList::createPad(bool setCapZeroOnRelease) const {
    if (MyScratchClass == nullptr) return std::make_unique<TScratchPadCache>(setCapZeroOnRelease);
    return MyScratchClass(setCapZeroOnRelease);
}

TScratchPadCache* TScratchPadCacheList::GetAvailableCache() {
    for (auto& pad : fItems) {
        if (TScratchPadCache* p = pad->GetCache()) return p;
    }
    fItems.push_back(createPad(true));
    TScratchPadCache* p = fItems.back().get();
    p->InUse = true;
    return p;
}

}  // namespace kx
