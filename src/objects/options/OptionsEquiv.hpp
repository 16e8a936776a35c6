#pragma once
// The equivalencing options: which external elements are kept, the
// impedance limit of equivalent lines, the identifiers of new equivalent
// lines and generators, shunt conversion, removal of radial systems and of
// emptied groups, area interchange and generator dynamic equivalents. One
// set per program, not case-specific.
#include "objects/options/AppOptions.hpp"
#include "objects/options/OptionsText.hpp"

namespace kx {

struct TEquivDefaults {
    float RetainGenMW = 0.0f;
    bool DeleteAllExtGen = true;
    bool ConvertShunts = false;
    float LineThreshold = 2.5f;
    bool RetainRemotelyRegulatedBuses = false;
    bool RetainTransformerTerminals = false;
    bool RetainZeroImpedanceTies = false;
    bool RetainAreaTieLines = false;
    bool RetainZoneTieLines = false;
    bool RemoveRadialSystems = false;
    TOptionText EquivLineID = "99";
    bool DeleteEmptyBGs = true;
    bool AdjustAreaUnspecifiedInterchange = false;
    bool CreateDynamicEqv = false;
    TOptionText EquivGenID = "EQ";
    float GenMinPUH = 0.1f;
};

TEquivDefaults& EquivDefaults();
const TEquivDefaults& EquivFactorySettings();

class TEquivOptions : public TApplicationOptions {
    KX_VM_CLASS(TEquivOptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions() {}

    // The setters of the options with a rule; a refusal stores nothing and
    // answers false with its message.
    static bool setRetainGenMW(double v, std::string& msg);
    static bool setLineThreshold(double v, std::string& msg);
    static bool setGenMinPUH(double v, std::string& msg);
    // The first two characters, untrimmed; refused when they are blank.
    static bool setEquivLineID(const std::string& v, std::string& msg);
    static bool setEquivGenID(const std::string& v, std::string& msg);
};

void registerEquivOptions(Registry& r);

}  // namespace kx
