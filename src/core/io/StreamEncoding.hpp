#pragma once
// The byte layout of scalars and texts in every binary stream of the system.
//
// Stored data is little-endian; the socket protocol uses the big-endian
// forms. Texts are UTF-8 in memory and take one of two stream forms chosen
// by the caller's flag: UTF-8 with an Int32 byte count, or 8-bit
// Windows-1252 with a word byte count. The one-byte-per-character forms
// (zero-terminated, CR LF lines) write the low byte of each UTF-16 code
// unit and read a byte b as the character with code b.
//
// Readers never trust a count: a negative count or one larger than the
// bytes left raises EReadError before anything is allocated, and a stream
// that ends inside a value raises EReadError. Writers raise EWriteError when
// the stream refuses bytes or a text does not fit its 16-bit count.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/Stream.hpp"

namespace kx {

struct TDoublePoint {
    double x;
    double y;
};

// A GUID record in its memory layout.
struct TGUID {
    uint32_t D1;
    uint16_t D2;
    uint16_t D3;
    uint8_t D4[8];
};

// --- little-endian values (value first, then the stream)
void StreamWriteByte(uint8_t value, TStream& s);
uint8_t StreamReadByte(TStream& s);
void StreamWriteBoolean(bool value, TStream& s);
// Any non-zero byte reads as true.
bool StreamReadBoolean(TStream& s);
void StreamWriteInt16(int16_t value, TStream& s);
void StreamWriteWord(uint16_t value, TStream& s);
int16_t StreamReadInt16(TStream& s);
uint16_t StreamReadWord(TStream& s);
void StreamWriteInt32(int32_t value, TStream& s);
void StreamWriteInt32B(int32_t value, TStream& s);
int32_t StreamReadInt32(TStream& s);
void StreamWriteInt64(int64_t value, TStream& s);
int64_t StreamReadInt64(TStream& s);
void StreamWriteSingle(float value, TStream& s);
float StreamReadSingle(TStream& s);
void StreamWriteDouble(double value, TStream& s);
double StreamReadDouble(TStream& s);
// Two singles, x first; reading widens to double.
void StreamWritePointAsSingles(const TDoublePoint& p, TStream& s);
TDoublePoint StreamReadPointFromSingles(TStream& s);
// The 10-byte extended real, converted from and to double.
void StreamWriteExtended(TStream& s, double value);
// Returns the value and also stores it in value.
double StreamReadExtended(TStream& s, double& value);

// --- tagged values: a word tag, then the value in its own layout
void StreamWriteWordAndByte(uint16_t tag, TStream& s, uint8_t value);
void StreamWriteWordAndByteB(uint16_t tag, TStream& s, uint8_t value);
void StreamWriteTwoWords(uint16_t tag, TStream& s, uint16_t value);
void StreamWriteTwoWordsB(uint16_t tag, TStream& s, uint16_t value);
void StreamWriteWordAndInt32(uint16_t tag, TStream& s, int32_t value);
void StreamWriteWordAndInt64(uint16_t tag, TStream& s, int64_t value);
void StreamWriteWordAndSingle(uint16_t tag, TStream& s, float value);
void StreamWriteWordAndDouble(uint16_t tag, TStream& s, double value);
void StreamWriteWordAndString(uint16_t tag, TStream& s, const std::string& text, bool useUTF8);

// --- texts
// useUTF8: Int32 byte count and the UTF-8 bytes; otherwise word byte count
// and the text in Windows-1252 (characters it lacks become '?'; a text of
// more than 65,535 bytes raises EWriteError and writes nothing).
void StreamWriteString(const std::string& text, TStream& s, bool useUTF8);
// Reads the form the flag selects; invalid UTF-8 becomes U+FFFD.
std::string StreamReadString(TStream& s, bool useUTF8);
void StreamWriteUTF8String(const std::string& text, TStream& s);
std::string StreamReadUTF8String(TStream& s);
// Int32 byte count and the raw bytes.
void StreamWriteAnsiString(std::string_view bytes, TStream& s);
// Int32 count (read as unsigned) and that many bytes, returned unchanged.
std::string StreamReadUTF8Raw(TStream& s);
// Bytes StreamWriteString will write: UTF-8 length + 4, or 8-bit length + 2.
int32_t StringStreamSize(const std::string& text, bool useUTF8);
int32_t UTF8StringStreamSize(const std::string& text);
int32_t AnsiStringStreamSize(std::string_view bytes);
// One byte per character, then a 0 byte.
void StreamWriteZeroTerminated(const std::string& text, TStream& s);
// Characters up to the first 0 byte; EReadError when the stream ends first.
std::string StreamReadZeroTerminated(TStream& s);
// One byte per character, then 13 10.
void StreamWriteLineCRLF(const std::string& text, TStream& s);
void StreamWriteLinesCRLF(const std::vector<std::string>& lines, TStream& s);
// Exactly count bytes of 8-bit text; zero bytes are skipped.
std::string StreamReadFixedText(TStream& s, int32_t count);
// False, writing nothing, for an empty file name; otherwise writes each
// string and CR LF in Windows-1252 and returns true. File errors raise.
bool SaveStringListToTextFile(const std::vector<std::string>& lines, const std::string& fileName);

// --- big-endian values for the socket protocol (stream first)
void StreamWriteByteB(TStream& s, uint8_t value);
uint8_t StreamReadByteB(TStream& s);
void StreamWriteWordBigEndian(TStream& s, uint16_t value);
void StreamWriteWordNetworkOrder(TStream& s, uint16_t value);
uint16_t StreamReadWordBigEndian(TStream& s);
uint16_t StreamReadWordNetworkOrder(TStream& s);
void StreamWriteInt32BigEndian(TStream& s, int32_t value);
void StreamWriteUInt32BigEndian(TStream& s, uint32_t value);
int32_t StreamReadInt32BigEndian(TStream& s);
uint32_t StreamReadUInt32BigEndian(TStream& s);
void StreamWriteSingleBigEndian(TStream& s, float value);
float StreamReadSingleBigEndian(TStream& s);
void StreamWriteDoubleBigEndian(TStream& s, double value);
double StreamReadDoubleBigEndian(TStream& s);
// BE word count of UTF-16 code units, then the units, BE unless
// littleEndianChars. More than 65,535 units raises EWriteError.
void StreamWriteWideStringBigEndian(TStream& s, const std::string& text, bool littleEndianChars);
std::string StreamReadWideStringBigEndian(TStream& s, bool littleEndianChars);
// The 16 bytes of the GUID record, last byte first.
void StreamWriteGUIDReversed(TStream& s, const TGUID& guid);
void StreamReadGUIDReversed(TGUID& guid, TStream& s);

}  // namespace kx
