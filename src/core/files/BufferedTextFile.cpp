#include "core/files/BufferedTextFile.hpp"

#include <sys/stat.h>

#include <algorithm>

#include "core/files/FileUtils.hpp"
#include "platform/TextCodec.hpp"

namespace kx {

namespace {

constexpr std::size_t kDetectBytes = 16384;
const char* const kNotCreated = "Text file stream has not been created";

int64_t fileSize(std::FILE* f) {
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_size);
}

bool startsWithBytes(const std::string& s, const char* mark, std::size_t n) {
    return s.size() >= n && s.compare(0, n, mark, n) == 0;
}

std::string readUpTo(std::FILE* f, std::size_t n) {
    std::string s(n, '\0');
    std::size_t got = n > 0 ? std::fread(s.data(), 1, n, f) : 0;
    s.resize(got);
    return s;
}

}  // namespace

TTextFileStream::TTextFileStream(const std::string& AFileName, int32_t ABufferSize,
                                 TTextFileType AFileType, bool AutoDetectLineBreak)
    : FFileName(AFileName),
      FBufferSize(ABufferSize),
      FFileType(AFileType),
      FAutoDetectLineBreak(AutoDetectLineBreak) {}

TTextFileStream::~TTextFileStream() {
    if (FWriting) {
        try {
            Flush();
        } catch (...) {
        }
    }
    closeStream();
}

void TTextFileStream::closeStream() {
    if (FStream) std::fclose(FStream);
    FStream = nullptr;
}

void TTextFileStream::ResetBuffers() {
    FLines.clear();
    FLeftoverBuffer.clear();
    FPending.clear();
    FNextLine = 0;
    FValid = false;
    FWriting = false;
    FSkipLeadingLF = false;
}

void TTextFileStream::requireOpen() const {
    if (!FValid) throw EStreamError(kNotCreated);
}

std::size_t TTextFileStream::unitBytes() const {
    return (FFileType == TTextFileType::tftUTF16LE || FFileType == TTextFileType::tftUTF16BE) ? 2
                                                                                              : 1;
}

uint16_t TTextFileStream::unitAt(const std::string& bytes, std::size_t pos) const {
    auto b0 = static_cast<unsigned char>(bytes[pos]);
    if (unitBytes() == 1) return b0;
    auto b1 = static_cast<unsigned char>(bytes[pos + 1]);
    return FFileType == TTextFileType::tftUTF16LE ? static_cast<uint16_t>(b0 | (b1 << 8))
                                                  : static_cast<uint16_t>((b0 << 8) | b1);
}

void TTextFileStream::SetLineBreak(const std::string& value) {
    FLineBreak = value;
    FStandardLineBreak = value == "\r\n" || value == "\n" || value == "\r";
}

void TTextFileStream::SetFileType(TTextFileType value) {
    if (FValid) throw EStreamError("Cannot set text file type after stream has been opened");
    FFileType = value;
}

// ---------------------------------------------------------------------------
// Reading

void TTextFileStream::Reset() {
    closeStream();
    ResetBuffers();
    FStream = std::fopen(FFileName.c_str(), "rb");
    if (!FStream) throw EFOpenError("Cannot open file \"" + FFileName + "\"");
    FValid = true;
    FReadSize = fileSize(FStream);
    std::string head = readUpTo(FStream, 3);
    int64_t start = 0;
    if (FFileType == TTextFileType::tftAuto) {
        if (startsWithBytes(head, "\xFF\xFE", 2)) {
            FFileType = TTextFileType::tftUTF16LE;
        } else if (startsWithBytes(head, "\xFE\xFF", 2)) {
            FFileType = TTextFileType::tftUTF16BE;
        } else if (startsWithBytes(head, "\xEF\xBB\xBF", 3)) {
            FFileType = TTextFileType::tftUTF8;
        } else {
            FFileType = TTextFileType::tftANSI;
        }
    }
    if (FFileType == TTextFileType::tftUTF8 && startsWithBytes(head, "\xEF\xBB\xBF", 3)) start = 3;
    if (FFileType == TTextFileType::tftUTF16LE && startsWithBytes(head, "\xFF\xFE", 2)) start = 2;
    if (FFileType == TTextFileType::tftUTF16BE && startsWithBytes(head, "\xFE\xFF", 2)) start = 2;
    std::fseek(FStream, static_cast<long>(start), SEEK_SET);
    if (FAutoDetectLineBreak) {
        std::string sample = readUpTo(FStream, kDetectBytes);
        std::size_t u = unitBytes();
        for (std::size_t p = 0; p + u <= sample.size(); p += u) {
            if (unitAt(sample, p) == '\n') {
                SetLineBreak(p >= u && unitAt(sample, p - u) == '\r' ? "\r\n" : "\n");
                break;
            }
        }
        std::fseek(FStream, static_cast<long>(start), SEEK_SET);
    }
    FReadPos = start;
}

