// StringClass: tokenizers and string-list helpers.
#include <algorithm>

#include "core/text/StringClass.hpp"
#include "core/text/StringCompare.hpp"

namespace kx {

namespace {

// A set of characters given as a text.
class CharacterSet {
  public:
    explicit CharacterSet(std::string_view chars) {
        std::size_t pos = 0;
        while (pos < chars.size()) {
            char32_t c = decodeUtf8(chars, pos);
            if (c < 128)
                ascii_.set(c);
            else
                other_.push_back(c);
        }
    }
    explicit CharacterSet(std::u32string_view chars) {
        for (char32_t c : chars) {
            if (c < 128)
                ascii_.set(c);
            else
                other_.push_back(c);
        }
    }
    bool contains(char32_t c) const {
        if (c < 128) return ascii_.test(c);
        return std::find(other_.begin(), other_.end(), c) != other_.end();
    }

  private:
    std::bitset<128> ascii_;
    std::u32string other_;
};

// Start of the last character of a UTF-8 text (which must not be empty).
std::size_t lastCharStart(std::string_view s) {
    std::size_t p = s.size() - 1;
    std::size_t steps = 0;
    while (p > 0 && steps < 3 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) {
        --p;
        ++steps;
    }
    std::size_t q = p;
    decodeUtf8(s, q);
    return q == s.size() ? p : s.size() - 1;
}

char32_t lastChar(std::string_view s) {
    std::size_t p = lastCharStart(s);
    return decodeUtf8(s, p);
}

bool isBlankText(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > 0x20) return false;
    return true;
}

std::string replaceAllOf(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, pos)) {
        out.append(s, pos, p - pos);
        out += to;
        pos = p + from.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

}  // namespace

std::optional<StringList> StringClass::tokenize(std::string_view theString,
                                                std::string_view delimiter, char32_t unifier,
                                                std::string_view comment, bool keepcomment,
                                                bool& commentFound) {
    commentFound = false;
    const CharacterSet delims(delimiter);
    const bool blankDelimited = delims.contains(U' ');
    char32_t lastSolid = U'A';
    std::string text(theString);
    if (!delims.contains(U'\t')) std::replace(text.begin(), text.end(), '\t', ' ');

    std::optional<StringList> result;
    auto add = [&result](std::string token) {
        if (!result) result.emplace();
        result->push_back(std::move(token));
    };

    const std::size_t n = text.size();
    std::size_t tokenStart = 0, cutEnd = n, off = 0;
    bool inQuote = false, hasPrev = false, rescan = false, haveComment = false;
    char32_t prev = 0;
    std::string comment_text;
    while (off < n) {
        std::size_t next = off;
        const char32_t c = decodeUtf8(text, next);
        const bool isLast = next == n;
        const bool ordinary = rescan;
        rescan = false;
        if (unifier != 0 && c == unifier && !ordinary) {
            inQuote = !inQuote;
            // A quote closed by the last character: the same position is
            // scanned again as an ordinary character, which ends the last
            // token with the closing unifier inside it.
            if (!inQuote && isLast) {
                rescan = true;
                continue;
            }
        } else {
            const bool delimiterHere = delims.contains(c);
            if ((delimiterHere && !inQuote) || (isLast && c != U'/')) {
                if (blankDelimited && hasPrev && prev != U' ') lastSolid = prev;
                const std::size_t tokenEnd = delimiterHere ? off : next;
                std::string token = text.substr(tokenStart, tokenEnd - tokenStart);
                bool drop = false;
                if (blankDelimited && isBlankText(token))
                    drop = c == U' ' || (hasPrev && prev == U' ' && !delims.contains(lastSolid));
                if (!drop) add(std::move(token));
                tokenStart = next;
            } else if (!inQuote && !comment.empty() &&
                       text.compare(off, comment.size(), comment) == 0) {
                commentFound = true;
                std::string token = text.substr(tokenStart, off - tokenStart);
                if (!((token.empty() && blankDelimited) || comment[0] == ' '))
                    add(std::move(token));
                if (keepcomment) {
                    comment_text = text.substr(off);
                    haveComment = true;
                }
                cutEnd = off;
                break;
            }
        }
        prev = c;
        hasPrev = true;
        off = next;
    }
    if (cutEnd > 0) {
        const char32_t last = lastChar(std::string_view(text).substr(0, cutEnd));
        if (delims.contains(last) && !(last == U' ' && blankDelimited)) add(std::string());
    }
    if (haveComment) add(std::move(comment_text));
    return result;
}

