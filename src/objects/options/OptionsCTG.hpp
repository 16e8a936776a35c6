#pragma once
// The contingency-analysis options and their twin for the primary
// contingency analysis: how contingencies are solved, how violations are
// compared with the base case and reported, the text report, result
// storage, auxiliary files run around each contingency, transient models
// during power-flow contingencies, injection sensitivities, and the
// overrides of power-flow solution options that a contingency run applies.
// Each class keeps one process-wide record; a few values (the transient
// model settings and the action-description mode) are shared by both.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "objects/options/AppOptions.hpp"
#include "objects/options/OptionsText.hpp"

namespace kx {

enum class TCTGCalculationMethod : uint8_t {
    ccmUnknown,
    ccmAC,
    ccmDC,
    ccmDCPS,
    ccmScreenDC,
    ccmScreenDCPS,
    ccmIteratedDC,
    ccmIteratedDCPS,
    ccmIteratedScreenDC,
    ccmIteratedScreenDCPS,
    ccmFullDC
};
enum class TCTGScreenChoice : uint8_t { cscNO, cscYES, cscOnlyScreen };
enum class TCTGScreenMethod : uint8_t { csmDC, csmDCPS };
enum class TCTGSensitivityFilterType : uint8_t {
    csftUndefined,
    csftNone,
    csftAll,
    csftOnline,
    csftAreaZone,
    csftSelected,
    csftFilter
};
enum class TConditionalActionStatusType : uint8_t {
    ctgcasCHECK,
    ctgcasALWAYS,
    ctgcasNEVER,
    ctgcasSPECIFIED,
    ctgcasTOPOLOGYCHECK,
    ctgcasPOSTCHECK,
    ctgcasSOLUTIONFAIL,
    ctgcasCHECKDC
};

struct TCTGDefaults {
    bool UseScreenCalculationMethod{};
    bool AllowCTGUseIncTP{};
    bool DoOPFSolution{};
    int16_t CalculationMethod{};
    bool CTGUseIncTP{};
    TReactivePowerModelType ReactivePowerModel{};
    TConditionalActionStatusType ConditionalActionStatus{};
    bool AllowAmpLimits{};
    bool RetryRobustSolutionProcess{};
    uint8_t UseAreaPartsMakeUpPower{};
    float MakeUpPowerIslandTolerance{};
    bool PreventIslandWithoutEnoughControllableGeneration{};
    bool DisableGenDropOverlap{};
    bool IterateOnActionStatus{};
    TOptionText SolutionOptionFields{};
    TOptionText SolutionOptionValues{};
    bool AlwaysSaveResults{};
    bool TPBusMonitorOnlySuperBus{};
    int16_t WhatToDoWithBC{};
    float BCFlows{};
    float BCLowVolt{};
    float BCHighVolt{};
    float BCInterface{};
    bool BCNeverLessReporting{};
    bool BCAlwaysMoreReporting{};
    bool BCVoltChangesByPercentage{};
    bool BCVoltSensReporting{};
    bool BCDiscBusReporting{};
    float BCFlowsNeverLess{};
    float BCLowVoltNeverLess{};
    float BCHighVoltNeverLess{};
    float BCInterfaceNeverLess{};
    float BCFlowsAlwaysMore{};
    float BCLowVoltAlwaysMore{};
    float BCHighVoltAlwaysMore{};
    float BCInterfaceAlwaysMore{};
    float BCVoltSensAlwaysMore{};
    TOptionText BCVoltSensMonitorFilter{};
    TIDType ReportIDBusBy{};
    bool ReportAll{};
    bool ReportOptionSettings{};
    bool ReportMonitoredAreas{};
    bool ReportMonitoredZones{};
    bool ReportCaseSummary{};
    bool ReportBaseCaseOutages{};
    bool ReportBusVoltageExtremes{};
    bool ReportLargestBranchFlow{};
    bool ReportLargestInterfaceFlow{};
    bool ReportCondense{};
    bool ReportOnlyViolations{};
    bool ReportCreateTables{};
    char ReportFieldSeparator{};
    bool ReportInactiveViolations{};
    bool ReportLineFlow{};
    bool ReportInterfaceFlow{};
    bool ReportBusHighVolt{};
    bool ReportBusLowVolt{};
    bool ReportOnlyNonZero{};
    bool ReportLineChangeFlow{};
    bool ReportInterfaceChangeFlow{};
    bool ReportLowVoltChange{};
    bool ReportHighVoltChange{};
    uint32_t ReportMaxVioPerType{};
    TOptionText CTGPostAuxFile{};
    TOptionText CTGPostSolAuxFile{};
    uint8_t FullSave{};
    int16_t FullSaveTypes{};
    bool SaveInVmB{};
    uint8_t StoreLODFS{};
    TOptionText CTGResultStorageFile{};
    bool SaveInHardDrive{};
    bool ResultStorageUseColumnHeaders{};
    bool DisableRASIfTrueInCTGReference{};
    TOptionText ActiveCTGLabel{};
    TOptionText ActivePrimaryCTGLabel{};
    TCTGScreenChoice ScreenAllow{};
    bool ScreenIncludeVoltage{};
    TCTGScreenMethod ScreenMethod{};
    int32_t ScreenNumBranch{};
    int32_t ScreenNumInterface{};
    int32_t ScreenNumBus{};
    int32_t ScreenNumBusPair{};
    int32_t ScreenMaxIterations{};
    bool ScreenStoreVoltageViolations{};
    bool IslandViolations{};
    float IslandViolationMinLoadMW{};
    int32_t IslandViolationMinSuperBus{};
    TCTGSensitivityFilterType InjSensGenFilterType{};
    TOptionText InjSensGenFilterName{};
    TCTGSensitivityFilterType InjSensLoadFilterType{};
    TOptionText InjSensLoadFilterName{};
    int32_t InjSensMaxSens{};
    int32_t InjSensMaxEffect{};
};

// One contingency option record (the contingency class's or the primary
// class's) with the rules of its options. The values are read and written
// in values(); the options with a rule have the setters below.
class TCTGOptionSet {
  public:
    TCTGOptionSet(TCTGDefaults& values, const TCTGDefaults& factory, bool canImplementProcs)
        : v_(values), f_(factory), canImplementProcs_(canImplementProcs) {}