std::size_t TTextFileStream::cutAfterLastBreak(const std::string& chunk) const {
    std::size_t u = unitBytes();
    if (FStandardLineBreak) {
        for (std::size_t p = chunk.size() / u; p > 0; --p) {
            uint16_t c = unitAt(chunk, (p - 1) * u);
            if (c == '\r' || c == '\n') return p * u;
        }
        return std::string::npos;
    }
    std::string mark = encodeText(FLineBreak);
    if (mark.empty() || mark.size() > chunk.size()) return std::string::npos;
    std::size_t p = chunk.size() - mark.size();
    for (;;) {
        if (p % u == 0 && chunk.compare(p, mark.size(), mark) == 0) return p + mark.size();
        if (p == 0) return std::string::npos;
        --p;
    }
}

std::string TTextFileStream::decodeChunk(const std::string& bytes) {
    switch (FFileType) {
        case TTextFileType::tftUTF8:
            return platform::toValidUtf8(bytes);
        case TTextFileType::tftUTF16LE:
        case TTextFileType::tftUTF16BE: {
            std::u16string units;
            units.reserve(bytes.size() / 2);
            for (std::size_t p = 0; p + 2 <= bytes.size(); p += 2)
                units += unitAt(bytes, p);
            std::string text = platform::utf16ToUtf8(units);
            if (bytes.size() % 2 != 0) text += "\xEF\xBF\xBD";  // a half code unit at the end
            return text;
        }
        default:
            if (bytes.find('\0') != std::string::npos) FoundNULLs = true;
            return platform::windows1252ToUtf8(bytes);
    }
}

void TTextFileStream::splitIntoLines(const std::string& text, bool finalChunk) {
    FLines.clear();
    FNextLine = 0;
    std::size_t start = 0, i = 0;
    if (FStandardLineBreak) {
        while (i < text.size()) {
            char c = text[i];
            if (c == '\r' || c == '\n') {
                FLines.push_back(text.substr(start, i - start));
                i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
                start = i;
            } else {
                ++i;
            }
        }
    } else {
        for (;;) {
            std::size_t p = text.find(FLineBreak, start);
            if (p == std::string::npos) break;
            FLines.push_back(text.substr(start, p - start));
            start = p + FLineBreak.size();
        }
    }
    // Text after the last break: the file's last line without a break.
    if (start < text.size()) FLines.push_back(text.substr(start));
    (void)finalChunk;
}

void TTextFileStream::FillLineBuffer() {
    std::size_t u = unitBytes();
    std::size_t bufferBytes = std::max<std::size_t>(
        u, static_cast<std::size_t>(std::max<int32_t>(FBufferSize, 1)) / u * u);
    std::string chunk;
    chunk.swap(FLeftoverBuffer);
    for (;;) {
        // A leftover as large as the buffer (a line longer than the buffer)
        // makes the chunk grow by another buffer-full.
        std::size_t want = chunk.size() < bufferBytes ? bufferBytes - chunk.size() : bufferBytes;
        chunk += readUpTo(FStream, want);
        int64_t filePos = std::ftell(FStream);
        bool fileGoesOn = filePos < FReadSize;
        if (FSkipLeadingLF && chunk.size() >= u) {
            if (unitAt(chunk, 0) == '\n') chunk.erase(0, u);
            FSkipLeadingLF = false;
        }
        if (!fileGoesOn) {
            FReadPos = FReadSize;
            splitIntoLines(decodeChunk(chunk), true);
            return;
        }
        std::size_t cut = cutAfterLastBreak(chunk);
        if (cut == std::string::npos) continue;
        // A chunk that ends with a CR: its LF may start the next chunk.
        if (FStandardLineBreak && unitAt(chunk, cut - u) == '\r') FSkipLeadingLF = true;
        FLeftoverBuffer = chunk.substr(cut);
        chunk.resize(cut);
        FReadPos = filePos - static_cast<int64_t>(FLeftoverBuffer.size());
        splitIntoLines(decodeChunk(chunk), false);
        return;
    }
}

