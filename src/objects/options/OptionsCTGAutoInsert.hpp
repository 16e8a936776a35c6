#pragma once
// The options of the automatic insertion of contingencies: the kind of
// element that gets one contingency each, element and area/zone filters, a
// nominal-voltage range, a neighbourhood of a bus, how the new
// contingencies are named and what they do, and the event settings of
// transient contingencies made the same way. One set per program.
#include <array>

#include "objects/options/AppOptions.hpp"
#include "objects/options/OptionsText.hpp"

namespace kx {

struct TCtgAutoInsertDefaults {
    TCtgAutoInsertElementType CtgAutoInsertDefaultElementType =
        TCtgAutoInsertElementType::caietSLineOrSXF;
    std::array<int32_t, 4> CtgAutoInsertDefaultCombinationValues{};
    std::array<TOptionText, 9> CtgAutoInsertDefaultPrefixes = {"L_",   "T_",   "G_",  "B_", "S_",
                                                               "3WT_", "SUB_", "LS_", "LD_"};
    int32_t CtgAutoInsertDefaultBusIdentifiers = 2;
    bool CtgAutoInsertDefaultIncludeNominalVoltages = false;
    int32_t CtgAutoInsertDefaultInclude3WXfifFoundWithXf = 1;
    bool CtgAutoInsertDefaultDeleteExistingCtgs = false;
    bool CtgAutoInsertDefaultUseAreaZoneFilters = true;
    std::array<bool, 8> CtgAutoInsertDefaultUseElementFilter{};
    std::array<TOptionText, 8> CtgAutoInsertDefaultElementFilterName;
    bool CtgAutoInsertDefaultOnlyIncludeElementsWithin = false;
    double CtgAutoInsertDefaultOnlyIncludeElementsWithinNumber = 0;
    int32_t CtgAutoInsertDefaultOnlyIncludeElementsWithinBus = 0;
    uint8_t CtgAutoInsertDefaultOnlyIncludeElementsWithinMeasType = 3;
    bool CtgAutoInsertDefaultOpenBreakers = false;
    bool CtgAutoInsertDefaultPreventIdenticalBreakers = false;
    uint8_t CtgAutoInsertDefaultParallelCommon = 0;
    bool CtgAutoInsertDefaultUseAllVoltages = true;
    double CtgAutoInsertDefaultMinVoltage = 0;
    double CtgAutoInsertDefaultMaxVoltage = 9999;
    uint8_t CtgAutoInsertDefaultBranchVoltageTreatment = 0;
    double CtgAutoInsertDefaultEventStartTime = 1;
    double CtgAutoInsertDefaultEventDuration = 0.083333;
    double CtgAutoInsertDefaultFaultLocation = 10;
    bool CtgAutoInsertDefaultSelfClearingFault = false;
    bool CtgAutoInsertDefaultSelfClearOpenDevices = false;
};

TCtgAutoInsertDefaults& CtgAutoInsertDefaults();
const TCtgAutoInsertDefaults& CtgAutoInsertFactorySettings();

class TCtgAutoInsertOptions : public TApplicationOptions {
    KX_VM_CLASS(TCtgAutoInsertOptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions() {}

    // Indexed options: 0..3 combination values, 0..8 prefixes, 0..7 element
    // filters; a getter answers 0, false or empty outside its range.
    static int32_t getCombinationValues(int32_t i);
    static bool setCombinationValues(int32_t i, int32_t v, std::string& msg);
    static std::string getPrefix(int32_t i);
    static bool setPrefix(int32_t i, const std::string& v, std::string& msg);
    static bool getUseElementFilter(int32_t i);
    static bool setUseElementFilter(int32_t i, bool v, std::string& msg);
    static std::string getElementFilterName(int32_t i);
    static bool setElementFilterName(int32_t i, const std::string& v, std::string& msg);

    static bool setOnlyIncludeElementsWithinNumber(double v, std::string& msg);
    static bool setParallelCommon(int32_t v, std::string& msg);
    // 0 higher end, 1 lower end; any other stored value answers 1.
    static uint8_t getBranchVoltageTreatment();
    // A value above 1 is ignored (and the answer is still true).
    static bool setBranchVoltageTreatment(int32_t v);
    // A negative duration is stored as 0.
    static bool setEventDuration(double v);
    // Stored within 0..100.
    static bool setFaultLocation(double v);
};

void registerCTGAutoInsertOptions(Registry& r);

}  // namespace kx
