#include "objects/options/OptionsCTG.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/files/FileUtils.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextConvert.hpp"
#include "objects/options/AppOptionsClasses.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/Registry.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TCTGOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TCTGPrimaryOptions, TCTGOptions)

namespace {

TCTGDefaults makeFactory() {
    TCTGDefaults d;
    d.UseScreenCalculationMethod = false;
    d.AllowCTGUseIncTP = true;
    d.DoOPFSolution = false;
    d.CalculationMethod = 0;
    d.CTGUseIncTP = false;
    d.ReactivePowerModel = TReactivePowerModelType::rpmtIgnoreMvar;
    d.ConditionalActionStatus = TConditionalActionStatusType::ctgcasCHECK;
    d.AllowAmpLimits = false;
    d.RetryRobustSolutionProcess = false;
    d.UseAreaPartsMakeUpPower = 0;
    d.MakeUpPowerIslandTolerance = 0.05;
    d.PreventIslandWithoutEnoughControllableGeneration = false;
    d.DisableGenDropOverlap = false;
    d.IterateOnActionStatus = false;
    d.SolutionOptionFields = std::string();
    d.SolutionOptionValues = std::string();
    d.AlwaysSaveResults = true;
    d.TPBusMonitorOnlySuperBus = true;
    d.WhatToDoWithBC = 1;
    d.BCFlows = 0;
    d.BCLowVolt = 0;
    d.BCHighVolt = 0;
    d.BCInterface = 0;
    d.BCNeverLessReporting = false;
    d.BCAlwaysMoreReporting = false;
    d.BCVoltChangesByPercentage = false;
    d.BCVoltSensReporting = false;
    d.BCDiscBusReporting = false;
    d.BCFlowsNeverLess = 0;
    d.BCLowVoltNeverLess = 0;
    d.BCHighVoltNeverLess = 0;
    d.BCInterfaceNeverLess = 0;
    d.BCFlowsAlwaysMore = 999;
    d.BCLowVoltAlwaysMore = 2;
    d.BCHighVoltAlwaysMore = 2;
    d.BCInterfaceAlwaysMore = 999;
    d.BCVoltSensAlwaysMore = 10;
    d.BCVoltSensMonitorFilter = std::string();
    d.ReportIDBusBy = TIDType::idNumName;
    d.ReportAll = false;
    d.ReportOptionSettings = false;
    d.ReportMonitoredAreas = false;
    d.ReportMonitoredZones = false;
    d.ReportCaseSummary = false;
    d.ReportBaseCaseOutages = false;
    d.ReportBusVoltageExtremes = false;
    d.ReportLargestBranchFlow = false;
    d.ReportLargestInterfaceFlow = false;
    d.ReportCondense = false;
    d.ReportOnlyViolations = false;
    d.ReportCreateTables = false;
    d.ReportFieldSeparator = '$';
    d.ReportInactiveViolations = false;
    d.ReportLineFlow = true;
    d.ReportInterfaceFlow = true;
    d.ReportBusHighVolt = true;
    d.ReportBusLowVolt = true;
    d.ReportOnlyNonZero = false;
    d.ReportLineChangeFlow = false;
    d.ReportInterfaceChangeFlow = false;
    d.ReportLowVoltChange = false;
    d.ReportHighVoltChange = false;
    d.ReportMaxVioPerType = 9999;
    d.CTGPostAuxFile = std::string();
    d.CTGPostSolAuxFile = std::string();
    d.FullSave = 0;
    d.FullSaveTypes = 0;
    d.SaveInVmB = true;
    d.StoreLODFS = 0;
    d.CTGResultStorageFile = std::string();
    d.SaveInHardDrive = false;
    d.ResultStorageUseColumnHeaders = false;
    d.DisableRASIfTrueInCTGReference = false;
    d.ActiveCTGLabel = std::string();
    d.ActivePrimaryCTGLabel = std::string();
    d.ScreenAllow = TCTGScreenChoice::cscNO;
    d.ScreenIncludeVoltage = true;
    d.ScreenMethod = TCTGScreenMethod::csmDC;
    d.ScreenNumBranch = 20;
    d.ScreenNumInterface = 10;
    d.ScreenNumBus = 20;
    d.ScreenNumBusPair = 10;
    d.ScreenMaxIterations = 2;
    d.ScreenStoreVoltageViolations = false;
    d.IslandViolations = false;
    d.IslandViolationMinLoadMW = 50;
    d.IslandViolationMinSuperBus = 10;
    d.InjSensGenFilterType = TCTGSensitivityFilterType::csftNone;
    d.InjSensGenFilterName = std::string();
    d.InjSensLoadFilterType = TCTGSensitivityFilterType::csftNone;
    d.InjSensLoadFilterName = std::string();
    d.InjSensMaxSens = 5;
    d.InjSensMaxEffect = 5;
    return d;
}

void resetCaseFields(TCTGDefaults& d, const TCTGDefaults& f) {
    d.UseScreenCalculationMethod = f.UseScreenCalculationMethod;
    d.AllowCTGUseIncTP = f.AllowCTGUseIncTP;
    d.DoOPFSolution = f.DoOPFSolution;
    d.CalculationMethod = f.CalculationMethod;
    d.CTGUseIncTP = f.CTGUseIncTP;
    d.DisableGenDropOverlap = f.DisableGenDropOverlap;
    d.IterateOnActionStatus = f.IterateOnActionStatus;
    d.TPBusMonitorOnlySuperBus = f.TPBusMonitorOnlySuperBus;
    d.WhatToDoWithBC = f.WhatToDoWithBC;
    d.BCFlows = f.BCFlows;
    d.BCLowVolt = f.BCLowVolt;
    d.BCHighVolt = f.BCHighVolt;
    d.BCInterface = f.BCInterface;
    d.BCNeverLessReporting = f.BCNeverLessReporting;
    d.BCAlwaysMoreReporting = f.BCAlwaysMoreReporting;
    d.BCVoltChangesByPercentage = f.BCVoltChangesByPercentage;
    d.BCVoltSensReporting = f.BCVoltSensReporting;
    d.BCDiscBusReporting = f.BCDiscBusReporting;
    d.BCFlowsNeverLess = f.BCFlowsNeverLess;
    d.BCLowVoltNeverLess = f.BCLowVoltNeverLess;
    d.BCHighVoltNeverLess = f.BCHighVoltNeverLess;
    d.BCInterfaceNeverLess = f.BCInterfaceNeverLess;
    d.BCFlowsAlwaysMore = f.BCFlowsAlwaysMore;
    d.BCLowVoltAlwaysMore = f.BCLowVoltAlwaysMore;
    d.BCHighVoltAlwaysMore = f.BCHighVoltAlwaysMore;
    d.BCInterfaceAlwaysMore = f.BCInterfaceAlwaysMore;
    d.BCVoltSensAlwaysMore = f.BCVoltSensAlwaysMore;
    d.BCVoltSensMonitorFilter = f.BCVoltSensMonitorFilter;
    d.ReportIDBusBy = f.ReportIDBusBy;
    d.ReportAll = f.ReportAll;
    d.ReportOptionSettings = f.ReportOptionSettings;
    d.ReportMonitoredAreas = f.ReportMonitoredAreas;
    d.ReportCaseSummary = f.ReportCaseSummary;
    d.ReportBaseCaseOutages = f.ReportBaseCaseOutages;
    d.ReportLineFlow = f.ReportLineFlow;
    d.ReportInterfaceFlow = f.ReportInterfaceFlow;
    d.ReportBusHighVolt = f.ReportBusHighVolt;
    d.ReportBusLowVolt = f.ReportBusLowVolt;
    d.ReportOnlyNonZero = f.ReportOnlyNonZero;
    d.ReportLineChangeFlow = f.ReportLineChangeFlow;
    d.ReportInterfaceChangeFlow = f.ReportInterfaceChangeFlow;
    d.ReportLowVoltChange = f.ReportLowVoltChange;
    d.ReportHighVoltChange = f.ReportHighVoltChange;
    d.ReportMaxVioPerType = f.ReportMaxVioPerType;
    d.CTGPostAuxFile = f.CTGPostAuxFile;
    d.CTGPostSolAuxFile = f.CTGPostSolAuxFile;
    d.FullSave = f.FullSave;
    d.FullSaveTypes = f.FullSaveTypes;
    d.SaveInVmB = f.SaveInVmB;
    d.StoreLODFS = f.StoreLODFS;
    d.CTGResultStorageFile = f.CTGResultStorageFile;
    d.SaveInHardDrive = f.SaveInHardDrive;
    d.ResultStorageUseColumnHeaders = f.ResultStorageUseColumnHeaders;
    d.ScreenAllow = f.ScreenAllow;
    d.ScreenIncludeVoltage = f.ScreenIncludeVoltage;
    d.ScreenMethod = f.ScreenMethod;
    d.ScreenNumBranch = f.ScreenNumBranch;
    d.ScreenNumInterface = f.ScreenNumInterface;
    d.ScreenNumBus = f.ScreenNumBus;
    d.ScreenNumBusPair = f.ScreenNumBusPair;
    d.ScreenMaxIterations = f.ScreenMaxIterations;
    d.ScreenStoreVoltageViolations = f.ScreenStoreVoltageViolations;
    d.IslandViolations = f.IslandViolations;
    d.IslandViolationMinLoadMW = f.IslandViolationMinLoadMW;
    d.IslandViolationMinSuperBus = f.IslandViolationMinSuperBus;
    d.InjSensGenFilterType = f.InjSensGenFilterType;
    d.InjSensGenFilterName = f.InjSensGenFilterName;
    d.InjSensLoadFilterType = f.InjSensLoadFilterType;
    d.InjSensLoadFilterName = f.InjSensLoadFilterName;
    d.InjSensMaxSens = f.InjSensMaxSens;
    d.InjSensMaxEffect = f.InjSensMaxEffect;
}

}  // namespace

