#pragma once
// Enumerations of the option sets: the program-wide enumeration table
// (TVmAppType, TReactivePowerModelType, TPVCZIPFactorType,
// TIGEconMeritOrderType, TQVPlotType, TQVMakeUpPowerType, TPartPointType,
// TCtgAutoInsertElementType, TPreFaultProfileType).
#include "core/text/GlobalEnums.hpp"