std::optional<StringList> StringClass::tokenize(std::string_view theString, char32_t delimiter) {
    return tokenize(theString, utf8Of(delimiter));
}

std::optional<StringList> StringClass::tokenize(std::string_view theString, char32_t delimiter,
                                                char32_t unifier) {
    return tokenize(theString, utf8Of(delimiter), unifier);
}

std::optional<StringList> StringClass::tokenize(std::string_view theString,
                                                std::string_view delimiter) {
    return tokenize(theString, delimiter, U'\0', "", false);
}

std::optional<StringList> StringClass::tokenize(std::string_view theString,
                                                std::string_view delimiter, char32_t unifier) {
    return tokenize(theString, delimiter, unifier, "", false);
}

std::optional<StringList> StringClass::tokenize(std::string_view theString,
                                                std::string_view delimiter, char32_t unifier,
                                                std::string_view comment) {
    return tokenize(theString, delimiter, unifier, comment, false);
}

std::optional<StringList> StringClass::tokenize(std::string_view theString,
                                                std::string_view delimiter, char32_t unifier,
                                                std::string_view comment, bool keepcomment) {
    bool found = false;
    return tokenize(theString, delimiter, unifier, comment, keepcomment, found);
}

std::optional<StringList> StringClass::tokenize(std::string_view theString,
                                                const std::vector<int32_t>& A) {
    if (A.empty()) return std::nullopt;
    StringList items;
    items.reserve(A.size());
    for (std::size_t k = 0; k < A.size(); ++k) {
        const int64_t start = A[k];
        const int64_t count = k + 1 < A.size() ? static_cast<int64_t>(A[k + 1]) - start
                                               : static_cast<int64_t>(theString.size()) - start + 1;
        items.push_back(Substring(theString, start, count));
    }
    return items;
}

int32_t StringClass::TokenCountOnly(std::string_view theString, bool StopAt2,
                                    std::string_view delimiter, std::string_view unifier,
                                    std::string_view comment, bool keepcomment) {
    const CharacterSet delims(delimiter);
    const CharacterSet unifiers(unifier);
    const bool blankDelimited = delims.contains(U' ');
    std::string text(theString);
    if (!delims.contains(U'\t')) std::replace(text.begin(), text.end(), '\t', ' ');

    int32_t count = 0;
    auto counted = [&]() { return StopAt2 && count >= 2; };
    const std::size_t n = text.size();
    std::size_t tokenStart = 0, cutEnd = n, off = 0;
    bool inQuote = false;
    while (off < n) {
        std::size_t next = off;
        const char32_t c = decodeUtf8(text, next);
        const bool isLast = next == n;
        const bool isUnifier = unifiers.contains(c);
        if (isUnifier) inQuote = !inQuote;
        const bool delimiterHere = !isUnifier && delims.contains(c);
        if ((delimiterHere && !inQuote) || isLast) {
            const std::size_t tokenEnd = delimiterHere ? off : next;
            std::string_view token =
                std::string_view(text).substr(tokenStart, tokenEnd - tokenStart);
            if (!(isBlankText(token) && blankDelimited && c == U' ')) ++count;
            if (counted()) return 2;
            tokenStart = next;
        } else if (!isUnifier && !inQuote && !comment.empty() &&
                   text.compare(off, comment.size(), comment) == 0) {
            if ((off > tokenStart || !blankDelimited) && comment[0] != ' ') ++count;
            if (counted()) return 2;
            if (keepcomment) ++count;
            if (counted()) return 2;
            cutEnd = off;
            break;
        }
        off = next;
    }
    if (cutEnd > 0) {
        const char32_t last = lastChar(std::string_view(text).substr(0, cutEnd));
        if (delims.contains(last) && !(last == U' ' && blankDelimited)) ++count;
    }
    return StopAt2 ? std::min(count, 2) : count;
}

