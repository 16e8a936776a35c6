#include "core/captions/FieldNameTable.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

struct TableState {
    std::shared_mutex mutex;
    std::vector<FieldNameEntry> entries;
    std::vector<bool> registered;
    std::unordered_map<std::string, int32_t> byUpperName;
    int32_t count = 0;

    TableState() { resetLocked(); }

    void resetLocked() {
        entries.assign(FieldNameTable::kFieldCount, FieldNameEntry{});
        registered.assign(FieldNameTable::kFieldCount, false);
        byUpperName.clear();
        entries[0].variableName = "None";
        registered[0] = true;
        byUpperName.emplace("NONE", 0);
        count = 1;
    }
};

TableState& state() {
    static TableState s;
    return s;
}

bool inRange(int32_t n) {
    return n >= 0 && n <= FieldNameTable::kMaxFieldNumber;
}

}  // namespace

void FieldNameTable::Register(int32_t number, const FieldNameEntry& entry) {
    if (number < 1 || number > kMaxFieldNumber) {
        throw EFieldNameTable("Field number " + std::to_string(number) +
                              " is outside the field table (1.." + std::to_string(kMaxFieldNumber) +
                              ")");
    }
    if (entry.variableName.empty()) {
        throw EFieldNameTable("Field number " + std::to_string(number) +
                              " registered without a variable name");
    }
    auto& s = state();
    std::unique_lock lock(s.mutex);
    const std::string upper = textutil::upper(entry.variableName);
    auto hit = s.byUpperName.find(upper);
    if (hit != s.byUpperName.end() && hit->second != number) {
        throw EFieldNameTable("Duplicate variable name = " + entry.variableName);
    }
    FieldNameEntry& e = s.entries[static_cast<std::size_t>(number)];
    if (s.registered[static_cast<std::size_t>(number)]) {
        if (e.variableName != entry.variableName) {
            throw EFieldNameTable("Field number " + std::to_string(number) +
                                  " is already registered as " + e.variableName + ", not " +
                                  entry.variableName);
        }
        if (!entry.caption.empty()) e.caption = entry.caption;
        if (entry.kind != FieldValueKind::Unknown) e.kind = entry.kind;
        if (!entry.unit.empty()) e.unit = entry.unit;
        return;
    }
    e = entry;
    s.registered[static_cast<std::size_t>(number)] = true;
    s.byUpperName.emplace(upper, number);
    ++s.count;
}

void FieldNameTable::RegisterFieldNames(std::span<const FieldRegistration> entries) {
    for (const auto& r : entries)
        Register(r.number, r.entry);
}

void FieldNameTable::RegisterCoreFieldNames() {
    static const FieldRegistration kCore[] = {
        {1, {"BusNum", "", FieldValueKind::Unknown, ""}},
        {2, {"BusName", "", FieldValueKind::Unknown, ""}},
        {3, {"BusPUVolt", "", FieldValueKind::Unknown, ""}},
        {3330, {"CaseComment", "", FieldValueKind::Text, ""}},
        {3747, {"Datetime", "", FieldValueKind::DateTime, ""}},
        {5092, {"RegBusNomkV", "", FieldValueKind::Unknown, ""}},
    };
    RegisterFieldNames(kCore);
}

bool FieldNameTable::IsRegistered(int32_t number) {
    if (!inRange(number)) return false;
    auto& s = state();
    std::shared_lock lock(s.mutex);
    return s.registered[static_cast<std::size_t>(number)];
}

FieldNameEntry FieldNameTable::Entry(int32_t number) {
    if (!inRange(number)) return {};
    auto& s = state();
    std::shared_lock lock(s.mutex);
    return s.entries[static_cast<std::size_t>(number)];
}

std::string FieldNameTable::VariableName(int32_t number) {
    if (!inRange(number)) return {};
    auto& s = state();
    std::shared_lock lock(s.mutex);
    return s.entries[static_cast<std::size_t>(number)].variableName;
}

std::string FieldNameTable::Caption(int32_t number) {
    if (!inRange(number)) return {};
    auto& s = state();
    std::shared_lock lock(s.mutex);
    return s.entries[static_cast<std::size_t>(number)].caption;
}

int32_t FieldNameTable::FindByName(std::string_view name) {
    auto& s = state();
    std::shared_lock lock(s.mutex);
    auto it = s.byUpperName.find(textutil::upper(name));
    return it == s.byUpperName.end() ? -1 : it->second;
}

std::vector<std::pair<std::string, int32_t>> FieldNameTable::GetSortedFieldNames() {
    std::vector<std::pair<std::string, int32_t>> out;
    std::vector<std::string> keys;
    {
        auto& s = state();
        std::shared_lock lock(s.mutex);
        for (int32_t n = 1; n <= kMaxFieldNumber; ++n) {
            if (s.registered[static_cast<std::size_t>(n)]) {
                out.emplace_back(s.entries[static_cast<std::size_t>(n)].variableName, n);
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return textutil::upper(a.first) < textutil::upper(b.first);
    });
    // Registration keeps names unique ignoring case; a duplicate here means
    // the table itself is broken.
    for (std::size_t i = 1; i < out.size(); ++i) {
        if (textutil::upper(out[i - 1].first) == textutil::upper(out[i].first)) {
            throw EFieldNameTable("Duplicate variable name = " + out[i].first);
        }
    }
    return out;
}

int32_t FieldNameTable::RegisteredCount() {
    auto& s = state();
    std::shared_lock lock(s.mutex);
    return s.count;
}

void FieldNameTable::Reset() {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    s.resetLocked();
}

}  // namespace kx