// ---------------------------------------------------------------------
// Records

TCTGDefaults& TCTGOptions::GetCTGDefaultsRecord() {
    static TCTGDefaults r;
    return r;
}

const TCTGDefaults& TCTGOptions::GetCTGFactorySettingsRecord() {
    static const TCTGDefaults f = makeFactory();
    return f;
}

TCTGDefaults& TCTGPrimaryOptions::GetCTGDefaultsRecord() {
    static TCTGDefaults r;
    return r;
}

const TCTGDefaults& TCTGPrimaryOptions::GetCTGFactorySettingsRecord() {
    static const TCTGDefaults f = [] {
        TCTGDefaults d = makeFactory();
        d.ScreenIncludeVoltage = false;
        return d;
    }();
    return f;
}

TCTGOptionSet& TCTGOptions::Options() {
    static TCTGOptionSet s(GetCTGDefaultsRecord(), GetCTGFactorySettingsRecord(),
                           CanImplementProcForChange());
    return s;
}

TCTGOptionSet& TCTGPrimaryOptions::Options() {
    static TCTGOptionSet s(GetCTGDefaultsRecord(), GetCTGFactorySettingsRecord(),
                           CanImplementProcForChange());
    return s;
}

TCTGOptionSet& TCTGOptions::OptionsOf(const TVmObject& obj) {
    return obj.classInfo().inheritsFrom(&TCTGPrimaryOptions::Class())
               ? TCTGPrimaryOptions::Options()
               : TCTGOptions::Options();
}

