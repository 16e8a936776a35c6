#pragma once
// Packed flag helpers: single bits and two-bit values inside one byte, and
// TBitField, a growable set of bits with a binary stream form.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

class TStream;

// Bit numbers are 1-based, bit 1 being the least significant bit.
// False for a bit number outside 1..8.
bool IsBitSet(uint8_t value, uint8_t bitNumber);
// Sets (on) or clears the bit; no change for a bit number outside 1..8.
void SetBitInByte(uint8_t& value, uint8_t bitNumber, bool on);
// 1 when bit n is set plus 2 when bit n+1 is set.
uint8_t GetTwoBitValue(uint8_t value, uint8_t bitNumber);
// Bit n := (v and 1) <> 0; bit n+1 := v >= 2.
void SetTwoBitValue(uint8_t& value, uint8_t bitNumber, uint8_t twoBitValue);

class EBitFieldError : public Exception {
  public:
    using Exception::Exception;
};

// Bits addressed from 0; bit i is bit (i mod 32) of word (i div 32). Bits of
// the last word at Size and above are kept clear, so a field that grows
// again never shows bits it had before it shrank.
class TBitField {
  public:
    explicit TBitField(int32_t size = 0);
    TBitField(const TBitField& other);
    TBitField& operator=(const TBitField& other);

    int32_t Size() const { return size_; }
    // Raises EBitFieldError for a negative size. New bits are clear.
    void SetSize(int32_t size);

    // Raises EBitFieldError for an index outside 0..Size-1.
    bool GetBit(int32_t index) const;
    bool operator[](int32_t index) const { return GetBit(index); }
    // An index at or beyond Size grows the field to index+1 bits; a negative
    // index raises EBitFieldError.
    void SetBit(int32_t index, bool value);
    // Every bit from toIndex down to fromIndex; nothing when toIndex < fromIndex.
    void SetBit(int32_t fromIndex, int32_t toIndex, bool value);

    // Lowest clear index; Size when every bit is set (also for an empty field).
    int32_t OpenBit() const;
    bool IsZero() const;

    // Bit count (int32 little-endian) then ceil(Size/32) words little-endian.
    void StoreToStream(TStream& stream) const;
    // Reads a field written by StoreToStream; Size becomes the stored count
    // rounded up to whole words. A negative or oversized count, or a stream
    // shorter than the count says, raises EReadError and leaves the field as it was.
    void LoadFromStream(TStream& stream);
    // Writes the first count bytes of the word block (count must lie within it).
    void StoreBytesToStream(TStream& stream, int64_t count) const;
    // Size := count*8, then reads count bytes; fails like LoadFromStream.
    void LoadBytesFromStream(TStream& stream, int64_t count);

    // New fields owned by the caller, of the size of the left operand; the
    // two-operand forms raise EBitFieldError when the sizes differ.
    static std::unique_ptr<TBitField> AndField(const TBitField& left, const TBitField& right);
    static std::unique_ptr<TBitField> OrField(const TBitField& left, const TBitField& right);
    static std::unique_ptr<TBitField> XOrField(const TBitField& left, const TBitField& right);
    static std::unique_ptr<TBitField> ImpliesField(const TBitField& left, const TBitField& right);
    static std::unique_ptr<TBitField> EqualsField(const TBitField& left, const TBitField& right);
    static std::unique_ptr<TBitField> NotField(const TBitField& field);

    // Bytes in the word block (ceil(Size/32)*4).
    int64_t ByteCount() const { return static_cast<int64_t>(words_.size()) * 4; }

  private:
    void clearPadding();
    template <typename Op>
    static std::unique_ptr<TBitField> combine(const TBitField& left, const TBitField& right, Op op);

    int32_t size_ = 0;
    std::vector<uint32_t> words_;
};

}  // namespace kx
