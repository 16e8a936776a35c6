#include "core/SparseVectorPath.hpp"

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

}  // namespace kx
