#include "objects/auxfile/ScriptStatement.hpp"

#include "objects/auxfile/AuxCaptions.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TScriptStatement, TVmObject)

namespace {

std::string text(std::string_view key) {
    return auxLogText(kAuxDefsUnit, key);
}

std::string piece(std::string_view key, int n) {
    return auxLogText(kAuxDefsUnit, std::string(key) + ":" + std::to_string(n));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool startsComment(const std::string& s, int64_t pos) {
    return pos + 1 < static_cast<int64_t>(s.size()) && s[static_cast<std::size_t>(pos)] == '/' &&
           s[static_cast<std::size_t>(pos) + 1] == '/';
}

// Cuts the buffer at pos (a comment runs to the end of the text) and sets
// the position so that the next step of a scan reads the next line.
void cutComment(std::string& s, int64_t& pos) {
    s.resize(static_cast<std::size_t>(pos));
    pos = static_cast<int64_t>(s.size()) - 1;
}

}  // namespace

namespace scripttext {

std::string unterminatedString() {
    return text("VmS_Log_Errorendoffilereachedbeforethestringwasterminated");
}

std::string delimiterExpected(char found) {
    const char* k = "VmS_Log_Errordelimiterwasexpectedbutwasfound";
    return piece(k, 1) + "," + piece(k, 2) + std::string(1, found) + piece(k, 3);
}

std::string invalidCharacter(char found) {
    return text("VmS_Log_Errorinvalididentifiercharacterfound") + std::string(1, found) + "\".";
}

std::string endOfArguments() {
    return text("VmS_Log_Errorendoffilereachedbeforetheendofthearguments");
}

std::string endOfFileBeforeCharacter(char expected) {
    const char* k = "VmS_Log_Errorendoffilereachedbeforethecharacterwasfound";
    return piece(k, 1) + std::string(1, expected) + piece(k, 2);
}

std::string expectingCharacter(char expected, char found) {
    const char* k = "VmS_Log_ErrorExpectingthecharacterbutwasfound";
    return piece(k, 1) + std::string(1, expected) + piece(k, 2) + std::string(1, found) +
           piece(k, 3);
}

std::string delimiterOrEnd(char found) {
    const char* k = "VmS_Log_Errordelimiterorargumentendwasexpectedbutwasfound";
    return piece(k, 1) + "," + piece(k, 2) + ")" + piece(k, 3) + std::string(1, found) +
           piece(k, 4);
}

std::string noStatementNoEnd() {
    return text("VmS_Log_Errornostatementwasfoundandnoscriptendfound");
}

std::string noStatement() {
    return text("VmS_Log_Errornostatementwasfound");
}

std::string identifierExpected(char found) {
    const char* k = "VmS_Log_ErrorIdentifierExpectedButFound";
    return piece(k, 1) + std::string(1, found) + piece(k, 2);
}

std::string parenthesisOrSemicolon(char found) {
    const char* k = "VmS_Log_Errororwereexpectedbutwasfound";
    return piece(k, 1) + "(" + piece(k, 2) + ";" + piece(k, 3) + std::string(1, found) +
           piece(k, 4);
}

}  // namespace scripttext

bool isScriptIdentifierChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isScriptUnquotedArgumentChar(char c) {
    switch (c) {
        case '&':
        case '+':
        case '-':
        case '.':
        case '<':
        case '>':
        case '@':
            return true;
        default:
            return isScriptIdentifierChar(c);
    }
}

bool TAuxStatementScanner::AppendNextNonCommentLine(std::string& textBuf) {
    if (!AllowRead || !source_) return false;
    std::string line;
    if (!source_->nextNonCommentLine(line)) return false;
    if (textBuf.empty())
        textBuf = line;
    else
        textBuf.append(" ").append(line);
    return true;
}

bool TAuxStatementScanner::ReadQuotedString(std::string& buf, int64_t& pos, std::string& error) {
    for (;;) {
        ++pos;
        while (pos >= static_cast<int64_t>(buf.size())) {
            if (!AppendNextNonCommentLine(buf)) {
                error = scripttext::unterminatedString();
                return false;
            }
        }
        if (buf[static_cast<std::size_t>(pos)] != '"') continue;
        if (pos + 1 < static_cast<int64_t>(buf.size()) &&
            buf[static_cast<std::size_t>(pos) + 1] == '"') {
            ++pos;
            continue;
        }
        return true;
    }
}

bool TAuxStatementScanner::SkipBracketedList(std::string& buf, int64_t& pos, std::string& error,
                                             bool allowColon) {
    bool quotedJustEnded = false;
    for (;;) {
        ++pos;
        while (pos >= static_cast<int64_t>(buf.size())) {
            if (!AppendNextNonCommentLine(buf)) {
                error = scripttext::endOfArguments();
                return false;
            }
        }
        char c = buf[static_cast<std::size_t>(pos)];
        if (c == '"') {
            if (!ReadQuotedString(buf, pos, error)) return false;
            quotedJustEnded = true;
        } else if (isScriptUnquotedArgumentChar(c)) {
            if (quotedJustEnded) {
                error = scripttext::delimiterExpected(c);
                return false;
            }
        } else if (c == ',') {
            quotedJustEnded = false;
        } else if (c == '/') {
            if (startsComment(buf, pos)) cutComment(buf, pos);
        } else if (c == ':') {
            if (!allowColon) {
                error = scripttext::invalidCharacter(c);
                return false;
            }
            if (quotedJustEnded) {
                error = scripttext::delimiterExpected(c);
                return false;
            }
        } else if (c == ']') {
            error.clear();
            return true;
        } else if (!isWhiteSpace(c)) {
            error = scripttext::invalidCharacter(c);
            return false;
        }
    }
}

bool TAuxStatementScanner::ExpectCharacter(std::string& buf, int64_t& pos, std::string& error,
                                           char expected) {
    pos = 0;
    while (AuxLineIsComment(buf)) {
        std::string raw;
        if (!AllowRead || !source_ || !source_->readLine(raw)) {
            error = scripttext::endOfFileBeforeCharacter(expected);
            return false;
        }
        buf = raw;
    }
    for (;;) {
        while (pos >= static_cast<int64_t>(buf.size())) {
            if (!AppendNextNonCommentLine(buf)) {
                error = scripttext::endOfFileBeforeCharacter(expected);
                return false;
            }
        }
        char c = buf[static_cast<std::size_t>(pos)];
        if (isBlank(c)) {
            ++pos;
        } else if (c == '/' && startsComment(buf, pos)) {
            buf.resize(static_cast<std::size_t>(pos));
        } else if (c == expected) {
            return true;
        } else {
            error = scripttext::expectingCharacter(expected, c);
            return false;
        }
    }
}

bool TAuxStatementScanner::ReadArgumentList(std::string& buffer,
                                            std::vector<std::string>& arguments, std::string& error,
                                            bool allowColon) {
    std::string s = textutil::trim(buffer);
    buffer.clear();
    if (s.empty()) return true;
    int64_t start = 0;
    bool quotedJustEnded = false;
    for (int64_t pos = 0;; ++pos) {
        while (pos >= static_cast<int64_t>(s.size())) {
            if (!AppendNextNonCommentLine(s)) {
                error = scripttext::endOfArguments();
                return false;
            }
        }
        char c = s[static_cast<std::size_t>(pos)];
        if (c == '"') {
            if (quotedJustEnded) {
                error = scripttext::delimiterOrEnd(c);
                return false;
            }
            if (!ReadQuotedString(s, pos, error)) return false;
            quotedJustEnded = true;
        } else if (isScriptUnquotedArgumentChar(c)) {
            if (quotedJustEnded) {
                error = scripttext::delimiterOrEnd(c);
                return false;
            }
        } else if (c == ',') {
            arguments.push_back(
                s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(pos - start)));
            quotedJustEnded = false;
            start = pos + 1;
        } else if (c == ')') {
            arguments.push_back(
                s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(pos - start)));
            buffer = s.substr(static_cast<std::size_t>(pos) + 1);
            return true;
        } else if (c == '/') {
            if (startsComment(s, pos)) cutComment(s, pos);
        } else if (isBlank(c)) {
            // accepted
        } else if (c == ':') {
            if (!allowColon) {
                error = scripttext::invalidCharacter(c);
                return false;
            }
            if (quotedJustEnded) {
                error = scripttext::delimiterOrEnd(c);
                return false;
            }
        } else if (c == '[') {
            if (quotedJustEnded) {
                error = scripttext::delimiterOrEnd(c);
                return false;
            }
            if (!SkipBracketedList(s, pos, error, allowColon)) return false;
        } else {
            error = scripttext::invalidCharacter(c);
            return false;
        }
    }
}