TCTGSharedValues& CTGSharedValues() {
    static TCTGSharedValues v;
    return v;
}

std::vector<const ClassInfo*>& TransientModelsInPowerFlowContingencyAnalysis() {
    static std::vector<const ClassInfo*> classes;
    return classes;
}

namespace {

void resetShared() {
    CTGSharedValues().TSMaxTimeDelay = 3600.0;
    CTGSharedValues().TSModelsTrip.clear();
    CTGSharedValues().TSModelsMonitor.clear();
}

void initSetFromFactory(TCTGDefaults& d, const TCTGDefaults& f) {
    std::string active = d.ActiveCTGLabel.get();
    std::string activePrimary = d.ActivePrimaryCTGLabel.get();
    d = f;
    d.ActiveCTGLabel = active;
    d.ActivePrimaryCTGLabel = activePrimary;
}

}  // namespace

void TCTGOptions::resetCaseSpecificOptions() {
    resetCaseFields(GetCTGDefaultsRecord(), GetCTGFactorySettingsRecord());
    resetShared();
}

void TCTGOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    initSetFromFactory(GetCTGDefaultsRecord(), GetCTGFactorySettingsRecord());
}

void TCTGPrimaryOptions::resetCaseSpecificOptions() {
    resetCaseFields(GetCTGDefaultsRecord(), GetCTGFactorySettingsRecord());
    resetShared();
}

void TCTGPrimaryOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    initSetFromFactory(GetCTGDefaultsRecord(), GetCTGFactorySettingsRecord());
}

void TCTGOptions::WriteSubObjects(std::vector<std::string>& lines, char delimiter,
                                  const ClassInfo* cls, int indent) const {
    if (cls != &TSimSolutionApplication::Class()) return;
    const TCTGOptionSet& s = OptionsOf(*this);
    WriteSolutionOptionSubData(lines, delimiter, indent, s.values().SolutionOptionFields.get(),
                               s.values().SolutionOptionValues.get());
}

bool TCTGOptions::ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) {
    return ReadSubObjectsToMessageLog(
        reader, [&](TTextLineSource& lines, TCircularListBoxGeneric* log) {
            return ReadSubObjectsFromLines(lines, delimiter, cls, log);
        });
}

bool TCTGOptions::ReadSubObjectsFromLines(TTextLineSource& file, char delimiter,
                                          const ClassInfo* cls, TCircularListBoxGeneric* log) {
    if (cls != &TSimSolutionApplication::Class()) return false;
    std::string fields, values, error;
    TCTGOptionSet& s = OptionsOf(*this);
    if (ReadSolutionOptionSubData(file, delimiter, fields, values, error)) {
        s.values().SolutionOptionFields = fields;
        s.values().SolutionOptionValues = values;
    } else if (log) {
        log->Add(SolutionOptionSubDataWarning(whoAmI(TIDType::idName, 0), error), true);
    }
    return true;
}

