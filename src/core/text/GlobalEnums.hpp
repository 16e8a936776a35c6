#pragma once
// The enumerations, sets, small fixed arrays, name tables, file type table
// and program mode bytes that the whole program shares, with the
// conversions between several of them and their texts.
//
// Every enumeration is stored in one byte and numbered from 0 in the order
// listed: files and option streams store these numbers, so the order is part
// of the formats.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kx {

enum class TVmInsertStatus : uint8_t {
    vmisForceInsert,
    vmisInsertOrModify,
    vmisModifyExistingOnly
};

enum class TFilterOrSortMode : uint8_t { fosmFilter, fosmSort };

enum class TBranchDeviceType : uint8_t {
    btLine,
    btXfrmr,
    btSeriesCap,
    bt3WdgLeg_DONOTUSE,
    btBreaker,
    btDisconnect,
    btZBR,
    btFuse,
    btLoadBreakDisconnect,
    btGroundDisconnect
};

enum class TXFTapType : uint8_t { xfttNone, xfttLTCVolt, xfttLTCQ, xfttPhaseP, xfttMixed };

enum class OPFType : uint8_t {
    opfBusP,
    opfBusQ,
    opfBusV,
    opfLinMVAH,
    opfLinMW,
    opfAreaMW,
    opfCaseMW,
    opfGenMWMax,
    opfGenMWMin,
    opfXFTapMax,
    opfXFTapMin,
    opfXFPhaseMax,
    opfXFPhaseMin,
    opfBusVh,
    opfBusVl,
    opfBusVSh,
    opfBusVSl,
    opfGenMW,
    OPFLoadMW,
    OPFXFTap,
    OPFXFPhase,
    opfSlack,
    opfBusVolt,
    opfBusAngle,
    opfInterface,
    opfSuperAreaMW,
    opfAreaMWControl,
    opfDCLineMW,
    opfXFReg,
    opfNone,
    opfZoneMWControl,
    opfAreaMWOReserve,
    opfAreaMWRReserveUp,
    opfAreaMWRReserveDown,
    opfAreaMWCReserve,
    opfAreaMWSpinPercent,
    opfZoneMWOReserve,
    opfZoneMWRReserveUp,
    opfZoneMWRReserveDown,
    opfZoneMWCReserve,
    opfZoneMWSpinPercent,
    opfGenMaxLimit,
    opfGenMinLimit,
    opfLoadMaxLimit,
    opfLoadMinLimit,
    opfGenMWRReserveUP,
    opfGenMWRReserveDown,
    opfGEnMWSReserve,
    opfGenMWXReserve,
    opfLoadMWRReserveUp,
    opfLoadMWRReserveDown,
    opfLoadMWSReserve,
    opfLoadMWXReserve,
    opfIslandAngleShift,
    opfAreaLoadMW,
    opfZoneLoadMW,
    opfSuperAreaLoad,
    opfIslandMW,
    opfDFACTS,
    opfDFACTSMin,
    opfDFACTSMax,
    opfXinjLim,
    opfTotalDFACTS
};

enum class TOPFReserveValueType : uint8_t { opfrvScheduled, opfrvAvailable };

enum class TOPFObFunc : uint8_t {
    ofCost,
    ofLosses,
    ofSocialWelfareP,
    ofSocialWelfarePQ,
    ofMinChange,
    ofEnergyPlusReserveCost
};

enum class TOutputType : uint8_t { otPresent, otBase, otDiff, otRealTime, otChange };

enum class TShortCircuitOutput : uint8_t {
    scoNormal,
    scoFaultAll,
    scoFaultA,
    scoFaultB,
    scoFaultC
};

enum class TPartPointType : uint8_t {
    ppntGen,
    ppntLoad,
    ppntGenUnlinked,
    ppntLoadUnlinked,
    ppntSShunt,
    ppntSShuntUnlinked,
    ppntInjGroup,
    ppntInjGroupUnlinked,
    ppntBus,
    ppntBusUnlinked
};

enum class TXFCoreType : uint8_t {
    xfctUnknown,
    xfct1ph,
    xfct3phshell,
    xfct3ph3leg,
    xfct3ph5leg,
    xfct3ph7leg,
    xfct3phCore
};

