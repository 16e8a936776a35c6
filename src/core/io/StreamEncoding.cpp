#include "core/io/StreamEncoding.hpp"

#include <bit>
#include <cstring>

#include "platform/ExtendedReal.hpp"
#include "platform/TextCodec.hpp"

namespace kx {

static_assert(std::endian::native == std::endian::little,
              "stream values are written as the in-memory little-endian bytes");
static_assert(sizeof(TGUID) == 16);

namespace {

constexpr std::size_t kMaxShortText = 0xFFFF;

template <typename T>
void writeLE(TStream& s, T value) {
    s.WriteBuffer(&value, sizeof(T));
}

template <typename T>
T readLE(TStream& s) {
    T v{};
    s.ReadBuffer(&v, sizeof(T));
    return v;
}

template <typename T>
void writeBE(TStream& s, T value) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
        std::swap(b[i], b[sizeof(T) - 1 - i]);
    s.WriteBuffer(b, sizeof(T));
}

template <typename T>
T readBE(TStream& s) {
    uint8_t b[sizeof(T)];
    s.ReadBuffer(b, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
        std::swap(b[i], b[sizeof(T) - 1 - i]);
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}

// Reads a counted byte block after checking the count against what is left.
std::string readCountedBytes(TStream& s, int64_t count, const char* what) {
    s.RequireRemaining(count, what);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    s.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// One byte per UTF-16 code unit: its low byte.
std::string lowBytes(const std::string& text) {
    std::u16string units = platform::utf8ToUtf16(text);
    std::string out(units.size(), '\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        out[i] = static_cast<char>(units[i] & 0xFF);
    return out;
}

// A byte b read as the character with code b.
void appendByteChar(std::string& out, uint8_t b) {
    platform::appendUtf8(out, b);
}

// The Windows-1252 bytes of a text for the word-counted form; refuses a text
// that does not fit the count.
std::string shortTextBytes(const std::string& text) {
    std::string bytes = platform::utf8ToWindows1252(text);
    if (bytes.size() > kMaxShortText) {
        throw EWriteError("Stream write error: text of " + std::to_string(bytes.size()) +
                          " bytes is too long for an 8-bit stream text");
    }
    return bytes;
}

void writeShortBytes(const std::string& bytes, TStream& s) {
    writeLE<uint16_t>(s, static_cast<uint16_t>(bytes.size()));
    s.WriteBuffer(bytes.data(), bytes.size());
}

}  // namespace

// ---------------------------------------------------------------------------
// Little-endian values

void StreamWriteByte(uint8_t value, TStream& s) {
    writeLE(s, value);
}
uint8_t StreamReadByte(TStream& s) {
    return readLE<uint8_t>(s);
}
void StreamWriteBoolean(bool value, TStream& s) {
    writeLE<uint8_t>(s, value ? 1 : 0);
}
bool StreamReadBoolean(TStream& s) {
    return readLE<uint8_t>(s) != 0;
}
void StreamWriteInt16(int16_t value, TStream& s) {
    writeLE(s, value);
}
void StreamWriteWord(uint16_t value, TStream& s) {
    writeLE(s, value);
}
int16_t StreamReadInt16(TStream& s) {
    return readLE<int16_t>(s);
}
uint16_t StreamReadWord(TStream& s) {
    return readLE<uint16_t>(s);
}
void StreamWriteInt32(int32_t value, TStream& s) {
    writeLE(s, value);
}
void StreamWriteInt32B(int32_t value, TStream& s) {
    writeLE(s, value);
}
int32_t StreamReadInt32(TStream& s) {
    return readLE<int32_t>(s);
}
void StreamWriteInt64(int64_t value, TStream& s) {
    writeLE(s, value);
}
int64_t StreamReadInt64(TStream& s) {
    return readLE<int64_t>(s);
}
void StreamWriteSingle(float value, TStream& s) {
    writeLE(s, value);
}
float StreamReadSingle(TStream& s) {
    return readLE<float>(s);
}
void StreamWriteDouble(double value, TStream& s) {
    writeLE(s, value);
}
double StreamReadDouble(TStream& s) {
    return readLE<double>(s);
}

void StreamWritePointAsSingles(const TDoublePoint& p, TStream& s) {
    float xy[2] = {static_cast<float>(p.x), static_cast<float>(p.y)};
    s.WriteBuffer(xy, sizeof(xy));
}

TDoublePoint StreamReadPointFromSingles(TStream& s) {
    float xy[2];
    s.ReadBuffer(xy, sizeof(xy));
    return {xy[0], xy[1]};
}

void StreamWriteExtended(TStream& s, double value) {
    platform::ExtendedBytes b = platform::doubleToExtended(value);
    s.WriteBuffer(b.data(), b.size());
}

double StreamReadExtended(TStream& s, double& value) {
    platform::ExtendedBytes b;
    s.ReadBuffer(b.data(), b.size());
    value = platform::extendedToDouble(b);
    return value;
}

// ---------------------------------------------------------------------------
// Tagged values

void StreamWriteWordAndByte(uint16_t tag, TStream& s, uint8_t value) {
    writeLE(s, tag);
    writeLE(s, value);
}
void StreamWriteWordAndByteB(uint16_t tag, TStream& s, uint8_t value) {
    StreamWriteWordAndByte(tag, s, value);
}
void StreamWriteTwoWords(uint16_t tag, TStream& s, uint16_t value) {
    writeLE(s, tag);
    writeLE(s, value);
}
void StreamWriteTwoWordsB(uint16_t tag, TStream& s, uint16_t value) {
    StreamWriteTwoWords(tag, s, value);
}
void StreamWriteWordAndInt32(uint16_t tag, TStream& s, int32_t value) {
    writeLE(s, tag);
    writeLE(s, value);
}
void StreamWriteWordAndInt64(uint16_t tag, TStream& s, int64_t value) {
    writeLE(s, tag);
    writeLE(s, value);
}
void StreamWriteWordAndSingle(uint16_t tag, TStream& s, float value) {
    writeLE(s, tag);
    writeLE(s, value);
}
void StreamWriteWordAndDouble(uint16_t tag, TStream& s, double value) {
    writeLE(s, tag);
    writeLE(s, value);
}
void StreamWriteWordAndString(uint16_t tag, TStream& s, const std::string& text, bool useUTF8) {
    if (useUTF8) {
        writeLE(s, tag);
        StreamWriteUTF8String(text, s);
    } else {
        std::string bytes = shortTextBytes(text);  // refuses before the tag is written
        writeLE(s, tag);
        writeShortBytes(bytes, s);
    }
}

// ---------------------------------------------------------------------------
// Texts

void StreamWriteString(const std::string& text, TStream& s, bool useUTF8) {
    if (useUTF8) {
        StreamWriteUTF8String(text, s);
    } else {
        writeShortBytes(shortTextBytes(text), s);
    }
}

std::string StreamReadString(TStream& s, bool useUTF8) {
    if (useUTF8) return StreamReadUTF8String(s);
    uint16_t n = readLE<uint16_t>(s);
    return platform::windows1252ToUtf8(readCountedBytes(s, n, "8-bit text"));
}

void StreamWriteUTF8String(const std::string& text, TStream& s) {
    StreamWriteAnsiString(text, s);
}

std::string StreamReadUTF8String(TStream& s) {
    int32_t n = readLE<int32_t>(s);
    return platform::toValidUtf8(readCountedBytes(s, n, "UTF-8 text"));
}

void StreamWriteAnsiString(std::string_view bytes, TStream& s) {
    if (bytes.size() > 0x7FFFFFFF) throw EWriteError("Stream write error: text too long");
    writeLE<int32_t>(s, static_cast<int32_t>(bytes.size()));
    s.WriteBuffer(bytes.data(), bytes.size());
}

std::string StreamReadUTF8Raw(TStream& s) {
    uint32_t n = readLE<uint32_t>(s);
    return readCountedBytes(s, n, "UTF-8 text");
}

int32_t StringStreamSize(const std::string& text, bool useUTF8) {
    if (useUTF8) return UTF8StringStreamSize(text);
    return static_cast<int32_t>(platform::utf8ToWindows1252(text).size()) + 2;
}

int32_t UTF8StringStreamSize(const std::string& text) {
    return AnsiStringStreamSize(text);
}

int32_t AnsiStringStreamSize(std::string_view bytes) {
    return static_cast<int32_t>(bytes.size()) + 4;
}

void StreamWriteZeroTerminated(const std::string& text, TStream& s) {
    std::string bytes = lowBytes(text);
    bytes += '\0';
    s.WriteBuffer(bytes.data(), bytes.size());
}

std::string StreamReadZeroTerminated(TStream& s) {
    std::string out;
    for (;;) {
        uint8_t b = readLE<uint8_t>(s);
        if (b == 0) return out;
        appendByteChar(out, b);
    }
}

void StreamWriteLineCRLF(const std::string& text, TStream& s) {
    std::string bytes = lowBytes(text);
    bytes += "\r\n";
    s.WriteBuffer(bytes.data(), bytes.size());
}

void StreamWriteLinesCRLF(const std::vector<std::string>& lines, TStream& s) {
    for (const std::string& line : lines)
        StreamWriteLineCRLF(line, s);
}

std::string StreamReadFixedText(TStream& s, int32_t count) {
    if (count <= 0) return {};
    std::string raw = readCountedBytes(s, count, "fixed-width text");
    std::string kept;
    kept.reserve(raw.size());
    for (char c : raw) {
        if (c != '\0') kept += c;
    }
    return platform::windows1252ToUtf8(kept);
}

bool SaveStringListToTextFile(const std::vector<std::string>& lines, const std::string& fileName) {
    if (fileName.empty()) return false;
    TFileStream f(fileName, FileMode::Create);
    for (const std::string& line : lines) {
        std::string bytes = platform::utf8ToWindows1252(line);
        bytes += "\r\n";
        f.WriteBuffer(bytes.data(), bytes.size());
    }
    return true;
}

// ---------------------------------------------------------------------------
// Big-endian values

void StreamWriteByteB(TStream& s, uint8_t value) {
    writeLE(s, value);
}
uint8_t StreamReadByteB(TStream& s) {
    return readLE<uint8_t>(s);
}

void StreamWriteWordBigEndian(TStream& s, uint16_t value) {
    StreamWriteByteB(s, static_cast<uint8_t>(value >> 8));
    StreamWriteByteB(s, static_cast<uint8_t>(value & 0xFF));
}
void StreamWriteWordNetworkOrder(TStream& s, uint16_t value) {
    writeBE(s, value);
}
uint16_t StreamReadWordBigEndian(TStream& s) {
    return readBE<uint16_t>(s);
}
uint16_t StreamReadWordNetworkOrder(TStream& s) {
    return readBE<uint16_t>(s);
}
void StreamWriteInt32BigEndian(TStream& s, int32_t value) {
    writeBE(s, value);
}
void StreamWriteUInt32BigEndian(TStream& s, uint32_t value) {
    writeBE(s, value);
}
int32_t StreamReadInt32BigEndian(TStream& s) {
    return readBE<int32_t>(s);
}
uint32_t StreamReadUInt32BigEndian(TStream& s) {
    return readBE<uint32_t>(s);
}
void StreamWriteSingleBigEndian(TStream& s, float value) {
    writeBE(s, value);
}
float StreamReadSingleBigEndian(TStream& s) {
    return readBE<float>(s);
}
void StreamWriteDoubleBigEndian(TStream& s, double value) {
    writeBE(s, value);
}
double StreamReadDoubleBigEndian(TStream& s) {
    return readBE<double>(s);
}

void StreamWriteWideStringBigEndian(TStream& s, const std::string& text, bool littleEndianChars) {
    std::u16string units = platform::utf8ToUtf16(text);
    if (units.size() > kMaxShortText) {
        throw EWriteError("Stream write error: text of " + std::to_string(units.size()) +
                          " characters is too long for a counted UTF-16 text");
    }
    std::string bytes(2 + 2 * units.size(), '\0');
    bytes[0] = static_cast<char>(units.size() >> 8);
    bytes[1] = static_cast<char>(units.size() & 0xFF);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char hi = static_cast<char>(units[i] >> 8), lo = static_cast<char>(units[i] & 0xFF);
        bytes[2 + 2 * i] = littleEndianChars ? lo : hi;
        bytes[3 + 2 * i] = littleEndianChars ? hi : lo;
    }
    s.WriteBuffer(bytes.data(), bytes.size());
}

std::string StreamReadWideStringBigEndian(TStream& s, bool littleEndianChars) {
    uint16_t n = readBE<uint16_t>(s);
    std::string raw = readCountedBytes(s, static_cast<int64_t>(n) * 2, "UTF-16 text");
    std::u16string units(n, u'\0');
    for (std::size_t i = 0; i < n; ++i) {
        uint8_t a = static_cast<uint8_t>(raw[2 * i]), b = static_cast<uint8_t>(raw[2 * i + 1]);
        units[i] = littleEndianChars ? static_cast<char16_t>(a | (b << 8))
                                     : static_cast<char16_t>((a << 8) | b);
    }
    return platform::utf16ToUtf8(units);
}

void StreamWriteGUIDReversed(TStream& s, const TGUID& guid) {
    uint8_t b[16];
    std::memcpy(b, &guid, 16);
    uint8_t r[16];
    for (int i = 0; i < 16; ++i)
        r[i] = b[15 - i];
    s.WriteBuffer(r, 16);
}

void StreamReadGUIDReversed(TGUID& guid, TStream& s) {
    uint8_t r[16];
    s.ReadBuffer(r, 16);
    uint8_t b[16];
    for (int i = 0; i < 16; ++i)
        b[i] = r[15 - i];
    std::memcpy(&guid, b, 16);
}

}  // namespace kx