bool TTextFileStream::Eof() {
    requireOpen();
    if (FWriting) return std::ftell(FStream) >= fileSize(FStream);
    return FReadPos >= FReadSize && FLeftoverBuffer.empty() && FNextLine >= FLines.size();
}

std::string TTextFileStream::PeekLn() {
    if (FWriting) throw EStreamError("Cannot read from write-only stream");
    requireOpen();
    while (FNextLine >= FLines.size() && (FReadPos < FReadSize || !FLeftoverBuffer.empty())) {
        FillLineBuffer();
    }
    if (FNextLine >= FLines.size()) throw EStreamError("End of file reached");
    return FLines[FNextLine];
}

std::string TTextFileStream::ReadLn() {
    std::string line = PeekLn();
    ++FNextLine;
    return line;
}

// ---------------------------------------------------------------------------
// Writing

void TTextFileStream::Rewrite() {
    closeStream();
    ResetBuffers();
    FStream = std::fopen(FFileName.c_str(), "wb");
    if (!FStream) throw EFCreateError("Cannot create file \"" + FFileName + "\"");
    FValid = true;
    FWriting = true;
    if (FFileType == TTextFileType::tftAuto) FFileType = TTextFileType::tftUTF8;
    const char* mark = FFileType == TTextFileType::tftUTF8      ? "\xEF\xBB\xBF"
                       : FFileType == TTextFileType::tftUTF16LE ? "\xFF\xFE"
                       : FFileType == TTextFileType::tftUTF16BE ? "\xFE\xFF"
                                                                : "";
    std::size_t n = std::char_traits<char>::length(mark);
    if (n > 0 && std::fwrite(mark, 1, n, FStream) != n) {
        throw EWriteError("Cannot write file \"" + FFileName + "\"");
    }
}

void TTextFileStream::Append() {
    std::FILE* probe = std::fopen(FFileName.c_str(), "rb");
    if (!probe) {
        Rewrite();
        return;
    }
    std::string head = readUpTo(probe, 3);
    std::fclose(probe);
    closeStream();
    ResetBuffers();
    FStream = std::fopen(FFileName.c_str(), "r+b");
    if (!FStream) throw EFOpenError("Cannot open file \"" + FFileName + "\"");
    FValid = true;
    FWriting = true;
    if (FFileType == TTextFileType::tftAuto) {
        if (startsWithBytes(head, "\xFF\xFE", 2)) {
            FFileType = TTextFileType::tftUTF16LE;
        } else if (startsWithBytes(head, "\xFE\xFF", 2)) {
            FFileType = TTextFileType::tftUTF16BE;
        } else if (startsWithBytes(head, "\xEF\xBB\xBF", 3)) {
            FFileType = TTextFileType::tftUTF8;
        } else {
            FFileType = TTextFileType::tftANSI;
        }
    }
    std::fseek(FStream, 0, SEEK_END);
}

std::string TTextFileStream::encodeText(const std::string& text) const {
    switch (FFileType) {
        case TTextFileType::tftANSI:
            return platform::utf8ToWindows1252(text);
        case TTextFileType::tftUTF16LE:
        case TTextFileType::tftUTF16BE: {
            std::u16string units = platform::utf8ToUtf16(text);
            std::string out;
            out.reserve(units.size() * 2);
            bool le = FFileType == TTextFileType::tftUTF16LE;
            for (char16_t c : units) {
                char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
                out += le ? lo : hi;
                out += le ? hi : lo;
            }
            return out;
        }
        default:
            return text;
    }
}

void TTextFileStream::Write(const std::string& AString) {
    if (FValid && !FWriting) throw EStreamError("Cannot write to read-only stream");
    requireOpen();
    FPending += encodeText(AString);
    FlushWriteBuffer(false);
}

void TTextFileStream::WriteLn(const std::string& AString) {
    Write(AString + FLineBreak);
}

void TTextFileStream::FlushWriteBuffer(bool force) {
    if (FPending.empty()) return;
    if (!force && FPending.size() <= static_cast<std::size_t>(std::max<int32_t>(FBufferSize, 0))) {
        return;
    }
    std::size_t n = std::fwrite(FPending.data(), 1, FPending.size(), FStream);
    bool ok = n == FPending.size() && std::fflush(FStream) == 0;
    if (n > 0) FPending.erase(0, n);
    if (!ok) throw EWriteError("Cannot write file \"" + FFileName + "\"");
}

void TTextFileStream::Flush() {
    if (!FValid || !FWriting) return;
    FlushWriteBuffer(true);
}

}  // namespace kx