enum class TGICModelType : uint8_t { gicmtDefault, gicmPiecewiseLinear };

enum class TIslandBasedAGCIGLoadType : uint8_t { ibagcNone, ibagcSource, ibagcSink };

enum class TVmAppType : uint8_t {
    vmaNone,
    vmaPF,
    vmaLPOPF,
    vmaNOPF,
    vmaCTG,
    vmaPVC,
    vmaQVC,
    vmaATC,
    vmaLMS,
    vmaSOL,
    vmaENV,
    vmaSIM,
    vmaMISC,
    vmaVmCaseInfo,
    vmaScale,
    vmaEquiv,
    vmaPTDF,
    vmaLODF,
    vmaTLR,
    vmaMessLog,
    vmaSCOPF,
    vmaTimeDomainOPF,
    vmaCTGAI,
    vmaRT,
    vmaIGAI,
    vmaUC,
    vmaCTGPVC,
    vmaFault,
    vmaDistributed,
    vmaCTGATC,
    vmaCTGPrimary,
    vmaGIC,
    vmaTransient,
    vmaSA
};

enum class TVmEquipmentTransferStatus : uint8_t {
    etsSuccess,
    etsSameOrgDest,
    etsOriginNil,
    etsDestinationNil,
    etsDuplicateTerminals
};

enum class TVmConsolidationStatusType : uint8_t { cstFullTopology, cstConsolidated, cstExpanded };

enum class TIDType : uint8_t {
    idName,
    idNum,
    idNameNum,
    idNumName,
    idNameKV,
    idNumKV,
    idNameNumKV,
    idNumNameKV,
    idLabel
};

enum class TPreFaultProfileType : uint8_t {
    pfpSolved,
    pfpFlatIEC,
    pfpFlatClassic,
    pfpUseExisting,
    pfpFlat
};

enum class TypeLineCnstrs : uint8_t { lcnone, lcSoft, lcHard };

enum class CoorType : uint8_t { ctRect, ctPolar, ctNotValid, ctMixed };

enum class Ltype : uint8_t {
    ac,
    ltdcline,
    dq,
    xdl,
    indmo,
    mtdcl,
    ltload,
    ltgen,
    ltshunt,
    ltmtdcconv,
    ltmtdcline,
    ltVSCDCLine
};

enum class TSolutionType : uint8_t {
    stNRRect,
    stNRPolar,
    stGaussSeidel,
    stFastDecoupled,
    stDCPowerFlow,
    stMixed
};

enum class TTTCSolutionMethod : uint8_t { smSingleLinear, smIteratedLinear, smFullACwithCTGs };

enum class LoadDerType : uint8_t { dPdE, dPdF, dQdE, dQdF, dPdV, dQdV };

enum class TypeOfLimitViol : uint8_t {
    lmBranchMVA,
    lmBranchAmp,
    lmVLow,
    lmVHigh,
    lmInterface,
    lmBranchMVA_NA,
    lmBranchAmp_NA,
    lmVLow_NA,
    lmVHigh_NA,
    lmInterface_NA,
    lmdVdQ,
    lmdVdQ_NA,
    lmdVdQneg,
    lmdVdQneg_NA,
    lmDisconnectedBus,
    lmDisconnectedBus_NA,
    lmCustom,
    lmTransientModel,
    lmUnsolved,
    lmIslandSolved,
    lmIslandUnsolved,
    lmIslandReserveLimits,
    lmBusPairAngle,
    lmBusPairAngle_NA
};

enum class TCTGSpecMonStatus : uint8_t { ctgsmsInclude, ctgsmsExclude, ctgsmsDefault };

enum class TCTGUseSpecMonitoring : uint8_t { ctgusmUse, ctgusmIgnore, ctgusmOnlyUse };

enum class TCTGEvaluatePartPointsType : uint8_t {
    cepptNone,
    cepptEvaluateInRef,
    cepptEvaluateForCTG
};