// ---------------------------------------------------------------------
// Setters

bool TCTGOptionSet::SetCalculationMethod(int32_t v, std::string& err) {
    if (v < 0 || v > 2) {
        err =
            "Calculation Method must be either AC, DC or DCPS (or for older files the integer 0, "
            "1, or 2)";
        return false;
    }
    v_.CalculationMethod = static_cast<int16_t>(v);
    return true;
}

bool TCTGOptionSet::setReactivePowerModel(int32_t v, std::string& err) {
    if (v < 0 || v > 2) {
        err =
            "Reactive Power Model must be either Ignore, ConstVolt, or ConstMvar (or for old "
            "files either 0, 1, or 2).";
        return false;
    }
    v_.ReactivePowerModel = static_cast<TReactivePowerModelType>(v);
    return true;
}

bool TCTGOptionSet::SetUseAreaPartsMakeUpPower(int32_t v, std::string& err) {
    if (v < 0 || v > 2) {
        err = "Makeup power option must be between 0 and 2";
        return false;
    }
    v_.UseAreaPartsMakeUpPower = static_cast<uint8_t>(v);
    return true;
}

bool TCTGOptionSet::setWhatToDoWithBC(int32_t v, std::string& err) {
    if (v < 0 || v > 2) {
        err = std::to_string(v) + " not a valid setting for what to do with Base Case Violations";
        return false;
    }
    v_.WhatToDoWithBC = static_cast<int16_t>(v);
    return true;
}

namespace {

float* bcMember(TCTGDefaults& d, int which, int kind) {
    float* table[4][3] = {{&d.BCFlows, &d.BCFlowsNeverLess, &d.BCFlowsAlwaysMore},
                          {&d.BCLowVolt, &d.BCLowVoltNeverLess, &d.BCLowVoltAlwaysMore},
                          {&d.BCHighVolt, &d.BCHighVoltNeverLess, &d.BCHighVoltAlwaysMore},
                          {&d.BCInterface, &d.BCInterfaceNeverLess, &d.BCInterfaceAlwaysMore}};
    if (which < 0 || which > 3 || kind < 0 || kind > 2) return nullptr;
    return table[which][kind];
}

}  // namespace

bool TCTGOptionSet::setBCThreshold(int which, int kind, double v, std::string& err) {
    static const char* const messages[4] = {"Base Case Flow Increase must be non-negative",
                                            "Low Voltage Decrease must be non-negative",
                                            "High Voltage Increase must be non-negative",
                                            "Interface Flow Increase must be non-negative"};
    float* m = bcMember(v_, which, kind);
    if (!m) return false;
    if (!(v >= 0)) {  // a NaN is refused too
        err = messages[which];
        return false;
    }
    *m = static_cast<float>(v);
    return true;
}

bool TCTGOptionSet::setBCVoltSensAlwaysMore(double v, std::string& err) {
    if (!(v >= 0)) {
        err = "Voltage Sensitivity Change must be non-negative";
        return false;
    }
    v_.BCVoltSensAlwaysMore = static_cast<float>(v);
    return true;
}

bool TCTGOptionSet::setReportFieldSeparator(char v, std::string& err) {
    static const std::string allowed = "!#$%&*,;@^~";
    if (v == '\0' || allowed.find(v) == std::string::npos) {
        err = "The only Report Fields Separators allowed are ! @ # $ % ^ & * , ; ~";
        return false;
    }
    v_.ReportFieldSeparator = v;
    return true;
}

bool TCTGOptionSet::SetReportMaxVioPerType(int64_t v, std::string& err) {
    if (v == 0 || v < 0 || v > 0xFFFFFFFFLL) {
        err = "The maximum number of violations to report for each type must be greater than 0";
        return false;
    }
    v_.ReportMaxVioPerType = static_cast<uint32_t>(v);
    return true;
}

namespace {

bool validOptionFileName(const std::string& name) {
    if (name.empty()) return true;
    return TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(name, false);
}

}  // namespace

bool TCTGOptionSet::setCTGPostAuxFile(const std::string& v, std::string& err) {
    if (!validOptionFileName(v)) {
        err = "Invalid file name.";
        return false;
    }
    v_.CTGPostAuxFile = v;
    return true;
}

bool TCTGOptionSet::SetCTGPostSolAuxFile(const std::string& v, std::string& err) {
    if (!validOptionFileName(v)) {
        err = "Invalid file name.";
        return false;
    }
    v_.CTGPostSolAuxFile = v;
    return true;
}

