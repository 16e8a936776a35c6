#pragma once
// The shared core of filters: the seven logics with their keywords, the
// record that holds a filter's logic and state, the routine that combines
// its conditions' results, and the step routine that combines results that
// carry the time since when they hold.
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/TimeStamp.hpp"
#include "objects/expr/ConditionCommon.hpp"

namespace kx {

enum class TFilterType : uint8_t {
    filtAnd,
    filtOr,
    filtNand,
    FiltNOr,
    filtXOR,
    filtOneTrue,
    filtNumTrue
};
inline constexpr int kFilterTypeCount = 7;

// What the logic needs of a filter's side: its conditions by index.
class IFilterObjectInterface {
  public:
    virtual ~IFilterObjectInterface() = default;
    virtual int IGetConditionCount() const = 0;
    // isValid is false (and the answer false) when the check is asked and
    // the condition cannot be evaluated.
    virtual bool IGetConditionMeetsCriteria(int index, const IFilterableObjectInterface& o,
                                            bool checkIfCanBeEvaluated, bool& isValid) = 0;
};

class TFilterCommon {
  public:
    TFilterType FilterType() const { return fFilterType; }
    void setFilterType(TFilterType t) { fFilterType = t; }
    bool CircularReferenceFound() const { return fCircularReferenceFound; }
    void setCircularReferenceFound(bool b) { fCircularReferenceFound = b; }
    bool EnabledFilter() const { return fEnabledFilter; }
    void setEnabledFilter(bool b) { fEnabledFilter = b; }
    int32_t LogicNumTrue() const { return fLogicNumTrue; }
    void setLogicNumTrue(int32_t n) { fLogicNumTrue = n < 0 ? 0 : n; }

    bool MeetsCriteria(const IFilterableObjectInterface& o, IFilterObjectInterface& v) const;

  private:
    TFilterType fFilterType = TFilterType::filtAnd;
    bool fCircularReferenceFound = false;
    bool fEnabledFilter = true;
    int32_t fLogicNumTrue = 0;
};

// The keyword of a logic; empty outside the seven.
std::string FilterLogicToString(TFilterType t);
// Reads a keyword by its first letters; other texts leave the logic.
void StringToFilterLogic(const std::string& text, TFilterType& t);
void FillFilterLogicList(std::vector<std::string>& list);
TFilterType NextFilterLogic(TFilterType t);

// One step of a logic over conditions that carry a time; answers the new
// accumulated value.
bool CombineFilterLogicOverTime(TFilterType filterType, bool accumulated, bool conditionMet,
                                const TVmTimeStamp& conditionTime, TVmTimeStamp& combinedTime,
                                bool& combinedTimeSet, bool& decided, int32_t& trueCount,
                                int32_t numTrue);

}  // namespace kx