enum class TReactivePowerModelType : uint8_t {
    rpmtIgnoreMvar,
    rpmtConstantVoltage,
    rpmtConstantMvar
};

enum class TGenLimitType : uint8_t { gltNone, gltMaxLim, gltMinLim };

enum class TPTDFErrorType : uint8_t {
    ptdfetNone,
    ptdfetBuyerOrSellerNoPFAvail,
    ptdfetNotSameIsland,
    ptdfetBuyerSellerSame,
    ptdfetSellerMaxed,
    ptdfetBuyerMaxed,
    ptdfetSellerNoOnlinePoints,
    ptdfetBuyerNoOnlinePoints,
    ptdfetMoreThanOneIsland
};

enum class TPVCZIPFactorType : uint8_t { pvcZIPSpecify, pvcZIPConstantPower, pvcZIPExistingRatios };

enum class TIGEconMeritOrderType : uint8_t { igemotNo, igemotYes, igemotMeritClose };

enum class TQVPlotType : uint8_t {
    qvplotQSync,
    qvplotQTotal,
    qvplotQTotalReserve,
    qvplotQSyncReserve
};

enum class TQVMakeUpPowerType : uint8_t { qvmupSlack, qvmupCTG };

enum class TBranchFullStatusType : uint8_t { bfstOpen, bfstClosed, bfstFromClosed, bfstToClosed };

enum class TVmCaseStatus : uint8_t { csNone, csInitialized, csSolved, csDynamics, csEdit };

enum class TAreaControl : uint8_t { acNoControl, acPFactor, acED, acASlack, acOPF, acIGASlack };

enum class TAreaActualStatus : uint8_t {
    asDefault,
    asAllGensAtMax,
    asAllGensAtMin,
    asAllGenOffAGC
};

enum class TVmAssociationType : uint8_t { assocNone, assocPhysicallyConnectedTo };

enum class TScreenObjectSelectorPurpose : uint8_t { sospNone, sospShowMisplacements };

enum class TVmImageType : uint8_t { itBitmap, itJPEG, itNone, itGIF, itMetaFile };

enum class TCtgAutoInsertElementType : uint8_t {
    caietSLine,
    caietSXF,
    caietSLineOrSXF,
    caietSGen,
    caietSBus,
    caietCombination,
    caietSShunt,
    caietS3WXF,
    caietSubstation,
    caietBusGrouping,
    caietSLineShunt,
    caietSLoad
};

enum class TSeqType : uint8_t { sqtPos, sqtNeg, sqtZero, sqtGIC };

enum class TModStatusType : uint8_t { msNone, msCreated, msModified };

enum class TPowerFlowTreatment : uint8_t { pftFullAC, pftLinearized };

enum class TVmDataModelSignalSource : uint8_t { sdossNone, sdossMAO, sdossTS, sdossMAOReproduced };

enum class TVSCDCConvDCMode : uint8_t { vscDCModeOut, vscDCModeVoltage, vscDCModePower };

enum class TVSCDCConvACMode : uint8_t { vscACModeVoltage, vscACModePowerFactor };

enum class TTSObjectType : uint8_t {
    tsotSimulation,
    tsotBus,
    tsotGen,
    tsotLoad,
    tsotSwitchedShunt,
    tsotACLine,
    tsotDCLine,
    tsotDynLoad,
    tsotDynGen,
    tsotInjectionGroup,
    tsotArea,
    tsotZone,
    tsotSubstation,
    tsotOwner,
    tsotLineShunt,
    tsotIsland,
    tsotSuperarea,
    tsotTransformer,
    tsotUnknown,
    tsotLimitSet,
    tsotInterface,
    tsotMTDC,
    tsotMTDCBus,
    tsotMTDCConverter,
    tsotMTDCLine,
    tsotVSCDCLine,
    tsotMSLine,
    tsotInjectionGroupElement,
    tsotOutstation,
    tsotDNP3Point
};

