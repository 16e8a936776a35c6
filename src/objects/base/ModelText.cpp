// Finding classes and objects of a data model from text, and model-field
// substitution in texts and file names.
#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/Exception.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNames.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

namespace {

bool blankish(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string unquoteToken(std::string t) {
    if (!textutil::unquote(t, '"')) textutil::unquote(t, '\'');
    return t;
}

}  // namespace

std::vector<std::string> TVmGenericDataModel::simpleStringTokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && blankish(text[i]))
            ++i;
        if (i >= n) break;
        std::string tok;
        char quote = 0;
        while (i < n) {
            char c = text[i];
            if (quote) {
                tok += c;
                if (c == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        tok += text[++i];
                    } else {
                        quote = 0;
                    }
                }
                ++i;
                continue;
            }
            if (blankish(c)) break;
            if (c == '"' || c == '\'') quote = c;
            tok += c;
            ++i;
        }
        tokens.push_back(unquoteToken(tok));
    }
    return tokens;
}

const ClassInfo* TVmGenericDataModel::FindClassFromSimpleString(const std::string& text) const {
    std::string t = textutil::trim(text);
    std::size_t blank = t.find(' ');
    if (blank == std::string::npos) return nullptr;
    std::string name = textutil::trim(unquoteToken(t.substr(0, blank)));
    return findVmObjectClass(name, false);
}

TVmObject* TVmGenericDataModel::AlternateFindObjectFromSimpleString(const ClassInfo*,
                                                                    const std::vector<std::string>&,
                                                                    uint16_t&, int32_t&, int32_t&,
                                                                    int32_t&) {
    return nullptr;
}

TVmObject* TVmGenericDataModel::FindObjectFromSimpleStringAndField(const std::string& text,
                                                                   uint16_t& field, int32_t& loc,
                                                                   int32_t& width,
                                                                   int32_t& decimals) {
    field = 0;
    loc = 0;
    width = -1;
    decimals = -1;
    uint16_t guessField = 0;
    int32_t guessLoc = 0;
    std::vector<std::string> tokens = simpleStringTokens(text);
    if (tokens.empty()) return nullptr;
    const ClassInfo* type = findVmObjectClass(textutil::trim(tokens[0]), false);
    TVmObject* found = nullptr;
    const int count = static_cast<int>(tokens.size());
    if (type && !type->AlwaysUseAlternateFindObjectFromSimpleString()) {
        const int P = type->getKeyFields().count;
        const int S = type->getKeyFieldsSecondary().count;
        const int E = static_cast<int>(type->getExtraKeyFields().size());
        auto attempt = [&](int keys, TAuxDataKeyTypes keyType, bool guessOnlyIfEmpty) {
            std::vector<std::string> values(tokens.begin() + 1, tokens.end());
            KeyLookup a;
            a.values = &values;
            a.keyCount = static_cast<uint8_t>(keys);
            for (int k = 0; k < keys && k < 3; ++k)
                a.keyFields[k] = static_cast<int16_t>(k);
            std::vector<int32_t> extra;
            for (int e = 0; e < E; ++e)
                extra.push_back(keys + e < count - 1 ? keys + e : -1);
            a.extraKeys = E ? &extra : nullptr;
            a.keyType = keyType;
            a.objectType = type;
            TVmObject* obj = findObjectFromKeyFieldsNoCreate(a);
            const int trailing = keys + E + 1;
            if (trailing < count) {
                if (obj) {
                    FindFieldByVariableNameForObject(obj, tokens[trailing], field, loc, width,
                                                     decimals, false, nullptr);
                } else if (!guessOnlyIfEmpty || guessField == 0) {
                    FindFieldForClassByVariableName(type, tokens[trailing], guessField, guessLoc);
                }
            }
            return obj;
        };
        if (count >= P + 1) found = attempt(P, TAuxDataKeyTypes::adktPrimary, false);
        if (!found && S > 0 && count >= S + 1)
            found = attempt(S, TAuxDataKeyTypes::adktSecondary, true);
        if (!found && count >= 2 && objectLabels()) {
            found = objectLabels()->getAssociatedVmObject(type, tokens[1]);
            if (count > 2) {
                if (found)
                    FindFieldByVariableNameForObject(found, tokens[2], field, loc, width, decimals,
                                                     false, nullptr);
                else if (guessField == 0)
                    FindFieldForClassByVariableName(type, tokens[2], guessField, guessLoc);
            }
        }
    }
    if (!found) {
        std::vector<std::string> rest(tokens.begin() + 1, tokens.end());
        found = AlternateFindObjectFromSimpleString(type, rest, field, loc, width, decimals);
    }
    if (!found) {
        field = guessField;
        loc = guessLoc;
    }
    return found;
}

TVmObject* TVmGenericDataModel::FindObjectFromSimpleString(const std::string& text) {
    uint16_t f = 0;
    int32_t l = 0, w = 0, d = 0;
    return FindObjectFromSimpleStringAndField(text, f, l, w, d);
}

