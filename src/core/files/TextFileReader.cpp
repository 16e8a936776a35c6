#include "core/files/TextFileReader.hpp"

#include <charconv>
#include <climits>
#include <cstdio>

#include "platform/Exception.hpp"
#include "core/files/FileUtils.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/TextCodec.hpp"

namespace kx {

namespace {

constexpr std::size_t kReadBufferBytes = 65536;
constexpr std::size_t kMaxRecordedLines = 100;
constexpr int32_t kLogRed = 0x0000FF;
constexpr int32_t kLogWhite = 0xFFFFFF;

const char* const kNullText = "The file contains NULL #0 characters. These are being ignored.";
const char* const kEncodingBoxText =
    "The file contains invalid characters for the character encoding used by the current "
    "Windows system locale.  The file may be corrupt or may have been created by another "
    "computer using a different locale.  To prevent this message, ensure the file isn't corrupt "
    "and that your locale is the same one used to create the file.  A list of line numbers "
    "within the file that contain invalid characters has been written to the message log.";
const char* const kEncodingLogText =
    "The file contains invalid characters for the character encoding used by the current "
    "Windows system locale.  The file may be corrupt or may have been created by another "
    "computer using a different locale.  To prevent this message, ensure that the data isn't "
    "invalid and that your locale is the same one used to create the file.";
const char* const kControlText =
    "The file contains special control characters.  Some data may be invalid.";

bool startsWith(const std::string& s, const std::string& prefix) {
    return !prefix.empty() && s.compare(0, prefix.size(), prefix) == 0;
}

// The five bytes that Windows-1252 leaves undefined: strict decoding fails
// on them.
bool undefinedInCodePage(unsigned char c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

bool isBreakChar(char c) {
    return c == ' ' || c == '-' || c == '\t';
}

// Word wrap for log texts: parts of at most maxCol bytes where a break
// exists, ending after the last blank, hyphen or tab that fits and never
// inside quotes; parts joined by CR LF, blanks at a break dropped.
std::string wrapText(const std::string& text, std::size_t maxCol) {
    std::string out;
    std::size_t start = 0;
    while (text.size() - start > maxCol) {
        // Break positions outside quotes, scanning from the part's start
        // with the quote state of the whole text.
        std::size_t lastFit = std::string::npos, firstBeyond = std::string::npos;
        char quote = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '\'' || c == '"') {
                if (quote == c) {
                    quote = 0;
                } else if (quote == 0) {
                    quote = c;
                }
                continue;
            }
            if (i < start || quote != 0 || !isBreakChar(c)) continue;
            if (i - start < maxCol) {
                lastFit = i;
            } else {
                firstBeyond = i;
                break;
            }
        }
        std::size_t cut = lastFit != std::string::npos ? lastFit : firstBeyond;
        if (cut == std::string::npos || cut + 1 >= text.size()) break;
        std::size_t partEnd = cut + 1;
        while (partEnd > start && (text[partEnd - 1] == ' ' || text[partEnd - 1] == '\t')) {
            --partEnd;
        }
        out.append(text, start, partEnd - start);
        start = cut + 1;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        if (start >= text.size()) return out;
        out += "\r\n";
    }
    out.append(text, start, std::string::npos);
    return out;
}

void logLine(const std::string& text) {
    AddToMessageLogColoredFill(text, kLogRed, kLogWhite, false);
}

std::string lineList(const std::vector<int64_t>& numbers, const char* what) {
    std::string s = numbers.size() < kMaxRecordedLines
                        ? std::string("The lines")
                        : "First " + std::to_string(kMaxRecordedLines) + " lines";
    s += what;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) s += ", ";
        s += std::to_string(numbers[i]);
    }
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading

std::unique_ptr<TFileStringList> TFileStringList::CreateAndLoad(const std::string& TheFileName) {
    return CreateAndLoadAvoidNulls(TheFileName);
}

std::unique_ptr<TFileStringList> TFileStringList::CreateAndLoadAvoidNulls(
    const std::string& TheFileName) {
    auto list = std::make_unique<TFileStringList>();
    list->LoadAvoidNulls(TheFileName);
    return list;
}

