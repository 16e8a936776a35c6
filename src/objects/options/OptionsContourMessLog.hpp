#pragma once
// Two small option classes: the quick-redraw settings of oneline contours
// (no application of their own; the contour code reads their record) and
// the message-log options, a view onto the settings of the program's live
// message-log list.
#include "objects/options/AppOptions.hpp"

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

    // Clamped to 0.01..1.
    static bool setContour_LowResPercent(double v);
    // Refused below zero.
    static bool setContour_LowResTimeDelay(double v, std::string& msg);
    // Refused below one.
    static bool setContour_LowResMinPixels(int32_t v, std::string& msg);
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