enum class TTSActionType : uint8_t {
    tsatNone,
    tsatApplyFault,
    tsatApplyFaultWithImpedance,
    tsatApplyFaultWithAdmittance,
    tsatClearFault,
    tsatOpen,
    tsatClose,
    tsatRampValues,
    tsatRampPercents,
    tsatSetPointValue,
    tsatSetPointPercent,
    tsatOpenUnderVolt,
    tsatChangeByValue,
    tsatChangeByPercent,
    tsatBypass,
    tsatNotBypass,
    tsatOpenUnderFreq,
    tsatOpenOverFreq,
    tsatInfo,
    tsatWarning,
    tsatTerminate,
    tsatTapRatio,
    tsatPhaseAngle,
    tsatStepUp,
    tsatStepDown,
    tsatLimitViol,
    tsatOpenInjectionGroupGens,
    tsatOpenInjectionGroupLoads,
    tsatOpenInjectionGroupShunts,
    tsatOpenIndividualMotor,
    tsatCloseIndividualMotor,
    tsatChangeByValueIndividualMotor,
    tsatChangeByPercentIndividualMotor,
    tsatApplyFaultForVoltage,
    tsatApplyFaultForVoltageFactor,
    tsatReClose,
    tsatOpenInjectionGroupGenLoad,
    tsatAutoControlEnable,
    tsatAutoControlDisable
};

enum class TTSTimeType : uint8_t { tsttSec, tsttCycle };

enum class TTSMonitorFilterType : uint8_t {
    tsmftAll,
    tsmftAdvancedFilter,
    tsmftLoadBusOnly,
    tsmftNonLoadBusOnly,
    tsmftAreaZone
};

enum class TTSMonitorValueMeaning : uint8_t {
    tsmvmActual,
    tsmvmPercent,
    tsmvmActualDeviation,
    tsmvmPercentDeviation,
    tsmvmDerivative
};

enum class TTSMonitorSide : uint8_t { tsmsLower, tsmsUpper };

enum class TTSMonitorActionType : uint8_t { tsmatLog, tsmatAbort, tsmatTrip };

enum class TTSModelGroup : uint8_t {
    tsmgMachSyn,
    tsmgMachVSC,
    tsmgMachInduct,
    tsmgMachWT1,
    tsmgMachWT2,
    tsmgMachWT3,
    tsmgMachWT4,
    tsmgMachSVC,
    tsmgMachStorage,
    tsmgMachClS
};

enum class TSRASImplementationType : uint8_t { tsrasDisable, tsrasAllFields, tsrasOnlyStatus };

enum class TTSRASEvaluationType : uint8_t { tsrasetNo, tsrasetYes, tsrasetdxdt };

enum class TRASToTxValidType : uint8_t {
    rastxNone,
    rastxSkip,
    rastxArmed,
    rastxNotArmed,
    rastxInvalidStatus,
    rastxInvalidAction,
    rastxNoElements,
    rastxNoModelCriteria,
    rastxInitialCondition,
    rastxInvalidModelCriteria,
    rastxNoElementsEvalInTS,
    rastxFullTS,
    rastxPartialTS,
    rastxEvaluateInRef,
    rastxDisableIfTrueInRef,
    rastxModelResultOverride,
    rastxNotSpecifiedEvalTransTime,
    rastxInvalidField,
    rastxCircularReference,
    rastxNoComponentsEvalInTS,
    rastxSomeComponentsNotEvalInTS,
    rastxSecondaryFilter,
    rastxOtherError,
    rastxFilterNotEnabled,
    rastxPreFilter,
    rastxUseAnotherFilter,
    rastxObjectNotDefined
};

enum class TPowerType : uint8_t {
    ptS,
    ptP,
    ptQ,
    ptPTDF,
    ptVolt,
    ptLODF,
    ptLODFCTGMW,
    ptNotValid,
    ptNumElements,
    ptLineRating,
    ptLineR,
    ptAngle
};

enum class TPowerFlowEquationType : uint8_t { pfetD, pfetQ, pfetP, pfetV, pfetR, pfetS };

enum class TShuntControlType : uint8_t { sctYes, sctNo, sctForce };