void TFileStringList::LoadAvoidNulls(const std::string& TheFileName) {
    std::FILE* f = std::fopen(TheFileName.c_str(), "rb");
    if (!f) throw EFOpenError("Cannot open file \"" + TheFileName + "\"");
    Clear();

    std::vector<int64_t> nullLines, invalidLines;
    bool encodingErrors = false;
    int64_t physicalLine = 0;
    std::string raw;  // bytes of the line being collected
    bool lineOpen = false;
    bool pendingCR = false;

    auto finishLine = [&] {
        ++physicalLine;
        lineOpen = false;
        if (raw.empty()) {
            lines_.emplace_back();
            return;
        }
        bool hadNull = false, invalid = false, undefined = false;
        std::string kept;
        kept.reserve(raw.size());
        for (char ch : raw) {
            unsigned char c = static_cast<unsigned char>(ch);
            if (c == 0) {
                hadNull = true;
            } else if ((c >= 1 && c <= 8) || c == 11 || c == 12 || (c >= 14 && c <= 31)) {
                invalid = true;
            } else {
                if (undefinedInCodePage(c)) undefined = true;
                kept += ch;
            }
        }
        if (undefined) {
            invalid = true;
            encodingErrors = true;
        }
        if (hadNull && nullLines.size() < kMaxRecordedLines) nullLines.push_back(physicalLine);
        if (invalid && invalidLines.size() < kMaxRecordedLines) {
            invalidLines.push_back(physicalLine);
        }
        if (!kept.empty()) lines_.push_back(platform::windows1252ToUtf8(kept));
        raw.clear();
    };

    std::vector<char> buffer(kReadBufferBytes);
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) {
        for (std::size_t i = 0; i < n; ++i) {
            char c = buffer[i];
            if (pendingCR) {
                pendingCR = false;
                if (c == '\n') continue;  // the LF of a CR LF pair
            }
            if (c == '\r') {
                finishLine();
                pendingCR = true;
            } else if (c == '\n') {
                finishLine();
            } else {
                raw += c;
                lineOpen = true;
            }
        }
    }
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (lineOpen) finishLine();
    OrigFileName = TheFileName;
    ResetToBeginning();

    if (!nullLines.empty()) {
        logLine(kNullText);
        logLine(wrapText(lineList(nullLines, " containing NULL #0 characters: "), 150));
    }
    if (!invalidLines.empty()) {
        if (encodingErrors) {
            ShowMessageDlg(kEncodingBoxText, platform::mtWarning, platform::mbOK, 0, platform::mrOk,
                           false);
            logLine(wrapText(kEncodingLogText, 150));
        } else {
            logLine(wrapText(kControlText, 150));
        }
        logLine(wrapText(
            lineList(invalidLines, encodingErrors ? " containing invalid characters: "
                                                  : " containing special control characters: "),
            150));
    }
    if (readError) throw EReadError("Error reading file \"" + TheFileName + "\"");
}

// ---------------------------------------------------------------------------
// The list and the cursor

const std::string& TFileStringList::Strings(int32_t Index) const {
    if (Index < 0 || Index >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
    }
    return lines_[static_cast<std::size_t>(Index)];
}

void TFileStringList::Clear() {
    lines_.clear();
    ResetToBeginning();
}

const std::string& TFileStringList::currentLine() const {
    return Strings(CurLinePos);
}

void TFileStringList::ReplaceAllTabsWithASpace() {
    for (std::string& l : lines_) {
        for (char& c : l) {
            if (c == '\t') c = ' ';
        }
    }
}

void TFileStringList::ResetToBeginning() {
    CurLinePos = 0;
    LastColPos = 0;
    fLineLength = -1;
}

void TFileStringList::PositionToLine(int32_t TheLinePos) {
    int32_t p = TheLinePos - 1;
    if (p > Count() - 1) p = Count() - 1;
    if (p < 0) p = 0;
    CurLinePos = p;
    LastColPos = 0;
    fLineLength = -1;
}

void TFileStringList::NextLine() {
    ++CurLinePos;
    LastColPos = 0;
    fLineLength = -1;
}

int32_t TFileStringList::LineLength() {
    if (fLineLength < 0) fLineLength = static_cast<int32_t>(currentLine().size());
    return fLineLength;
}

bool TFileStringList::EOLn() {
    return LastColPos >= LineLength();
}

char TFileStringList::ReadChar() {
    if (EOLn()) return '\0';
    ++LastColPos;
    return currentLine()[static_cast<std::size_t>(LastColPos - 1)];
}

