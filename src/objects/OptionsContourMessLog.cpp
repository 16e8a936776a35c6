#include "objects/OptionsContourMessLog.hpp"

#include "core/MessageLog.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/DataModel.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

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

void registerContour(Registry& r) {
    using B = TBasicObjOptions;
    ClassInfo& c = B::Class();
    r.addClass(c);
    using TT = TSGFieldTypeType;
    declareOptionField(2153, "SEContourDoLowResSpeedup", "Low Resolution Speedup",
                       TT::SGFieldTypeString);
    declareOptionField(2154, "SEContourLowResPercent", "Low Resolution Percent",
                       TT::SGFieldTypeSingle);
    declareOptionField(2155, "SEContourLowResTimeDelay", "Low Resolution Time Delay",
                       TT::SGFieldTypeSingle);
    declareOptionField(2156, "SEContourLowResMinPixels", "Low Resolution Min Pixels",
                       TT::SGFieldTypeInteger);
    declareOptionField(2157, "SEContourUpdateOnlyOnChange", "Update Only On Change",
                       TT::SGFieldTypeString);
    TOptionFieldTable t(c);
    optBool(t, 2153, 0, B::getContour_DoLowResSpeedup, [](bool v) {
        B::setContour_DoLowResSpeedup(v);
    }).defaultHeader();
    {
        TOptionEntry& e =
            optReal(
                t, 2154, 0, [] { return static_cast<double>(B::getContour_LowResPercent()); },
                always([](double v) { B::setContour_LowResPercent(v); }))
                .defaultHeader();
        e.get = [](int32_t, int32_t) { return FormatReal(B::getContour_LowResPercent(), 8, 2); };
    }
    {
        TOptionEntry& e =
            optReal(
                t, 2155, 0, [] { return static_cast<double>(B::getContour_LowResTimeDelay()); },
                B::setContour_LowResTimeDelay)
                .defaultHeader();
        e.get = [](int32_t, int32_t) { return FormatReal(B::getContour_LowResTimeDelay(), 8, 2); };
    }
    optInt(t, 2156, 0, 8, B::getContour_LowResMinPixels, B::setContour_LowResMinPixels)
        .defaultHeader();
    optBool(t, 2157, 0, B::getContour_UpdateOnlyOnChange, [](bool v) {
        B::setContour_UpdateOnlyOnChange(v);
    }).defaultHeader();
    t.install();
    B::initFieldsFromFactory();
    c.seal();
}

// The message-log fields read and write the option object's list, so they
// are declared on the class directly rather than through a class-wide table.
void registerMessLog(Registry& r) {
    using M = TMessLogOptions;
    ClassInfo& c = M::Class();
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("MessLog_Options"); };
    using TT = TSGFieldTypeType;
    declareOptionField(1006, "LogDisableLogging", "Disable Logging", TT::SGFieldTypeString);
    declareOptionField(1007, "LogMaxEntries", "Maximum Entries", TT::SGFieldTypeInteger);
    declareOptionField(1008, "LogAutoWriteEveryXlines", "Write Every X Lines",
                       TT::SGFieldTypeInteger);
    declareOptionField(1009, "LogAutoWriteEveryXSeconds", "Write Every X Seconds",
                       TT::SGFieldTypeInteger);
    declareOptionField(1010, "LogAutoEnableAuto", "Enable Timed Saving", TT::SGFieldTypeString);
    declareOptionField(1011, "LogAutoFileName", "Log File Name", TT::SGFieldTypeString);
    declareOptionField(1678, "LogUseTimeStamps", "Use Time Stamps", TT::SGFieldTypeString);

    struct BoolField {
        uint16_t field;
        bool (M::*get)() const;
        bool (M::*set)(bool);
    };
    struct IntField {
        uint16_t field;
        int32_t (M::*get)() const;
        bool (M::*set)(int32_t);
    };
    auto common = [&c](uint16_t f) -> FieldDecl& {
        FieldDecl& d = c.declareField(f);
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        d.avail = [f](const ClassInfo&, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
            maxLoc = 0;
            return loc == 0 ? DefaultFieldColumnHeader(f) : std::string();
        };
        return d;
    };
    for (BoolField b : {BoolField{1006, &M::getDisableLogging, &M::setDisableLogging},
                        BoolField{1010, &M::getEnableTimedSaving, &M::setEnableTimedSaving},
                        BoolField{1678, &M::getUseTimeStamps, &M::setUseTimeStamps}}) {
        FieldDecl& d = common(b.field);
        d.text = [b](const TVmObject& o, const FieldTextArgs&) {
            return BooleanToYesNo((static_cast<const M&>(o).*b.get)());
        };
        d.put = [b](TVmObject& o, int32_t, const std::string& text, std::string&) {
            return (static_cast<M&>(o).*b.set)(TextToBoolean(text));
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& ch) {
            TVmObject::ToggleChoicesYESNO(ch);
        };
        d.toggleToNext = [b](TVmObject& o, int32_t) {
            auto& m = static_cast<M&>(o);
            (m.*b.set)(!(m.*b.get)());
        };
    }
    for (IntField i :
         {IntField{1007, &M::getMaximumEntries, &M::setMaximumEntries},
          IntField{1008, &M::getWriteEveryXLines, &M::setWriteEveryXLines},
          IntField{1009, &M::getTimerIntervalInSeconds, &M::setTimerIntervalInSeconds}}) {
        FieldDecl& d = common(i.field);
        d.text = [i](const TVmObject& o, const FieldTextArgs& a) {
            return IntToStrWidth((static_cast<const M&>(o).*i.get)(), a.digits);
        };
        d.value = [i](const TVmObject& o, int32_t, TOutputType, bool& valid) {
            valid = true;
            return static_cast<double>((static_cast<const M&>(o).*i.get)());
        };
        d.put = [i](TVmObject& o, int32_t, const std::string& text, std::string&) {
            auto& m = static_cast<M&>(o);
            return (m.*i.set)(TextToInteger(text, (m.*i.get)()));
        };
    }
    {
        FieldDecl& d = common(1011);
        d.text = [](const TVmObject& o, const FieldTextArgs&) {
            return static_cast<const M&>(o).getSaveFileName();
        };
        d.put = [](TVmObject& o, int32_t, const std::string& text, std::string&) {
            auto& m = static_cast<M&>(o);
            if (textutil::trim(text).empty()) return true;
            if (m.thelist &&
                TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(text, false))
                m.setSaveFileName(text);
            return true;
        };
    }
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
