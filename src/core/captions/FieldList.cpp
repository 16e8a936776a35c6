#include "core/captions/FieldList.hpp"

#include <algorithm>

#include "platform/Exception.hpp"
#include "core/captions/FieldNameTable.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

bool sameField(int32_t a, int32_t b) {
    return static_cast<uint16_t>(a) == static_cast<uint16_t>(b);
}

[[noreturn]] void indexError(int32_t index) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

void TSGFieldList::Delete(int32_t index) {
    if (index < 0 || index >= Count()) indexError(index);
    items_.erase(items_.begin() + index);
}

TSGFieldTypeBusLoc* TSGFieldList::addfield(int32_t TheField, int32_t busloc) {
    return addfield(TheField, busloc, kDefaultFieldFormat, kDefaultFieldFormat);
}

TSGFieldTypeBusLoc* TSGFieldList::addfield(int32_t TheField, int32_t busloc, int32_t digits,
                                           int32_t rod) {
    items_.push_back(std::make_unique<TSGFieldTypeBusLoc>(TheField, busloc, digits, rod));
    return items_.back().get();
}

TSGFieldTypeBusLoc* TSGFieldList::insertfield(int32_t Index, int32_t TheField, int32_t busloc) {
    if (Index < 0 || Index > Count()) indexError(Index);
    auto it = items_.insert(items_.begin() + Index,
                            std::make_unique<TSGFieldTypeBusLoc>(TheField, busloc));
    return it->get();
}

TSGFieldTypeBusLoc* TSGFieldList::item(int32_t index) const {
    if (index < 0) indexError(index);
    if (index > Count() - 1) return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

int32_t TSGFieldList::findfield(int32_t TheField, int32_t busloc) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (sameField(items_[i]->TheField, TheField) && items_[i]->busloc == busloc) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t TSGFieldList::findfieldAnyBusLoc(int32_t TheField) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (sameField(items_[i]->TheField, TheField)) return static_cast<int32_t>(i);
    }
    return -1;
}

uint16_t TSGFieldList::findfield(std::string_view name, int32_t busloc) const {
    uint16_t result = 0;
    for (const auto& it : items_) {
        if (it->busloc != busloc) continue;
        const std::string var = FieldNameTable::VariableName(static_cast<uint16_t>(it->TheField));
        if (textutil::sameText(var, name)) result = static_cast<uint16_t>(it->TheField);
    }
    return result;
}

std::string TSGFieldList::getAbbrev(int32_t index) const {
    const TSGFieldTypeBusLoc* it = item(index);
    if (!it) return {};
    std::string name = FieldNameTable::VariableName(static_cast<uint16_t>(it->TheField));
    if (it->busloc != 0) name += "__" + std::to_string(it->busloc);
    return name;
}

void TSGFieldList::removeField(int32_t TheField, int32_t busloc) {
    for (int32_t i = findfield(TheField, busloc); i >= 0; i = findfield(TheField, busloc)) {
        items_.erase(items_.begin() + i);
    }
}

void TSGFieldList::RemoveFieldAnyBusLoc(int32_t TheField) {
    std::erase_if(items_, [TheField](const auto& it) { return sameField(it->TheField, TheField); });
}

void TSGFieldList::CopyListFrom(const TSGFieldList& other) {
    if (&other == this) return;
    items_.clear();
    items_.reserve(other.items_.size());
    for (const auto& it : other.items_) {
        addfield(it->TheField, it->busloc, it->digits, it->rod);
    }
}

void TSGFieldList::Sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return CompareFieldTypeBusLoc(*a, *b) < 0;
    });
}

int CompareFieldTypeBusLoc(const TSGFieldTypeBusLoc& a, const TSGFieldTypeBusLoc& b) {
    const std::string na =
        textutil::upperTrim(FieldNameTable::VariableName(static_cast<uint16_t>(a.TheField)));
    const std::string nb =
        textutil::upperTrim(FieldNameTable::VariableName(static_cast<uint16_t>(b.TheField)));
    int r = na.compare(nb);
    if (r != 0) return r < 0 ? -1 : 1;
    if (a.busloc != b.busloc) return a.busloc < b.busloc ? -1 : 1;
    return 0;
}

std::vector<std::pair<std::string, int32_t>> GetSortedFieldNames() {
    return FieldNameTable::GetSortedFieldNames();
}

}  // namespace kx