std::string TFileStringList::InspectLine() {
    const std::string& line = currentLine();
    if (LastColPos <= 0) return line;
    if (static_cast<std::size_t>(LastColPos) >= line.size()) return {};
    return line.substr(static_cast<std::size_t>(LastColPos));
}

std::string TFileStringList::ReadLn() {
    std::string s = InspectLine();
    NextLine();
    return s;
}

std::string TFileStringList::readLnSkipping(const std::string& c1, const std::string& c2,
                                            bool keepBlanks, bool replaceQuotes,
                                            int32_t* linesRead) {
    auto skip = [&](const std::string& t) {
        return (!keepBlanks && t.empty()) || startsWith(t, c1) || startsWith(t, c2);
    };
    std::string line = ReadLn();
    if (linesRead) ++*linesRead;
    std::string t = textutil::trim(line);
    while (!Eof() && skip(t)) {
        line = ReadLn();
        if (linesRead) ++*linesRead;
        t = textutil::trim(line);
    }
    if (skip(t)) line.clear();
    return replaceQuotes ? ReplaceShortDoubleQuotes(line) : line;
}

std::string TFileStringList::ReadLnSkipComments(const std::string& thecomment) {
    return readLnSkipping(thecomment, {}, false, false, nullptr);
}

std::string TFileStringList::ReadLnSkipComments(const std::string& thecomment,
                                                bool ReplaceDoubleQuotesWithSingle) {
    return readLnSkipping(thecomment, {}, false, ReplaceDoubleQuotesWithSingle, nullptr);
}

std::string TFileStringList::ReadLnSkipComments(const std::string& theComment1,
                                                const std::string& theComment2) {
    return readLnSkipping(theComment1, theComment2, false, false, nullptr);
}

std::string TFileStringList::ReadLnSkipComments(const std::string& theComment1,
                                                const std::string& theComment2,
                                                bool ReplaceDoubleQuotesWithSingle) {
    return readLnSkipping(theComment1, theComment2, false, ReplaceDoubleQuotesWithSingle, nullptr);
}

std::string TFileStringList::ReadLnSkipCommentsKeepBlanks(const std::string& theComment1,
                                                          const std::string& theComment2,
                                                          bool ReplaceDoubleQuotesWithSingle) {
    return readLnSkipping(theComment1, theComment2, true, ReplaceDoubleQuotesWithSingle, nullptr);
}

std::string TFileStringList::ReadLnSkipCommentsCount(const std::string& thecomment,
                                                     int32_t& linesRead) {
    return readLnSkipping(thecomment, {}, false, false, &linesRead);
}

std::string TFileStringList::ReadLnSkipCommentsCount(const std::string& thecomment,
                                                     bool ReplaceDoubleQuotesWithSingle,
                                                     int32_t& linesRead) {
    return readLnSkipping(thecomment, {}, false, ReplaceDoubleQuotesWithSingle, &linesRead);
}

std::string TFileStringList::ReplaceShortDoubleQuotes(const std::string& text) {
    std::string s = text;
    std::size_t p = s.find('"');
    while (p != std::string::npos) {
        std::size_t q = s.find('"', p + 1);
        if (q == std::string::npos) break;
        if (q - p < 14) {
            s[p] = '\'';
            s[q] = '\'';
            p = s.find('"', q + 1);
        } else {
            p = s.find('"', p + 2);
        }
    }
    return s;
}

// ---------------------------------------------------------------------------
// Tokens

std::string TFileStringList::ReadToken(bool AllowSpaces, bool AllowSlash) {
    if (EOLn()) return {};
    const std::string& line = currentLine();
    char c = ReadChar();
    if (!AllowSpaces) {
        while (c == ' ' && !EOLn())
            c = ReadChar();
        if (c == ' ') return {};
    }
    // A quote opens a quoted token unless it is the last character of the
    // line. Blanks before the quote are passed over first, so that a field
    // written as ", 'BUS 1'" reads as the quoted name.
    if ((c == '\'' || c == '"') && !EOLn()) {
        std::size_t from = static_cast<std::size_t>(LastColPos);
        std::size_t close = line.find(c, from);
        if (close == std::string::npos) {
            LastColPos = LineLength();
            return line.substr(from);
        }
        std::string token = line.substr(from, close - from);
        LastColPos = static_cast<int32_t>(close + 1);
        if (!EOLn()) ++LastColPos;  // the separator after the closing quote
        return token;
    }
    std::string token;
    for (;;) {
        bool separator =
            c == ',' || c == '\t' || (!AllowSpaces && c == ' ') || (!AllowSlash && c == '/');
        if (separator) break;
        token += c;
        if (EOLn()) break;
        c = ReadChar();
    }
    return token;
}

