#include "core/CaseComments.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/Captions.hpp"
#include "core/Exception.hpp"
#include "core/Stream.hpp"
#include "core/StreamEncoding.hpp"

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

int compareTextIgnoringAsciiCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The date-and-time text of a date-time: "M/d/yyyy h:mm:ss AM" (the time is
// left out at midnight).
std::string dateTimeText(double dt) {
    if (!std::isfinite(dt) || std::fabs(dt) > 2958466.0) return {};
    DayAndMs p = splitDateTime(dt);
    if (p.ms >= static_cast<int64_t>(kMSecsPerDay)) {
        p.ms -= static_cast<int64_t>(kMSecsPerDay);
        p.day += 1;
    }
    // Civil date from days since 1970-01-01.
    int64_t z = p.day - 25569 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    std::string out = std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
    const int64_t secs = p.ms / 1000;
    if (secs == 0) return out;
    const int64_t h = secs / 3600, mi = (secs / 60) % 60, s = secs % 60;
    const int64_t h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, " %lld:%02lld:%02lld %s", static_cast<long long>(h12),
                  static_cast<long long>(mi), static_cast<long long>(s), h < 12 ? "AM" : "PM");
    return out + buf;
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
    return compareTextIgnoringAsciiCase(a.User, b.User);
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
