// The naming side of the bus's field protocol: the variable names the bus
// registers (with their base-case storage), the field chooser's entries,
// the column headers and descriptions, the kind of device a summed field
// belongs to, the pad width in auxiliary files and the owner link made
// after a bus is created from a file.
#include <algorithm>
#include <map>
#include <set>

#include "case/BusDevices.hpp"
#include "case/BusFieldTables.hpp"
#include "case/BusFields.hpp"
#include "case/Ownership.hpp"
#include "case/PowerSystem.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/DisplayUnits.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/LimitNames.hpp"
#include "objects/SimSolutionOptions.hpp"
#include "objects/VariableNameManager.hpp"

namespace kx {
namespace busfield {

namespace {

// clang-format off
const std::vector<VarRow> kRows = {
    // Identity, keys and kind
    {"Number", 1, 0, 'I', "", 'c', 0},
    {"Name", 2, 0, 'T', "", 'c', 0},
    {"NameNomkV", 980, 0, 'T', "", 'c', 0},
    {"LongName", 452, 0, 'T', "", '-', 0},
    {"Status", 1118, 0, 'T', "", 'c', 0},
    {"BusCat", 272, 0, 'T', "", '-', 0},
    {"Equiv", 399, 0, 'T', "", '-', 0},
    {"IsStarBus", 3555, 0, 'T', "", '-', 0},
    {"DummyMS3XF", 1430, 0, 'T', "", 'k', 0},
    {"TopologyBusType", 3037, 0, 'T', "", 'c', 0},
    {"ImplicitBreakers", 4184, 0, 'T', "", '-', 0},
    {"BreakerGroupNum", 4660, 0, 'I', "", '-', 0},
    {"PrimaryNode", 2220, 0, 'I', "", '-', 0},
    {"SubnetNode", 2220, 1, 'I', "", '-', 0},
    {"SuperBusNodes", 2219, 0, 'T', "", '-', 0},
    {"EPCType", 2007, 0, 'I', "", '-', 0},
    {"RAWType", 2007, 1, 'I', "", '-', 0},
    {"EMSID", 2191, 0, 'T', "", 'g', 0},
    {"EMSType", 4363, 0, 'T', "", 'g', 0},
    {"EMSViolID", 4633, 0, 'T', "", '-', 0},
    {"DataMaintainerInheritBlock", 4589, 0, 'T', "", 'b', 0},
    {"Priority", 2578, 0, 'I', "", 'g', 0},
    {"SlackPriority", 2578, 1, 'I', "", '-', 0},
    {"Slack", 651, 0, 'T', "", 'b', 0},
    {"Scale", 405, 0, 'T', "", '-', 0},
    {"TimeStepSelected", 1036, 0, 'T', "", '-', 0},
    {"Monitor", 449, 0, 'T', "", 'c', 0},
    {"MonitorActual", 449, 1, 'T', "", 'b', 0},
    {"ViolatedNormal", 449, 2, 'T', "", 'b', 0},
    // Connections and neighbours
    {"CountConnections", 1447, 0, 'I', "", '-', 0},
    {"NeighborsInservice", 761, 0, 'I', "", '-', 0},
    {"Neighbors", 761, 1, 'I', "", '-', 0},
    {"NeighborListInservice", 1980, 0, 'T', "", '-', 0},
    {"NeighborList", 1980, 1, 'T', "", '-', 0},
    {"ZBRPrimary", 983, 0, 'I', "", '-', 0},
    {"ZBRNeighbors", 984, 0, 'T', "", '-', 0},
    // Voltage
    {"Vpu", 3, 0, 'S', "pu", 'c', 8},
    {"kV", 4, 0, 'S', "KV", 'c', 0},
    {"NomkV", 5, 0, 'S', "KV", 'c', 0},
    {"Vangle", 6, 0, 'S', "deg", 'c', 8},
    {"VangleRad", 7, 0, 'S', "rad", 'c', 8},
    {"VpuReal", 8, 0, 'S', "pu", 'c', 0},
    {"VpuImag", 9, 0, 'S', "pu", 'c', 0},
    {"VpuA", 437, 0, 'S', "pu", '-', 0},
    {"VpuB", 437, 1, 'S', "pu", '-', 0},
    {"VpuC", 437, 2, 'S', "pu", '-', 0},
    {"VangleA", 439, 0, 'S', "deg", '-', 0},
    {"VangleB", 439, 1, 'S', "deg", '-', 0},
    {"VangleC", 439, 2, 'S', "deg", '-', 0},
    // Area, zone, balancing authority, substation, owner, island
    {"AreaNumber", 33, 0, 'I', "", 'c', 0},
    {"AreaName", 34, 0, 'T', "", 'c', 0},
    {"IsAreaSlack", 4793, 0, 'T', "", 'c', 0},
    {"ZoneNumber", 36, 0, 'I', "", 'c', 0},
    {"ZoneName", 37, 0, 'T', "", 'c', 0},
    {"BANumber", 4422, 0, 'I', "", 'c', 0},
    {"BAName", 4421, 0, 'T', "", 'c', 0},
    {"SuperAreaName", 68, 0, 'T', "", '-', 0},
    {"SubNumber", 453, 0, 'I', "", 'c', 0},
    {"SubName", 454, 0, 'T', "", 'c', 0},
    {"SubIDExtra", 455, 0, 'T', "", 'c', 0},
    {"OwnerNumber", 304, 0, 'I', "", 'c', 0},
    {"OwnerName", 305, 0, 'T', "", 'c', 0},
    {"IslandNumber", 435, 0, 'I', "", '-', 0},
    {"IslandSolved", 207, 0, 'T', "", '-', 0},
    // Geography
    {"Latitude", 1526, 0, 'S', "", 'c', 9},
    {"Longitude", 1527, 0, 'S', "", 'c', 9},
    {"LatitudeString", 1528, 0, 'T', "", 'c', 0},
    {"LongitudeString", 1529, 0, 'T', "", 'c', 0},
    {"Datum", 1532, 0, 'T', "", 'g', 0},
    {"SubLatitude", 1526, 1, 'S', "", '-', 0},
    {"SubLongitude", 1527, 1, 'S', "", '-', 0},
    {"UTMMGRS", 1546, 0, 'T', "", 'c', 0},
    {"UTMNorthSouth", 3478, 0, 'T', "", 'c', 0},
    {"UTMLongitudeZone", 3479, 0, 'I', "", 'c', 0},
    {"UTMNorthing", 3480, 0, 'S', "", 'c', 0},
    {"UTMEasting", 3481, 0, 'S', "", 'c', 0},
    {"SubUTMNorthSouth", 3478, 1, 'T', "", '-', 0},
    {"SubUTMLongitudeZone", 3479, 1, 'I', "", '-', 0},
    {"SubUTMNorthing", 3480, 1, 'S', "", '-', 0},
    {"SubUTMEasting", 3481, 1, 'S', "", '-', 0},
    // Load, generation, shunts and injections
    {"LoadMW", 12, 0, 'S', "ppp", 'c', 0},
    {"LoadMvar", 13, 0, 'S', "qqq", 'c', 0},
    {"LoadMVA", 415, 0, 'S', "sss", 'c', 0},
    {"LoadPowerFactor", 1177, 0, 'S', "pf", 'c', 0},
    {"LoadShuntPowerFactor", 1177, 1, 'S', "pf", 'c', 0},
    {"GenMW", 14, 0, 'S', "ppp", 'c', 0},
    {"GenMvar", 15, 0, 'S', "qqq", 'c', 0},
    {"GenMWMin", 94, 0, 'S', "ppp", 'c', 0},
    {"GenMWMax", 95, 0, 'S', "ppp", 'c', 0},
    {"GenMvarMin", 97, 0, 'S', "qqq", 'c', 0},
    {"GenMvarMax", 98, 0, 'S', "qqq", 'c', 0},
    {"GenMWPercent", 4855, 0, 'S', "", '-', 0},
    {"GenMvarPercent", 4854, 0, 'S', "", '-', 0},
    {"ActG", 16, 0, 'S', "ppp", 'c', 0},
    {"NomG", 16, 1, 'S', "ppp", 'c', 0},
    {"ActB", 17, 0, 'S', "qqq", 'c', 0},
    {"NomB", 17, 1, 'S', "qqq", 'c', 0},
    {"ShuntMvar", 18, 0, 'S', "qqq", 'c', 0},
    {"ShuntMvarNom", 18, 1, 'S', "qqq", 'c', 0},
    {"ShuntMvarNomMax", 283, 0, 'S', "qqq", 'c', 0},
    {"ShuntMvarNomMin", 284, 0, 'S', "qqq", 'c', 0},
    {"ShuntMW", 1265, 0, 'S', "ppp", 'c', 0},
    {"ShuntMWNom", 1265, 1, 'S', "ppp", 'c', 0},
    {"ShuntTotalMVACap", 4162, 0, 'S', "", '-', 0},
    {"ShuntTotalMVACapInservice", 4162, 1, 'S', "", '-', 0},
    {"DistMW", 4305, 0, 'S', "ppp", 'c', 0},
    {"DistMvar", 4306, 0, 'S', "qqq", 'c', 0},
    {"NetMW", 1769, 0, 'S', "ppp", 'c', 0},
    {"NetMvar", 1770, 0, 'S', "qqq", 'c', 0},
    {"NetMVA", 1771, 0, 'S', "sss", 'c', 0},
    {"MismatchP", 26, 0, 'S', "ppp", '-', 0},
    {"MismatchQ", 27, 0, 'S', "qqq", '-', 0},
    {"MismatchS", 28, 0, 'S', "sss", '-', 0},
    {"ThroughFlowMW", 132, 0, 'S', "ppp", 'g', 0},
    {"ThroughFlowMvar", 133, 0, 'S', "qqq", 'g', 0},
    {"MWDistance", 316, 0, 'S', "ppp*D", '-', 0},
    {"TSDistGen", 4312, 0, 'T', "", 'g', 0},
    {"TSDistGenMVABase", 478, 0, 'S', "sss", 'g', 0},
    {"TSDistEquiv", 3833, 0, 'T', "", 'g', 0},
    {"TSDistEquivMVABase", 4671, 0, 'S', "", 'g', 0},
    // Remote regulation and voltage droop
    {"GenRemRegVoltSet", 19, 0, 'S', "pu", '-', 0},
    {"GenRemRegVoltError", 20, 0, 'S', "pu", '-', 0},
    {"GenRemRegAVR", 21, 0, 'T', "", '-', 0},
    {"GenRemRegMvar", 22, 0, 'S', "qqq", '-', 0},
    {"GenRemRegMvarMin", 23, 0, 'S', "qqq", '-', 0},
    {"GenRemRegMvarMax", 24, 0, 'S', "qqq", '-', 0},
    {"RegCount", 372, 0, 'I', "", '-', 0},
    {"RegList", 1666, 0, 'T', "", '-', 0},
    {"RegXFList", 1666, 1, 'T', "", '-', 0},
    {"RegShuntList", 1666, 2, 'T', "", '-', 0},
    {"RegGenList", 1666, 3, 'T', "", '-', 0},
    {"RegVSCDCList", 1666, 4, 'T', "", '-', 0},
    {"DroopMvarArriving", 4770, 0, 'S', "", '-', 0},
    {"DroopMvarGenRegBus", 4773, 0, 'S', "", '-', 0},
    {"DroopMvarCurve", 4774, 0, 'S', "", '-', 0},
    {"DroopMvarMismatch", 4774, 1, 'S', "", '-', 0},
    {"DroopCountEquation", 2212, 0, 'I', "", '-', 0},
    {"DroopCountGen", 2212, 1, 'I', "", '-', 0},
    {"DroopNames", 2767, 0, 'T', "", '-', 0},
    {"DroopValidation", 2257, 0, 'T', "", '-', 0},
    // Voltage limits
    {"LimitSet", 460, 0, 'T', "", 'c', 0},
    {"UseSpecificLimits", 389, 0, 'T', "", 'b', 0},
    {"LimitHighUsed", 391, 0, 'S', "pu", '-', 0},
    {"LimitLowUsed", 390, 0, 'S', "pu", '-', 0},
    {"LimitHighA", 391, 1, 'S', "pu", 'g', 0},
    {"LimitLowA", 390, 1, 'S', "pu", 'g', 0},
    {"LimitHighB", 391, 2, 'S', "pu", 'g', 0},
    {"LimitLowB", 390, 2, 'S', "pu", 'g', 0},
    {"LimitHighC", 391, 3, 'S', "pu", 'g', 0},
    {"LimitLowC", 390, 3, 'S', "pu", 'g', 0},
    {"LimitHighD", 391, 4, 'S', "pu", 'g', 0},
    {"LimitLowD", 390, 4, 'S', "pu", 'g', 0},
    {"LimitHighUsedCTG", 1673, 0, 'S', "pu", '-', 0},
    {"LimitLowUsedCTG", 1672, 0, 'S', "pu", '-', 0},
    // Contingency results
    {"CTGViol", 208, 0, 'I', "", '-', 0},
    {"CTGMaxVolt", 403, 0, 'S', "pu", '-', 0},
    {"CTGMaxVoltName", 408, 0, 'T', "", '-', 0},
    {"CTGMinVolt", 404, 0, 'S', "pu", '-', 0},
    {"CTGMinVoltName", 409, 0, 'T', "", '-', 0},
    {"CTGMaxdVdQ", 1623, 0, 'S', "", '-', 0},
    {"CTGMaxdVdQName", 1624, 0, 'T', "", '-', 0},
    {"CTGMinNegdVdQ", 1623, 1, 'S', "", '-', 0},
    {"CTGMinNegdVdQName", 1624, 1, 'T', "", '-', 0},
    {"CTGCompNewViol", 424, 0, 'I', "", '-', 0},
    {"CTGCompWorstMaxVoltChange", 645, 0, 'S', "pu", '-', 0},
    {"CTGCompWorstMaxVoltNew", 645, 1, 'S', "pu", '-', 0},
    {"CTGCompWorstMaxVolt", 645, 2, 'S', "pu", '-', 0},
    {"CTGCompWorstMinVoltChange", 647, 0, 'S', "pu", '-', 0},
    {"CTGCompWorstMinVoltNew", 647, 1, 'S', "pu", '-', 0},
    {"CTGCompWorstMinVolt", 647, 2, 'S', "pu", '-', 0},
    {"CTGLoadThrow", 4067, 0, 'T', "", '-', 0},
    {"CTGLoadThrowNum", 1, 1, 'I', "", '-', 0},
    {"CTGLoadThrowNameNomkV", 980, 1, 'T', "", '-', 0},
    // OPF, marginal costs and losses
    {"MargCostMW", 29, 0, 'S', "$$$/ppph", 'g', 0},
    {"MargCostMvar", 30, 0, 'S', "$$$/qqqh", 'g', 0},
    {"MargCostVolt", 31, 0, 'S', "$$$/h", 'g', 0},
    {"MargCostMWEnergy", 1151, 0, 'S', "$$$/ppph", 'g', 0},
    {"MargCostMWCong", 1152, 0, 'S', "$$$/ppph", 'g', 0},
    {"MargCostMWLoss", 1153, 0, 'S', "$$$/ppph", 'g', 0},
    {"MargCostMvarCong", 1211, 0, 'S', "$$$/qqqh", 'g', 0},
    {"MargCostMvarLoss", 1212, 0, 'S', "$$$/qqqh", 'g', 0},
    {"MargCostAngle", 3862, 0, 'S', "", '-', 0},
    {"MargCostMWValue", 428, 0, 'S', "$$$/ppph", '-', 0},
    {"MargCostMvarValue", 1181, 0, 'S', "$$$/qqqh", '-', 0},
    {"MargControl", 988, 0, 'S', "", '-', 0},
    {"OPFVoltBinding", 388, 0, 'T', "", '-', 0},
    {"OPFAngleBinding", 388, 1, 'T', "", '-', 0},
    {"OPFUnenforceableVolt", 392, 0, 'S', "", '-', 0},
    {"OPFUnenforceableAngle", 3863, 0, 'T', "", '-', 0},
    {"OPFAngleSpecified", 3858, 0, 'S', "", '-', 0},
    {"OPFAngleTolerance", 3859, 0, 'S', "", '-', 0},
    {"LossSensMW", 10, 0, 'S', "", '-', 0},
    {"LossSensMvar", 11, 0, 'S', "", '-', 0},
    {"LossPenFact", 246, 0, 'S', "", 'k', 0},
    {"DCLossMultiplier", 1128, 0, 'S', "", 'g', 0},
    // Sensitivities
    {"SensdValuedPinj", 270, 0, 'S', "", 'g', 0},
    {"SensdValuedQinj", 271, 0, 'S', "", 'g', 0},
    {"SensdValuedVset", 282, 0, 'S', "", 'g', 0},
    {"SensdVdPself", 1574, 0, 'S', "", '-', 0},
    {"SensdVdPtrans", 1575, 0, 'S', "", '-', 0},
    {"SensdVdQself", 783, 0, 'S', "", '-', 0},
    {"SensdVdQtrans", 1576, 0, 'S', "", '-', 0},
    {"SensdAngledPinj", 1627, 0, 'S', "", '-', 0},
    {"SensdAngledPtrans", 1627, 1, 'S', "", '-', 0},
    {"SensdAngledPself", 1627, 2, 'S', "", '-', 0},
    {"SensdAngledQinj", 1628, 0, 'S', "", '-', 0},
    {"SensdAngledQtrans", 1628, 1, 'S', "", '-', 0},
    {"SensdAngledQself", 1628, 2, 'S', "", '-', 0},
    {"SensdVdControl", 3427, 0, 'S', "", '-', 0},
    {"SensdAngledControl", 3428, 0, 'S', "", '-', 0},
    {"SensdQdControl", 3430, 0, 'S', "", '-', 0},
    {"SenseVoltControlUp", 4867, 0, 'S', "", '-', 0},
    {"SenseVoltControlDown", 4867, 1, 'S', "", '-', 0},
    {"ETLR", 1231, 0, 'S', "", '-', 0},
    {"WTLR", 1232, 0, 'S', "", '-', 0},
    {"SensdValuedPinjMult", 1229, 0, 'S', "", '-', 0},
    {"SensMultMeterMultControl", 3881, 0, 'S', "", '-', 0},
    {"LikelyLowSolution", 4871, 0, 'T', "", '-', 0},
    {"HasNegativeReactanceBranches", 4872, 0, 'T', "", '-', 0},
    // PV and QV analysis
    {"PVMonVpu", 331, 0, 'T', "", '-', 0},
    {"PVMonVangle", 332, 0, 'T', "", '-', 0},
    {"PVMonLoadMW", 334, 0, 'T', "", '-', 0},
    {"PVMonLoadMvar", 335, 0, 'T', "", '-', 0},
    {"PVMonShuntMvar", 1162, 0, 'T', "", '-', 0},
    {"PVMonKV", 1295, 0, 'T', "", '-', 0},
    {"PVMonSensdVdQself", 782, 0, 'T', "", '-', 0},
    {"PVMonSensdVdPtrans", 1616, 0, 'T', "", '-', 0},
    {"QVSelected", 4124, 0, 'T', "", '-', 0},
    {"QVMinVolt", 532, 0, 'S', "", '-', 0},
    {"QVMaxVolt", 533, 0, 'S', "", '-', 0},
    {"QVStepSize", 534, 0, 'S', "", '-', 0},
    // Fault analysis
    {"FaultVpuPos", 456, 0, 'S', "pu", '-', 0},
    {"FaultVpuNeg", 456, 1, 'S', "pu", '-', 0},
    {"FaultVpuZero", 456, 2, 'S', "pu", '-', 0},
    {"FaultVanglePos", 458, 0, 'S', "deg", '-', 0},
    {"FaultVangleNeg", 458, 1, 'S', "deg", '-', 0},
    {"FaultVangleZero", 458, 2, 'S', "deg", '-', 0},
    {"FaultThevImpPos", 648, 0, 'S', "pu", '-', 0},
    {"FaultThevImpNeg", 648, 1, 'S', "pu", '-', 0},
    {"FaultThevImpZero", 648, 2, 'S', "pu", '-', 0},
    {"FaultThevImpR", 3376, 0, 'S', "", '-', 0},
    {"FaultThevImpX", 3376, 1, 'S', "", '-', 0},
    {"FaultCurMag", 1794, 0, 'S', "p.u.", '-', 0},
    {"FaultCurAngle", 1795, 0, 'S', "deg", '-', 0},
    {"DriveZR", 4519, 0, 'S', "", '-', 0},
    {"DriveZX", 4519, 1, 'S', "", '-', 0},
    {"DriveZMag", 4519, 2, 'S', "", '-', 0},
    {"DriveZDeg", 4519, 3, 'S', "", '-', 0},
    // Geomagnetically induced currents
    {"GICDCVolt", 3544, 0, 'S', "Volts", 'g', 0},
    {"GICSubDCVoltGround", 3542, 0, 'S', "Volts", 'g', 0},
    {"GICSubDCVoltNeutral", 3543, 0, 'S', "Volts", 'g', 0},
    {"GICResistance", 3613, 0, 'S', "Ohms", '-', 0},
    {"GICConductance", 3614, 0, 'S', "Simens", '-', 0},
    {"GICAmpsToNeutral", 3615, 0, 'S', "Amps", 'g', 0},
    {"GICNortonI", 4164, 0, 'S', "Amps", '-', 0},
    {"GeomagneticLatitude", 4165, 0, 'S', "", '-', 0},
    {"GeomagneticLongitude", 4166, 0, 'S', "", '-', 0},
    {"GICLatitudeScalar", 4167, 0, 'S', "", '-', 0},
    {"GICEarthResistivityScalar", 4194, 0, 'S', "", '-', 0},
    {"GICTotalEfieldScalar", 4195, 0, 'S', "", '-', 0},
    {"GICElectricFieldVKM", 3661, 0, 'S', "", '-', 0},
    {"GICElectricFieldVMile", 3661, 1, 'S', "", '-', 0},
    {"GICElectricFieldDeg", 4504, 0, 'S', "", '-', 0},
    {"GICBusIgnoreFull", 4798, 0, 'T', "", '-', 0},
};
// clang-format on

// Fields the bus answers without a registered name, with the name and the
// value kind of their row in the field table.
struct UnnamedRow {
    uint16_t field;
    const char* tableName;
    TSGFieldTypeType kind;
};
const std::vector<UnnamedRow> kUnnamed = {
    {25, "BusRGGenNum", TSGFieldTypeType::SGFieldTypeInteger},
    {32, "BusLambda", TSGFieldTypeType::SGFieldTypeSingle},
    {361, "BusPout", TSGFieldTypeType::SGFieldTypeString},
    {471, "BusLODFAngle", TSGFieldTypeType::SGFieldTypeSingle},
    {472, "GenLODFMW", TSGFieldTypeType::SGFieldTypeSingle},
    {563, "YBus", TSGFieldTypeType::SGFieldTypeString},
    {568, "JacID", TSGFieldTypeType::SGFieldTypeString},
    {569, "JacElement", TSGFieldTypeType::SGFieldTypeSingle},
    {644, "BusMaxVoltageCTGCompare", TSGFieldTypeType::SGFieldTypeSingle},
    {646, "BusMinVoltageCTGCompare", TSGFieldTypeType::SGFieldTypeSingle},
    {985, "BusRegHeadNum", TSGFieldTypeType::SGFieldTypeString},
    {986, "BusRegSlave", TSGFieldTypeType::SGFieldTypeString},
    {1057, "PosSeqMatrix", TSGFieldTypeType::SGFieldTypeString},
    {1058, "NegSeqMatrix", TSGFieldTypeType::SGFieldTypeString},
    {1059, "ZeroSeqMatrix", TSGFieldTypeType::SGFieldTypeString},
    {1178, "Frequency", TSGFieldTypeType::SGFieldTypeSingle},
    {1288, "BGNominalkvRange", TSGFieldTypeType::sgFieldTypeVector},
    {2835, "BPMatEle", TSGFieldTypeType::SGFieldTypeSingle},
    {2836, "BPPMatEle", TSGFieldTypeType::SGFieldTypeSingle},
    {3940, "PowerFlowTreatment", TSGFieldTypeType::SGFieldTypeString},
    {4200, "SubSanityBusField", TSGFieldTypeType::SGFieldTypeSingle},
};

// Table names that differ from the name registered at location 0.
const std::map<uint16_t, const char*> kTableNameOverride = {{1666, "BusPVRegString"}};

// The slots of the generic base-case store follow this order within each
// kind of value (the registration of the other names does not touch them).
const char* const kGenericOrder[] = {"DCLossMultiplier",
                                     "GICAmpsToNeutral",
                                     "GICDCVolt",
                                     "GICSubDCVoltGround",
                                     "GICSubDCVoltNeutral",
                                     "LimitHighA",
                                     "LimitLowA",
                                     "LimitHighB",
                                     "LimitLowB",
                                     "LimitHighC",
                                     "LimitLowC",
                                     "LimitHighD",
                                     "LimitLowD",
                                     "MargCostMvar",
                                     "MargCostMvarCong",
                                     "MargCostMvarLoss",
                                     "MargCostMW",
                                     "MargCostMWCong",
                                     "MargCostMWEnergy",
                                     "MargCostMWLoss",
                                     "MargCostVolt",
                                     "SensdValuedPinj",
                                     "SensdValuedQinj",
                                     "SensdValuedVset",
                                     "ThroughFlowMvar",
                                     "ThroughFlowMW",
                                     "TSDistEquivMVABase",
                                     "TSDistGenMVABase",
                                     "Priority",
                                     "Datum",
                                     "EMSID",
                                     "EMSType",
                                     "TSDistEquiv",
                                     "TSDistGen",
                                     "MonitorActual",
                                     "ViolatedNormal",
                                     "Slack",
                                     "DataMaintainerInheritBlock",
                                     "UseSpecificLimits"};

TSGFieldTypeType kindOf(char t) {
    switch (t) {
        case 'I':
            return TSGFieldTypeType::SGFieldTypeInteger;
        case 'T':
            return TSGFieldTypeType::SGFieldTypeString;
        default:
            return TSGFieldTypeType::SGFieldTypeSingle;
    }
}

TBCFieldStorage storageOf(char s) {
    switch (s) {
        case 'c':
            return TBCFieldStorage::bcfsCustom;
        case 'k':
            return TBCFieldStorage::bcfsCalculated;
        case 'g':
            return TBCFieldStorage::bcfsGeneric;
        case 'b':
            return TBCFieldStorage::bcfsGenericBoolean;
        default:
            return TBCFieldStorage::bcfsNone;
    }
}

void registerRow(const ClassInfo& self, IVmVariableNameManager& m, const VarRow& r) {
    TSGFieldTypeRec rec{r.field, r.loc};
    if (r.storage == '-')
        m.AddVariableNameTypeUnits(&self, r.name, TSGFieldTypeType::sgFieldTypeUseDefault, "", rec);
    else
        m.AddVariableNameTypeUnitsAndBaseCase(
            &self, r.name, TSGFieldTypeType::sgFieldTypeUseDefault, "", rec, storageOf(r.storage));
}

bool isNamedField(uint16_t f) {
    static const std::set<uint16_t> named = [] {
        std::set<uint16_t> s;
        for (const VarRow& r : kRows)
            s.insert(r.field);
        return s;
    }();
    return named.count(f) != 0;
}

// --- Captions -------------------------------------------------------------

std::string caption(const ClassInfo& c, uint16_t f, int32_t l) {
    return GetObjectFieldCaption(c, f, l);
}
std::string header(const ClassInfo& c, uint16_t f, int32_t l) {
    return GetObjectHeaderCaption(c, f, l);
}
std::string description(const ClassInfo& c, uint16_t f, int32_t l) {
    return GetObjectDescriptionCaption(c, f, l);
}

// The suffix that names a location of the phase, sequence and impedance
// fields; empty for a field without one.
bool locationSuffix(uint16_t f, int32_t loc, std::string& suffix) {
    static const char* const phase[] = {" A", " B", " C"};
    static const char* const seq[] = {" +", " -", " 0"};
    switch (f) {
        case 437:
        case 439:
            suffix = loc >= 0 && loc <= 2 ? phase[loc] : "";
            return true;
        case 456:
        case 458:
        case 648:
            suffix = loc >= 0 && loc <= 2 ? seq[loc] : "";
            return true;
        case 3376:
            suffix = loc == 0 ? " R" : loc == 1 ? " X" : "";
            return true;
        default:
            return false;
    }
}

int32_t maxLocationOf(uint16_t f) {
    switch (f) {
        case 1:
        case 16:
        case 17:
        case 18:
        case 388:
        case 761:
        case 980:
        case 1177:
        case 1265:
        case 1526:
        case 1527:
        case 1623:
        case 1624:
        case 1980:
        case 2007:
        case 2212:
        case 2220:
        case 2578:
        case 3478:
        case 3479:
        case 3480:
        case 3481:
        case 3661:
        case 4162:
        case 4774:
        case 4867:
        case 3376:
            return 1;
        case 449:
        case 645:
        case 647:
        case 1627:
        case 1628:
        case 4871:
        case 437:
        case 439:
        case 456:
        case 458:
        case 648:
            return 2;
        case 4519:
            return 3;
        case 1666:
        case 390:
        case 391:
            return 4;
        default:
            return 0;
    }
}

// Fields whose availability follows a rule of their own at any location:
// every field with more than one location, and these single-location ones.
bool hasLocationRule(uint16_t f) {
    if (maxLocationOf(f) > 0) return true;
    switch (f) {
        case 6:
        case 7:
        case 428:
        case 988:
        case 1181:
        case 1229:
        case 1794:
        case 1795:
        case 3881:
            return true;
        default:
            return false;
    }
}

bool isLoadCaptioned(uint16_t f) {
    return f == 478 || f == 3833 || f == 4312 || f == 4671;
}

std::string parentAvail(const ClassInfo& self, uint16_t f, int32_t loc, int32_t& maxLoc,
                        TVmGenericDataModel* dm) {
    (void)self;
    return TPSElement::Class().SGGetFieldAvail(f, loc, maxLoc, dm);
}

std::string availability(const ClassInfo& self, uint16_t f, int32_t loc, int32_t& maxLoc,
                         TVmGenericDataModel* dm) {
    std::string text;
    maxLoc = 0;
    if (loc == 0) {
        // The feeder fields (3833, 4671) and the power-flow treatment (3940)
        // are enterable and written to files, so they are offered too: a
        // field that is not offered cannot be read back from a file.
        if (isLoadCaptioned(f))
            text = caption(TBusLoad::Class(), f, 0);
        else if ((isNamedField(f) && !hasLocationRule(f)) || f == 1178 || f == 3940)
            text = caption(self, f, 0);
    }
    if (hasLocationRule(f)) {
        std::string suffix;
        std::string ruled;
        if (f == 390 || f == 391) {
            maxLoc = 4;
            ruled = loc == 0
                        ? caption(self, f, 0)
                        : caption(self, f, 1) + " " + BusLimitNames().GetLimitDescription(loc - 1);
            if (loc < 0) ruled.clear();
        } else if (locationSuffix(f, loc, suffix)) {
            maxLoc = maxLocationOf(f);
            if (!suffix.empty()) ruled = caption(self, f, 0) + suffix;
        } else if (f == 428 || f == 1181) {
            ruled = caption(self, f, 0) + "\\Price details per constraint appear here";
        } else if (f == 988) {
            ruled = caption(self, f, 0) + "\\Controls appear here";
        } else if (f == 1229 || f == 3881) {
            ruled = caption(self, f, 0);
        } else {
            maxLoc = maxLocationOf(f);
            ruled = caption(self, f, loc);
        }
        if (!ruled.empty()) text = ruled;
    }
    if (text.empty() && f != 428 && f != 988 && f != 1181) {
        text = parentAvail(self, f, loc, maxLoc, dm);
        if (text.empty()) maxLoc = 0;
    }
    return text;
}

bool hasOwnHeader(uint16_t f) {
    return (isNamedField(f) && f != 2219) || f == 1178 || f == 3940 || f == 4200 || f == 25 ||
           f == 32;
}

std::string colHeader(const ClassInfo& self, uint16_t f, int32_t loc, TVmGenericDataModel* dm) {
    std::string text;
    std::string suffix;
    const TPowerSystem* ps = caseOfDataModel() ? caseOfDataModel()(dm) : nullptr;
    if (TBus::IsNetworkMatrixField(f)) {
        text = TBus::NetworkMatrixColHeader(self, ps, f, loc);
    } else if (f == 25) {
        text = header(self, 25, 0) + (loc != 0 ? std::to_string(loc) : std::string());
    } else if (f == 32) {
        text = self.SGGetColHeader(29, loc, dm);
    } else if (f == 390 || f == 391) {
        text = loc == 0 ? header(self, f, 0)
                        : header(self, f, 0) + " " + BusLimitNames().GetLimitColHeader(loc - 1);
    } else if (locationSuffix(f, loc, suffix)) {
        text = header(self, f, 0) + suffix;
    } else if (isLoadCaptioned(f)) {
        text = header(TBusLoad::Class(), f, loc);
    } else if (f == 428 || f == 1181 || f == 988) {
        text.clear();  // row texts of the OPF tableau; the case keeps none here
    } else if (f == 1229 || f == 3881) {
        text = header(self, f, 0);
    } else if (hasOwnHeader(f)) {
        text = header(self, f, loc);
    }
    if (text.empty()) text = TPSElement::Class().SGGetColHeader(f, loc, dm);
    return text;
}

std::string fieldDescription(const ClassInfo& self, uint16_t f, int32_t loc) {
    std::string suffix;
    std::string text;
    if (f == 390 || f == 391) {
        text = description(self, f, loc >= 1 ? 0 : loc);
        if (loc >= 1) text += " " + BusLimitNames().GetLimitDescription(loc - 1);
    } else if (f == 428 || f == 988 || f == 1181 || f == 1229 || f == 3881) {
        text = description(self, f, 0);
    } else if (locationSuffix(f, loc, suffix)) {
        text = description(self, f, 0) + suffix;
    } else if (isLoadCaptioned(f)) {
        text = description(TBusLoad::Class(), f, loc);
    } else if ((isNamedField(f) && f != 2219) || f == 25 || f == 1178 || f == 3940 || f == 4200) {
        text = description(self, f, loc);
    }
    if (text.empty()) text = TPSElement::Class().sgGetFieldDescription(f, loc);
    return text;
}

}  // namespace

const std::vector<VarRow>& variableRows() {
    return kRows;
}

const std::vector<uint16_t>& unnamedFields() {
    static const std::vector<uint16_t> list = [] {
        std::vector<uint16_t> v;
        for (const UnnamedRow& u : kUnnamed)
            v.push_back(u.field);
        return v;
    }();
    return list;
}

const std::vector<uint16_t>& allFields() {
    static const std::vector<uint16_t> list = [] {
        std::set<uint16_t> s;
        for (const VarRow& r : kRows)
            s.insert(r.field);
        for (const UnnamedRow& u : kUnnamed)
            s.insert(u.field);
        return std::vector<uint16_t>(s.begin(), s.end());
    }();
    return list;
}

double mvaBase(const TBus& b) {
    double base = b.BusPS ? b.BusPS->SystemMVABase : SystemMVABase();
    return base * DisplayPowerUnitFactor();
}

bool dcMode() {
    return TSimSolutionOptions::values().DCPFMode;
}

std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string upperTrimmed(const std::string& s) {
    std::string t = trimmed(s);
    for (char& ch : t)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return t;
}

void declareTableRows() {
    // Rows of the field table for the field numbers the bus answers, made
    // after the other case classes so that a name one of them gives its row
    // is not taken by a bus row (field-table names are unique).
    auto declare = [](uint16_t f, const char* name, TSGFieldTypeType kind, const char* units) {
        if (globalFieldKnown(f) || findGlobalFieldByName(name) >= 0) return;
        declareGlobalField(f, name, name, kind, units);
    };
    std::map<uint16_t, const VarRow*> first;
    for (const VarRow& r : kRows)
        if (r.loc == 0 && !first.count(r.field)) first[r.field] = &r;
    for (const auto& [f, r] : first) {
        auto o = kTableNameOverride.find(f);
        declare(f, o != kTableNameOverride.end() ? o->second : r->name, kindOf(r->type), r->units);
    }
    for (const UnnamedRow& u : kUnnamed)
        declare(u.field, u.tableName, u.kind, "");
}

void declareNames(ClassInfo& c) {
    c.hooks().sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        // The element base's names (with those of every data object) first.
        TPSElement::Class().hook (&ClassHooks::sgRegisterVariableNames)(self, m);
        std::map<std::string, const VarRow*> generic;
        for (const VarRow& r : kRows)
            if (r.storage == 'g' || r.storage == 'b')
                generic[r.name] = &r;
            else
                registerRow(self, m, r);
        for (const char* name : kGenericOrder)
            registerRow(self, m, *generic.at(name));
    };
    c.hooks().doPostCreation = [](const ClassInfo& self, TVmObject& obj) {
        TPSElement::Class().hook (&ClassHooks::doPostCreation)(self, obj);
        TBus& b = asBus(obj);
        // The bus's owner exists in the case from now on (added without a
        // name when the case has no owner of that number).
        if (!b.BusPS) return;
        b.BusPS->OwnersList().CheckAdd(b.fDevOwner);
        b.BusPS->OwnersList().OutOfDate = true;
    };