std::optional<StringList> StringClass::ParseString(
    std::string_view TheString, const TIsCharacterClassFilterFunc& IsDelimiterFunc,
    const TIsCharacterClassFilterFunc& IsUnifierFunc, std::string_view CommentStr,
    TParseOptions Options) {
    if (TheString.empty()) return std::nullopt;
    // An embedded null character ends the text.
    TheString = TheString.substr(0, TheString.find('\0'));
    const bool keepQuotes = Options & poKeepQuotes;
    const bool ignoreWhiteSpace = Options & poIgnoreWhiteSpace;
    const bool consecutiveAsOne = Options & poTreatConsecutiveDelimsAsOne;

    StringList list;
    std::string token;
    bool inQuote = false, previousWasDelimiter = false;
    char32_t quoteChar = 0;
    std::string quoteText;

    auto trimTrailingWhiteSpace = [&](std::string& s) {
        if (!ignoreWhiteSpace) return;
        while (!s.empty()) {
            std::size_t p = lastCharStart(s);
            std::size_t q = p;
            if (!isWhiteSpaceChar(decodeUtf8(s, q))) break;
            s.resize(p);
        }
    };
    auto addTrimmed = [&]() {
        trimTrailingWhiteSpace(token);
        list.push_back(token);
    };

    std::size_t off = 0;
    const std::size_t n = TheString.size();
    while (off < n) {
        std::size_t next = off;
        const char32_t c = decodeUtf8(TheString, next);
        std::string_view raw = TheString.substr(off, next - off);
        if (inQuote) {
            if (c == quoteChar) {
                if (keepQuotes) token += raw;
                std::size_t after = next;
                if (after < n && decodeUtf8(TheString, after) == quoteChar) {
                    token += raw;
                    next = after;
                } else {
                    inQuote = false;
                    list.push_back(token);
                    token.clear();
                }
            } else {
                token += raw;
            }
            previousWasDelimiter = false;
        } else if (IsUnifierFunc && IsUnifierFunc(c)) {
            if (!token.empty()) addTrimmed();
            token.clear();
            if (keepQuotes) token = std::string(raw);
            inQuote = true;
            quoteChar = c;
            previousWasDelimiter = false;
        } else if (IsDelimiterFunc && IsDelimiterFunc(c)) {
            if (!token.empty() || (previousWasDelimiter && !consecutiveAsOne)) addTrimmed();
            token.clear();
            previousWasDelimiter = true;
        } else if (!CommentStr.empty() &&
                   TheString.compare(off, CommentStr.size(), CommentStr) == 0) {
            if (!token.empty()) addTrimmed();
            if (Options & poKeepComment) list.emplace_back(TheString.substr(off));
            return list;
        } else if (ignoreWhiteSpace && token.empty() && isWhiteSpaceChar(c)) {
            // White space before a token is skipped; the delimiter flag stays.
        } else {
            token += raw;
            previousWasDelimiter = false;
        }
        off = next;
    }
    if (!token.empty() || (previousWasDelimiter && !consecutiveAsOne)) addTrimmed();
    return list;
}

