#include "objects/expr/FilterCommon.hpp"

#include "core/text/TextUtil.hpp"

namespace kx {

using FT = TFilterType;

namespace {
const char* const kLogicWords[kFilterTypeCount] = {"AND", "OR",      "NAND",   "NOR",
                                                   "XOR", "ONETRUE", "NUMTRUE"};
}

bool TFilterCommon::MeetsCriteria(const IFilterableObjectInterface& o,
                                  IFilterObjectInterface& v) const {
    if (fCircularReferenceFound) return false;
    if (!fEnabledFilter) return true;
    const int n = v.IGetConditionCount();
    bool valid = false;
    switch (fFilterType) {
        case FT::filtAnd:
        case FT::filtNand: {
            bool r = true;
            for (int i = 0; r && i < n; ++i)
                r = v.IGetConditionMeetsCriteria(i, o, false, valid);
            return fFilterType == FT::filtAnd ? r : !r;
        }
        case FT::filtOr:
        case FT::FiltNOr: {
            bool r = false;
            for (int i = 0; !r && i < n; ++i) {
                bool m = v.IGetConditionMeetsCriteria(i, o, true, valid);
                if (valid) r = m;
            }
            return fFilterType == FT::filtOr ? r : !r;
        }
        case FT::filtXOR: {
            int k = 0;
            for (int i = 0; i < n; ++i)
                if (v.IGetConditionMeetsCriteria(i, o, true, valid) && valid) ++k;
            return (k % 2) == 1;
        }
        case FT::filtOneTrue:
        case FT::filtNumTrue: {
            const int32_t N = fFilterType == FT::filtOneTrue ? 1 : fLogicNumTrue;
            int32_t k = 0;
            for (int i = 0; i < n && k <= N; ++i)
                if (v.IGetConditionMeetsCriteria(i, o, true, valid) && valid) ++k;
            return k == N;
        }
    }
    return false;
}

std::string FilterLogicToString(TFilterType t) {
    int i = static_cast<int>(t);
    return (i >= 0 && i < kFilterTypeCount) ? kLogicWords[i] : "";
}

void StringToFilterLogic(const std::string& text, TFilterType& t) {
    std::string u = textutil::upperTrim(text);
    if (u.empty()) return;
    auto at = [&](std::size_t i) { return i < u.size() ? u[i] : '\0'; };
    switch (u[0]) {
        case 'A':
            t = FT::filtAnd;
            return;
        case 'X':
            t = FT::filtXOR;
            return;
        case 'O':
            if (at(1) == 'N')
                t = FT::filtOneTrue;
            else if (at(1) == 'R')
                t = FT::filtOr;
            return;
        case 'N':
            if (at(1) == 'A')
                t = FT::filtNand;
            else if (at(1) == 'O')
                t = FT::FiltNOr;
            else if (at(1) == 'U')
                t = FT::filtNumTrue;
            // A third letter R or T reads as NOR whatever the second was.
            if (at(2) == 'R' || at(2) == 'T') t = FT::FiltNOr;
            return;
        default:
            return;
    }
}

void FillFilterLogicList(std::vector<std::string>& list) {
    for (const char* w : kLogicWords)
        list.emplace_back(w);
}

TFilterType NextFilterLogic(TFilterType t) {
    return static_cast<FT>((static_cast<int>(t) + 1) % kFilterTypeCount);
}

bool CombineFilterLogicOverTime(TFilterType filterType, bool a, bool m, const TVmTimeStamp& t,
                                TVmTimeStamp& combinedTime, bool& combinedTimeSet, bool& decided,
                                int32_t& trueCount, int32_t numTrue) {
    decided = false;
    auto keepLatest = [&] {
        if (!combinedTimeSet || CompareTimeStamps(t, combinedTime) > 0) {
            combinedTime = t;
            combinedTimeSet = true;
        }
    };
    auto keepEarliest = [&] {
        if (!combinedTimeSet || CompareTimeStamps(t, combinedTime) < 0) {
            combinedTime = t;
            combinedTimeSet = true;
        }
    };
    switch (filterType) {
        case FT::filtAnd:
        case FT::FiltNOr: {
            const bool hit = filterType == FT::filtAnd ? m : !m;
            const bool r = a && hit;
            if (hit) keepLatest();
            if (!r) {
                combinedTime = ZeroTimeStamp();
                decided = true;
            }
            return r;
        }
        case FT::filtOr:
            if (m) keepEarliest();
            return a || m;
        case FT::filtNand:
            if (!m) keepEarliest();
            return a || !m;
        case FT::filtXOR:
            if (m) keepEarliest();
            return a != m;
        case FT::filtOneTrue:
        case FT::filtNumTrue: {
            if (!m) return trueCount == numTrue;
            keepEarliest();
            ++trueCount;
            if (trueCount > numTrue) {
                combinedTime = ZeroTimeStamp();
                decided = true;
                return false;
            }
            return trueCount == numTrue;
        }
    }
    return a;
}

}  // namespace kx