TVmObject* TVmGenericDataModel::FindObjectFromSimpleStringAssumeClass(const std::string& text,
                                                                      const ClassInfo* assumed) {
    TVmObject* obj = FindObjectFromSimpleString(text);
    if (obj || !assumed) return obj;
    std::string t = textutil::trim(text);
    if (textutil::startsWithNoCase(t, assumed->objectName())) return nullptr;
    return FindObjectFromSimpleString(assumed->objectName() + " " + t);
}

TVmObject* TVmGenericDataModel::FindObjectFromWhoAmI(const std::string& text) {
    if (text.empty()) return nullptr;
    std::size_t lt = text.find('<');
    std::string className = textutil::trim(lt == std::string::npos ? text : text.substr(0, lt));
    std::string tagged = lt == std::string::npos ? std::string() : textutil::trim(text.substr(lt));
    const ClassInfo* cls = findVmObjectClass(className, false);
    if (TVmObject* obj = FindObjectFromWhoAmI(cls, tagged)) return obj;
    return FindObjectFromWhoAmIByLabel(lt == std::string::npos ? text : tagged);
}

TVmObject* TVmGenericDataModel::FindObjectFromWhoAmI(const ClassInfo* cls,
                                                     const std::string& tagged) {
    if (!cls) return nullptr;
    const int P = cls->getKeyFields().count;
    const int S = cls->getKeyFieldsSecondary().count;
    const int E = static_cast<int>(cls->getExtraKeyFields().size());
    std::vector<std::string> values;
    std::vector<int32_t> primaryExtra(static_cast<std::size_t>(E), -1),
        secondaryExtra(static_cast<std::size_t>(E), -1);
    std::array<int16_t, 3> keys{{-1, -1, -1}};
    for (int i = 1;; ++i) {
        std::string tag = "KEY" + std::to_string(i);
        std::string open = "<" + tag + ">", close = "</" + tag + ">";
        std::size_t a = tagged.find(open);
        if (a == std::string::npos) break;
        std::size_t b = tagged.find(close, a + open.size());
        if (b == std::string::npos) break;
        values.push_back(textutil::trim(tagged.substr(a + open.size(), b - a - open.size())));
        if (i <= 3) keys[i - 1] = static_cast<int16_t>(i - 1);
        if (i > P && i - P <= E) primaryExtra[i - P - 1] = i - 1;
        if (i > S && i - S <= E) secondaryExtra[i - S - 1] = i - 1;
    }
    if (values.empty() && (P > 0 || S > 0)) return nullptr;
    KeyLookup a;
    a.values = &values;
    a.keyFields = keys;
    a.objectType = cls;
    a.keyCount = static_cast<uint8_t>(P);
    a.keyType = TAuxDataKeyTypes::adktPrimary;
    a.extraKeys = E ? &primaryExtra : nullptr;
    if (TVmObject* obj = findObjectFromKeyFieldsNoCreate(a)) return obj;
    a.keyCount = static_cast<uint8_t>(S);
    a.keyType = TAuxDataKeyTypes::adktSecondary;
    a.extraKeys = E ? &secondaryExtra : nullptr;
    return findObjectFromKeyFieldsNoCreate(a);
}

TVmObject* TVmGenericDataModel::FindObjectFromWhoAmIByLabel(const std::string& text) {
    if (text.empty()) return nullptr;
    std::string body = text;
    std::size_t comment = std::string::npos;
    bool inQuote = false;
    for (std::size_t i = 0; i + 1 < body.size(); ++i) {
        if (body[i] == '\'') inQuote = !inQuote;
        if (!inQuote && body[i] == '/' && body[i + 1] == '/') {
            comment = i;
            break;
        }
    }
    if (comment != std::string::npos) body = body.substr(0, comment);
    std::vector<std::string> tokens;
    for (std::string t : textutil::splitQuoted(body, ' ', '\'')) {
        t = textutil::trim(t);
        textutil::unquote(t, '\'');
        if (!t.empty()) tokens.push_back(t);
    }
    if (tokens.size() != 2 || !objectLabels()) return nullptr;
    const ClassInfo* cls = findVmObjectClass(tokens[0], false);
    return cls ? objectLabels()->getAssociatedVmObject(cls, tokens[1]) : nullptr;
}

// ---------------------------------------------------------------------
// Model-field substitution

