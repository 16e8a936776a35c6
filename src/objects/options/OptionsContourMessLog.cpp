#include "objects/options/OptionsContourMessLog.hpp"

#include "core/captions/MessageLog.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TBasicObjOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TMessLogOptions, TApplicationOptions)

TBasicObjDefaults& BasicObjDefaults() {
    static TBasicObjDefaults r;
    return r;
}

const TBasicObjDefaults& BasicObjFactorySettings() {
    static const TBasicObjDefaults f;
    return f;
}

bool TBasicObjOptions::setContour_LowResPercent(double v) {
    if (!(v >= 0.01)) v = 0.01;  // NaN too
    if (v > 1) v = 1;
    BasicObjDefaults().Contour_LowResPercent = static_cast<float>(v);
    return true;
}

bool TBasicObjOptions::setContour_LowResTimeDelay(double v, std::string& msg) {
    if (!(v >= 0)) {
        msg = "Value must be greater or equal to than zero";
        return false;
    }
    BasicObjDefaults().Contour_LowResTimeDelay = static_cast<float>(v);
    return true;
}

bool TBasicObjOptions::setContour_LowResMinPixels(int32_t v, std::string& msg) {
    if (v < 1) {
        msg = "Value must be greater than zero";
        return false;
    }
    BasicObjDefaults().Contour_LowResMinPixels = v;
    return true;
}

// ---------------------------------------------------------------------
// Message-log options

bool TMessLogOptions::getDisableLogging() const {
    return thelist ? thelist->getDisableLogging() : true;
}
bool TMessLogOptions::setDisableLogging(bool v) {
    return thelist && (thelist->setDisableLogging(v), true);
}
int32_t TMessLogOptions::getMaximumEntries() const {
    return thelist ? thelist->getMaximumEntries() : 0;
}
bool TMessLogOptions::setMaximumEntries(int32_t v) {
    return thelist && (thelist->setMaximumEntries(v), true);
}
int32_t TMessLogOptions::getWriteEveryXLines() const {
    return thelist ? thelist->getWriteEveryXLines() : 0;
}
bool TMessLogOptions::setWriteEveryXLines(int32_t v) {
    return thelist && (thelist->setWriteEveryXLines(v), true);
}
int32_t TMessLogOptions::getTimerIntervalInSeconds() const {
    return thelist ? thelist->getTimerIntervalInSeconds() : 0;
}
bool TMessLogOptions::setTimerIntervalInSeconds(int32_t v) {
    return thelist && (thelist->setTimerIntervalInSeconds(v), true);
}
bool TMessLogOptions::getEnableTimedSaving() const {
    return thelist ? thelist->getEnableTimedSaving() : false;
}
bool TMessLogOptions::setEnableTimedSaving(bool v) {
    return thelist && (thelist->setEnableTimedSaving(v), true);
}
std::string TMessLogOptions::getSaveFileName() const {
    return thelist ? thelist->getSaveFileName() : std::string();
}
bool TMessLogOptions::setSaveFileName(const std::string& v) {
    return thelist && (thelist->setSaveFileName(v), true);
}
bool TMessLogOptions::getUseTimeStamps() const {
    return thelist ? thelist->getUseTimeStamps() : true;
}
bool TMessLogOptions::setUseTimeStamps(bool v) {
    return thelist && (thelist->setUseTimeStamps(v), true);
}

TCircularListBoxGeneric* ProgramMessageLogList() {
    return MessageLogForm ? MessageLogForm->List.get() : nullptr;
}

// ---------------------------------------------------------------------
// Registration

