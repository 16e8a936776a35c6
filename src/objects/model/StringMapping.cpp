#define PCRE2_CODE_UNIT_WIDTH 8
#include "objects/model/StringMapping.hpp"

#include <pcre2.h>

#include "core/text/TextUtil.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TStringMappingBase, TVmObject)
KX_VM_CLASS_DEFINE(TCBTypeMappings, TStringMappingBase)

struct TStringMappingBase::Item {
    std::string expression;
    std::string mapped;
    pcre2_code* code = nullptr;

    Item(std::string e, std::string m) : mapped(std::move(m)) { setExpression(std::move(e)); }
    ~Item() { release(); }
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    void release() {
        if (code) pcre2_code_free(code);
        code = nullptr;
    }
    void setExpression(std::string e) {
        release();
        expression = std::move(e);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(),
                             PCRE2_UTF, &error, &offset, nullptr);
    }
    bool matches(const std::string& input) const {
        if (!code) return false;
        pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
        if (!md) return false;
        int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(input.data()), input.size(), 0, 0,
                             md, nullptr);
        pcre2_match_data_free(md);
        return rc >= 0;
    }
};

TStringMappingBase::TStringMappingBase() = default;
TStringMappingBase::~TStringMappingBase() = default;

void TStringMappingBase::AddMapping(const std::string& expression, const std::string& mapped) {
    items_.push_back(std::make_unique<Item>(expression, mapped));
}

void TStringMappingBase::ClearAll() {
    items_.clear();
}

void TStringMappingBase::RemoveMapping(int index) {
    if (index >= 0 && index < MappingCount()) items_.erase(items_.begin() + index);
}

void TStringMappingBase::MappingByIndex(int index, std::string& expression,
                                        std::string& mapped) const {
    expression.clear();
    mapped.clear();
    if (index < 0 || index >= MappingCount()) return;
    expression = items_[static_cast<std::size_t>(index)]->expression;
    mapped = items_[static_cast<std::size_t>(index)]->mapped;
}

void TStringMappingBase::SetMappingByIndex(int index, const std::string& expression,
                                           const std::string& mapped) {
    if (index < 0 || index >= MappingCount()) return;
    Item& it = *items_[static_cast<std::size_t>(index)];
    if (it.expression != expression || !it.code) it.setExpression(expression);
    it.mapped = mapped;
}

std::string TStringMappingBase::GetMapping(const std::string& input) const {
    for (const auto& it : items_)
        if (it->matches(input)) return it->mapped;
    return {};
}

void TStringMappingBase::EnsureMappingsAreAllowed() {
    for (auto& it : items_)
        it->mapped = AllowedMappedValue(it->mapped);
}

std::string TStringMappingBase::RegExeMappingsAsString() const {
    std::vector<std::string> items;
    for (const auto& it : items_) {
        items.push_back(it->expression);
        items.push_back(it->mapped);
    }
    return JoinDelimitedStrict(items, ';');
}

void TStringMappingBase::SetRegExeMappingsAsString(const std::string& text) {
    const std::vector<std::string> items = SplitDelimitedStrict(text, ';');
    const int pairs = static_cast<int>(items.size() / 2);
    while (MappingCount() > pairs)
        items_.pop_back();
    while (MappingCount() < pairs)
        AddMapping("", "");
    for (int i = 0; i < pairs; ++i)
        SetMappingByIndex(i, items[static_cast<std::size_t>(2 * i)],
                          items[static_cast<std::size_t>(2 * i + 1)]);
}

std::string TCBTypeMappings::AllowedMappedValue(const std::string& text) const {
    if (text.empty()) return "Disconnect";
    switch (textutil::upperChar(text[0])) {
        case 'B':
            return "Breaker";
        case 'F':
            return "Fuse";
        case 'G':
            return "Ground Disconnect";
        case 'L':
            return "Load Break Disconnect";
        default:
            return "Disconnect";
    }
}

void TCBTypeMappings::ListAllowedMappings(std::vector<std::string>& list) const {
    list = {"Breaker", "Disconnect", "Fuse", "Ground Disconnect", "Load Break Disconnect"};
}

TCBTypeMappings& hdbexport_CBTypeMappings() {
    static TCBTypeMappings m;
    return m;
}

std::string JoinDelimitedStrict(const std::vector<std::string>& items, char delimiter) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += delimiter;
        const std::string& s = items[i];
        if (s.find(delimiter) == std::string::npos && s.find('"') == std::string::npos) {
            out += s;
            continue;
        }
        out += textutil::quoteDoubling(s, '"');
    }
    return out;
}

std::vector<std::string> SplitDelimitedStrict(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        }
        while (i < n && text[i] != delimiter)
            item += text[i++];
        out.push_back(item);
        if (i < n) {  // at a delimiter
            ++i;
            if (i == n) out.emplace_back();
        }
    }
    return out;
}

void registerStringMappings(Registry& r) {
    r.addClass(TStringMappingBase::Class());
    r.addClass(TCBTypeMappings::Class());
    hdbexport_CBTypeMappings();
}

}  // namespace kx
