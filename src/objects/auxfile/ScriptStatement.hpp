#pragma once
// Script statements and the scanner that cuts the text of a SCRIPT block
// into them: a command word, its raw argument texts and the statement text.
// The scanner's primitives (quoted strings, bracketed lists, argument lists,
// an expected character) also read the headers of DATA and object blocks.
//
// The scanner works on a text buffer and a position in it; when the buffer
// runs out before a construct ends, it appends the next line of its source
// that is neither blank nor a comment, joined by one blank, so that a
// construct may span lines. With AllowRead off no line is ever read and
// everything must be in the buffer. Every operation answers success and, on
// failure, an error text; nothing raises for bad input.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/base/VmObject.hpp"

namespace kx {

class TAuxLineReader;

class TScriptStatement : public TVmObject {
    KX_VM_CLASS(TScriptStatement)
  public:
    // The command word as written.
    std::string keyword;
    // The raw argument texts in order (neither trimmed nor unquoted).
    std::vector<std::string> arguments;
    // The statement text as it stood when its parsing began.
    std::string Command;
};

using TScriptStatementList = std::vector<VmPtr<TScriptStatement>>;

// Character classes of the scanner.
bool isScriptIdentifierChar(char c);
bool isScriptUnquotedArgumentChar(char c);

class TAuxStatementScanner {
  public:
    TAuxStatementScanner(bool allowRead, TAuxLineReader* source)
        : AllowRead(allowRead), source_(source) {}

    bool AllowRead;

    // Appends the next line that is neither blank nor a comment, trimmed,
    // after one blank; false (text unchanged) when reading is not allowed or
    // the source ends first.
    bool AppendNextNonCommentLine(std::string& text);

    // Positions are 0-based indexes into the buffer.
    // On an opening quote; moves onto the closing quote.
    bool ReadQuotedString(std::string& buffer, int64_t& pos, std::string& error);
    // On "["; moves onto the matching "]".
    bool SkipBracketedList(std::string& buffer, int64_t& pos, std::string& error, bool allowColon);
    // Finds the expected character as the next significant one.
    bool ExpectCharacter(std::string& buffer, int64_t& pos, std::string& error, char expected);
    // The buffer holds the text after "("; appends each raw argument and
    // leaves in the buffer the text after ")".
    bool ReadArgumentList(std::string& buffer, std::vector<std::string>& arguments,
                          std::string& error, bool allowColon);
    // One statement, or the "}" that closes the block (endOfBlock set, the
    // buffer left as it was).
    bool ParseScriptStatement(std::string& buffer, std::string& keyword,
                              std::vector<std::string>& arguments, std::string& error,
                              bool& endOfBlock, std::string& statementText);

  private:
    TAuxLineReader* source_;
};

// Reads statements into the list until the closing "}" or the first error.
bool ReadScriptStatements(std::string& buffer, TScriptStatementList& statements, bool allowRead,
                          TAuxLineReader* source, std::string& error);

// The error texts of the scanner (also used by the block-header readers).
namespace scripttext {
std::string unterminatedString();
std::string delimiterExpected(char found);
std::string invalidCharacter(char found);
std::string endOfArguments();
std::string endOfFileBeforeCharacter(char expected);
std::string expectingCharacter(char expected, char found);
std::string delimiterOrEnd(char found);
std::string noStatementNoEnd();
std::string noStatement();
std::string identifierExpected(char found);
std::string parenthesisOrSemicolon(char found);
}  // namespace scripttext

}  // namespace kx
