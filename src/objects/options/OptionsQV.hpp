#pragma once
// The QV-curve options: voltage range and step of the curves, buses picked
// automatically, output files, the Q the curves show, contingencies and
// their make-up power, limits tracked, and a block of power-flow solution
// options applied before or after solving. One set per program.
#include <array>
#include <string>
#include <vector>

#include "objects/options/AppOptions.hpp"
#include "objects/options/OptionsText.hpp"

namespace kx {

class TCircularListBoxGeneric;
class TTextLineSource;

enum class TQVWhenToApplySolutionOption : uint8_t { qvwtasoBefore, qvwtasoAfter, qvwtasoBoth };

struct TQVDefaults {
    float qvDefaultMinVolt = 0.1f;
    float qvDefaultMaxVolt = 1.1f;
    float qvDefaultStepSize = 0.01f;
    bool qvDefaultSaveToFile = false;
    TOptionText qvDefaultPrefix = "QV_";
    TOptionText qvDefaultExtension = ".TXT";
    TOptionText qvDefaultOutputFileName = "QVoutput.dat";
    bool qvDefaultDrawCurves = false;
    bool qvDefaultDoCtgs = false;
    bool qvDefaultSkipBaseCase = false;
    TOptionText qvDefaultDirectory;
    int32_t qvDefaultIDByBusV = 0;
    int32_t qvDefaultIDByBusDVDQ = 0;
    TOptionText qvDefaultIDLimitGroup = "Default";
    bool qvDefaultUseInitialVAsVMax = false;
    TQVPlotType qvDefaultPlotQAsQSync = TQVPlotType::qvplotQSync;
    TOptionText qvDefaultSolutionOptionFields;
    TOptionText qvDefaultSolutionOptionValues;
    TQVWhenToApplySolutionOption qvDefaultSolutionOptionWhen =
        TQVWhenToApplySolutionOption::qvwtasoBefore;
    // Limits tracked: generators, switched shunts, tap-changing
    // transformers, lines, interfaces, each with a filter name.
    std::array<bool, 5> qvTrackLims{};
    std::array<TOptionText, 5> qvTrackLimsFilter;
    bool qvMakeCTGSolvable = true;
    TQVMakeUpPowerType qvMakeUpPower = TQVMakeUpPowerType::qvmupCTG;
};

TQVDefaults& QVDefaults();
const TQVDefaults& QVFactorySettings();

class TQVOptions : public TApplicationOptions {
    KX_VM_CLASS(TQVOptions)
  public:
    // Every factory value, then the output directory set to the current
    // working directory.
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions() {}
    // The maximum voltage must lie above the minimum.
    bool validate(std::string& errMsg) const override;

    static bool setStepSize(double v, std::string& msg);
    static bool setMinVolt(double v, std::string& msg);
    static bool setMaxVolt(double v, std::string& msg);
    static bool setFileDirectory(const std::string& v, std::string& msg);
    static bool setFileExt(const std::string& v, std::string& msg);
    static bool setFilePrefix(const std::string& v, std::string& msg);
    static bool setOutputFileName(const std::string& v, std::string& msg);
    // Negative counts are stored as 0.
    static bool setAutoIdentifyByBusV(int32_t v);
    static bool setAutoIdentifyByBusDVDQ(int32_t v);
    static bool shouldAutoIdentifyBuses();
    // A stored "Both" reads (and is stored again) as "Before".
    static TQVWhenToApplySolutionOption getSolutionOptionWhen();
    static bool setSolutionOptionWhen(TQVWhenToApplySolutionOption v);

    bool ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) override;
    void WriteSubObjects(std::vector<std::string>& lines, char delimiter, const ClassInfo* cls,
                         int indent) const override;
    bool ReadSubObjectsFromLines(TTextLineSource& file, char delimiter, const ClassInfo* cls,
                                 TCircularListBoxGeneric* log);
};

void registerQVOptions(Registry& r);

}  // namespace kx
