#pragma once
// Scratch pads: reusable sets of work containers that a routine borrows
// instead of creating and freeing its own on every call, and the cache list
// that keeps a pool of pads of one class and hands out a free one.
//
// Borrowing protocol: take a pad with GetAvailableCache, work in its
// containers (they arrive empty), give it back with ReleaseCache. A pad is
// emptied both when it is taken and when it is given back. No locks: a cache
// list and its pads serve one thread at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/RootObject.hpp"
#include "core/numeric/Vectors.hpp"

namespace kx {

class TScratchPadCache : public TObject {
  public:
    explicit TScratchPadCache(bool theSetCapZeroOnRelease)
        : SetCapZeroOnRelease(theSetCapZeroOnRelease) {}
    ~TScratchPadCache() override { InUse = false; }
    TScratchPadCache(const TScratchPadCache&) = delete;
    TScratchPadCache& operator=(const TScratchPadCache&) = delete;

    // nil when the pad is lent; otherwise empties it, marks it lent and
    // returns it.
    TScratchPadCache* GetCache();
    // Empties the pad (releasing the containers' memory with
    // SetCapZeroOnRelease) and marks it free.
    virtual void ReleaseCache();

    // The pad is lent out.
    bool InUse = false;
    // Releasing also returns the containers' memory.
    bool SetCapZeroOnRelease = false;
};

// A pad with a list of untyped references.
class TScratchPadListCache : public TScratchPadCache {
  public:
    explicit TScratchPadListCache(bool theSetCapZeroOnRelease)
        : TScratchPadCache(theSetCapZeroOnRelease) {}
    void ReleaseCache() override;

    std::vector<void*> theList;
};

// The reference list plus participation factors.
class TScratchPadListParFacCache : public TScratchPadListCache {
  public:
    explicit TScratchPadListParFacCache(bool theSetCapZeroOnRelease)
        : TScratchPadListCache(theSetCapZeroOnRelease), ParFacs(0, true) {}
    void ReleaseCache() override;

    TVmDVector ParFacs;
};

// A pad with an object vector.
class TScratchPadVectorCache : public TScratchPadCache {
  public:
    explicit TScratchPadVectorCache(bool theSetCapZeroOnRelease)
        : TScratchPadCache(theSetCapZeroOnRelease), theVector(0, true) {}
    void ReleaseCache() override;

    TVmVector theVector;
};

// The object vector plus participation factors.
class TScratchPadVectorParFacCache : public TScratchPadVectorCache {
  public:
    explicit TScratchPadVectorParFacCache(bool theSetCapZeroOnRelease)
        : TScratchPadVectorCache(theSetCapZeroOnRelease), ParFacs(0, true) {}
    void ReleaseCache() override;

    TVmDVector ParFacs;
};

// The class of the pads a cache list creates: a factory taking
// theSetCapZeroOnRelease. ScratchPadClass<T>() gives the one of class T.
using TScratchPadCacheClass = std::unique_ptr<TScratchPadCache> (*)(bool theSetCapZeroOnRelease);

template <class T>
std::unique_ptr<TScratchPadCache> CreateScratchPadOfClass(bool theSetCapZeroOnRelease) {
    return std::make_unique<T>(theSetCapZeroOnRelease);
}
template <class T>
TScratchPadCacheClass ScratchPadClass() {
    return &CreateScratchPadOfClass<T>;
}

// Owning pool of pads of one class.
class TScratchPadCacheList {
  public:
    // NumberInit pads that keep their grown capacity between uses. A nil
    // class creates plain TScratchPadCache pads.
    TScratchPadCacheList(int32_t NumberInit, TScratchPadCacheClass theScratchClass);
    TScratchPadCacheList(const TScratchPadCacheList&) = delete;
    TScratchPadCacheList& operator=(const TScratchPadCacheList&) = delete;

    // The first free pad, emptied and lent. When every pad is lent, a new pad
    // that gives its memory back at every release joins the pool (which
    // never shrinks) and is lent. Never nil.
    TScratchPadCache* GetAvailableCache();
    // GetAvailableCache as the pool's class (nil if T is not that class).
    template <class T>
    T* GetAvailableCacheAs() {
        return dynamic_cast<T*>(GetAvailableCache());
    }

    int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
    // 0-based position in the pool.
    TScratchPadCache* Items(int32_t index) const { return fItems[index].get(); }

  private:
    std::unique_ptr<TScratchPadCache> createPad(bool setCapZeroOnRelease) const;

    std::vector<std::unique_ptr<TScratchPadCache>> fItems;
    TScratchPadCacheClass MyScratchClass;
};

}  // namespace kx