bool TAuxStatementScanner::ParseScriptStatement(std::string& buffer, std::string& keyword,
                                                std::vector<std::string>& arguments,
                                                std::string& error, bool& endOfBlock,
                                                std::string& statementText) {
    keyword.clear();
    error.clear();
    endOfBlock = false;
    std::string s;
    if (AuxLineIsComment(buffer))
        buffer.clear();
    else
        s = textutil::trim(buffer);
    if (s.empty() && !AppendNextNonCommentLine(s)) {
        error = scripttext::noStatementNoEnd();
        return false;
    }
    statementText = s;
    char first = s[0];
    if (first == '}') {
        endOfBlock = true;
        return true;
    }
    if (!isScriptIdentifierChar(first)) {
        error = scripttext::identifierExpected(first);
        return false;
    }
    bool haveKeyword = false;
    auto takeKeyword = [&](int64_t pos) {
        if (!haveKeyword) {
            keyword = s.substr(0, static_cast<std::size_t>(pos));
            haveKeyword = true;
        }
    };
    for (int64_t pos = 1;; ++pos) {
        while (pos >= static_cast<int64_t>(s.size())) {
            if (!AppendNextNonCommentLine(s)) {
                error = scripttext::noStatement();
                return false;
            }
        }
        char c = s[static_cast<std::size_t>(pos)];
        if (isBlank(c)) {
            takeKeyword(pos);
        } else if (c == '(') {
            takeKeyword(pos);
            buffer = s.substr(static_cast<std::size_t>(pos) + 1);
            if (!ReadArgumentList(buffer, arguments, error, true)) return false;
            int64_t at = 0;
            if (!ExpectCharacter(buffer, at, error, ';')) return false;
            buffer = buffer.substr(static_cast<std::size_t>(at) + 1);
            return true;
        } else if (c == ';') {
            takeKeyword(pos);
            buffer = s.substr(static_cast<std::size_t>(pos) + 1);
            return true;
        } else if (isScriptIdentifierChar(c)) {
            if (haveKeyword) {
                error = scripttext::parenthesisOrSemicolon(c);
                return false;
            }
        } else if (c == '/') {
            if (startsComment(s, pos)) {
                takeKeyword(pos);
                cutComment(s, pos);
            } else if (!haveKeyword) {
                error = scripttext::invalidCharacter(c);
                return false;
            }
        } else {
            error = scripttext::invalidCharacter(c);
            return false;
        }
    }
}

bool ReadScriptStatements(std::string& buffer, TScriptStatementList& statements, bool allowRead,
                          TAuxLineReader* source, std::string& error) {
    error.clear();
    TAuxStatementScanner scanner(allowRead, source);
    for (;;) {
        std::string keyword, statementText;
        std::vector<std::string> arguments;
        bool end = false;
        if (!scanner.ParseScriptStatement(buffer, keyword, arguments, error, end, statementText))
            return false;
        if (end) return true;
        auto st = makeVm<TScriptStatement>();
        st->keyword = std::move(keyword);
        st->arguments = std::move(arguments);
        st->Command = std::move(statementText);
        statements.push_back(std::move(st));
    }
}

}  // namespace kx
