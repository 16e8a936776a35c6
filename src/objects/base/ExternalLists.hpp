#pragma once
// Interfaces through which the object base reaches process-wide lists that
// other subsystems own and fill at start-up: the custom expressions of the
// expression subsystem and the data checks of the display options. The
// object base consults them through these interfaces only; an absent list
// makes its fields unavailable and its locations unnamed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

class TVariable;
class TConditionalDynamicFormatting;

// A process-wide list of custom expressions (numeric or text).
class ICustomExpressionList {
  public:
    virtual ~ICustomExpressionList() = default;
    // Availability caption of location `loc` for the class; `maxLoc` the
    // highest location.
    virtual std::string getFieldAvail(const ClassInfo& cls, int32_t loc, int32_t& maxLoc) const = 0;
    virtual std::string getColHeader(const ClassInfo& cls, int32_t loc) const = 0;
    virtual double evaluate(const TVmObject& obj, int32_t loc, bool& valid) const = 0;
    virtual std::string evaluateString(const TVmObject& obj, int32_t loc, int32_t digits,
                                       int32_t decimals) const = 0;
    // Name of the expression at `index` that applies to the class.
    virtual std::string nameFromBusLoc(const ClassInfo& cls, int32_t index) const = 0;
    // Index of the named expression, negative when none.
    virtual int32_t busLocFromName(const ClassInfo& cls, const std::string& name) const = 0;
    // The k-th expression (from 1) that applies to the object's type.
    virtual TVmObject* kthInstanceOfObjectType(const TVmObject& obj, int32_t k) const = 0;
    // Calls `fn` for every variable, of every expression in list order, whose
    // value is read in the contingency reference state, with the class of
    // objects that expression is evaluated for.
    virtual void forEachEvaluateInRefVariable(
        const std::function<void(const ClassInfo* objectClass, const TVariable& variable)>& /*fn*/)
        const {}
};

// The process-wide container of data checks (fields 4700 and 4701).
class IDataCheckContainer {
  public:
    virtual ~IDataCheckContainer() = default;
    virtual std::string getFieldAvail(const ClassInfo& cls, uint16_t field, int32_t loc,
                                      int32_t& maxLoc) const = 0;
    virtual std::string getColHeader(const ClassInfo& cls, uint16_t field, int32_t loc) const = 0;
    virtual std::string getFieldDescription(const ClassInfo& cls, uint16_t field,
                                            int32_t loc) const = 0;
    virtual std::string getFieldText(const TVmObject& obj, uint16_t field, int32_t loc) const = 0;
    virtual double getValue(const TVmObject& obj, uint16_t field, int32_t loc,
                            bool& valid) const = 0;
    virtual std::string nameByBusLoc(const ClassInfo& cls, uint16_t field, int32_t loc) const = 0;
    // Location of the named data check, negative when none.
    virtual int32_t busLocFromString(const ClassInfo& cls, uint16_t field,
                                     const std::string& text) const = 0;
    virtual TVmObject* dataCheckByBusLoc(const TVmObject& obj, uint16_t field,
                                         int32_t loc) const = 0;
    // Appends the formats of the data checks that apply to the object's field.
    virtual void getDynamicFormatListForObject(
        std::vector<TConditionalDynamicFormatting*>& /*list*/, const TVmObject& /*obj*/,
        uint16_t /*field*/, int32_t /*loc*/) const {}
};

// The process-wide list of named filters (a filter is a TCriteria; a device
// used as a filter is any other object).
class IFilterDirectory {
  public:
    virtual ~IFilterDirectory() = default;
    virtual TVmObject* findFilter(const ClassInfo* cls, const std::string& name) const = 0;
    // The filter's name, or the identification of a device used as filter.
    virtual std::string nameOrDeviceWhoAmI(const TVmObject* filterOrDevice, const ClassInfo* cls,
                                           int option) const = 0;
    // True when the text names a device; `deviceText` is its identification.
    virtual bool deviceWhoAmIFromString(const std::string& text, std::string& deviceText) const = 0;
    // The filter after `current` that fits the class (null when none).
    virtual TVmObject* nextFilterForClass(const TVmObject* current, const ClassInfo* cls) const = 0;
    // Replaces references to a renamed custom expression object in the
    // conditions of every filter.
    virtual void renameCustomExpressionReferences(const std::string& /*oldName*/,
                                                  const std::string& /*newName*/) {}
};

struct ExternalLists {
    IFilterDirectory* filters = nullptr;
    ICustomExpressionList* expressions = nullptr;        // numeric, field 436
    ICustomExpressionList* stringExpressions = nullptr;  // text, field 3354
    IDataCheckContainer* dataChecks = nullptr;           // fields 4700, 4701
};

// The lists the process has; the owning subsystems set the pointers.
ExternalLists& externalLists();

}  // namespace kx