    for (uint16_t f : allFields()) {
        FieldDecl& d = c.declareField(f);
        d.avail = [f](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                      TVmGenericDataModel* dm) { return availability(self, f, loc, maxLoc, dm); };
        d.header = [f](const ClassInfo& self, int32_t loc, TVmGenericDataModel* dm) {
            return colHeader(self, f, loc, dm);
        };
        d.description = [f](const ClassInfo& self, int32_t loc) {
            return fieldDescription(self, f, loc);
        };
        if (f == 428 || f == 988 || f == 1181 || f == 1229 || f == 3881)
            d.busLocDynamic = [](const ClassInfo&) { return true; };
    }
}

}  // namespace busfield

// --- Class-level answers of the bus ----------------------------------------

std::function<TPowerSystem*(TVmGenericDataModel*)>& caseOfDataModel() {
    static std::function<TPowerSystem*(TVmGenericDataModel*)> fn;
    return fn;
}

int32_t TBus::sgGetObjectType(uint16_t field, int32_t) const {
    switch (field) {
        case 14:
        case 15:
        case 94:
        case 95:
        case 97:
        case 98:
            return 1;
        case 12:
        case 13:
        case 415:
        case 4305:
        case 4306:
            return 2;
        case 18:
        case 283:
        case 284:
            return 3;
        default:
            return 0;
    }
}

