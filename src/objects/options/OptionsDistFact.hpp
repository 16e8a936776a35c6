#pragma once
// The options of the distribution-factor tools: power transfer distribution
// factors (PTDF), line outage distribution factors (LODF) and transmission
// loading relief sensitivities (TLR). One set each per program. All three
// also offer the linear calculation method, which belongs to the ATC
// options and is shared by the four tools.
#include "objects/options/AppOptions.hpp"

namespace kx {

struct TPTDFDefaults {
    bool PTDFAutoUpdate = false;
    bool PTDFSecondFlag = false;  // kept only for the binary case file
    bool PTDFHighLightCounterFlows = true;
    int32_t PTDFHighlightColor = 0;
    float PTDFShowValues = 2.0f;
    int32_t PTDFType = 0;
};
struct TLODFDefaults {
    bool LODFGenFreeze = false;
};
struct TTLRDefaults {
    bool TLROnlyAGCGens = false;
    uint8_t TLRCalcOptions = 0;
    uint8_t TLRMultDevice = 0;
    bool TLRIGOnlyOnline = true;
};

TPTDFDefaults& PTDFDefaults();
const TPTDFDefaults& PTDFFactorySettings();
TLODFDefaults& LODFDefaults();
const TLODFDefaults& LODFFactorySettings();
TTLRDefaults& TLRDefaults();
const TTLRDefaults& TLRFactorySettings();

class TPTDFOptions : public TApplicationOptions {
    KX_VM_CLASS(TPTDFOptions)
  public:
    static void initFieldsFromFactory();
    // The five case-specific options back to their factory values.
    static void resetCaseSpecificOptions();

    // The setters of the options with a rule: a refusal stores nothing and
    // answers false with its message.
    static bool setPTDFHighlightColor(int32_t v, std::string& msg);
    static bool setPTDFShowValues(float v, std::string& msg);
    static bool setPTDFType(int32_t v, std::string& msg);
};

class TLODFOptions : public TApplicationOptions {
    KX_VM_CLASS(TLODFOptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions() {}
};

class TTLROptions : public TApplicationOptions {
    KX_VM_CLASS(TTLROptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions() {}

    static bool setTLRCalcOptions(int32_t v, std::string& msg);
    static bool setTLRMultDevice(int32_t v, std::string& msg);
};

void registerDistFactOptions(Registry& r);

}  // namespace kx