namespace {

// The option-class settings; choosers show the default column headers.
template <class T>
void optionTable(FieldTable<T>& t) {
    t.optionClass();
    t.defaultAvail(FieldAvail::DefaultHeader);
}

// Reals written with eight digits and two decimals, whatever is asked.
template <float TBasicObjDefaults::*M>
std::string fixedTwoDecimals(const TBasicObjOptions&, const FieldTextArgs&) {
    return FormatReal(BasicObjDefaults().*M, 8, 2);
}

void registerContour(Registry& r) {
    using B = TBasicObjOptions;
    using D = TBasicObjDefaults;
    constexpr auto R = &BasicObjDefaults;
    ClassInfo& c = B::Class();
    r.addClass(c);
    FieldTable<B> t(c);
    optionTable(t);
    t.yesNo<R, &D::Contour_DoLowResSpeedup>(2153, 0, "SEContourDoLowResSpeedup")
        .caption("Low Resolution Speedup");
    t.real<R, &D::Contour_LowResPercent, &B::setContour_LowResPercent>(2154, 0,
                                                                       "SEContourLowResPercent")
        .caption("Low Resolution Percent")
        .format(fixedTwoDecimals<&D::Contour_LowResPercent>);
    t.real<R, &D::Contour_LowResTimeDelay, &B::setContour_LowResTimeDelay>(
         2155, 0, "SEContourLowResTimeDelay")
        .caption("Low Resolution Time Delay")
        .format(fixedTwoDecimals<&D::Contour_LowResTimeDelay>);
    t.integer<R, &D::Contour_LowResMinPixels, &B::setContour_LowResMinPixels>(
         2156, 0, "SEContourLowResMinPixels")
        .caption("Low Resolution Min Pixels")
        .width(8);
    t.yesNo<R, &D::Contour_UpdateOnlyOnChange>(2157, 0, "SEContourUpdateOnlyOnChange")
        .caption("Update Only On Change");
    t.install();
    B::initFieldsFromFactory();
    c.seal();
}

// The message-log fields read and write the option object's list; each
// answers at every location (the table's lowest rows answer the others).
using M = TMessLogOptions;

template <bool (M::*Get)() const, bool (M::*Set)(bool)>
FieldRow<M>& logFlag(FieldTable<M>& t, uint16_t field, const char* name, const char* caption) {
    return t
        .yesNo(
            field, 0, name,
            [](const M& o, int32_t) -> std::optional<double> { return (o.*Get)() ? 1.0 : 0.0; },
            [](M& o, int32_t, double v, std::string&) { return (o.*Set)(v != 0); })
        .caption(caption);
}

template <int32_t (M::*Get)() const, bool (M::*Set)(int32_t)>
FieldRow<M>& logCount(FieldTable<M>& t, uint16_t field, const char* name, const char* caption) {
    return t
        .integer(
            field, 0, name, [](const M& o, int32_t) -> std::optional<double> { return (o.*Get)(); },
            [](M& o, int32_t, double v, std::string&) { return (o.*Set)(static_cast<int32_t>(v)); })
        .caption(caption);
}

// A blank name is ignored; another is taken when the list exists and the
// name is a valid file name.
bool putLogFileName(M& m, int32_t, const std::string& text, std::string&) {
    if (textutil::trim(text).empty()) return true;
    if (m.thelist && TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(text, false))
        m.setSaveFileName(text);
    return true;
}

void registerMessLog(Registry& r) {
    ClassInfo& c = M::Class();
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("MessLog_Options"); };
    FieldTable<M> t(c);
    optionTable(t);
    t.lowestRowAnswersOtherLocations(true);
    logFlag<&M::getDisableLogging, &M::setDisableLogging>(t, 1006, "LogDisableLogging",
                                                          "Disable Logging");
    logCount<&M::getMaximumEntries, &M::setMaximumEntries>(t, 1007, "LogMaxEntries",
                                                           "Maximum Entries");
    logCount<&M::getWriteEveryXLines, &M::setWriteEveryXLines>(t, 1008, "LogAutoWriteEveryXlines",
                                                               "Write Every X Lines");
    logCount<&M::getTimerIntervalInSeconds, &M::setTimerIntervalInSeconds>(
        t, 1009, "LogAutoWriteEveryXSeconds", "Write Every X Seconds");
    logFlag<&M::getEnableTimedSaving, &M::setEnableTimedSaving>(t, 1010, "LogAutoEnableAuto",
                                                                "Enable Timed Saving");
    t.text(
         1011, 0, "LogAutoFileName", [](const M& o, int32_t) { return o.getSaveFileName(); },
         putLogFileName)
        .caption("Log File Name");
    logFlag<&M::getUseTimeStamps, &M::setUseTimeStamps>(t, 1678, "LogUseTimeStamps",
                                                        "Use Time Stamps");
    t.install();
    c.seal();
}

}  // namespace

void registerContourMessLogOptions(Registry& r) {
    if (TBasicObjOptions::Class().sealed()) return;
    registerContour(r);
    registerMessLog(r);
    RegisterApplicationOptionsClass(makeOptionsClass<TMessLogOptions>(), TVmAppType::vmaMessLog);
}

}  // namespace kx