enum class TVmFileType : uint8_t {
    VmVmB,
    VmVmT_NeverUseThisAgain,
    VmPTI,
    VmPTI27,
    VmPTI26,
    VmPTI25,
    VmPTI24,
    VmPTI23,
    VmGE,
    VmCF,
    VmVmB5,
    VmVmC_NeverUseThisAgain,
    VmVmP,
    VmVmB6a,
    VmVmB70,
    VmVmB80,
    VmVmD,
    VmAUX,
    VmSCP,
    VmRTData,
    VmRTConfig,
    VmINI,
    VmMisc,
    VmVmB90,
    VmPTI29,
    VmVmB100,
    VmPTI30,
    VmVmB110,
    VmVmO,
    VmVmO110,
    VmGE15,
    VmGE14,
    VmGEOpt,
    VmVmB120,
    VmVmO120,
    VmIPF,
    VmPTIOpt,
    VmDB,
    VmVmB13,
    VmVmO13,
    VmPTI31,
    VmAUXSecondary,
    VmAUXLabel,
    VmVmBOpt,
    VmVmB14,
    VmVmO14,
    VmGE17,
    VmArevaCSV,
    VmPTI32,
    VmVmB15,
    VmVmO15,
    VmVmS,
    VmVmS15,
    VmGE18,
    VmVmB16,
    VmVmS16,
    VmVmO16,
    VmABBSpiderEMS,
    VmUCTE,
    VmPTI33,
    VmVmB17,
    VmVmS17,
    VmVmO17,
    VmSiemens,
    VmAUXNET,
    VmVmB18,
    VmVmS18,
    VmVmO18,
    VmGE19,
    VmOpenNet,
    VmVmB19,
    VmVmS19,
    VmVmO19,
    VmMatPower,
    VmGE21,
    VmPowerSimMF,
    VmVmB20,
    VmVmS20,
    VmVmO20,
    VmPTI34,
    VmVmB21,
    VmVmS21,
    VmVmO21
};

enum class TVmDocTransferType : uint8_t { dtmAscii, dtmImage, dtmByte };

enum class XFConfigType : uint8_t {
    WyeWye,
    GWyeWye,
    WyeGWye,
    GWyeGWye,
    WyeDelta,
    DeltaWye,
    GWyeDelta,
    DeltaGWye,
    DeltaDelta,
    GWyeGWyeShunt,
    ShuntGWyeGWye,
    GWyeWyeShunt,
    ShuntWyeGWye,
    GWyeDeltaShunt,
    ShuntDeltaGWye,
    ShuntGWyeGWyeShunt,
    xfconfig_Unknown
};

enum class TXFConfigTypeSingle : uint8_t {
    ctsUnknown,
    ctsWye,
    ctsGWye,
    ctsDelta,
    ctsShuntWye,
    ctsShuntGWye,
    ctsShuntDelta
};

enum class TAppMode : uint8_t { amBuild, amSim, amRealTime, amStudy };

enum class TAppSubMode : uint8_t {
    asmBuildCASE,
    asmSimPOWERFLOW,
    asmSimCONTINGENCY,
    asmSimATC,
    asmSimFAULT,
    asmSimPV,
    asmSimQV,
    asmSimTIMESTEP,
    asmRTRETRIEVE
};

enum class TScriptSubMode : uint8_t {
    ssmNone,
    ssmPF,
    ssmOPF,
    ssmCTG,
    ssmATC,
    ssmFault,
    ssmPV,
    ssmQV
};

