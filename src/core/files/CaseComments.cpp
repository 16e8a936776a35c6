#include "core/files/CaseComments.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/captions/Captions.hpp"
#include "core/text/DateTimeText.hpp"
#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

std::atomic<const ClassInfo*> gClassInfo{nullptr};

constexpr double kMSecsPerDay = 86400000.0;

// A date-time as (day, millisecond of the day), the fraction's magnitude
// rounded to whole milliseconds.
struct DayAndMs {
    int64_t day;
    int64_t ms;
};

DayAndMs splitDateTime(double dt) {
    const double whole = std::trunc(dt);
    return {static_cast<int64_t>(whole),
            static_cast<int64_t>(std::llround(std::fabs(dt - whole) * kMSecsPerDay))};
}

std::string padded(int32_t v, std::size_t width) {
    std::string t = std::to_string(v);
    if (t.size() < width) t.insert(0, width - t.size(), '0');
    return t;
}

// Formats date or time parts by a pattern of the format settings: d, dd; M
// or m, MM or mm (month in a date pattern, minutes in a time pattern); yy,
// yyyy; h, hh; n, nn; s, ss; "AMPM" or "AM/PM" (12-hour clock); '/' and ':'
// stand for the date and time separators; other characters are copied.
std::string formatByPattern(const std::string& pattern, const DateTimeParts& p,
                            const TFormatSettings& fs, bool timePattern) {
    const bool twelveHour =
        pattern.find("AM") != std::string::npos || pattern.find("am") != std::string::npos;
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 5, "AM/PM") == 0 || pattern.compare(i, 5, "am/pm") == 0) {
            out += p.hour < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 5;
            continue;
        }
        if (pattern.compare(i, 4, "AMPM") == 0 || pattern.compare(i, 4, "ampm") == 0) {
            out += p.hour < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
            continue;
        }
        const char c = pattern[i];
        const char lc = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        const std::size_t width = run >= 2 ? 2 : 1;
        switch (lc) {
            case 'd':
                out += padded(p.day, width);
                break;
            case 'm':
                out += timePattern ? padded(p.minute, width) : padded(p.month, width);
                break;
            case 'n':
                out += padded(p.minute, width);
                break;
            case 'y':
                out += run <= 2 ? padded(p.year % 100, 2) : padded(p.year, 4);
                break;
            case 'h': {
                int32_t h = p.hour;
                if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
                out += padded(h, width);
                break;
            }
            case 's':
                out += padded(p.second, width);
                break;
            case '/':
                out.append(run, fs.DateSeparator);
                break;
            case ':':
                out.append(run, fs.TimeSeparator);
                break;
            default:
                out.append(run, c);
        }
        i += run;
    }
    return out;
}

// The date-and-time text of a date-time in the process-wide format
// settings: the short date, then the long time unless the time is midnight.
std::string dateTimeText(double dt) {
    DateTimeParts p;
    if (!DecodeDateTime(dt, p)) return {};
    const TFormatSettings fs = processFormatSettings();
    std::string out = formatByPattern(fs.ShortDateFormat, p, fs, false);
    if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.millisecond != 0) {
        out += ' ';
        out += formatByPattern(fs.LongTimeFormat, p, fs, true);
    }
    return out;
}

bool isOwnField(int16_t field) {
    return field == TVmCaseComment::kFieldComment || field == TVmCaseComment::kFieldUser ||
           field == TVmCaseComment::kFieldDateTime;
}

}  // namespace

// ---- TVmCaseComment ---------------------------------------------------------------

std::string TVmCaseComment::objectNamePretty() {
    std::string s = GetCaseObjectNamePretty(objectName());
    return s.empty() ? "Case Comment" : s;
}

std::string TVmCaseComment::objectPathPretty() {
    std::string s = GetCaseObjectPathPretty(objectName());
    return s.empty() ? "Case Information" : s;
}

void TVmCaseComment::SetClassInfo(const ClassInfo* info) {
    gClassInfo = info;
}
const ClassInfo* TVmCaseComment::GetClassInfo() {
    return gClassInfo.load();
}

std::string TVmCaseComment::SGGetFieldAvail(int16_t field, int32_t location, int32_t& avail) const {
    if (!isOwnField(field)) {
        avail = 0;
        return {};
    }
    avail = 1;
    return GetObjectFieldCaptionByName(objectName(), GetClassInfo(), field, location,
                                       FieldCaptionKind::Field);
}

std::string TVmCaseComment::SGGetColHeader(int16_t field, int32_t location) const {
    if (!isOwnField(field)) return {};
    return GetObjectFieldCaptionByName(objectName(), GetClassInfo(), field, location,
                                       FieldCaptionKind::Header);
}

std::string TVmCaseComment::sgGetFieldDescription(int16_t field, int32_t location) const {
    if (!isOwnField(field)) return {};
    return GetObjectFieldCaptionByName(objectName(), GetClassInfo(), field, location,
                                       FieldCaptionKind::Description);
}

std::string TVmCaseComment::SGGetFieldObj(int16_t field, int32_t /*location*/) const {
    switch (field) {
        case kFieldComment:
            return Comment;
        case kFieldUser:
            return User;
        case kFieldDateTime:
            return dateTimeText(DateTime);
        default:
            return {};
    }
}

