// The date-time patterns of the expression language (the TEXT function and
// FormatDateTimePattern): d, m, y, h, n, s, z, a, c, t, "/", ":" and quoted
// text, read in the process-wide format settings.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/text/DateTimeText.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/expr/MathParserFunctions.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    return textutil::startsWithNoCase(text.substr(at), prefix);
}

// The length of the run of `starter` whose first character precedes i; i
// moves past the run.
int runLength(std::string_view f, std::size_t& i, char starter) {
    const std::size_t from = i;
    while (i < f.size() && f[i] == starter)
        ++i;
    return static_cast<int>(i - from + 1);
}

// A 12-hour clock: an AM/PM marker follows (outside quotes) before the next
// hour letter.
bool twelveHourClock(std::string_view f, std::size_t from) {
    bool quoted = false;
    for (std::size_t p = from; p < f.size(); ++p) {
        const char ch = f[p];
        if ((ch == 'A' || ch == 'a') && !quoted)
            return startsWithNoCase(f, p, "AM/PM") || startsWithNoCase(f, p, "A/P") ||
                   startsWithNoCase(f, p, "AMPM");
        if (ch == 'H' || ch == 'h') return false;
        if (ch == '\'' || ch == '"') quoted = !quoted;
    }
    return false;
}

class DateTimeFormatter {
  public:
    explicit DateTimeFormatter(double value) : settings_(processFormatSettings()) {
        DecodeDateTime(value, parts_);
    }
    std::string run(std::string_view pattern) {
        append(pattern.empty() ? std::string_view("C") : pattern);
        return std::move(out_);
    }

  private:
    void number(int32_t value, int digits) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
        out_ += buffer;
    }
    static std::string_view nameOf(const auto& names, int32_t oneBased) {
        if (oneBased < 1 || oneBased > static_cast<int32_t>(names.size())) return {};
        return names[static_cast<std::size_t>(oneBased - 1)];
    }
    bool hasTime() const {
        return parts_.hour != 0 || parts_.minute != 0 || parts_.second != 0 ||
               parts_.millisecond != 0;
    }

    void append(std::string_view f) {
        if (level_ >= 2) return;  // nested forms go two levels deep
        ++level_;
        char lastToken = ' ';
        std::size_t i = 0;
        while (i < f.size()) {
            const char starter = f[i++];
            char token = textutil::upperChar(starter);
            if (token >= 'A' && token <= 'Z') {
                // An "m" right after an hour means minutes.
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            appendToken(f, i, starter, token);
        }
        --level_;
    }

    // One pattern element that starts with `starter` (read as `token`) just
    // before i; i moves past the element.
    void appendToken(std::string_view f, std::size_t& i, char starter, char token) {
        switch (token) {
            case 'Y':
                if (runLength(f, i, starter) <= 2)
                    number(parts_.year % 100, 2);
                else
                    number(parts_.year, 4);
                break;
            case 'M':
                appendMonth(runLength(f, i, starter));
                break;
            case 'D':
                appendDay(runLength(f, i, starter));
                break;
            case 'H': {
                const int c = runLength(f, i, starter);
                int32_t h = parts_.hour;
                if (twelveHourClock(f, i)) {
                    h %= 12;
                    if (h == 0) h = 12;
                }
                number(h, c > 2 ? 2 : c);
                break;
            }
            case 'N': {
                const int c = runLength(f, i, starter);
                number(parts_.minute, c > 2 ? 2 : c);
                break;
            }
            case 'S': {
                const int c = runLength(f, i, starter);
                number(parts_.second, c > 2 ? 2 : c);
                break;
            }
            case 'Z': {
                const int c = runLength(f, i, starter);
                number(parts_.millisecond, c > 3 ? 3 : c);
                break;
            }
            case 'T':
                append(runLength(f, i, starter) == 1 ? settings_.ShortTimeFormat
                                                     : settings_.LongTimeFormat);
                break;
            case 'C':
                runLength(f, i, starter);
                append(settings_.ShortDateFormat);
                if (hasTime()) {
                    out_ += ' ';
                    append(settings_.LongTimeFormat);
                }
                break;
            case 'A':
                appendMarker(f, i, starter);
                break;
            case '/':
                if (settings_.DateSeparator) out_ += settings_.DateSeparator;
                break;
            case ':':
                if (settings_.TimeSeparator) out_ += settings_.TimeSeparator;
                break;
            case '\'':
            case '"': {
                const std::size_t from = i;
                while (i < f.size() && f[i] != starter)
                    ++i;
                out_.append(f.substr(from, i - from));
                if (i < f.size()) ++i;
                break;
            }
            default:
                out_ += starter;
                break;
        }
    }

    // m, mm: the number; mmm, mmmm: the short or long name.
    void appendMonth(int c) {
        if (c <= 2)
            number(parts_.month, c);
        else
            out_ +=
                nameOf(c == 3 ? settings_.ShortMonthNames : settings_.LongMonthNames, parts_.month);
    }

    // d, dd: the number; ddd, dddd: the day's short or long name; ddddd,
    // dddddd: the short or long date format.
    void appendDay(int c) {
        if (c <= 2)
            number(parts_.day, c);
        else if (c == 3)
            out_ += nameOf(settings_.ShortDayNames, parts_.dayOfWeek);
        else if (c == 4)
            out_ += nameOf(settings_.LongDayNames, parts_.dayOfWeek);
        else if (c == 5)
            append(settings_.ShortDateFormat);
        else
            append(settings_.LongDateFormat);
    }

    // The markers that start with "a": am/pm, a/p (in the pattern's letter
    // case), ampm (the settings' strings), aaaa and aaa (day names); any
    // other "a" is copied.
    void appendMarker(std::string_view f, std::size_t& i, char starter) {
        const std::size_t p = i - 1;
        const bool pm = parts_.hour >= 12;
        if (startsWithNoCase(f, p, "AM/PM")) {
            out_ += f.substr(pm ? p + 3 : p, 2);
            i = p + 5;
        } else if (startsWithNoCase(f, p, "A/P")) {
            out_ += f[pm ? p + 2 : p];
            i = p + 3;
        } else if (startsWithNoCase(f, p, "AMPM")) {
            out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
            i = p + 4;
        } else if (startsWithNoCase(f, p, "AAAA")) {
            out_ += nameOf(settings_.LongDayNames, parts_.dayOfWeek);
            i = p + 4;
        } else if (startsWithNoCase(f, p, "AAA")) {
            out_ += nameOf(settings_.ShortDayNames, parts_.dayOfWeek);
            i = p + 3;
        } else {
            out_ += starter;
        }
    }

    TFormatSettings settings_;
    DateTimeParts parts_;
    std::string out_;
    int level_ = 0;
};

}  // namespace

std::string FormatDateTimePattern(std::string_view pattern, double dateTime) {
    return DateTimeFormatter(dateTime).run(pattern);
}

}  // namespace kx