    TCTGDefaults& values() { return v_; }
    const TCTGDefaults& values() const { return v_; }
    const TCTGDefaults& factory() const { return f_; }

    // The conditional action status is always CHECK: its setters store
    // CHECK whatever they are given.
    TConditionalActionStatusType getConditionalActionStatus() const {
        return TConditionalActionStatusType::ctgcasCHECK;
    }
    int32_t getConditionalActionStatusIndex() const { return 0; }
    bool setConditionalActionStatus(TConditionalActionStatusType) {
        v_.ConditionalActionStatus = TConditionalActionStatusType::ctgcasCHECK;
        return true;
    }
    bool setConditionalActionStatusIndex(int32_t) {
        return setConditionalActionStatus(TConditionalActionStatusType::ctgcasCHECK);
    }

    // Setters with rules: false (value unchanged) with the reason.
    bool SetCalculationMethod(int32_t v, std::string& err);
    bool setReactivePowerModel(int32_t v, std::string& err);
    bool SetUseAreaPartsMakeUpPower(int32_t v, std::string& err);
    bool setWhatToDoWithBC(int32_t v, std::string& err);
    // The base-case thresholds (flows, low volts, high volts, interface),
    // kind 0 the re-report threshold, 1 never-less, 2 always-more.
    bool setBCThreshold(int which, int kind, double v, std::string& err);
    bool setBCFlows(double v, std::string& err) { return setBCThreshold(0, 0, v, err); }
    bool setBCFlowsNeverLess(double v, std::string& err) { return setBCThreshold(0, 1, v, err); }
    bool setBCFlowsAlwaysMore(double v, std::string& err) { return setBCThreshold(0, 2, v, err); }
    bool setBCLowVolt(double v, std::string& err) { return setBCThreshold(1, 0, v, err); }
    bool setBCLowVoltNeverLess(double v, std::string& err) { return setBCThreshold(1, 1, v, err); }
    bool setBCLowVoltAlwaysMore(double v, std::string& err) { return setBCThreshold(1, 2, v, err); }
    bool setBCHighVolt(double v, std::string& err) { return setBCThreshold(2, 0, v, err); }
    bool setBCHighVoltNeverLess(double v, std::string& err) { return setBCThreshold(2, 1, v, err); }
    bool setBCHighVoltAlwaysMore(double v, std::string& err) {
        return setBCThreshold(2, 2, v, err);
    }
    bool setBCInterface(double v, std::string& err) { return setBCThreshold(3, 0, v, err); }
    bool setBCInterfaceNeverLess(double v, std::string& err) {
        return setBCThreshold(3, 1, v, err);
    }
    bool setBCInterfaceAlwaysMore(double v, std::string& err) {
        return setBCThreshold(3, 2, v, err);
    }
    bool setBCVoltSensAlwaysMore(double v, std::string& err);
    bool setReportFieldSeparator(char v, std::string& err);
    bool SetReportMaxVioPerType(int64_t v, std::string& err);
    bool setCTGPostAuxFile(const std::string& v, std::string& err);
    bool SetCTGPostSolAuxFile(const std::string& v, std::string& err);
    bool setCTGResultStorageFile(const std::string& v, std::string& err);
    bool SetFullSave(int32_t v, std::string& err);
    bool setStoreLODFS(int32_t v, std::string& err);
    bool setReportIDBusBy(int32_t v);
    // Silent rules, answering true: a tolerance of 0 or less, or a negative
    // count, keeps the present value.
    bool SetMakeUpPowerIslandTolerance(double v);
    bool SetInjSensMaxSens(int32_t v);
    bool SetInjSensMaxEffect(int32_t v);
    // Runs the change procedures when the stored value actually changes.
    bool SetIterateOnActionStatus(bool v);

