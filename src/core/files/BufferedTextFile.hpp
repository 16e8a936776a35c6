#pragma once
// TTextFileStream reads and writes big text files line by line through a
// large buffer, in one of four encodings, without loading the whole file.
// Reading takes the file a chunk at a time, cuts the chunk after its last
// line break and carries the rest over to the next chunk, so the lines are
// the same for every buffer size (a line longer than the buffer makes the
// chunk grow until it holds the line). Writing collects the encoded text and
// writes it when the buffer is full, on Flush and when the object goes away.
// Lines are UTF-8 in memory.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

// An operation the stream's state does not allow (reading a write-only
// stream, reading past the end...).
class EStreamError : public Exception {
  public:
    using Exception::Exception;
};

enum class TTextFileType { tftAuto, tftANSI, tftUTF8, tftUTF16LE, tftUTF16BE };

class TTextFileStream {
  public:
    TTextFileStream(const std::string& AFileName, int32_t ABufferSize, TTextFileType AFileType,
                    bool AutoDetectLineBreak);
    // Flushes pending output (an error is lost here; call Flush to see it).
    ~TTextFileStream();
    TTextFileStream(const TTextFileStream&) = delete;
    TTextFileStream& operator=(const TTextFileStream&) = delete;

    // Open for reading; raises EFOpenError when the file cannot be opened.
    void Reset();
    // Create or empty the file and write its byte-order mark; raises
    // EFCreateError.
    void Rewrite();
    // Open for writing at the end (Rewrite when the file does not exist).
    void Append();

    bool Eof();
    std::string PeekLn();
    std::string ReadLn();
    void Write(const std::string& AString);
    void WriteLn(const std::string& AString);
    // Raises EWriteError when the output cannot be written.
    void Flush();

    const std::string& LineBreak() const { return FLineBreak; }
    void SetLineBreak(const std::string& value);
    TTextFileType FileType() const { return FFileType; }
    void SetFileType(TTextFileType value);

    bool FoundNULLs = false;
    bool FoundError = false;

  private:
    void ResetBuffers();
    void closeStream();
    void requireOpen() const;
    void FillLineBuffer();
    void FlushWriteBuffer(bool force);
    std::size_t unitBytes() const;
    std::string encodeText(const std::string& text) const;
    std::string decodeChunk(const std::string& bytes);
    // Position just after the last line break of the chunk; npos for none.
    std::size_t cutAfterLastBreak(const std::string& chunk) const;
    void splitIntoLines(const std::string& text, bool finalChunk);
    uint16_t unitAt(const std::string& bytes, std::size_t pos) const;

    std::string FFileName;
    std::FILE* FStream = nullptr;
    std::vector<std::string> FLines;  // lines of the current chunk
    std::size_t FNextLine = 0;
    std::string FLeftoverBuffer;
    std::string FPending;  // encoded output not yet written
    int32_t FBufferSize;
    bool FValid = false;
    bool FWriting = false;
    TTextFileType FFileType;
    int64_t FReadPos = 0;
    int64_t FReadSize = 0;
    bool FAutoDetectLineBreak;
    std::string FLineBreak = "\r\n";
    bool FStandardLineBreak = true;
    // The previous chunk ended in a CR: an LF that starts the next chunk
    // belongs to it.
    bool FSkipLeadingLF = false;
};

}  // namespace kx
