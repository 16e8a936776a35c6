#pragma once
// Enumerations of the option sets that the program shares. They are kept
// here, with the same names, order and byte size as the program-wide
// enumeration table, because that table cannot be included beside the
// object base's own types (both declare the identification type); when the
// two are reconciled, this header includes the table instead.
#include <cstdint>

namespace kx {

// The analysis-tool types; the ordinal indexes the option-class registry
// and every application list.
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

enum class TReactivePowerModelType : uint8_t {
    rpmtIgnoreMvar,
    rpmtConstantVoltage,
    rpmtConstantMvar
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

enum class TPreFaultProfileType : uint8_t {
    pfpSolved,
    pfpFlatIEC,
    pfpFlatClassic,
    pfpUseExisting,
    pfpFlat
};

}  // namespace kx
