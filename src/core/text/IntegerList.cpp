#include "core/text/IntegerList.hpp"

#include <algorithm>
#include <cstdio>

#include "core/text/FormatSettings.hpp"

namespace kx {

namespace {

std::string_view trimmed(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= 0x20)
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= 0x20)
        --b;
    return s.substr(a, b - a);
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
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

int compareIntegers(const TInteger& a, const TInteger& b) {
    return a.theinteger < b.theinteger ? -1 : (a.theinteger > b.theinteger ? 1 : 0);
}

int compareRanges(const TIntegerRange& a, const TIntegerRange& b) {
    if (a.start != b.start) return a.start < b.start ? -1 : 1;
    if (a.finish != b.finish) return a.finish < b.finish ? -1 : 1;
    return 0;
}

int compareRangeOverlap(const TIntegerRange& a, const TIntegerRange& b) {
    if (a.start > b.finish) return 1;
    if (a.finish < b.start) return -1;
    return 0;
}

// ---- TIntegerList ----------------------------------------------------------------

void TIntegerList::AddInt(int32_t TheInt) {
    auto it = std::lower_bound(
        items_.begin(), items_.end(), TheInt,
        [](const std::unique_ptr<TInteger>& e, int32_t v) { return e->theinteger < v; });
    items_.insert(it, std::make_unique<TInteger>(TheInt));
}

int32_t TIntegerList::FindInt(int32_t theint) const {
    return Find(TInteger(theint), compareIntegers);
}

void TIntegerList::DeleteDuplicates() {
    for (int32_t i = Count() - 2; i >= 0; --i)
        if (Int(i) == Int(i + 1)) DeleteFree(i);
}

void TIntegerList::ReadFromDelimString(std::string_view thestring, char ch) {
    if (thestring.empty()) return;
    std::size_t pos = 0;
    for (;;) {
        std::size_t p = thestring.find(ch, pos);
        std::string_view piece = thestring.substr(pos, p == std::string_view::npos ? p : p - pos);
        Add(std::make_unique<TInteger>(StrToInt(piece)));
        if (p == std::string_view::npos) break;
        pos = p + 1;
    }
}

void TIntegerList::WriteToFile(std::ostream& out) const {
    char line[32];
    for (int32_t i = 0; i < Count(); ++i) {
        std::snprintf(line, sizeof line, "%10d\n", Int(i));
        out << line;
    }
}

std::string TIntegerList::ListInString() const {
    std::string s;
    for (int32_t i = 0; i < Count(); ++i) {
        if (i > 0) s += ',';
        s += std::to_string(Int(i));
    }
    return s;
}

int32_t TIntegerList::FindAvailableInt() {
    if (Count() > 1) HeapSort(compareIntegers);
    int32_t candidate = 1;
    while (FindInt(candidate) >= 0)
        ++candidate;
    return candidate;
}

// ---- TIntegerRange ---------------------------------------------------------------

std::string TIntegerRange::Display() const {
    if (start == finish) return std::to_string(start);
    return std::to_string(start) + "-" + std::to_string(finish);
}

// ---- TIntegerRangeList -----------------------------------------------------------

TIntegerRangeList::TIntegerRangeList(std::string_view thestring, bool cleanup) {
    ReadSuccessful = ReadFromDelimString(thestring, cleanup);
}

std::unique_ptr<TIntegerRangeList> TIntegerRangeList::CreateThis(std::string_view thestring,
                                                                 bool cleanup) {
    return std::make_unique<TIntegerRangeList>(thestring, cleanup);
}

bool TIntegerRangeList::ValidateReadFromDelimString(std::string_view thestring) {
    TIntegerRangeList temp;
    return temp.ReadFromDelimString(thestring, false);
}

bool TIntegerRangeList::ReadFromDelimString(std::string_view thestring, bool cleanup) {
    std::string text = replaceAll(replaceAll(std::string(thestring), ",-", "-"), "-,", "-");
    std::string_view rest(text);
    auto number = [](std::string_view piece, int32_t& value) {
        return TryStrToInt(trimmed(piece), value);
    };
    while (!rest.empty()) {
        const std::size_t d = rest.find('-');
        const std::size_t c = rest.find(',');
        int32_t start = 0, finish = 0;
        bool ok;
        if (c != std::string_view::npos && d != std::string_view::npos && d < c) {
            ok = number(rest.substr(0, d), start) && number(rest.substr(d + 1, c - d - 1), finish);
            rest.remove_prefix(c + 1);
        } else if (c != std::string_view::npos) {
            ok = number(rest.substr(0, c), start);
            finish = start;
            rest.remove_prefix(c + 1);
        } else if (d != std::string_view::npos) {
            ok = number(rest.substr(0, d), start) && number(rest.substr(d + 1), finish);
            rest = {};
        } else {
            ok = number(rest, start);
            finish = start;
            rest = {};
        }
        if (!ok) {
            ReadSuccessful = false;
            return false;
        }
        AddRange(start, finish, false);
    }
    HeapSort(compareRanges);
    if (cleanup) CleanUpRanges();
    ReadSuccessful = true;
    return true;
}

bool TIntegerRangeList::AddFromDelimString(std::string_view thestring, bool cleanup) {
    TIntegerRangeList temp(thestring, cleanup);
    ReadSuccessful = temp.ReadSuccessful;
    if (ReadSuccessful)
        for (int32_t i = 0; i < temp.Count(); ++i)
            AddRange(temp[i]->start, temp[i]->finish, true);
    return ReadSuccessful;
}

bool TIntegerRangeList::RemoveFromDelimString(std::string_view thestring, bool cleanup) {
    TIntegerRangeList temp(thestring, cleanup);
    if (temp.ReadSuccessful)
        for (int32_t i = 0; i < temp.Count(); ++i)
            DeleteRange(temp[i]->start, temp[i]->finish);
    ReadSuccessful = temp.ReadSuccessful;
    return ReadSuccessful;
}

std::string TIntegerRangeList::Display() const {
    std::string s;
    for (int32_t i = 0; i < Count(); ++i) {
        if (i > 0) s += ',';
        s += Get(i)->Display();
    }
    return s;
}

int32_t TIntegerRangeList::FindInt(int32_t theint) const {
    if (Count() == 0) return -1;
    return Find(TIntegerRange(theint, theint), compareRangeOverlap);
}

void TIntegerRangeList::FindIntLoc(int32_t theint, bool& inlist, int32_t& location) const {
    if (Count() == 0) {
        inlist = false;
        location = -1;
        return;
    }
    FindLoc(TIntegerRange(theint, theint), compareRangeOverlap, inlist, location);
}

void TIntegerRangeList::AddRange(int32_t start, int32_t finish, bool cleanup) {
    Add(std::make_unique<TIntegerRange>(start, finish));
    if (cleanup) {
        HeapSort(compareRanges);
        CleanUpRanges();
    }
}

void TIntegerRangeList::DeleteRange(int32_t start, int32_t finish) {
    // A reversed range names no integers.
    if (start > finish) return;
    HeapSort(compareRanges);
    CleanUpRanges();
    int32_t i = 0;
    while (i < Count()) {
        TIntegerRange* r = Get(i);
        if (start <= r->start && r->finish <= finish) {
            DeleteFree(i);
            continue;
        }
        if (r->start < start && start <= r->finish && r->finish <= finish) {
            r->finish = start - 1;
        } else if (start <= r->start && r->start <= finish && finish < r->finish) {
            r->start = finish + 1;
        } else if (r->start < start && finish < r->finish) {
            Insert(i, std::make_unique<TIntegerRange>(r->start, start - 1));
            r->start = finish + 1;
            i += 2;
            continue;
        }
        ++i;
    }
}

void TIntegerRangeList::CleanUpRanges() {
    int32_t i = 0;
    while (i < Count() - 1) {
        TIntegerRange* p = Get(i);
        TIntegerRange* q = Get(i + 1);
        if (static_cast<int64_t>(q->start) - 2 < p->finish) {
            p->finish = std::max(p->finish, q->finish);
            DeleteFree(i + 1);
        } else {
            ++i;
        }
    }
}

void TIntegerRangeList::SetSameAs(const TIntegerRangeList& otherrange) {
    if (&otherrange == this) return;
    RemoveAll();
    for (int32_t i = 0; i < otherrange.Count(); ++i)
        Add(std::make_unique<TIntegerRange>(otherrange[i]->start, otherrange[i]->finish));
}

int32_t TIntegerRangeList::Minimum() const {
    return Count() == 0 ? -1 : Get(0)->start;
}

int32_t TIntegerRangeList::Maximum() const {
    return Count() == 0 ? -1 : Get(Count() - 1)->finish;
}

void TIntegerRangeList::WriteToFile(std::ostream& out) const {
    for (int32_t i = 0; i < Count(); ++i)
        out << Get(i)->Display() << '\n';
}

int64_t TIntegerRangeList::CountIntegers() const {
    int64_t n = 0;
    for (int32_t i = 0; i < Count(); ++i)
        n += static_cast<int64_t>(Get(i)->finish) - Get(i)->start + 1;
    return n;
}

}  // namespace kx