namespace {

std::string nowText(const char* format) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string replaceNoCase(std::string s, const std::string& what, const std::string& with) {
    std::string upper = textutil::upper(s);
    std::string key = textutil::upper(what);
    std::size_t pos = 0;
    while ((pos = upper.find(key, pos)) != std::string::npos) {
        s.replace(pos, what.size(), with);
        upper.replace(pos, what.size(), textutil::upper(with));
        pos += with.size();
    }
    return s;
}

// "@BUILDDATE", "@VERSION", "@DATETIME", "@DATE" and "@TIME", letter case
// ignored; file-name friendly values when asked.
std::string expandBuildAndTimeMacros(const std::string& text, bool forFileName) {
    std::string s = replaceNoCase(text, "@BUILDDATE", forFileName ? "build" : __DATE__);
    s = replaceNoCase(s, "@VERSION", "0.1.0");
    s = replaceNoCase(s, "@DATETIME", nowText(forFileName ? "%Y%m%d_%H%M%S" : "%Y-%m-%d %H:%M:%S"));
    s = replaceNoCase(s, "@DATE", nowText(forFileName ? "%Y%m%d" : "%Y-%m-%d"));
    return replaceNoCase(s, "@TIME", nowText(forFileName ? "%H%M%S" : "%H:%M:%S"));
}

bool invalidInFileName(char c) {
    return static_cast<unsigned char>(c) < 32 ||
           std::string("\"*/:<>?\\|").find(c) != std::string::npos;
}

// A value of case data made usable as one file-name component: no folder
// separators, no "." or ".." name, no character that a file name may not
// hold.
std::string fileNameComponent(const std::string& value) {
    std::string s;
    for (char c : value)
        s += invalidInFileName(c) ? '_' : c;
    std::string t = textutil::trim(s);
    if (t.empty() || t.find_first_not_of('.') == std::string::npos)
        throw Exception("Invalid file name from case data: \"" + value + "\"");
    return s;
}

// The end of a "@MODELFIELD" token starting at `a` (the position of ">"),
// with the start of its bracketed text; npos when the token is incomplete.
std::size_t tokenEnd(const std::string& s, std::size_t a, std::size_t& open) {
    std::size_t i = a + 11;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i >= s.size() || s[i] != '<') return std::string::npos;
    open = i;
    bool inDouble = false, inSingle = false;
    for (++i; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"' && !inSingle)
            inDouble = !inDouble;
        else if (c == '\'' && !inDouble)
            inSingle = !inSingle;
        else if (!inDouble && !inSingle) {
            if (c == '<') return std::string::npos;
            if (c == '>') return i;
        }
    }
    return std::string::npos;
}

}  // namespace

std::string TVmGenericDataModel::ModifyStringWithSpecial(const std::string& text,
                                                         bool forAFileName) {
    std::string s = expandBuildAndTimeMacros(text, forAFileName);
    const std::string keyword = "@MODELFIELD";
    std::size_t searchFrom = 0;
    std::size_t firstToken = std::string::npos;
    while (true) {
        std::size_t a = textutil::upper(s).find(keyword, searchFrom);
        if (a == std::string::npos) break;
        if (firstToken == std::string::npos) firstToken = a;
        std::size_t open = 0;
        std::size_t end = tokenEnd(s, a, open);
        if (end == std::string::npos) {
            searchFrom = a + 11;
            continue;
        }
        std::string inner = s.substr(open + 1, end - open - 1);
        uint16_t field = 0;
        int32_t loc = 0, width = -1, decimals = -1;
        TVmObject* obj = FindObjectFromSimpleStringAndField(inner, field, loc, width, decimals);
        std::string value;
        if (obj && field != 0) {
            if (width < 0) width = 16;
            if (decimals < 0) decimals = 7;
            value = obj->SGGetField(field, loc, width, decimals);
            if (forAFileName) value = fileNameComponent(textutil::trim(value));
            s.replace(a, end - a + 1, value);
            searchFrom = a + value.size();
        } else {
            // The token is removed; the search goes on where it stood, so
            // that a token right behind it is not skipped.
            s.erase(a, end - a + 1);
            searchFrom = a;
        }
    }
    if (forAFileName && firstToken != std::string::npos) {
        // The substituted values must stay inside the folder that the text
        // names before its first token.
        namespace fs = std::filesystem;
        std::string prefix = s.substr(0, firstToken);
        std::size_t sep = prefix.find_last_of("/\\");
        fs::path folder =
            fs::path(sep == std::string::npos ? std::string() : prefix.substr(0, sep + 1))
                .lexically_normal();
        fs::path result = fs::path(s).lexically_normal();
        fs::path rel = folder.empty() || folder == "." ? result : result.lexically_relative(folder);
        bool escapes = rel.empty();
        for (const fs::path& part : rel)
            if (part == "..") escapes = true;
        if (escapes) throw Exception("File name leaves its folder: " + s);
    }
    return s;
}

bool TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(const std::string& text,
                                                                  bool allowWildcards) {
    std::string s = text;
    std::size_t searchFrom = 0;
    while (true) {
        std::size_t a = textutil::upper(s).find("@MODELFIELD", searchFrom);
        if (a == std::string::npos) break;
        std::size_t open = 0;
        std::size_t end = tokenEnd(s, a, open);
        if (end != std::string::npos) s.replace(a, end - a + 1, "AAAA");
        searchFrom = a + 11;
    }
    for (char c : s) {
        if (static_cast<unsigned char>(c) < 32 || c == '"' || c == '<' || c == '>' || c == '|')
            return false;
        if (!allowWildcards && (c == '*' || c == '?')) return false;
    }
    return true;
}

}  // namespace kx