std::vector<std::string> StringClass::SplitStrings(std::string_view InString,
                                                   std::u32string_view WhitespaceDelims,
                                                   std::u32string_view NormalDelims,
                                                   std::u32string_view Quotes,
                                                   TSplitStringsOptions Options, int32_t Start,
                                                   int32_t End) {
    const CharacterSet white(WhitespaceDelims), normal(NormalDelims), quotes(Quotes);
    const auto len = static_cast<int64_t>(InString.size());
    if (Start < 1 || Start > len) Start = 1;
    if (End < 1 || End > len) End = static_cast<int32_t>(len + 1);
    // The fields lie in [Start, End) of the text; nothing past End is read.
    const std::string_view s = InString.substr(0, static_cast<std::size_t>(End - 1));
    const std::size_t end = s.size();
    std::size_t p = static_cast<std::size_t>(Start - 1);
    std::vector<std::string> fields;

    auto peek = [&](std::size_t at, std::size_t& after) {
        after = at;
        return decodeUtf8(s, after);
    };
    auto skipWhite = [&]() {
        std::size_t after;
        while (p < end && white.contains(peek(p, after)))
            p = after;
    };

    while (p < end) {
        skipWhite();
        std::size_t after;
        if (p < end && quotes.contains(peek(p, after))) {
            const std::size_t fieldStart = p;
            const char32_t q = peek(p, after);
            const std::string qText = utf8Of(q);
            int segments = 0;
            bool closed = false;
            for (;;) {
                ++segments;
                std::size_t close = s.find(qText, p + qText.size());
                if (close == std::string_view::npos) {
                    p = end;
                    closed = false;
                    break;
                }
                p = close + qText.size();
                closed = true;
                if (!(p < end && s.compare(p, qText.size(), qText) == 0)) break;
            }
            std::string_view raw = s.substr(fieldStart, p - fieldStart);
            if (Options & ssoKeepQuotes) {
                fields.emplace_back(raw);
            } else {
                std::string_view inner = raw.substr(qText.size());
                if (closed) inner.remove_suffix(qText.size());
                if (segments > 1)
                    fields.push_back(replaceAllOf(std::string(inner), qText + qText, qText));
                else
                    fields.emplace_back(inner);
            }
        } else {
            const std::size_t fieldStart = p;
            while (p < end) {
                const char32_t c = peek(p, after);
                if (white.contains(c) || normal.contains(c) || quotes.contains(c)) break;
                p = after;
            }
            fields.emplace_back(s.substr(fieldStart, p - fieldStart));
        }
        skipWhite();
        if (p < end && normal.contains(peek(p, after))) p = after;
    }
    return fields;
}

namespace {

int32_t extractStrings(StringClass::TSysCharSet separators, StringClass::TSysCharSet whiteSpace,
                       std::string_view content, StringList* strings, bool singleQuotes) {
    content = content.substr(0, content.find('\0'));
    if (content.empty() || !strings) return 0;
    whiteSpace.set('\n');
    whiteSpace.set('\r');
    separators.set(0);
    separators.set('\n');
    separators.set('\r');
    separators.set('"');
    if (singleQuotes) separators.set('\'');

    // Characters above U+00FF never belong to the sets.
    const std::size_t n = content.size();
    auto at = [&](std::size_t pos, std::size_t& after) -> char32_t {
        after = pos;
        if (pos >= n) return 0;
        return decodeUtf8(content, after);
    };
    auto inSet = [](const StringClass::TSysCharSet& set, char32_t c) {
        return c < 256 && set.test(c);
    };

    int32_t added = 0;
    std::size_t p = 0, after = 0;
    for (;;) {
        while (p < n && inSet(whiteSpace, at(p, after)))
            p = after;
        const std::size_t itemStart = p;
        char32_t quote = 0;
        for (;;) {
            const char32_t c = at(p, after);
            if (p >= n) break;
            if (quote != 0 && c != quote) {
                p = after;
                continue;
            }
            if (quote == 0 && !inSet(separators, c)) {
                p = after;
                continue;
            }
            if ((c == U'"' || c == U'\'') && inSet(separators, c)) {
                std::size_t after2;
                const char32_t following = at(after, after2);
                if (c == quote && following != c) {
                    quote = 0;
                    p = after;
                    continue;
                }
                if (quote == 0) {
                    quote = c;
                    p = after;
                    continue;
                }
                if (c == quote && following == c) {
                    p = after2;
                    continue;
                }
            }
            break;
        }
        if (p > itemStart) {
            strings->emplace_back(content.substr(itemStart, p - itemStart));
            ++added;
        }
        if (p >= n) break;
        at(p, after);
        p = after;
    }
    return added;
}

}  // namespace