// The event kinds of the script-driven simulation events. They live in their
// own namespace because the change-event machinery has a type of the same
// name.
namespace globtype {

enum class TEventType : uint8_t {
    evtNotFound,
    evtBus,
    evtLoad,
    evtCap,
    evtSShunt,
    evtGen,
    evtBranch,
    evtXF,
    evtArea,
    evtTrans,
    evtDynamics,
    evtSimulation,
    evtPOUT,
    evtSolve,
    evtPTDF,
    evtWINDOW,
    evtWRArea,
    evtWRBranch,
    evtWRBus,
    evtWRCap,
    evtWRSShunt,
    evtWRCase,
    evtWRGen,
    evtWRLoad,
    evtWRXF
};

enum class TEventField : uint8_t {
    evfNotFound,
    evfACE,
    evfAGC,
    evfAMP,
    evfAnimatedFlows,
    evfAnnotate,
    evfAnnotateEnd,
    evfArea,
    evfARHCost,
    evfARR,
    evfAVR,
    evfAWR,
    evfBEEP,
    evfCancel,
    evfClose,
    evfContinue,
    evfCostModel1,
    evfDelete,
    evfEnforceGenRampLimits,
    evfFaultOff,
    evfFaultOn,
    evfFlow,
    evfGen,
    evfIEEE,
    evfIMPEDANCE,
    evfInsert,
    evfJoin,
    evfLoad,
    evfLosses,
    evfMaximize,
    evfMinimize,
    evfMove,
    evfMVR,
    evfMVRBase,
    evfMVRDelta,
    evfMVRLimits,
    evfMVRMax,
    evfMVRMin,
    evfMW,
    evfMWBase,
    evfMWDelta,
    evfMWFIRM,
    evfMWLimits,
    evfMWMax,
    evfMWMin,
    evfMWNonFirm,
    evfMWRampLimits,
    evfOneline,
    evfOnelineDetail,
    evfOpen,
    evfOPFEnforce,
    evfOPFFastStart,
    evfPan,
    evfPAUSE,
    evfPFList,
    evfPhase,
    evfPhaseLimits,
    evfPhaseStep,
    evfPTI,
    evfRating,
    evfRatio,
    evfRatioLimits,
    evfRatioStep,
    evfRegBus,
    evfReset,
    evfResize,
    evfRestore,
    evfSeriesCapValue,
    evfSeriesCapStatus,
    evfSetVolt,
    evfShunts,
    evfSolveNewton,
    evfSolveFDPF,
    evfSpeed,
    evfStatus,
    evfSusceptance,
    evfTime,
    evfUnexpectedEvents,
    evfView,
    evfVOLTKV,
    evfVoltLimits,
    evfVOLTPU,
    evfVOLTRAD,
    evfXAXISSCALE,
    evfYAXISSCALE,
    evfZoom
};

}  // namespace globtype

// A bit set over an enumeration, bit k standing for value k, stored in Bits.
template <typename E, typename Bits>
class TEnumSet {
  public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> values) {
        for (E v : values)
            Include(v);
    }
    static constexpr TEnumSet FromBits(Bits bits) {
        TEnumSet s;
        s.bits_ = bits;
        return s;
    }
    // False for values beyond the width of the set.
    constexpr bool Contains(E v) const {
        const unsigned k = static_cast<unsigned>(v);
        return k < sizeof(Bits) * 8 && ((bits_ >> k) & 1u) != 0;
    }
    constexpr void Include(E v) {
        const unsigned k = static_cast<unsigned>(v);
        if (k < sizeof(Bits) * 8) bits_ = static_cast<Bits>(bits_ | (Bits{1} << k));
    }
    constexpr void Exclude(E v) {
        const unsigned k = static_cast<unsigned>(v);
        if (k < sizeof(Bits) * 8) bits_ = static_cast<Bits>(bits_ & ~(Bits{1} << k));
    }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr Bits ToBits() const { return bits_; }
    constexpr bool operator==(const TEnumSet&) const = default;

  private:
    Bits bits_ = 0;
};

using TBranchDeviceTypeSet = TEnumSet<TBranchDeviceType, uint16_t>;
using TOPFTypeSet = TEnumSet<OPFType, uint64_t>;
using TPartPointTypeSet = TEnumSet<TPartPointType, uint16_t>;
using TTSMonitorValueMeaningSet = TEnumSet<TTSMonitorValueMeaning, uint8_t>;
using TTSModelGroupSet = TEnumSet<TTSModelGroup, uint16_t>;

using BranchLimitArray = std::array<float, 15>;
using SmallInt3 = std::array<int16_t, 3>;
using Single10 = std::array<float, 10>;
// 16-bit elements despite the name.
using Integer10 = std::array<int16_t, 10>;

// ---- file type table ---------------------------------------------------------

