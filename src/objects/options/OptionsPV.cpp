#include "objects/options/OptionsPV.hpp"

#include "core/text/StringClass.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TPVOptions, TApplicationOptions)

TPVDefaults& PVDefaults() {
    static TPVDefaults r;
    return r;
}

const TPVFactorySettings& PVFactorySettings() {
    static const TPVFactorySettings f;
    return f;
}

namespace {

TPVDefaults& d() {
    return PVDefaults();
}

// Stores the value when the rule holds, else leaves it and sets the
// message; answers whether it was stored.
template <class T>
bool storeIf(bool rule, T& slot, T value, std::string& msg, const char* refusal) {
    if (!rule) {
        msg = refusal;
        return false;
    }
    slot = value;
    msg.clear();
    return true;
}

std::string fileNameMessage(const char* closing) {
    return std::string(
               "File names cannot contain any of the following characters: \r\n\r\n"
               "   \\ / : * ? . \" < > | \r\n\r\n") +
           closing;
}

// A file name with its path and extension: the characters a file name may
// hold, the folder separator of this platform included.
bool validPathName(const std::string& text) {
    for (char c : text)
        if (c != '/' &&
            !StringClass::isValidFileNameChar(static_cast<unsigned char>(c), true, true))
            return false;
    return true;
}

// A file or folder name that may also carry the data model's special tags.
bool validOutputName(const std::string& text) {
    return validPathName(text) ||
           TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(text, false);
}

bool storeFileName(bool valid, TOptionText& slot, const std::string& value, std::string& msg,
                   const char* closing) {
    if (!valid) {
        msg = fileNameMessage(closing);
        return false;
    }
    slot = value;
    msg.clear();
    return true;
}

constexpr const char* kPrefixInvalid = "The specified file prefix is invalid.";

}  // namespace

void TPVOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    static_cast<TPVFactorySettings&>(d()) = PVFactorySettings();
}

void TPVOptions::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
    if (!(oldSBase > 0) || !(newSBase > 0)) return;
    const double f = oldSBase / newSBase;
    for (float* v : {&d().PVCMinStep, &d().PVCIniStep, &d().PVCMaxShift, &d().PVCMaxReverseTransfer,
                     &d().PVCIslandBasedAGCTolerance, &d().PVCInterfaceZMWSetpoint})
        *v = static_cast<float>(static_cast<double>(*v) * f);
}

// ---------------------------------------------------------------------
// Setters with rules. The first family stores nothing on a refusal but
// still answers true; the caller learns of it from the message.

bool TPVOptions::setMaxReverseTransfer(float value, std::string& msg) {
    storeIf(value > 0, d().PVCMaxReverseTransfer, value, msg,
            "Maximum Reverse Transfer must be larger than zero.");
    return true;
}

bool TPVOptions::setPowerFac(float value, std::string& msg) {
    storeIf(value >= 0 && value <= 1, d().PVCPowerFac, value, msg,
            "Power Factor value must be between 0.0 and 1.0");
    return true;
}

bool TPVOptions::setIslandBasedAGCTolerance(float value, std::string& msg) {
    return storeIf(value > 0, d().PVCIslandBasedAGCTolerance, value, msg,
                   "PV IslandBasedAGC tolerance must be greater than 0");
}

bool TPVOptions::setMinStep(float value, std::string& msg) {
    const auto least = static_cast<float>(0.1 / static_cast<double>(SystemMVABase()));
    storeIf(value >= least, d().PVCMinStep, value, msg,
            "Minimum Step Size must be 0.1 MW or greater.");
    return true;
}

bool TPVOptions::setIniStep(float value, std::string& msg) {
    storeIf(value > 0, d().PVCIniStep, value, msg, "Initial Step Size must be larger than zero.");
    return true;
}

bool TPVOptions::setReduceFactor(float value, std::string& msg) {
    storeIf(value > 1, d().PVCReduceFactor, value, msg, "Reduce Factor must be larger than 1.");
    return true;
}

