#pragma once
// The environment options ("Sim_Environment_Options"): how cases and their
// onelines are opened, shown, saved and exported, automatic loading and
// saving, display units, the HDB export labels and breaker type mappings,
// outage blinking and oneline rotation. The values live in one process-wide
// record (SimAppRecords) beside a constant record of factory values; a few
// are held by other process-wide objects and reached through forwarding
// accessors. Every accessor is class-level: the class itself, each
// instance and every caller see the same values.
#include <cstdint>
#include <string>

#include "objects/options/AppOptions.hpp"
#include "objects/options/EnvironmentOptionsServices.hpp"
#include "objects/options/SimAppRecords.hpp"

namespace kx {

class TCBTypeMappings;
class TStream;
class Registry;

class TSimEnvironmentOptions : public TApplicationOptions {
    KX_VM_CLASS(TSimEnvironmentOptions)
  public:
    // The current values, read and written directly; a member with a rule
    // is set through its checked setter below.
    static TSimEnvironmentDefaults& values() { return SimEnvironmentDefaults(); }

    // --- Breaker type mappings of the HDB export ---
    static TCBTypeMappings& getCBTypeMappings();
    static std::string getCBTypeMappingsAsString();
    // Replaces every breaker type mapping from one text.
    static bool SetCBTypeMappingsAsString(const std::string& text);

    // --- Setters that reshape their value ---
    // Stores the low 8 bits.
    static bool setMaxArchiveFileNum(int32_t v);
    // Clear the error text, store and answer true.
    static bool setMainOneline(const std::string& v, std::string& error);
    static bool setDefaultOneline(const std::string& v, std::string& error);

    // --- Checked setters: a refused value leaves the member unchanged ---
    // Values taken as unsigned 8-bit (the low byte of the argument): 0 is
    // refused, above 50 stores 50.
    static bool setUsedFileList(int32_t v, std::string& error);
    // 0 or 1 (unsigned 8-bit).
    static bool setUnitsForDisplay(int32_t v, std::string& error);
    // 0 to 2 (unsigned 8-bit).
    static bool setClockStyle(int32_t v, std::string& error);
    static bool setMinScreenFont(float v, std::string& error);
    static bool setMinCopyFont(float v, std::string& error);
    static bool setOnelinePasteOption(int32_t v, std::string& error);
    static bool setMeasurementSystem(int32_t v, std::string& error);
    // 0 to 2 (unsigned 8-bit).
    static bool setSaveOnelinesWhenSaveCase(int32_t v, std::string& error);
    static bool setOpenOnelineLinksBy(int32_t v, std::string& error);
    // 0 or 1 (signed 16-bit).
    static bool setTransformerSymbol(int32_t v, std::string& error);
    static bool setLineNavigationTime(float v, std::string& error);
    static bool setLineNavigationPixelSize(float v, std::string& error);
    // Characters valid in a file name, neither path nor extension ones.
    static bool setArchiveFileDelim(const std::string& v, std::string& error);
    // A valid file name without wildcards after the expansion of special
    // texts.
    static bool setSpecifiedAUXFilePathAndName(const std::string& v, std::string& error);
    static bool setDisplayAXDFile(const std::string& v, std::string& error);
    static bool setDisplayAXDFileANYCase(const std::string& v, std::string& error);
    // Stores the first character of the trimmed text; blank is refused.
    static bool setHDBExport_LabelDelim(const std::string& v, std::string& error);
    // 0 to 2 are stored; a larger value is ignored (still true).
    static bool setHDBExport_TranslateDCSystem(int32_t v);

    // --- Forwarding accessors ---
    static int32_t getRotateOnelinesDelay();
    // Negative delays store 0.
    static bool setRotateOnelinesDelay(int32_t seconds);
    static bool getRotateOnelinesEnabled();
    static bool setRotateOnelinesEnabled(bool on);

    static TVmOutageBlinkingInfo* getBlinkingInfo();
    static bool getBlinkingInfoActive();
    static int32_t getBlinkingInfoColor();
    static int32_t getBlinkingInfoInterval();
    // These do nothing while there are no blinking settings.
    static void setBlinkingInfo(bool active, int32_t interval, int32_t color);
    static void setBlinkingInfo(const TVmOutageBlinkingInfo& other);
    static void setBlinkingInfoActive(bool on);
    static void setBlinkingInfoColor(int32_t color);
    static void setBlinkingInfoInterval(int32_t ms);
    static void setBlinkingInfoDefaults();
    // Run mode and blinking active.
    static bool shouldShowOutagedObjectsBlinking();
    // The 9-byte blinking record of the case file. Without blinking
    // settings the default record is written, so that the record is always
    // there for the reader.
    static void storeBlinkingInfo(TStream& s, int32_t version);
    static void loadBlinkingInfo(TStream& s, int32_t version);

    // --- Class-level operations ---
    static void resetCaseSpecificOptions();
    static void initFieldsFromFactory();
};

void registerEnvironmentOptions(Registry& r);

}  // namespace kx