struct TVmFileTypeRec {
    std::string Descr;
    std::string ShortDescr;
    std::string ext;
    uint8_t OpenIndex = 0;
    uint8_t SaveIndex = 0;
    TVmDocTransferType transferType = TVmDocTransferType::dtmAscii;
};

inline constexpr std::size_t kVmFileTypeCount = 83;
// One record per TVmFileType value; empty at start, filled by the file
// layer.
extern std::array<TVmFileTypeRec, kVmFileTypeCount> FileTypes;

// ---- name tables -------------------------------------------------------------

extern const std::array<const char*, 10> BranchDeviceTypeNames;
extern const std::array<const char*, 9> IDTypeNames;
extern const std::array<const char*, 24> OPFVariableCategoryNames;
extern const std::array<const char*, 3> CTGSpecMonStatusNames;
extern const std::array<const char*, 3> CTGUseSpecMonitoringNames;
extern const std::array<const char*, 2> QVMakeUpPowerTypeNames;
extern const std::array<const char*, 3> IGEconMeritOrderTypeNames;
extern const std::array<const char*, 30> TSObjectTypeNames;
extern const std::array<const char*, 39> TSActionTypeNames;
extern const std::array<const char*, 3> TSRASEvaluationTypeNames;
extern const std::array<const char*, 27> RASToTxValidTypeNames;

// ---- conversions ---------------------------------------------------------------

// Short name of a case file type value; empty for values without one.
std::string CaseFileTypeToText(uint8_t value);
// The case file type that a keyword names for saving (resp. opening): blanks
// around the text and one pair of surrounding double quotes are removed, then
// the keyword is compared ignoring letter case. On success the value is
// stored and the result is true; otherwise value keeps what it held.
bool TextToCaseFileType(std::string_view text, TVmFileType& value);
bool TextToCaseFileTypeForOpen(std::string_view text, TVmFileType& value);

// Number of TVmAppType values (34).
int32_t AppTypeCount();

uint8_t GetProgramMode();
bool SetProgramMode(uint8_t mode);
uint8_t GetProgramSubMode();
bool SetProgramSubMode(uint8_t mode);
// Copies the sub-mode to its saved copy and returns it.
uint8_t SaveProgramSubMode();
// Sets the sub-mode back from the saved copy.
void RestoreProgramSubMode();

// Transformer winding configurations. Side codes: 0 unknown, 1 wye, 2
// grounded wye, 3 delta, 4 shunt wye, 5 shunt grounded wye, 6 shunt delta.
std::string XFConfigTypeToText(XFConfigType value);
XFConfigType SidesToXFConfigType(uint8_t fromSide, uint8_t toSide);
void WindingConfigurationSideCodes(XFConfigType value, uint8_t& fromSide, uint8_t& toSide);
std::string XFConfigSideToText(uint8_t side);
uint8_t TextToXFConfigSide(std::string_view text);
void XFConfigTypeToSideTexts(XFConfigType value, std::string& fromText, std::string& toText);

// Monitor value meanings ("deviation kinds").
std::string DeviationKindToText(TTSMonitorValueMeaning kind);
std::string DeviationKindPrefix(TTSMonitorValueMeaning kind);
TTSMonitorValueMeaning TextToDeviationKind(std::string_view text,
                                           TTSMonitorValueMeaningSet allowed);
// The next allowed kind after current (cycling 0..4) with its text. When no
// kind of the cycle is allowed, current is returned unchanged.
TTSMonitorValueMeaning NextDeviationKind(TTSMonitorValueMeaning current,
                                         TTSMonitorValueMeaningSet allowed, std::string& text);

// Identifier styles: only "Number", "Name_KV" and "Label" are read back.
bool TextToIDType(std::string_view text, TIDType& value);
TIDType NextIDType(TIDType value);

std::string BranchFullStatusToText(TBranchFullStatusType status);
void ClearLimitArray(BranchLimitArray& limits);

// Letters for indices: 1 is "A".
std::string IndexToLetter(uint8_t index, uint8_t maximum);
uint8_t LetterToIndex(std::string_view text, uint8_t defaultIndex, uint8_t maximum);
uint8_t NextLetterIndex(uint8_t index, uint8_t maximum);

}  // namespace kx