std::string TFileStringList::ReadString() {
    std::string s = ReadToken(false, true);
    return textutil::upper(s);
}

std::string TFileStringList::ReadStringAllowSpaces(bool DoUpperCase, bool DoRemoveBlanks) {
    std::string s = ReadToken(true, true);
    if (DoRemoveBlanks) s = RemoveBlanks(s);
    if (DoUpperCase) s = textutil::upper(s);
    return s;
}

std::string TFileStringList::ReadString2(const std::string& Default, bool RightJustify) {
    char c = 0;
    for (;;) {
        if (EOLn()) return {};
        c = ReadChar();
        if (c != ' ' && c != '\t') break;
    }
    if (c == ',') return Default;
    std::string s(1, c);
    if (!EOLn()) {
        char d = ReadChar();
        if (d != ' ' && d != ',') {
            s += d;
            if (!EOLn()) ReadChar();  // the character after the second
        }
    }
    if (RightJustify && s.size() == 1) s = " " + s;
    return s;
}

int32_t TFileStringList::ReadInt(int32_t Default) {
    int32_t value = 0;
    return StringClass::isInteger(textutil::trim(ReadString()), value) ? value : Default;
}

bool TFileStringList::ConvertNumberToken(std::string token, double& value) {
    if (token.empty()) return false;
    if (token.back() == '.') token += '0';
    // Optional sign, digits with an optional fraction, optional exponent.
    std::size_t i = 0, n = token.size();
    if (token[i] == '+' || token[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < n && token[i] >= '0' && token[i] <= '9')
        ++i, ++digits;
    if (i < n && token[i] == '.') {
        ++i;
        while (i < n && token[i] >= '0' && token[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < n && token[i] >= '0' && token[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    const char* b = token.data() + (token[0] == '+' ? 1 : 0);
    double v = 0;
    auto [end, ec] = std::from_chars(b, token.data() + n, v);
    if (end != token.data() + n) return false;
    if (ec == std::errc::result_out_of_range) return false;
    value = v;
    return true;
}

double TFileStringList::ReadReal(double Default) {
    double v = Default;
    return ConvertNumberToken(ReadString(), v) ? v : Default;
}

std::string TFileStringList::ReadNumberToken(bool& Minus) {
    Minus = false;
    if (EOLn()) return {};
    char c = ReadChar();
    while ((c == ' ' || c == '\t') && !EOLn())
        c = ReadChar();
    std::string token;
    for (;;) {
        if (c == ' ' || c == ',' || c == '\t') break;
        if (c == '-' && !token.empty()) {
            Minus = true;
            break;
        }
        token += c;
        if (EOLn()) break;
        c = ReadChar();
    }
    // A minus at the very end of the line belongs to the value that
    // follows on the next line.
    if (!Minus && EOLn() && !token.empty() && token.back() == '-') {
        Minus = true;
        token.pop_back();
    }
    return textutil::upper(token);
}

double TFileStringList::ReadRealM(double Default, bool& Minus) {
    double v = Default;
    return ConvertNumberToken(ReadNumberToken(Minus), v) ? v : Default;
}

std::string TFileStringList::ReadQuote(bool& AtEOL, uint8_t& CharToStart) {
    AtEOL = false;
    CharToStart = 0;
    char quote = 0;
    for (;;) {
        if (EOLn()) {
            AtEOL = true;
            return {};
        }
        char c = ReadChar();
        if (c == '\'' || c == '"') {
            quote = c;
            break;
        }
        if (CharToStart < 255) ++CharToStart;
    }
    std::string text;
    for (;;) {
        if (EOLn()) {
            AtEOL = true;
            return text;
        }
        char c = ReadChar();
        if (c == quote) break;
        text += c;
    }
    if (!EOLn()) ReadChar();
    return text;
}

std::string TFileStringList::ReadQuote(uint8_t& CharToStart) {
    bool atEol = false;
    return ReadQuote(atEol, CharToStart);
}

}  // namespace kx