bool TCTGOptionSet::setCTGResultStorageFile(const std::string& v, std::string& err) {
    std::string name = v;
    std::size_t p = name.find("%TEMP%");
    if (p != std::string::npos) {
        const char* temp = std::getenv("TEMP");
        name.replace(p, 6, temp ? temp : "");
    }
    if (!validOptionFileName(name)) {
        err = "Invalid file name.";
        return false;
    }
    v_.CTGResultStorageFile = v;
    return true;
}

bool TCTGOptionSet::SetFullSave(int32_t v, std::string& err) {
    if (v < 0) {
        err = "FullSave must be greater than zero";
        return false;
    }
    v_.FullSave = static_cast<uint8_t>(std::min(v, 255));
    return true;
}

bool TCTGOptionSet::setStoreLODFS(int32_t v, std::string& err) {
    int32_t low = v & 0xFF;
    if (low > 2) {
        err = "StoreLODFs must be between 0 and 2";
        return false;
    }
    v_.StoreLODFS = static_cast<uint8_t>(low);
    return true;
}

bool TCTGOptionSet::setReportIDBusBy(int32_t v) {
    if (v < 0 || v > 8) return false;
    v_.ReportIDBusBy = static_cast<TIDType>(v);
    return true;
}

bool TCTGOptionSet::SetMakeUpPowerIslandTolerance(double v) {
    if (v > 0) v_.MakeUpPowerIslandTolerance = static_cast<float>(v);
    return true;
}

bool TCTGOptionSet::SetInjSensMaxSens(int32_t v) {
    if (v >= 0) v_.InjSensMaxSens = v;
    return true;
}

bool TCTGOptionSet::SetInjSensMaxEffect(int32_t v) {
    if (v >= 0) v_.InjSensMaxEffect = v;
    return true;
}

bool TCTGOptionSet::SetIterateOnActionStatus(bool v) {
    if (v_.IterateOnActionStatus == v) return true;
    v_.IterateOnActionStatus = v;
    ImplementProcForChange();
    return true;
}

// ---------------------------------------------------------------------
// Derived answers

bool TCTGOptionSet::IsLinearCalculation() const {
    if (v_.UseScreenCalculationMethod) return true;
    return IsLinearCalculationForBaseCaseViolations();
}

bool TCTGOptionSet::IsLinearCalculationForBaseCaseViolations() const {
    return v_.CalculationMethod == 1 || v_.CalculationMethod == 2;
}

bool TCTGOptionSet::IncludePS() const {
    if (v_.UseScreenCalculationMethod) return v_.ScreenMethod == TCTGScreenMethod::csmDCPS;
    return v_.CalculationMethod == 2;
}

TCTGCalculationMethod TCTGOptionSet::UtilizedCalculationMethod(bool DCPFMode,
                                                               bool IgnoreUseScreen) const {
    using C = TCTGCalculationMethod;
    const bool iterate = v_.IterateOnActionStatus;
    if (!IgnoreUseScreen && v_.UseScreenCalculationMethod) {
        switch (v_.ScreenMethod) {
            case TCTGScreenMethod::csmDC:
                return iterate ? C::ccmIteratedScreenDC : C::ccmScreenDC;
            case TCTGScreenMethod::csmDCPS:
                return iterate ? C::ccmIteratedScreenDCPS : C::ccmScreenDCPS;
        }
        return C::ccmUnknown;
    }
    switch (v_.CalculationMethod) {
        case 0:
            return DCPFMode ? C::ccmFullDC : C::ccmAC;
        case 1:
            return iterate ? C::ccmIteratedDC : C::ccmDC;
        case 2:
            return iterate ? C::ccmIteratedDCPS : C::ccmDCPS;
        default:
            return C::ccmUnknown;
    }
}

TCTGScreenChoice TCTGOptionSet::GetScreenAllowWhenRunningAnalysis(bool DCPFMode) const {
    if (v_.ScreenAllow == TCTGScreenChoice::cscYES &&
        (DCPFMode || v_.CalculationMethod == 1 || v_.CalculationMethod == 2))
        return TCTGScreenChoice::cscNO;
    return v_.ScreenAllow;
}

bool TCTGOptionSet::GetScreenIncludeVoltageWhenRunningAnalysis(bool DCPFMode) const {
    return DCPFMode ? false : v_.ScreenIncludeVoltage;
}

void TCTGOptionSet::ForceBCValueConsistency() {
    if (v_.BCNeverLessReporting && v_.WhatToDoWithBC == 2)
        for (int w = 0; w < 4; ++w) {
            float* value = bcMember(v_, w, 0);
            float* never = bcMember(v_, w, 1);
            if (*value < *never) *value = *never;
        }
    if (v_.BCNeverLessReporting && v_.BCAlwaysMoreReporting)
        for (int w = 0; w < 4; ++w) {
            float* always = bcMember(v_, w, 2);
            float* never = bcMember(v_, w, 1);
            if (*always < *never) *always = *never;
        }
}

