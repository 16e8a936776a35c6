#include "core/numeric/IndexHeapSort.hpp"

#include "core/base/HeapSort.hpp"
#include "platform/TextCodec.hpp"

namespace kx {

namespace {

int32_t limitTo(int32_t n, const TVmIVector& index) {
    return n < index.Count() ? n : index.Count();
}

// Lower-case form of ASCII and Latin-1 letters.
char32_t foldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

bool isUpper(char32_t c) {
    return foldCase(c) != c;
}

}  // namespace

int32_t CompareTextsLinguistic(const std::string& a, const std::string& b, bool caseSensitive) {
    std::size_t pa = 0, pb = 0;
    int32_t caseOrder = 0;  // first difference in case only
    while (pa < a.size() && pb < b.size()) {
        char32_t ca = platform::decodeUtf8(a, pa);
        char32_t cb = platform::decodeUtf8(b, pb);
        char32_t fa = foldCase(ca), fb = foldCase(cb);
        if (fa != fb) return fa < fb ? -1 : 1;
        if (caseOrder == 0 && ca != cb) caseOrder = isUpper(ca) ? 1 : -1;
    }
    if (pa < a.size()) return 1;
    if (pb < b.size()) return -1;
    return caseSensitive ? caseOrder : 0;
}

void HeapSortIndexByValues(int32_t n, bool ascending, TVmIVector& index, const TVmDVector& values) {
    detail::heapSort(index.Vector(), limitTo(n, index), [&values, ascending](int32_t a, int32_t b) {
        double x = values.Get(a), y = values.Get(b);
        return ascending ? x > y : x < y;
    });
}

void HeapSortIndexByIntegers(int32_t n, bool ascending, TVmIVector& index,
                             const TVmIVector& values) {
    detail::heapSort(index.Vector(), limitTo(n, index), [&values, ascending](int32_t a, int32_t b) {
        int32_t x = values.Get(a), y = values.Get(b);
        return ascending ? x > y : x < y;
    });
}

void HeapSortIndexByTexts(int32_t n, bool descending, TVmIVector& index,
                          const std::vector<std::string>& texts, bool caseSensitive) {
    static const std::string kEmpty;
    auto text = [&texts](int32_t i) -> const std::string& {
        return i >= 0 && static_cast<std::size_t>(i) < texts.size() ? texts[i] : kEmpty;
    };
    detail::heapSort(index.Vector(), limitTo(n, index), [&](int32_t a, int32_t b) {
        int32_t c = CompareTextsLinguistic(text(a), text(b), caseSensitive);
        return descending ? c < 0 : c > 0;
    });
}

}  // namespace kx
