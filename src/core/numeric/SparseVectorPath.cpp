#include "core/numeric/SparseVectorPath.hpp"

namespace kx {

TSparseVectorPath::~TSparseVectorPath() {
    PathPtr p = PathHd;
    while (p) {
        PathPtr next = p->next;
        delete p;
        p = next;
    }
}

void TSparseVectorPath::Add(int32_t theCol) {
    PathPtr r = new PathRec{theCol, nullptr, PathEnd};
    if (PathEnd) {
        PathEnd->next = r;
    } else {
        PathHd = r;
    }
    PathEnd = r;
}

void TSparseVectorPath::AddAtBeginning(int32_t theCol) {
    PathPtr r = new PathRec{theCol, PathHd, nullptr};
    if (PathHd) {
        PathHd->prev = r;
    } else {
        PathEnd = r;
    }
    PathHd = r;
}

void TMathUnitIntegerList::Add(int32_t theInt) {
    TMathUnitIntegerListElement** link = &Head;
    while (*link && (*link)->TheInt < theInt) link = &(*link)->Next;
    if (*link && (*link)->TheInt == theInt) return;
    auto* e = new TMathUnitIntegerListElement;
    e->TheInt = theInt;
    e->Next = *link;
    *link = e;
    ++Count;
}

bool TMathUnitIntegerList::Find(int32_t theInt) const {
    const TMathUnitIntegerListElement* e = Head;
    while (e && e->TheInt < theInt) e = e->Next;
    return e && e->TheInt == theInt;
}

void TMathUnitIntegerList::Clear() {
    while (Head) {
        TMathUnitIntegerListElement* next = Head->Next;
        delete Head;
        Head = next;
    }
    Count = 0;
}

}  // namespace kx
