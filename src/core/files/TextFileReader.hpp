#pragma once
// TFileStringList reads a whole text file into memory as a list of lines and
// hands it out line by line and token by token, with a cursor on the current
// line and a column cursor within it. It reads any file it is given: the
// bytes are 8-bit Windows-1252 text, NUL characters and control characters
// are dropped and reported in the message log, lines end at CR LF, a lone CR
// or a lone LF. Columns count bytes of the UTF-8 lines, from 1.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx {

class TFileStringList {
  public:
    // Create: an empty list.
    TFileStringList() = default;
    virtual ~TFileStringList() = default;

    // Create and load; raise EFOpenError when the file cannot be opened.
    static std::unique_ptr<TFileStringList> CreateAndLoad(const std::string& TheFileName);
    static std::unique_ptr<TFileStringList> CreateAndLoadAvoidNulls(const std::string& TheFileName);
    // Replaces the lines by those of the file and starts at its beginning.
    void LoadAvoidNulls(const std::string& TheFileName);

    // The string list ------------------------------------------------------
    int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
    // Raises kx::Exception ("List index out of bounds") outside 0..Count-1.
    const std::string& Strings(int32_t Index) const;
    std::vector<std::string>& Lines() { return lines_; }
    void Add(const std::string& S) { lines_.push_back(S); }
    void Clear();

    const std::string& GetFileName() const { return OrigFileName; }
    void ReplaceAllTabsWithASpace();

    // Cursor ----------------------------------------------------------------
    void ResetToBeginning();
    // TheLinePos counts from 1; beyond the last line the last line.
    void PositionToLine(int32_t TheLinePos);
    int32_t GetLineNumber() const { return CurLinePos + 1; }
    void NextLine();
    bool Eof() const { return CurLinePos >= Count(); }
    bool SeekEof() const { return Eof(); }
    // Length of the current line; raises at the end of the file.
    int32_t LineLength();
    bool EOLn();
    bool SeekEOLn() { return EOLn(); }
    // The next byte of the line; at the end of the line 0 and nothing moves.
    char ReadChar();

    // Lines -----------------------------------------------------------------
    // The rest of the current line after the column; nothing moves.
    std::string InspectLine();
    // InspectLine, then the next line.
    std::string ReadLn();
    // The next line that is neither blank nor a comment (untrimmed); at the
    // end of the file "" unless the last line read qualifies.
    std::string ReadLnSkipComments(const std::string& thecomment);
    std::string ReadLnSkipComments(const std::string& thecomment,
                                   bool ReplaceDoubleQuotesWithSingle);
    std::string ReadLnSkipComments(const std::string& theComment1, const std::string& theComment2);
    std::string ReadLnSkipComments(const std::string& theComment1, const std::string& theComment2,
                                   bool ReplaceDoubleQuotesWithSingle);
    // Blank lines are returned, comments skipped.
    std::string ReadLnSkipCommentsKeepBlanks(const std::string& theComment1,
                                             const std::string& theComment2,
                                             bool ReplaceDoubleQuotesWithSingle);
    // linesRead grows by the number of lines consumed.
    std::string ReadLnSkipCommentsCount(const std::string& thecomment, int32_t& linesRead);
    std::string ReadLnSkipCommentsCount(const std::string& thecomment,
                                        bool ReplaceDoubleQuotesWithSingle, int32_t& linesRead);

    // Tokens ----------------------------------------------------------------
    // The next token, upper-cased.
    std::string ReadString();
    std::string ReadStringAllowSpaces(bool DoUpperCase, bool DoRemoveBlanks);
    // A field of at most two characters.
    std::string ReadString2(const std::string& Default, bool RightJustify);
    int32_t ReadInt(int32_t Default = 0);
    double ReadReal(double Default = 0.0);
    double ReadRealM(double Default, bool& Minus);
    // The next quoted text of the line (see the implementation).
    std::string ReadQuote(bool& AtEOL, uint8_t& CharToStart);
    std::string ReadQuote(uint8_t& CharToStart);

    // Double-quoted fields shorter than 14 characters become single-quoted.
    static std::string ReplaceShortDoubleQuotes(const std::string& text);
    // Reads a number token as the text file reader does: "." decimal point,
    // a trailing point allowed; false when it does not convert entirely.
    static bool ConvertNumberToken(std::string token, double& value);

    int32_t CurLinePos = 0;
    int32_t LastColPos = 0;

  private:
    std::string ReadToken(bool AllowSpaces, bool AllowSlash);
    std::string ReadNumberToken(bool& Minus);
    std::string readLnSkipping(const std::string& c1, const std::string& c2, bool keepBlanks,
                               bool replaceQuotes, int32_t* linesRead);
    const std::string& currentLine() const;

    std::vector<std::string> lines_;
    int32_t fLineLength = -1;
    std::string OrigFileName;
};

}  // namespace kx