bool TPVOptions::setMaxShift(float value, std::string& msg) {
    storeIf(value > 0, d().PVCMaxShift, value, msg, "Maximum Shift must be larger than zero.");
    return true;
}

bool TPVOptions::setSaveStateItr(int32_t value, std::string& msg) {
    storeIf(value >= 1, d().PVCSaveStateItr, value, msg,
            "Save State Iterations must be larger than zero.");
    return true;
}

bool TPVOptions::setCTGFileType(uint8_t value, std::string& msg) {
    storeIf(value <= 2, d().PVCCTGFileType, value, msg, "CTG File Types must be 0, 1, or 2");
    return true;
}

bool TPVOptions::setCtgFileName(const std::string& value, std::string& msg) {
    return storeFileName(validPathName(value), d().PVCCtgFileName, value, msg, kPrefixInvalid);
}

bool TPVOptions::setInadequateVoltType(uint8_t value, std::string& msg) {
    return storeIf(value <= 2, d().PVCInadequateVoltType, value, msg,
                   "Inadequate Voltage Type must be 0, 1, or 2.");
}

bool TPVOptions::setInadequateVoltTypeHigh(uint8_t value, std::string& msg) {
    return storeIf(value <= 2, d().PVCInadequateVoltTypeHigh, value, msg,
                   "Inadequate High Voltage Type must be 0, 1, or 2.");
}

bool TPVOptions::setInadequateVoltLimitSet(uint8_t value, std::string& msg) {
    return storeIf(value >= 1 && value <= 4, d().PVCInadequateVoltLimitSet, value, msg,
                   "Inadequate Voltage Limit Set must be 1, 2, 3, or 4.");
}

bool TPVOptions::setInadequateVoltLimitSetHigh(uint8_t value, std::string& msg) {
    return storeIf(value >= 1 && value <= 4, d().PVCInadequateVoltLimitSetHigh, value, msg,
                   "Inadequate High Voltage Limit Set must be 1, 2, 3, or 4.");
}

bool TPVOptions::setInadequateVolt(float value, std::string& msg) {
    storeIf(value >= 0, d().PVCInadequateVolt, value, msg,
            "Inadequate voltage must be larger than or equal to zero.");
    return true;
}

bool TPVOptions::setInadequateVoltHigh(float value, std::string& msg) {
    storeIf(value >= 0, d().PVCInadequateVoltHigh, value, msg,
            "Inadequate voltage must be larger than or equal to zero.");
    return true;
}

bool TPVOptions::setMinKV(float value, std::string& msg) {
    storeIf(value > 0, d().PVCMinKV, value, msg, "Minimum KV must be larger than zero.");
    return true;
}

bool TPVOptions::setMaxKV(float value, std::string& msg) {
    storeIf(value > 0, d().PVCMaxKV, value, msg, "Maximum KV must be larger than zero.");
    return true;
}

bool TPVOptions::setCollapseCushion(float value, std::string& msg) {
    storeIf(value >= 0, d().PVCCollapseCushion, value, msg,
            "Collapse Cushion must be larger than or equal to zero.");
    return true;
}

bool TPVOptions::setLowVCushion(float value, std::string& msg) {
    storeIf(value >= 0, d().PVCLowVCushion, value, msg,
            "Low Voltage Cushion must be larger than or equal to zero.");
    return true;
}

bool TPVOptions::setOutFileName(const std::string& value, std::string& msg) {
    return storeFileName(validOutputName(value), d().PVCOutFileName, value, msg,
                         "The specified output file is invalid.");
}

bool TPVOptions::setStoreStatesWhere(const std::string& value, std::string& msg) {
    return storeFileName(validOutputName(value), d().PVCStoreStatesWhere, value, msg,
                         kPrefixInvalid);
}

bool TPVOptions::setStateArchivePrefix(const std::string& value, std::string& msg) {
    return storeFileName(StringClass::isValidInFileName(value, false, false),
                         d().PVCStateArchivePrefix, value, msg, kPrefixInvalid);
}