int32_t TBus::sgGetFieldPadSpacesForAUX(uint16_t field, int32_t) const {
    if (field == 2) return 12;
    if (field == 3037) return 13;
    return 0;
}

bool TBus::IsNetworkMatrixField(uint16_t field) {
    switch (field) {
        case 563:
        case 1057:
        case 1058:
        case 1059:
        case 568:
        case 569:
        case 2835:
        case 2836:
            return true;
        default:
            return false;
    }
}

std::string TBus::NetworkMatrixColHeader(const ClassInfo& cls, const TPowerSystem* ps,
                                         uint16_t field, int32_t loc) {
    if (field == 568) return GetObjectHeaderCaption(cls, 568, 0);
    if (!ps) return {};
    const int32_t n = ps->BusCount();
    auto busNum = [ps](int32_t k) { return std::to_string(ps->BusAt(k - 1)->fnum); };
    switch (field) {
        case 563:
        case 1057:
        case 1058:
        case 1059:
            if (loc < 1 || loc > n) return {};
            return GetObjectHeaderCaption(cls, 563, 0) + IntToStrWidth(ps->BusAt(loc - 1)->fnum, 5);
        case 569: {
            if (busfield::dcMode()) {
                if (loc < 1 || loc > n) return {};
                return GetObjectHeaderCaption(cls, 569, 0) + busNum(loc);
            }
            // The polar form of the Jacobian (the only form the solution uses).
            if (loc >= 1 && loc <= n) return GetObjectHeaderCaption(cls, 569, 0) + busNum(loc);
            if (loc > n && loc <= 2 * n)
                return GetObjectHeaderCaption(cls, 569, 1) + busNum(loc - n);
            return {};
        }
        case 2835:
        case 2836:
            if (loc < 1 || loc > n) return {};
            return GetObjectHeaderCaption(cls, 569, field == 2835 ? 1 : 0) + busNum(loc);
        default:
            return {};
    }
}

TBus* TBus::SGGetFieldObject(uint16_t field, int32_t loc, const TPowerSystem* ps) {
    if (!ps) return nullptr;
    const int32_t n = ps->BusCount();
    switch (field) {
        case 563:
        case 1057:
        case 1058:
        case 1059:
        case 2835:
        case 2836:
            return loc >= 1 && loc <= n ? ps->BusAt(loc - 1) : nullptr;
        case 569:
            if (loc >= 1 && loc <= n) return ps->BusAt(loc - 1);
            if (loc > n && loc <= 2 * n) return ps->BusAt(loc - n - 1);
            return nullptr;
        default:
            return nullptr;
    }
}

}  // namespace kx
