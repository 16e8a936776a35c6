#include "core/io/BitFields.hpp"

#include <limits>

#include "core/io/Stream.hpp"

namespace kx {

namespace {

const char* const kIndexOutOfRange = "Bitfield index out of range";
const char* const kSizesDiffer = "Bitfield operation arguments have different sizes";

std::size_t wordCount(int64_t bits) {
    return static_cast<std::size_t>((bits + 31) / 32);
}

}  // namespace

bool IsBitSet(uint8_t value, uint8_t bitNumber) {
    if (bitNumber < 1 || bitNumber > 8) return false;
    return (value >> (bitNumber - 1)) & 1u;
}

void SetBitInByte(uint8_t& value, uint8_t bitNumber, bool on) {
    if (bitNumber < 1 || bitNumber > 8) return;
    const uint8_t mask = static_cast<uint8_t>(1u << (bitNumber - 1));
    value = on ? static_cast<uint8_t>(value | mask) : static_cast<uint8_t>(value & ~mask);
}

uint8_t GetTwoBitValue(uint8_t value, uint8_t bitNumber) {
    uint8_t r = IsBitSet(value, bitNumber) ? 1 : 0;
    if (bitNumber < 255 && IsBitSet(value, static_cast<uint8_t>(bitNumber + 1))) r += 2;
    return r;
}

void SetTwoBitValue(uint8_t& value, uint8_t bitNumber, uint8_t twoBitValue) {
    SetBitInByte(value, bitNumber, (twoBitValue & 1u) != 0);
    if (bitNumber < 255) SetBitInByte(value, static_cast<uint8_t>(bitNumber + 1), twoBitValue >= 2);
}

TBitField::TBitField(int32_t size) {
    if (size != 0) SetSize(size);
}

TBitField::TBitField(const TBitField& other) = default;
TBitField& TBitField::operator=(const TBitField& other) = default;

void TBitField::clearPadding() {
    const int32_t used = size_ % 32;
    if (used != 0 && !words_.empty()) words_.back() &= (1u << used) - 1u;
}

void TBitField::SetSize(int32_t size) {
    if (size == size_) return;
    if (size < 0) throw EBitFieldError(kIndexOutOfRange);
    words_.resize(wordCount(size), 0u);
    if (words_.empty()) words_.shrink_to_fit();
    size_ = size;
    clearPadding();
}

bool TBitField::GetBit(int32_t index) const {
    if (index < 0 || index >= size_) throw EBitFieldError(kIndexOutOfRange);
    return (words_[static_cast<std::size_t>(index) / 32] >> (index % 32)) & 1u;
}

void TBitField::SetBit(int32_t index, bool value) {
    if (index < 0) throw EBitFieldError(kIndexOutOfRange);
    if (index >= size_) {
        if (index == std::numeric_limits<int32_t>::max()) throw EBitFieldError(kIndexOutOfRange);
        SetSize(index + 1);
    }
    uint32_t& w = words_[static_cast<std::size_t>(index) / 32];
    const uint32_t mask = 1u << (index % 32);
    w = value ? (w | mask) : (w & ~mask);
}

void TBitField::SetBit(int32_t fromIndex, int32_t toIndex, bool value) {
    if (toIndex < fromIndex) return;
    if (fromIndex < 0) throw EBitFieldError(kIndexOutOfRange);
    for (int32_t i = toIndex; i >= fromIndex; --i)
        SetBit(i, value);
}

int32_t TBitField::OpenBit() const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
        if (words_[w] != 0xFFFFFFFFu) {
            int32_t bit = 0;
            while ((words_[w] >> bit) & 1u)
                ++bit;
            const int64_t r = static_cast<int64_t>(w) * 32 + bit;
            return r < size_ ? static_cast<int32_t>(r) : size_;
        }
    }
    return size_;
}

bool TBitField::IsZero() const {
    for (uint32_t w : words_) {
        if (w != 0) return false;
    }
    return true;
}

void TBitField::StoreToStream(TStream& stream) const {
    stream.WriteValue<int32_t>(size_);
    StoreBytesToStream(stream, ByteCount());
}

void TBitField::LoadFromStream(TStream& stream) {
    const int32_t bits = stream.ReadValue<int32_t>();
    if (bits < 0) throw EReadError("Stream read error: negative bit field size");
    LoadBytesFromStream(stream, static_cast<int64_t>(wordCount(bits)) * 4);
}

void TBitField::StoreBytesToStream(TStream& stream, int64_t count) const {
    if (count < 0 || count > ByteCount()) throw EBitFieldError(kIndexOutOfRange);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(words_[i / 4] >> (8 * (i % 4)));
    }
    stream.WriteBuffer(bytes.data(), bytes.size());
}

void TBitField::LoadBytesFromStream(TStream& stream, int64_t count) {
    if (count < 0 || count > std::numeric_limits<int32_t>::max() / 8) {
        throw EReadError("Stream read error: bit field of " + std::to_string(count) +
                         " bytes is out of range");
    }
    stream.RequireRemaining(count, "bit field");
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count));
    stream.ReadBuffer(bytes.data(), bytes.size());
    std::vector<uint32_t> words(wordCount(count * 8), 0u);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        words[i / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (i % 4));
    }
    words_ = std::move(words);
    size_ = static_cast<int32_t>(count * 8);
}

template <typename Op>
std::unique_ptr<TBitField> TBitField::combine(const TBitField& left, const TBitField& right,
                                              Op op) {
    if (left.size_ != right.size_) throw EBitFieldError(kSizesDiffer);
    auto r = std::make_unique<TBitField>(left.size_);
    for (std::size_t i = 0; i < r->words_.size(); ++i) {
        r->words_[i] = op(left.words_[i], right.words_[i]);
    }
    r->clearPadding();
    return r;
}

std::unique_ptr<TBitField> TBitField::AndField(const TBitField& l, const TBitField& r) {
    return combine(l, r, [](uint32_t a, uint32_t b) { return a & b; });
}
std::unique_ptr<TBitField> TBitField::OrField(const TBitField& l, const TBitField& r) {
    return combine(l, r, [](uint32_t a, uint32_t b) { return a | b; });
}
std::unique_ptr<TBitField> TBitField::XOrField(const TBitField& l, const TBitField& r) {
    return combine(l, r, [](uint32_t a, uint32_t b) { return a ^ b; });
}
std::unique_ptr<TBitField> TBitField::ImpliesField(const TBitField& l, const TBitField& r) {
    return combine(l, r, [](uint32_t a, uint32_t b) { return ~a | b; });
}
std::unique_ptr<TBitField> TBitField::EqualsField(const TBitField& l, const TBitField& r) {
    return combine(l, r, [](uint32_t a, uint32_t b) { return ~(a ^ b); });
}
std::unique_ptr<TBitField> TBitField::NotField(const TBitField& field) {
    return combine(field, field, [](uint32_t a, uint32_t) { return ~a; });
}

}  // namespace kx