int32_t StringClass::FastExtractStrings(TSysCharSet Separators, TSysCharSet WhiteSpace,
                                        std::string_view Content, StringList* Strings) {
    return extractStrings(Separators, WhiteSpace, Content, Strings, true);
}

int32_t StringClass::ExtractStringsNoSingleQuote(TSysCharSet Separators, TSysCharSet WhiteSpace,
                                                 std::string_view Content, StringList* Strings) {
    return extractStrings(Separators, WhiteSpace, Content, Strings, false);
}

std::string StringClass::ConvertFromDelimAtoDelimB(std::string_view thestring,
                                                   std::string_view delima, std::string_view delimb,
                                                   char32_t unifier, std::string_view comment,
                                                   bool keepcomment) {
    std::string joined;
    if (auto tokens = tokenize(thestring, delima, unifier, comment, keepcomment)) {
        for (std::size_t i = 0; i < tokens->size(); ++i) {
            if (i > 0) joined += delimb;
            joined += (*tokens)[i];
        }
    }
    return joined;
}

bool StringClass::LineIsComment(std::string_view theFileLine, std::string_view comment) {
    std::string t = trim(theFileLine);
    return t.empty() || t.compare(0, comment.size(), comment) == 0;
}

void StringClass::stripQuotes(StringList& list) {
    for (std::string& item : list)
        item = extractFromQuotes(item);
}

void StringClass::TrimAndStripQuotes(StringList& list) {
    for (std::string& item : list) {
        item = trim(item);
        if (item.empty() || item[0] != '"') continue;
        std::string inner;
        bool closed = false;
        for (std::size_t i = 1; i < item.size(); ++i) {
            if (item[i] != '"') {
                inner += item[i];
            } else if (i + 1 < item.size() && item[i + 1] == '"') {
                inner += '"';
                ++i;
            } else {
                closed = true;
                break;
            }
        }
        if (closed) item = std::move(inner);
    }
}

void StringClass::TrimStrings(StringList& list) {
    for (std::string& item : list)
        item = trim(item);
}

void StringClass::ListStringRemoveDoubleEncloserNoDelete(StringList& tmpStrList,
                                                         char32_t theEncloser) {
    const std::string one = utf8Of(theEncloser);
    for (std::string& item : tmpStrList)
        item = replaceAllOf(extractFromSymbolPair(theEncloser, item), one + one, one);
}

void StringClass::ListStringRemoveDoubleEncloser(StringList& tmpStrList, char32_t theEncloser,
                                                 std::string_view theEscapedEncloser) {
    const std::string one = utf8Of(theEncloser);
    for (std::size_t k = tmpStrList.size(); k-- > 0;) {
        std::string item = trim(tmpStrList[k]);
        if (item.empty()) {
            tmpStrList.erase(tmpStrList.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        tmpStrList[k] =
            replaceAllOf(extractFromSymbolPair(theEncloser, item), theEscapedEncloser, one);
    }
}

void StringClass::ListStringRemoveDoubleEncloser(StringList& tmpStrList, char32_t theEncloser) {
    const std::string one = utf8Of(theEncloser);
    ListStringRemoveDoubleEncloser(tmpStrList, theEncloser, one + one);
}

void StringClass::MergeTwoLists(std::optional<StringList>& masterList,
                                std::optional<StringList>& dropList) {
    if (!dropList) return;
    if (!masterList) masterList.emplace();
    for (std::string& s : *dropList)
        masterList->push_back(std::move(s));
    dropList.reset();
}

}  // namespace kx
