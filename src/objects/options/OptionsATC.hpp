#pragma once
// The options of the available-transfer-capability analysis: seller and
// buyer, solution and linear calculation methods, how transfer limiters are
// reported and iterated on, merit-order ramping, the multiple-scenario
// settings, a free memo and the names of the scenarios along the three
// scenario axes (rating/load "RL", generator "G", interface "I"). One set
// per program. The linear calculation method is shared with the PTDF, LODF
// and TLR tools.
#include <array>
#include <string>
#include <vector>

#include "objects/options/AppOptions.hpp"
#include "objects/options/OptionsText.hpp"

namespace kx {

class TCircularListBoxGeneric;
class TTextLineSource;

constexpr int kATCScenarioCount = 1024;
using TATCScenarioNameArray = std::array<std::string, kATCScenarioCount>;

struct TATCDefaults {
    TOptionText ATCSeller;
    TOptionText ATCBuyer;
    int32_t ATCSolutionMethod = 0;  // TTTCSolutionMethod
    bool ForcePreContingencyRamping = false;
    bool IterateOnFailedContingency = false;
    int32_t LinearCalcMethod = 1;
    bool IncludePSPostContingency = true;
    uint8_t ReactivePowerModel = 0;  // TReactivePowerModelType
    bool AllowAmpLimits = false;
    bool LinearizeMakeupPower = false;
    int32_t TransferLimSave = 20;
    int32_t MaxLimCtg = 5;
    int32_t MaxLimElement = 5;
    bool IncludeBranchCTG = false;
    float MaxMWLimitation = 99999.0f;
    float IgnoreOTDFBelow = 0.005f;
    float IgnorePTDFBelow = 0.005f;
    float TransferTol = 10.0f;
    bool MultipleScenarios = false;
    bool OnlyMonitorMultipleScenariosLimits = false;
    float IgnoreLimitersBelow = 0.0f;
    int32_t LimitersToIterateOn = 1;
    bool VaryLoadConstantPF = true;
    int32_t MaxIterations = 10;
    bool ReportGenLimits = true;
    bool ReportBaseCaseLimits = true;
    TOptionText Memo;
    TATCScenarioNameArray RLScenarioNames;
    TATCScenarioNameArray GScenarioNames;
    TATCScenarioNameArray IScenarioNames;
    int16_t sgFieldTypeToShowInMultiScenarioGrid = 209;
    int32_t BuslocToShowInMultiScenarioGrid = 0;
    uint8_t UseEconomicMeritOrderSource = 0;  // TIGEconMeritOrderType
    uint8_t UseEconomicMeritOrderSink = 0;
    bool AllowGenLimitEnforcementForSingleLinear = false;
};

TATCDefaults& ATCDefaults();
const TATCDefaults& ATCFactorySettings();

// The scenario axes.
enum class TATCScenarioAxis : uint8_t { RL, G, I };

class TATCOptions : public TApplicationOptions {
    KX_VM_CLASS(TATCOptions)
  public:
    static void initFieldsFromFactory();
    // The linear calculation method back to 1 and every scenario name cleared.
    static void resetCaseSpecificOptions();

    static bool SetATCSolutionMethod(int32_t v, std::string& msg);
    // A stored value outside 0..2 is first replaced by the factory value 1.
    static int32_t GetLinearCalcMethod();
    static bool SetLinearCalcMethod(int32_t v, std::string& msg);
    // Stores any value (the PTDF, LODF and TLR options write it unchecked).
    static void StoreLinearCalcMethod(int32_t v) { ATCDefaults().LinearCalcMethod = v; }
    static bool SetTransferLimSave(int32_t v, std::string& msg);
    static bool SetMaxLimCtg(int32_t v, std::string& msg);
    static bool SetMaxLimElement(int32_t v, std::string& msg);
    static bool SetMaxMWLimitation(double v, std::string& msg);
    static bool SetIgnoreOTDFBelow(double v, std::string& msg);
    static bool SetIgnorePTDFBelow(double v, std::string& msg);
    static bool SetTransferTol(double v, std::string& msg);
    static bool SetLimitersToIterateOn(int32_t v, std::string& msg);
    static bool SetMaxIterations(int32_t v, std::string& msg);

    // The transfer-limiter field that the multiple-scenario grid shows.
    static std::string GetVariableNameToShowInMultiScenarioGrid();
    static bool SetVariableNameToShowInMultiScenarioGrid(const std::string& name);

    // Scenario names: the stored name, or the axis prefix and the index when
    // none is stored; an index outside 0..1023 reads empty and is ignored.
    static std::string GetScenarioName(TATCScenarioAxis axis, int32_t index);
    static void SetScenarioName(TATCScenarioAxis axis, int32_t index, const std::string& name);
    static void ClearAllScenarioNames();

    bool ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) override;
    void WriteSubObjects(std::vector<std::string>& lines, char delimiter, const ClassInfo* cls,
                         int indent) const override;
    // Reads one SUBDATA section of `cls` up to "</SUBDATA>"; warnings go to
    // the log when one is given. False when the input ended first, or for a
    // class that is not one of the four sub-object classes.
    static bool ReadSubObjectsFromLines(TTextLineSource& file, char delimiter, const ClassInfo* cls,
                                        TCircularListBoxGeneric* log);
};

// The element types of the SUBDATA sections of the ATC options.
class TRLScenarioName : public TVmObject {
    KX_VM_CLASS(TRLScenarioName)
};
class TGScenarioName : public TVmObject {
    KX_VM_CLASS(TGScenarioName)
};
class TIScenarioName : public TVmObject {
    KX_VM_CLASS(TIScenarioName)
};
class TATCMemo : public TVmObject {
    KX_VM_CLASS(TATCMemo)
};

void registerATCOptions(Registry& r);

}  // namespace kx