    bool getFullSaveTypesBusVolt() const { return (v_.FullSaveTypes & 1) != 0; }
    bool getFullSaveTypesLinePercent() const { return (v_.FullSaveTypes & 2) != 0; }
    bool getFullSaveTypesInterfacePercent() const { return (v_.FullSaveTypes & 4) != 0; }
    // The dialog's bus identification: value + 4 with nominal kV.
    void setReportIDBusByFromDlg(int32_t value, bool withKV) {
        setReportIDBusBy(withKV ? value + 4 : value);
    }
    bool IsLinearCalculation() const;
    bool IsLinearCalculationForBaseCaseViolations() const;
    bool IncludePS() const;
    bool UseIncrementalTP() const { return v_.AllowCTGUseIncTP && v_.CTGUseIncTP; }
    TCTGCalculationMethod UtilizedCalculationMethod(bool DCPFMode, bool IgnoreUseScreen) const;
    TCTGScreenChoice GetScreenAllowWhenRunningAnalysis(bool DCPFMode) const;
    bool GetScreenIncludeVoltageWhenRunningAnalysis(bool DCPFMode) const;
    // Raises base-case thresholds to the never-report thresholds, and the
    // always-report thresholds to the never-report ones.
    void ForceBCValueConsistency();

    // External injection-sensitivity filter names: "None", "All",
    // "Online", "AreaZone", "Selected", or the filter's own name.
    std::string GetExternalInjSensGenFilterName() const;
    std::string GetExternalInjSensLoadFilterName() const;
    void SetInjSensGenFilterTypeAndFilterNameFromExternalFilterName(const std::string& name);
    void SetInjSensLoadFilterTypeAndFilterNameFromExternalFilterName(const std::string& name);

    // The solution-option overrides.
    // "name = value" pairs joined by ", " (empty without overrides).
    std::string getCTGSolutionOptions() const;
    // Reads the text form; always true, the parts left out in `err`.
    bool setCTGSolutionOptions(const std::string& text, std::string& err);
    // One override: "Default" without one.
    std::string sgGetFieldObj_CTGSolutionOptions(uint16_t field, int32_t loc) const;
    bool PutData_CTGSolutionOptions(uint16_t field, int32_t loc, const std::string& text);