// ---------------------------------------------------------------------
// Injection-sensitivity filter names

namespace {

const char* const kFilterTypeNames[] = {"None", "All", "Online", "AreaZone", "Selected"};

std::string externalFilterName(TCTGSensitivityFilterType t, const std::string& name) {
    int i = static_cast<int>(t) - static_cast<int>(TCTGSensitivityFilterType::csftNone);
    if (t == TCTGSensitivityFilterType::csftFilter) return name;
    if (i >= 0 && i < 5) return kFilterTypeNames[i];
    return {};
}

void fromExternalFilterName(const std::string& external, TCTGSensitivityFilterType& t,
                            TOptionText& name) {
    std::string s = textutil::trim(external);
    if (s.empty()) {
        t = TCTGSensitivityFilterType::csftNone;
        name = std::string();
        return;
    }
    for (int i = 0; i < 5; ++i)
        if (textutil::sameText(s, kFilterTypeNames[i])) {
            t = static_cast<TCTGSensitivityFilterType>(
                i + static_cast<int>(TCTGSensitivityFilterType::csftNone));
            name = std::string();
            return;
        }
    t = TCTGSensitivityFilterType::csftFilter;
    name = s;
}

}  // namespace

std::string TCTGOptionSet::GetExternalInjSensGenFilterName() const {
    return externalFilterName(v_.InjSensGenFilterType, v_.InjSensGenFilterName.get());
}

std::string TCTGOptionSet::GetExternalInjSensLoadFilterName() const {
    return externalFilterName(v_.InjSensLoadFilterType, v_.InjSensLoadFilterName.get());
}

void TCTGOptionSet::SetInjSensGenFilterTypeAndFilterNameFromExternalFilterName(
    const std::string& name) {
    fromExternalFilterName(name, v_.InjSensGenFilterType, v_.InjSensGenFilterName);
}

void TCTGOptionSet::SetInjSensLoadFilterTypeAndFilterNameFromExternalFilterName(
    const std::string& name) {
    fromExternalFilterName(name, v_.InjSensLoadFilterType, v_.InjSensLoadFilterName);
}

// ---------------------------------------------------------------------
// Change notification

void TCTGOptionSet::AddProcForChange(const std::string& key, std::function<void()> proc) {
    if (!canImplementProcs_) return;
    procs_[textutil::upper(key)] = std::move(proc);
}

void TCTGOptionSet::RemoveProcForChange(const std::string& key) {
    procs_.erase(textutil::upper(key));
}

void TCTGOptionSet::ImplementProcForChange() {
    if (DuringProcForChange || procs_.empty()) return;
    DuringProcForChange = true;
    // The flag is cleared however the procedures end, or no change would
    // ever be reported again.
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clear{DuringProcForChange};
    // A procedure may add or remove procedures; call a copy.
    auto procs = procs_;
    for (auto& [key, proc] : procs)
        if (proc) proc();
}

// ---------------------------------------------------------------------
// Solution-option overrides

