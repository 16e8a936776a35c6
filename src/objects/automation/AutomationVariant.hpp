#pragma once
// The values that automation methods take and answer: empty, null, the
// value of an omitted parameter, Booleans, integers, reals, texts and
// arrays of one or two dimensions with their own bounds (element 0 of a
// result array is the error text). Arrays are shared when copied, as
// automation variants hold array references.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kx {

class TAutoVariant {
  public:
    enum class Kind : uint8_t { Empty, Null, Omitted, Bool, Int32, Single, Double, String, Array };
    // The element type an array was made for (what the elements convert to
    // when stored).
    enum class ElementType : uint8_t { Variant, String, Single, Int32 };

    TAutoVariant() = default;
    TAutoVariant(bool b) : value_(b) {}
    TAutoVariant(int32_t i) : value_(i) {}
    TAutoVariant(float f) : value_(f) {}
    TAutoVariant(double d) : value_(d) {}
    TAutoVariant(std::string s) : value_(std::move(s)) {}
    TAutoVariant(const char* s) : value_(std::string(s)) {}

    static TAutoVariant null();
    // The value of a parameter the caller left out.
    static TAutoVariant omitted();
    // A one-dimensional array [low..high].
    static TAutoVariant array(int32_t low, int32_t high, ElementType type = ElementType::Variant);
    // A two-dimensional array [low1..high1, low2..high2].
    static TAutoVariant array2(int32_t low1, int32_t high1, int32_t low2, int32_t high2,
                               ElementType type = ElementType::Variant);
    // A zero-based one-dimensional array of the items.
    static TAutoVariant list(std::vector<TAutoVariant> items);

    Kind kind() const;
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isOmitted() const { return kind() == Kind::Omitted; }
    bool isArray() const { return kind() == Kind::Array; }

    // The value as text (numbers with "." as decimal separator, Booleans as
    // "True"/"False", empty and null as ""); an array raises kx::Exception.
    std::string toText() const;
    bool toBool() const;

    // ---- Arrays ---------------------------------------------------------------
    int dimensions() const;
    int32_t low(int dim = 1) const;
    int32_t high(int dim = 1) const;
    int32_t count(int dim = 1) const { return high(dim) - low(dim) + 1; }
    ElementType elementType() const;
    // Element access by index within the bounds; an index outside raises
    // kx::Exception ("Variant array index out of bounds").
    const TAutoVariant& at(int32_t i) const;
    const TAutoVariant& at(int32_t i, int32_t j) const;
    // Stores a value converted to the array's element type.
    void set(int32_t i, const TAutoVariant& v);
    void set(int32_t i, int32_t j, const TAutoVariant& v);

  private:
    struct OmittedTag {};
    struct NullTag {};
    struct ArrayData {
        ElementType type = ElementType::Variant;
        int dims = 1;
        int32_t low1 = 0, high1 = -1, low2 = 0, high2 = -1;
        std::vector<TAutoVariant> items;
    };
    std::size_t offset(int32_t i) const;
    std::size_t offset(int32_t i, int32_t j) const;
    static TAutoVariant convert(const TAutoVariant& v, ElementType type);

    std::variant<std::monostate, NullTag, OmittedTag, bool, int32_t, float, double, std::string,
                 std::shared_ptr<ArrayData>>
        value_;
};

}  // namespace kx