    // Change notification.
    void AddProcForChange(const std::string& key, std::function<void()> proc);
    void RemoveProcForChange(const std::string& key);
    void ImplementProcForChange();

  private:
    TCTGDefaults& v_;
    const TCTGDefaults& f_;
    bool canImplementProcs_;
    std::map<std::string, std::function<void()>> procs_;  // keys upper-cased
    bool DuringProcForChange = false;
};

class TCTGOptions : public TApplicationOptions {
    KX_VM_CLASS(TCTGOptions)
  public:
    static TCTGDefaults& GetCTGDefaultsRecord();
    static const TCTGDefaults& GetCTGFactorySettingsRecord();
    static TCTGOptionSet& Options();
    static bool CanImplementProcForChange() { return true; }
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();
    // The option set of an object's class (contingency or primary).
    static TCTGOptionSet& OptionsOf(const TVmObject& obj);

    // The SUBDATA section of the solution-option overrides.
    void WriteSubObjects(std::vector<std::string>& lines, char delimiter, const ClassInfo* cls,
                         int indent) const override;
    // Reads the section from an auxiliary file (warnings go to the
    // program's message log).
    bool ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) override;
    // Reads the section for the solution application's class (false for any
    // other class); a section the solution options refuse leaves the
    // overrides and adds a warning to the log when one is given.
    bool ReadSubObjectsFromLines(TTextLineSource& file, char delimiter, const ClassInfo* cls,
                                 TCircularListBoxGeneric* log);
};

class TCTGPrimaryOptions : public TCTGOptions {
    KX_VM_CLASS(TCTGPrimaryOptions)
  public:
    static TCTGDefaults& GetCTGDefaultsRecord();
    static const TCTGDefaults& GetCTGFactorySettingsRecord();
    static TCTGOptionSet& Options();
    static bool CanImplementProcForChange() { return false; }
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();
};

// --- Values shared by both classes ---------------------------------------------

struct TCTGSharedValues {
    double TSMaxTimeDelay = 3600.0;
    std::vector<const ClassInfo*> TSModelsTrip;
    std::vector<const ClassInfo*> TSModelsMonitor;
    // Action-description mode: kind 0 pretty, 1 number, 2 PTI, 3 name and
    // kV, 4 label; for pretty the variant 0 name, 1 number, 2 both.
    uint8_t DescriptionKind = 0;
    uint8_t DescriptionVariant = 2;
};
TCTGSharedValues& CTGSharedValues();
// The transient model classes that can act or be monitored during a
// power-flow contingency, in registration order (filled by the dynamics).
std::vector<const ClassInfo*>& TransientModelsInPowerFlowContingencyAnalysis();

// The solution-option field of an override field (600:1 and 600:3 are the
// solution options' 600:0 and 600:2).
void ConvertFromCTGOptionToSimSolution(uint16_t& field, int32_t& loc);
// Whether a contingency field and location is a solution-option override.
bool FieldHandledBy_CTGSolutionOptions(uint16_t field, int32_t loc);
// Whether an override is a Boolean (YES, NO or Default).
bool CTGSolutionOptionIsBoolean(uint16_t field, int32_t loc);
// Keeps, from blank-separated names and values, only the solution options a
// secondary tool may set, each name once (its first pair).
void RemoveInvalidSolutionOptionFieldsForSecondaryApplications(std::string& fields,
                                                               std::string& values);
// The class whose variable names name the solution options.
const ClassInfo& solutionOptionsNamesClass();

// The SUBDATA section of the overrides: the names line and the values line
// of a solution-option block, for a tool's option record.
void WriteSolutionOptionSubData(std::vector<std::string>& lines, char delimiter, int indent,
                                const std::string& fields, const std::string& values);
// Reads the section (the lines up to its end marker); answers false with an
// error text when the lines are not proper solution options.
bool ReadSolutionOptionSubData(TTextLineSource& file, char delimiter, std::string& fields,
                               std::string& values, std::string& error);
// The warning logged for a refused section.
std::string SolutionOptionSubDataWarning(const std::string& who, const std::string& error);

void registerCTGOptions(Registry& r);

}  // namespace kx