bool TPVOptions::setQVOptionsFile(const std::string& value, std::string& msg) {
    return storeFileName(validOutputName(value), d().PVCQVOptionsFile, value, msg, kPrefixInvalid);
}

// ---------------------------------------------------------------------
// Text forms

std::string TPVOptions::getStoreStatesWhereWithSpecialString(TVmObject* dataModel) {
    std::string where = d().PVCStoreStatesWhere;
    if (auto* dm = dynamic_cast<TVmGenericDataModel*>(dataModel))
        return dm->ModifyStringWithSpecial(where, true);
    return where;
}

std::string TPVOptions::getArchiveStateString() {
    switch (d().PVCArchiveState) {
        case 1:
            return "Critical Base";
        case 2:
            return "All";
        default:
            return "None";
    }
}

uint8_t TPVOptions::decodeSaveStateString(const std::string& text) {
    const std::string u = textutil::upperTrim(text);
    if (u == "CRITICAL BASE") return 1;
    if (u == "ALL") return 2;
    return 0;
}

std::string TPVOptions::getArchiveStatesAsString() {
    switch (d().PVCArchiveStatesAs) {
        case 0:
            return "AUX";
        case 2:
            return "AUX_VmB";
        default:
            return "VmB";
    }
}

uint8_t TPVOptions::decodeSaveStatesAsString(const std::string& text) {
    const std::string u = textutil::upperTrim(text);
    if (u == "AUX") return 0;
    if (u == "AUX_VMB") return 2;
    return 1;
}

std::string TPVOptions::getQVCtgPolicyAsString() {
    return d().PVCQVCtgPolicy == TPVCQVCtgPolicy::pvcqvUnsolvedCtg ? "Just Unsolved" : "All Ctgs";
}

bool TPVOptions::setQVCtgPolicyFromString(const std::string& text) {
    d().PVCQVCtgPolicy = textutil::sameText(textutil::trim(text), "all ctgs")
                             ? TPVCQVCtgPolicy::pvcqvAllCtg
                             : TPVCQVCtgPolicy::pvcqvUnsolvedCtg;
    return true;
}

void TPVOptions::ApplySpecialAttributesForLines(TPlotLineSeries& series) {
    const TPVDefaults& o = d();
    if (o.UsePlotColor) {
        series.SeriesColor = o.PlotColor;
        series.LinePen.Color = o.PlotColor;
    }
    if (o.UsePlotLineStyle) series.LinePen.Style = o.PlotLineStyle;
    if (o.UsePlotLineThickness) {
        series.LinePen.Width = o.PlotLineThickness;
        series.FastPen = o.PlotLineThickness == 1;
    }
}

void TPVOptions::ApplySpecialAttributesForPoints(TPlotPointSeries& series) {
    const TPVDefaults& o = d();
    if (o.UsePlotColor) {
        series.SeriesColor = o.PlotColor;
        series.Pointer.BrushColor = o.PlotColor;
    }
    if (o.UsePlotPointStyle) series.Pointer.Style = o.PlotPointStyle;
}

const char* rampingMethodText(TPVRampingMethod m) {
    return m == TPVRampingMethod::pvrampInterface ? "Interface" : "InjectionGroup";
}

const char* violationMonitoringText(TPVViolationMonitoringType t) {
    switch (t) {
        case TPVViolationMonitoringType::pvviolLog:
            return "Log";
        case TPVViolationMonitoringType::pvviolStop:
            return "Stop";
        case TPVViolationMonitoringType::pvviolIgnore:
            break;
    }
    return "Ignore";
}

const char* zipFactorTypeText(TPVCZIPFactorType t) {
    switch (t) {
        case TPVCZIPFactorType::pvcZIPSpecify:
            return "SPECIFY";
        case TPVCZIPFactorType::pvcZIPExistingRatios:
            return "EXISTINGRATIOS";
        case TPVCZIPFactorType::pvcZIPConstantPower:
            break;
    }
    return "CONSTPOWER";
}

}  // namespace kx
