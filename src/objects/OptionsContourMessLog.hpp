#pragma once
// Two small option classes: the quick-redraw settings of oneline contours
// (no application of their own; the contour code reads them through the
// class accessors) and the message-log options, a view onto the settings of
// the program's live message-log list.
#include "objects/AppOptions.hpp"

namespace kx {

class TCircularListBoxGeneric;

struct TBasicObjDefaults {
    bool Contour_DoLowResSpeedup = true;
    float Contour_LowResPercent = 0.15f;
    float Contour_LowResTimeDelay = 1.0f;
    int32_t Contour_LowResMinPixels = 40;
    bool Contour_UpdateOnlyOnChange = true;
    bool Contour_UseGPUAcceleration = false;
    bool Contour_Use32BitTexture = true;
};

TBasicObjDefaults& BasicObjDefaults();
const TBasicObjDefaults& BasicObjFactorySettings();

class TBasicObjOptions : public TApplicationOptions {
    KX_VM_CLASS(TBasicObjOptions)
  public:
    static void initFieldsFromFactory() { BasicObjDefaults() = BasicObjFactorySettings(); }
    static void resetCaseSpecificOptions() {}

    static bool getContour_DoLowResSpeedup() { return BasicObjDefaults().Contour_DoLowResSpeedup; }
    static bool setContour_DoLowResSpeedup(bool v) {
        BasicObjDefaults().Contour_DoLowResSpeedup = v;
        return true;
    }
    static float getContour_LowResPercent() { return BasicObjDefaults().Contour_LowResPercent; }
    // Clamped to 0.01..1.
    static bool setContour_LowResPercent(double v);
    static float getContour_LowResTimeDelay() { return BasicObjDefaults().Contour_LowResTimeDelay; }
    static bool setContour_LowResTimeDelay(double v, std::string& msg);
    static int32_t getContour_LowResMinPixels() {
        return BasicObjDefaults().Contour_LowResMinPixels;
    }
    static bool setContour_LowResMinPixels(int32_t v, std::string& msg);
    static bool getContour_UpdateOnlyOnChange() {
        return BasicObjDefaults().Contour_UpdateOnlyOnChange;
    }
    static bool setContour_UpdateOnlyOnChange(bool v) {
        BasicObjDefaults().Contour_UpdateOnlyOnChange = v;
        return true;
    }
    static bool getContour_UseGPUAcceleration() {
        return BasicObjDefaults().Contour_UseGPUAcceleration;
    }
    static void getContour_SetUseGPUAcceleration(bool v) {
        BasicObjDefaults().Contour_UseGPUAcceleration = v;
    }
    static bool getContour_Use32BitTexture() { return BasicObjDefaults().Contour_Use32BitTexture; }
    static void getContour_SetUse32BitTexture(bool v) {
        BasicObjDefaults().Contour_Use32BitTexture = v;
    }
};

// The message-log options. Getters answer the list's setting (or the value
// without a list); setters change the list and answer false without one.
class TMessLogOptions : public TApplicationOptions {
    KX_VM_CLASS(TMessLogOptions)
  public:
    static void initFieldsFromFactory() {}
    static void resetCaseSpecificOptions() {}

    // The list whose settings are shown (not owned); none after construction.
    TCircularListBoxGeneric* thelist = nullptr;

    bool getDisableLogging() const;
    bool setDisableLogging(bool v);
    int32_t getMaximumEntries() const;
    bool setMaximumEntries(int32_t v);
    int32_t getWriteEveryXLines() const;
    bool setWriteEveryXLines(int32_t v);
    int32_t getTimerIntervalInSeconds() const;
    bool setTimerIntervalInSeconds(int32_t v);
    bool getEnableTimedSaving() const;
    bool setEnableTimedSaving(bool v);
    std::string getSaveFileName() const;
    bool setSaveFileName(const std::string& v);
    bool getUseTimeStamps() const;
    bool setUseTimeStamps(bool v);
};

// The list of the program's message-log window; null while it has none.
TCircularListBoxGeneric* ProgramMessageLogList();

void registerContourMessLogOptions(Registry& r);

}  // namespace kx