double TVmCaseComment::SGGetValueObj(int16_t field, int32_t /*location*/, bool& ok) const {
    ok = field == kFieldDateTime;
    return ok ? DateTime : 0.0;
}

bool TVmCaseComment::PutData(int16_t field, int32_t /*index*/, const std::string& text) {
    if (field != kFieldComment) return false;
    Comment = text;
    return true;
}

std::vector<TSGFieldTypeRec> TVmCaseComment::getKeyFields() {
    return {TSGFieldTypeRec{kFieldDateTime, 0}, TSGFieldTypeRec{kFieldUser, 0}};
}

int32_t TVmCaseComment::EnterAuthorityLevel(int16_t field) {
    return field == kFieldComment ? 1000 : -1;
}

std::unique_ptr<TVmCaseComment> TVmCaseComment::Load(TStream& S, int32_t TheVersion) {
    const bool utf8 = TheVersion > 264;
    auto c = std::make_unique<TVmCaseComment>();
    c->DateTime = StreamReadDouble(S);
    c->User = StreamReadString(S, utf8);
    c->Comment = StreamReadString(S, utf8);
    const int32_t extension = StreamReadInt32(S);
    if (extension < 0) throw EReadError("Case comment: negative extension length");
    S.RequireRemaining(extension, "case comment extension");
    S.Seek(extension, SeekOrigin::Current);
    return c;
}

void TVmCaseComment::Store(TStream& S, int32_t TheVersion) const {
    const bool utf8 = TheVersion > 264;
    StreamWriteDouble(DateTime, S);
    StreamWriteString(User, S, utf8);
    StreamWriteString(Comment, S, utf8);
    StreamWriteInt32(0, S);
}

// ---- comparer and list ---------------------------------------------------------------

int TVmCaseCommentComparer::Compare(const TVmCaseComment& a, const TVmCaseComment& b) {
    const DayAndMs x = splitDateTime(a.DateTime);
    const DayAndMs y = splitDateTime(b.DateTime);
    if (x.day != y.day || x.ms != y.ms) {
        return a.DateTime < b.DateTime ? -1 : 1;
    }
    return textutil::compareNoCase(a.User, b.User);
}

TVmCaseCommentList::TVmCaseCommentList()
    : PRIVATE_DummySearchComment(std::make_unique<TVmCaseComment>()) {}

TVmCaseCommentList::~TVmCaseCommentList() {
    // The search key first, then the comments.
    PRIVATE_DummySearchComment.reset();
    items_.clear();
}

std::unique_ptr<TVmCaseCommentList> TVmCaseCommentList::Load(TStream& S, int32_t TheVersion) {
    auto list = std::make_unique<TVmCaseCommentList>();
    const int32_t count = StreamReadInt32(S);
    if (count <= 0) return list;
    // The smallest comment: date, two empty texts and the extension length.
    const int64_t minimum = 8 + 2 * (TheVersion > 264 ? 4 : 2) + 4;
    S.RequireRemaining(static_cast<int64_t>(count) * minimum, "case comment list");
    list->items_.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto c = TVmCaseComment::Load(S, TheVersion);
        // A date within the first days after 1899-12-30 is no real date.
        if (c->DateTime > 5) list->items_.push_back(std::move(c));
    }
    return list;
}

void TVmCaseCommentList::Store(TStream& S, int32_t TheVersion) const {
    StreamWriteInt32(Count(), S);
    for (const auto& c : items_)
        c->Store(S, TheVersion);
}

TVmCaseComment* TVmCaseCommentList::Item(int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    }
    return items_[static_cast<std::size_t>(index)].get();
}

void TVmCaseCommentList::Add(std::unique_ptr<TVmCaseComment> comment) {
    items_.push_back(std::move(comment));
}

void TVmCaseCommentList::Delete(int32_t index) {
    Item(index);  // range check
    items_.erase(items_.begin() + index);
}

TVmCaseComment* TVmCaseCommentList::BinarySearchFor(double DateTime, const std::string& User,
                                                    int32_t& Index) {
    PRIVATE_DummySearchComment->DateTime = DateTime;
    PRIVATE_DummySearchComment->User = User;
    const TVmCaseComment& key = *PRIVATE_DummySearchComment;
    auto it =
        std::lower_bound(items_.begin(), items_.end(), key,
                         [](const std::unique_ptr<TVmCaseComment>& c, const TVmCaseComment& k) {
                             return TVmCaseCommentComparer::Compare(*c, k) < 0;
                         });
    Index = static_cast<int32_t>(it - items_.begin());
    if (it != items_.end() && TVmCaseCommentComparer::Compare(**it, key) == 0) return it->get();
    return nullptr;
}

TVmCaseComment* TVmCaseCommentList::InsertNewCommentAtIndex(int32_t Index, double DateTime,
                                                            const std::string& User,
                                                            const std::string& Comment) {
    Index = std::clamp(Index, 0, Count());
    auto it = items_.insert(items_.begin() + Index,
                            std::make_unique<TVmCaseComment>(DateTime, User, Comment));
    return it->get();
}

std::string GetWindowsUserName() {
    // The user the process runs as, as the system names it.
    struct passwd pw {};
    struct passwd* result = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result &&
        result->pw_name && *result->pw_name) {
        return result->pw_name;
    }
    for (const char* var : {"USER", "LOGNAME"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

}  // namespace kx