namespace {

struct OverrideField {
    uint16_t field;
    int32_t loc;
    char kind;  // 'b' Boolean, 'i' integer, 'n' number
};
const OverrideField kOverrideFields[] = {
    {593, 0, 'b'},  {593, 1, 'b'},  {594, 0, 'b'}, {595, 0, 'b'}, {596, 0, 'b'}, {599, 0, 'i'},
    {599, 1, 'i'},  {600, 1, 'n'},  {600, 3, 'n'}, {601, 0, 'b'}, {601, 1, 'b'}, {729, 0, 'b'},
    {730, 0, 'b'},  {735, 0, 'b'},  {736, 0, 'b'}, {737, 0, 'b'}, {738, 0, 'n'}, {1268, 0, 'b'},
    {1315, 0, 'b'}, {1337, 0, 'n'}, {1765, 0, 'n'}};

const OverrideField* overrideField(uint16_t field, int32_t loc) {
    for (const OverrideField& f : kOverrideFields)
        if (f.field == field && f.loc == loc) return &f;
    return nullptr;
}

// The solution-option fields a secondary tool may set.
const TSGFieldTypeRec kSecondaryFields[] = {
    {729, 0}, {730, 0}, {599, 0}, {599, 1},  {600, 0},  {600, 2},  {735, 0}, {601, 0},
    {601, 1}, {593, 0}, {593, 1}, {1315, 0}, {594, 0},  {1268, 0}, {595, 0}, {4464, 0},
    {738, 0}, {736, 0}, {596, 0}, {737, 0},  {1337, 0}, {1765, 0}};

std::vector<std::string> splitBlanks(const std::string& text) {
    auto l = StringClass::tokenize(text, " ", U'"', "//");
    return l ? *l : std::vector<std::string>{};
}

std::string unquote(std::string s) {
    s = textutil::trim(s);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

bool resolveSolutionName(const std::string& name, uint16_t& field, int32_t& loc) {
    return FindFieldForClassByVariableName(&solutionOptionsNamesClass(), unquote(name), field, loc);
}

}  // namespace

const ClassInfo& solutionOptionsNamesClass() {
    if (const TApplicationOptionsClass* c = ApplicationOptionsClassByType(TVmAppType::vmaSOL))
        if (c->info) return *c->info;
    return TSimSolutionApplication::Class();
}

void ConvertFromCTGOptionToSimSolution(uint16_t& field, int32_t& loc) {
    if (field == 600 && loc == 1)
        loc = 0;
    else if (field == 600 && loc == 3)
        loc = 2;
}

bool FieldHandledBy_CTGSolutionOptions(uint16_t field, int32_t loc) {
    return overrideField(field, loc) != nullptr;
}

bool CTGSolutionOptionIsBoolean(uint16_t field, int32_t loc) {
    const OverrideField* f = overrideField(field, loc);
    return f && f->kind == 'b';
}

void RemoveInvalidSolutionOptionFieldsForSecondaryApplications(std::string& fields,
                                                               std::string& values) {
    std::vector<std::string> names = splitBlanks(fields);
    std::vector<std::string> vals = splitBlanks(values);
    std::vector<std::string> keptNames, keptValues;
    // A field named twice, under the same or another of its names, keeps
    // its first pair only, so that one field never has two overrides.
    std::vector<std::pair<uint16_t, int32_t>> seen;
    for (std::size_t i = 0; i < names.size() && i < vals.size(); ++i) {
        uint16_t f = 0;
        int32_t l = 0;
        if (!resolveSolutionName(names[i], f, l)) continue;
        bool valid = false;
        for (const TSGFieldTypeRec& r : kSecondaryFields)
            valid = valid || (r.TheField == f && r.busloc == l);
        if (!valid) continue;
        const std::pair<uint16_t, int32_t> key{f, l};
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        keptNames.push_back(names[i]);
        keptValues.push_back(vals[i]);
    }
    fields = textutil::joinStrings(keptNames, " ");
    values = textutil::joinStrings(keptValues, " ");
}

std::string TCTGOptionSet::sgGetFieldObj_CTGSolutionOptions(uint16_t field, int32_t loc) const {
    const std::string fieldsText = v_.SolutionOptionFields.get();
    if (textutil::trim(fieldsText).empty()) return "Default";
    ConvertFromCTGOptionToSimSolution(field, loc);
    std::vector<std::string> names = splitBlanks(fieldsText);
    std::vector<std::string> vals = splitBlanks(v_.SolutionOptionValues.get());
    // Unequal counts have no defined answer: never read past the values.
    if (names.size() != vals.size()) return "Default";
    for (std::size_t i = 0; i < names.size(); ++i) {
        uint16_t f = 0;
        int32_t l = 0;
        if (resolveSolutionName(names[i], f, l) && f == field && l == loc) return vals[i];
    }
    return "Default";
}

bool TCTGOptionSet::PutData_CTGSolutionOptions(uint16_t field, int32_t loc,
                                               const std::string& text) {
    const OverrideField* of = overrideField(field, loc);
    if (!of) return true;
    std::string value = textutil::upperTrim(text);
    bool ok = false;
    if (of->kind == 'i') {
        int32_t n = 0;
        ok = StringClass::isInteger(value, n);
    } else if (of->kind == 'n') {
        double n = 0;
        ok = StringClass::isNumericDUS(value, n);
    } else if (!value.empty() && value[0] == 'Y') {
        value = "YES";
        ok = true;
    } else if (!value.empty() && value[0] == 'N') {
        value = "NO";
        ok = true;
    }
    if (!ok) value = "Default";
    const bool isDefault = value == "Default";

    ConvertFromCTGOptionToSimSolution(field, loc);
    bool found = false;
    if (!textutil::trim(v_.SolutionOptionFields.get()).empty()) {
        std::vector<std::string> names = splitBlanks(v_.SolutionOptionFields.get());
        std::vector<std::string> vals = splitBlanks(v_.SolutionOptionValues.get());
        std::vector<std::string> keptNames, keptValues;
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string val = i < vals.size() ? vals[i] : std::string();
            uint16_t f = 0;
            int32_t l = 0;
            if (!found && resolveSolutionName(names[i], f, l) && f == field && l == loc) {
                found = true;
                if (isDefault) continue;
                val = value;
            }
            keptNames.push_back(names[i]);
            keptValues.push_back(val);
        }
        if (found) {
            v_.SolutionOptionFields = textutil::trim(textutil::joinStrings(keptNames, " "));
            v_.SolutionOptionValues = textutil::trim(textutil::joinStrings(keptValues, " "));
        }
    }
    if (!found && !isDefault) {
        std::string name = BuildVariableName(&solutionOptionsNamesClass(), field, loc, false);
        v_.SolutionOptionFields = textutil::trim(v_.SolutionOptionFields.get() + " " + name);
        v_.SolutionOptionValues = textutil::trim(v_.SolutionOptionValues.get() + " " + value);
    }
    return true;
}

