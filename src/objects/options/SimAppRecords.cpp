#include "objects/options/SimAppRecords.hpp"

namespace kx {

TSimSolutionDefaults& SimSolutionDefaults() {
    static TSimSolutionDefaults r;
    return r;
}

TSimEnvironmentDefaults& SimEnvironmentDefaults() {
    static TSimEnvironmentDefaults r;
    return r;
}

namespace {

TSimSolutionDefaults makeSolutionFactory() {
    TSimSolutionDefaults f;
    f.InitFlatStart = false;
    f.AllowMultIslands = true;
    f.MaxIterations = 50;
    f.MaxControlLoopIterations = 20;
    f.DCIgnoreXFImpedanceCorrection = true;
    f.DCIgnorePhaseShifterCosineTerm = true;
    f.ConvergenceTol = 0.001;
    f.PerUnitBase = 100.0f;
    f.MinVoltSLoad = 0.7f;
    f.MinVoltILoad = 0.5f;
    f.SuppressLPVariableMessages = true;
    f.ColorAGCMessages = rgbColour(0, 0, 255);
    f.ColorGenMVARMessages = rgbColour(128, 0, 128);
    f.ColorLTCMessages = rgbColour(0, 128, 0);
    f.ColorPhaseShifterMessages = rgbColour(255, 0, 128);
    f.ColorSwitchedShuntMessages = rgbColour(255, 128, 0);
    f.ColorLPVariableMessages = rgbColour(0, 0, 255);
    f.EnableSSControl = true;
    f.EnableSVCControl = true;
    f.SSContPFInnerLoop = true;
    f.EnableLTCControl = true;
    f.EnableLTCTapBalance = true;
    f.EnablePSControl = true;
    f.EnforceGenLimits = true;
    f.DCControlEnabled = true;
    f.PreventOscillations = true;
    f.CheckGenMVRBackOffImmediately = true;
    f.MinLTCSense = 0.01f;
    f.EnableAreaInt = true;
    f.IncludePenaltyFactors = true;
    f.IslandBasedAGCTolerance = 0.05f;
    f.IslandBasedAGCLoadUsePowerFactor = 1.0f;
    f.IslandBasedAGCPFQMultiplier = 1.0f;
    f.ContingentInterfaceInclusion = 1;
    f.DisableTransformerTapControlIfSensWrongSign = true;
    return f;
}

TSimEnvironmentDefaults makeEnvironmentFactory() {
    TSimEnvironmentDefaults f;
    f.DisableAGCWhenManuallyChangingGenMW = true;
    f.ShowXYCoords = true;
    f.ShowLog = true;
    f.UsedFileList = 20;
    f.DisplayUnlinkedObjectsInRunMode = true;
    f.MinScreenFont = 3.5f;
    f.MinCopyFont = 2.0f;
    f.LineNavigationTime = 1.0f;
    f.LineNavigationPixelSize = 9.0f;
    f.LineNavigationShowHints = true;
    f.AutoUpdateOnelineFind = true;
    f.ArchiveFileDelim = "_";
    f.AreaStudyTransactionsShowAll = true;
    f.EnableZoomingWithMouseWheel = true;
    f.UndoMemoryLimit = 50;
    f.AutoLoadInterval = 30;
    f.HDBExport_LabelDelim = u'$';
    f.HDBExport_TranslateDCSystem = 2;
    f.DoNotAutoLoadAuxFile = true;
    f.UpdateCheckInterval = TUpdateCheckInterval::uciMonthly;
    f.MaxNumberOpenOnelines = 10;
    f.TouchscreenThreshold = 30;
    f.ThreeWindingStarBusStartNumber = 1;
    return f;
}

}  // namespace

const TSimSolutionDefaults& SimSolutionFactory() {
    static const TSimSolutionDefaults f = makeSolutionFactory();
    return f;
}

TSimSimulationDefaults& SimSimulationDefaults() {
    static TSimSimulationDefaults d;
    return d;
}

TSimMiscDefaults& SimMiscDefaults() {
    static TSimMiscDefaults d;
    return d;
}

const TSimSimulationDefaults& SimSimulationFactory() {
    static const TSimSimulationDefaults f = [] {
        TSimSimulationDefaults v;
        v.UseTapDelays = true;
        v.BlocksTransactions = 0.5f;
        v.SpeedUp = 60.0f;
        v.RampTime = 600.0f;
        v.TapDelay = 30.0f;
        v.SysNominalFrequency = 60.0;
        v.EndTime = 86399.0;
        v.NeverEnds = true;
        v.TSBFileAutoLoad = true;
        v.TSBFileUpdateDefault = true;
        return v;
    }();
    return f;
}

const TSimMiscDefaults& SimMiscFactory() {
    static const TSimMiscDefaults f = [] {
        TSimMiscDefaults v;
        v.TemplateCaseInfoCust = true;
        v.TemplateCaseOptions = true;
        v.HighColor = 16711680;
        v.LowColor = 255;
        return v;
    }();
    return f;
}

const TSimEnvironmentDefaults& SimEnvironmentFactory() {
    static const TSimEnvironmentDefaults f = makeEnvironmentFactory();
    return f;
}

}  // namespace kx
