#include "core/base/SortedDictionary.hpp"

namespace kx::sorted_dictionary_detail {

void throwItemNotFound() {
    throw EListError("Item not found");
}
void throwDuplicates() {
    throw EListError("Duplicates not allowed");
}
void throwArgumentOutOfRange() {
    throw EArgumentOutOfRangeException("Argument out of range");
}
void throwInvalidCast() {
    throw EInvalidCast("Invalid class typecast");
}

}  // namespace kx::sorted_dictionary_detail