std::string TCTGOptionSet::getCTGSolutionOptions() const {
    if (textutil::trim(v_.SolutionOptionFields.get()).empty()) return {};
    std::vector<std::string> names = splitBlanks(v_.SolutionOptionFields.get());
    std::vector<std::string> vals = splitBlanks(v_.SolutionOptionValues.get());
    if (names.size() != vals.size()) return {};
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < names.size(); ++i)
        pairs.push_back(names[i] + " = " + vals[i]);
    return textutil::joinStrings(pairs, ", ");
}

bool TCTGOptionSet::setCTGSolutionOptions(const std::string& text, std::string& err) {
    err.clear();
    if (textutil::trim(text).empty()) {
        v_.SolutionOptionFields = std::string();
        v_.SolutionOptionValues = std::string();
        return true;
    }
    auto items = StringClass::tokenize(text, ",", U'"', "//");
    // A text of blanks and a comment holds no pair either: it must not
    // remove every override as if it were one badly formed pair.
    const bool noItem = !items || std::all_of(items->begin(), items->end(), [](const auto& i) {
        return textutil::trim(i).empty();
    });
    if (noItem) {
        err = "Incorrect format. CTG solution options will not change.";
        return true;
    }
    std::string fields, values;
    std::vector<std::string> errors;
    for (const std::string& item : *items) {
        auto parts = StringClass::tokenize(item, "=", U'"', "//");
        std::vector<std::string> p = parts ? *parts : std::vector<std::string>{};
        for (std::string& s : p)
            s = textutil::trim(s);
        if (p.size() == 2) {
            uint16_t f = 0;
            int32_t l = 0;
            if (resolveSolutionName(p[0], f, l)) {
                fields += (fields.empty() ? "" : " ") + p[0];
                values += (values.empty() ? "" : " ") + p[1];
            } else {
                errors.push_back("Unknown Variable: " + p[0]);
            }
        } else {
            errors.push_back("Incorrect Format: " + textutil::trim(item));
        }
    }
    err = textutil::joinStrings(errors, ", ");
    RemoveInvalidSolutionOptionFieldsForSecondaryApplications(fields, values);
    v_.SolutionOptionFields = fields;
    v_.SolutionOptionValues = values;
    return true;
}

// ---------------------------------------------------------------------
// The SUBDATA section of solution options

void WriteSolutionOptionSubData(std::vector<std::string>& lines, char delimiter, int indent,
                                const std::string& fields, const std::string& values) {
    if (textutil::trim(fields).empty() || textutil::trim(values).empty()) return;
    const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
    const std::string d(1, delimiter);
    lines.push_back(pad + "<SUBDATA " + TSimSolutionApplication::Class().objectName() + ">");
    lines.push_back(pad + "  " +
                    StringClass::ConvertFromDelimAtoDelimB(fields, " ", d, U'"', "//", false));
    lines.push_back(pad + "  " +
                    StringClass::ConvertFromDelimAtoDelimB(values, " ", d, U'"', "//", false));
    lines.push_back(pad + "</SUBDATA>");
}

bool ReadSolutionOptionSubData(TTextLineSource& file, char delimiter, std::string& fields,
                               std::string& values, std::string& error) {
    std::string names, vals;
    const TApplicationOptionsClass* sol = ApplicationOptionsClassByType(TVmAppType::vmaSOL);
    if (!sol) {
        error = "No Values were found";
        return false;
    }
    ConsolidateOptionsFromTextLines(*sol, error, file, delimiter, "</SUBDATA>", names, vals);
    if (!error.empty()) return false;
    const std::string d(1, delimiter);
    names = StringClass::ConvertFromDelimAtoDelimB(names, d, " ", U'"', "//", false);
    vals = StringClass::ConvertFromDelimAtoDelimB(vals, d, " ", U'"', "//", false);
    RemoveInvalidSolutionOptionFieldsForSecondaryApplications(names, vals);
    fields = textutil::trim(names);
    values = textutil::trim(vals);
    return true;
}

std::string SolutionOptionSubDataWarning(const std::string& who, const std::string& error) {
    const std::string sol = TSimSolutionApplication::Class().objectName();
    return "Warning: " + sol + " subdata for " + who +
           " does not contain the proper format.  \r\n" + std::string(9, ' ') + error + "\r\n" +
           "         The default " + sol + " will be used.";
}

}  // namespace kx
