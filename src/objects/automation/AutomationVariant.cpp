#include "objects/automation/AutomationVariant.hpp"

#include <cmath>
#include <limits>

#include "platform/Exception.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

std::string realText(double v) {
    if (!std::isfinite(v)) return v != v ? "NAN" : (v > 0 ? "INF" : "-INF");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

[[noreturn]] void outOfBounds() {
    throw Exception("Variant array index out of bounds");
}

}  // namespace

TAutoVariant TAutoVariant::null() {
    TAutoVariant v;
    v.value_ = NullTag{};
    return v;
}

TAutoVariant TAutoVariant::omitted() {
    TAutoVariant v;
    v.value_ = OmittedTag{};
    return v;
}

TAutoVariant TAutoVariant::array(int32_t low, int32_t high, ElementType type) {
    auto a = std::make_shared<ArrayData>();
    a->type = type;
    a->low1 = low;
    a->high1 = high < low - 1 ? low - 1 : high;
    a->items.resize(static_cast<std::size_t>(a->high1 - a->low1 + 1),
                    type == ElementType::String ? TAutoVariant(std::string()) : TAutoVariant());
    TAutoVariant v;
    v.value_ = std::move(a);
    return v;
}

TAutoVariant TAutoVariant::array2(int32_t low1, int32_t high1, int32_t low2, int32_t high2,
                                  ElementType type) {
    auto a = std::make_shared<ArrayData>();
    a->type = type;
    a->dims = 2;
    a->low1 = low1;
    a->high1 = high1 < low1 - 1 ? low1 - 1 : high1;
    a->low2 = low2;
    a->high2 = high2 < low2 - 1 ? low2 - 1 : high2;
    a->items.resize(static_cast<std::size_t>(a->high1 - a->low1 + 1) *
                        static_cast<std::size_t>(a->high2 - a->low2 + 1),
                    type == ElementType::String ? TAutoVariant(std::string()) : TAutoVariant());
    TAutoVariant v;
    v.value_ = std::move(a);
    return v;
}

TAutoVariant TAutoVariant::list(std::vector<TAutoVariant> items) {
    TAutoVariant v = array(0, static_cast<int32_t>(items.size()) - 1);
    std::get<std::shared_ptr<ArrayData>>(v.value_)->items = std::move(items);
    return v;
}

TAutoVariant::Kind TAutoVariant::kind() const {
    return static_cast<Kind>(value_.index());
}

std::string TAutoVariant::toText() const {
    switch (kind()) {
        case Kind::Empty:
        case Kind::Null:
        case Kind::Omitted:
            return {};
        case Kind::Bool:
            return std::get<bool>(value_) ? "True" : "False";
        case Kind::Int32:
            return std::to_string(std::get<int32_t>(value_));
        case Kind::Single:
            return realText(std::get<float>(value_));
        case Kind::Double:
            return realText(std::get<double>(value_));
        case Kind::String:
            return std::get<std::string>(value_);
        case Kind::Array:
            break;
    }
    throw Exception("Could not convert variant of type (Array) into type (String)");
}

bool TAutoVariant::toBool() const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(value_);
        case Kind::Int32:
            return std::get<int32_t>(value_) != 0;
        case Kind::Single:
        case Kind::Double:
            return std::stod(toText()) != 0.0;
        case Kind::String: {
            std::string t = textutil::upperTrim(std::get<std::string>(value_));
            return t == "TRUE" || t == "YES" || t == "1" || t == "-1";
        }
        default:
            return false;
    }
}

int TAutoVariant::dimensions() const {
    return isArray() ? std::get<std::shared_ptr<ArrayData>>(value_)->dims : 0;
}

int32_t TAutoVariant::low(int dim) const {
    if (!isArray()) return 0;
    const ArrayData& a = *std::get<std::shared_ptr<ArrayData>>(value_);
    return dim == 2 ? a.low2 : a.low1;
}

int32_t TAutoVariant::high(int dim) const {
    if (!isArray()) return -1;
    const ArrayData& a = *std::get<std::shared_ptr<ArrayData>>(value_);
    return dim == 2 ? a.high2 : a.high1;
}

TAutoVariant::ElementType TAutoVariant::elementType() const {
    return isArray() ? std::get<std::shared_ptr<ArrayData>>(value_)->type : ElementType::Variant;
}

std::size_t TAutoVariant::offset(int32_t i) const {
    if (!isArray()) outOfBounds();
    const ArrayData& a = *std::get<std::shared_ptr<ArrayData>>(value_);
    if (a.dims != 1 || i < a.low1 || i > a.high1) outOfBounds();
    return static_cast<std::size_t>(i - a.low1);
}

std::size_t TAutoVariant::offset(int32_t i, int32_t j) const {
    if (!isArray()) outOfBounds();
    const ArrayData& a = *std::get<std::shared_ptr<ArrayData>>(value_);
    if (a.dims != 2 || i < a.low1 || i > a.high1 || j < a.low2 || j > a.high2) outOfBounds();
    return static_cast<std::size_t>(i - a.low1) * static_cast<std::size_t>(a.high2 - a.low2 + 1) +
           static_cast<std::size_t>(j - a.low2);
}

const TAutoVariant& TAutoVariant::at(int32_t i) const {
    std::size_t k = offset(i);
    return std::get<std::shared_ptr<ArrayData>>(value_)->items[k];
}

const TAutoVariant& TAutoVariant::at(int32_t i, int32_t j) const {
    std::size_t k = offset(i, j);
    return std::get<std::shared_ptr<ArrayData>>(value_)->items[k];
}

TAutoVariant TAutoVariant::convert(const TAutoVariant& v, ElementType type) {
    switch (type) {
        case ElementType::Variant:
            return v;
        case ElementType::String:
            return TAutoVariant(v.toText());
        case ElementType::Single: {
            double d = 0;
            std::string t = textutil::trim(v.toText());
            if (t.empty()) return TAutoVariant(0.0f);
            if (!textutil::tryParseReal(t, d))
                throw Exception("Could not convert variant of type (String) into type (Single)");
            return TAutoVariant(static_cast<float>(d));
        }
        case ElementType::Int32: {
            int32_t i = 0;
            std::string t = textutil::trim(v.toText());
            if (t.empty()) return TAutoVariant(int32_t(0));
            if (!textutil::tryParseInt(t, i))
                throw Exception("Could not convert variant of type (String) into type (Integer)");
            return TAutoVariant(i);
        }
    }
    return v;
}

void TAutoVariant::set(int32_t i, const TAutoVariant& v) {
    std::size_t k = offset(i);
    auto& a = *std::get<std::shared_ptr<ArrayData>>(value_);
    a.items[k] = convert(v, a.type);
}

void TAutoVariant::set(int32_t i, int32_t j, const TAutoVariant& v) {
    std::size_t k = offset(i, j);
    auto& a = *std::get<std::shared_ptr<ArrayData>>(value_);
    a.items[k] = convert(v, a.type);
}

}  // namespace kx
