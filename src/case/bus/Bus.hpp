#pragma once
// TBus: the node element of the case model. It holds its identity (number,
// name, nominal kV), its voltage, its memberships, its flag bytes, the head
// of its connection list and its dynamic load model lists, and answers the
// identity and category texts of a bus.
#include <array>
#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "case/bus/BusDevices.hpp"
#include "case/bus/BusRecordStorage.hpp"
#include "case/element/DynamicModelList.hpp"
#include "case/element/PSElement.hpp"
#include "case/bus/Regulation.hpp"
#include "core/text/GlobalEnums.hpp"

namespace kx {

class Registry;

class TPowerSystem;
class TIsland;
class TConnection;
class TVmBranchDataObject;
class TBusLoad;
class TSwitchedSHunt;
class TGen;
class TDroopReactiveEquation;

enum class TTopologyBusType : uint8_t {
    topbtBusBarSection,
    topbtJunction,
    topbtInternal,
    topbtGround
};

// Bus categories (fMyCat).
constexpr int16_t kBusCatLoad = 0;
constexpr int16_t kBusCatGen = 2;
constexpr int16_t kBusCatSlack = 3;
constexpr int16_t kBusCatDead = 4;

class TBus : public TPSElement {
    KX_VM_CLASS(TBus)
  public:
    // A bus not yet filled (used by the record reader).
    TBus() = default;
    ~TBus() override;
    // tvolt per unit, tangle in degrees, tnomvolt in kV, tg/tb per unit.
    static VmPtr<TBus> Create(TPowerSystem* tBusPS, const std::string& tname, int32_t tnum,
                              int32_t tarea, int32_t tBalancingAuthorityNum, int32_t tzone,
                              double tvolt, double tangle, float tnomvolt, float tg, float tb);
    void InitFields(bool SetupContingencyViolList);
    // Copies another bus (nothing for another class): identity, voltage,
    // shunt, memberships, marginal costs, flags, limits, and new copies of
    // its loads and switched shunts; never its connections or generators.
    void Assign(const TVmObject& source) override;
    TBus* FindInNewPS(const TPowerSystem& newPS) const;

    TPowerSystem* powerSystem() const override { return BusPS; }

    // --- Identity ---
    std::string whoAmI(TIDType idBy, int option) const override;
    using TVmObject::whoAmI;
    int whoAmINumericCompareBus(const TVmObject& other) const;
    // Finds the bus a text names in `owner`; may change idBy to the form
    // that found it. The text is upper-cased in place.
    static TBus* DecodeWhoAmI(std::string& whoAmIString, TIDType& idBy, int option,
                              TPowerSystem* owner, TVmObject*& secondObject);
    int32_t getNumberID() const override { return fnum; }
    int32_t getListPos() const override { return fybspos; }

    // --- Filters ---
    // Filters of the bus's devices, branches, owner and island are met when
    // one of those objects meets them.
    bool MeetsFilter(const TVmObject* filter) const override;
    using TVmObject::MeetsFilter;
    void SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                     std::vector<TVmObject*>& list) const override;
    // Appends the related objects of the class to `list`; objects already
    // there are skipped where the kind of object can repeat.
    void SecondaryFilterClassObjectsContinueCount(const ClassInfo* filterClass,
                                                  const TVmObject* filter,
                                                  std::vector<TVmObject*>& list) const;
    bool GetDisplayFilter() const { return DisplayFilter(); }
    // False for a disconnected bus; else for 1 whether a generator, 2 a
    // load, 3 a switched shunt of the bus is online; true for other types.
    bool ObjectStatus(uint8_t objectType) const;

    // --- Texts ---
    std::string NameNum(bool withArea, bool reverse, bool includeKV) const;
    std::string GetName(bool andKV) const;
    std::string GetBusAUXStringID(int writeUsingKeyFieldStatus, const std::string& encloser,
                                  bool padNumberWithSpaces) const;
    std::string GetCat() const;
    std::string GetCatQ() const;

    // --- Voltage ---
    void SetVoltP(double tvolt, double tangle);
    void VoltPShiftAngle(double shiftRad);
    void ToRectangular();
    void ToPolar();

    // --- Category ---
    bool IsSlack() const { return fMyCat == kBusCatSlack; }
    bool NotSlack() const { return fMyCat != kBusCatSlack; }
    bool IsDead() const { return fMyCat == kBusCatDead; }
    bool SlackOrDead() const { return fMyCat > 2; }
    bool NotSlackAndNotDead() const { return fMyCat < 3; }
    void SetToSlack() { fMyCat = kBusCatSlack; }
    uint8_t getStatus() const override { return fstatus; }

    // --- Flag bits ---
    bool Equiv() const { return bit(BooByte, 6); }
    void SetEquiv(bool on) { setBit(BooByte, 6, on); }
    bool GenerDyn() const { return bit(BooByte, 2); }
    void GenerDynSet(bool on) { setBit(BooByte, 2, on); }
    bool IsViableRemoteRegulator() const { return IsSlack() || bit(BooByte, 5); }
    void IsViableRemoteRegulatorSet(bool on) { setBit(BooByte, 5, on); }
    bool areaslack() const { return bit(fOPFByteB, 7); }
    void Setareaslack(bool on) { setBit(fOPFByteB, 7, on); }
    bool IsStarBus() const { return bit(fOPFByteB, 8); }
    void setIsStarBus(bool on) { setBit(fOPFByteB, 8, on); }
    int VoltBinding() const;
    void SetVoltBindingFromString(const std::string& text);
    static std::string VoltBindingString(int value);
    bool HasValidMWMarginalCost() const { return bit(fOPFByteA, 1); }
    void setHasValidMWMarginalCost(bool on) { setBit(fOPFByteA, 1, on); }
    bool HasValidMvarMarginalCost() const { return bit(fOPFByteA, 2); }
    void setHasValidMvarMarginalCost(bool on) { setBit(fOPFByteA, 2, on); }
    bool BusStatusJustChanged() const { return bit(BooByteC, 3); }
    void setBusStatusJustChanged(bool on) { setBit(BooByteC, 3, on); }
    bool BusVoltagePhasorUpdatedOnReadAux() const { return bit(BooByteC, 4); }
    void BusVoltagePhasorUpdatedOnReadAuxSet(bool on) { setBit(BooByteC, 4, on && fvolt != 0.0); }
    bool IsAngleReference() const { return bit(BooByteC, 2); }
    void SetAsAngleReference(bool on) { setBit(BooByteC, 2, on); }
    void SetDevOwner(uint16_t v) { fDevOwner = v; }

    static bool bit(uint8_t b, int n) { return (b >> (n - 1)) & 1u; }
    static void setBit(uint8_t& b, int n, bool on) {
        if (on)
            b = static_cast<uint8_t>(b | (1u << (n - 1)));
        else
            b = static_cast<uint8_t>(b & ~(1u << (n - 1)));
    }

    // --- Binary record ---
    void Store(TStream& s, int version) const override;
    static VmPtr<TBus> Load(TStream& s, int version, TPowerSystem* tThePS);
    static TBus* InsertBusFromStream(TStream& s, int version, TPowerSystem* ps, bool appendCase,
                                     bool forceNewObject,
                                     std::vector<std::pair<int32_t, int32_t>>* pasteIDs);
    TBus* CreateAndAssignToUsingStream(TPowerSystem* destination) const;

    // --- Connections and topology ---
    void AddToConnect(Ltype tcat, TBus* bus2, TVmBranchDataObject* theBranch);
    void RemoveFromConnect(const TVmBranchDataObject* theBranch);
    void DestroyConLL();
    int32_t NumberOfConnections() const;
    int32_t NumberOfIncidentLinesandInService() const;
    int32_t Neighbors(bool ignoreStatus) const;
    bool HasOnlyTwoACNeighbors() const;
    bool IsRadial(bool ignoreStatus, int32_t levelsToCheck) const;
    void DeadenBus();
    bool DeadenBusAndNeighbors(std::vector<int32_t>* killedBuses,
                               const TVmBranchDataObject* exceptLine);
    void ResurrectBus(double newvolt, double newangle);
    std::vector<TBus*> RingsOfNeighbors(int32_t numRings) const;
    // Chains of at least two branches from this bus through buses with
    // exactly two AC connections: each entry is the path text (the buses
    // after this one, ", " between them) and the chain's last bus; sorted
    // by text. With `forceToBus`, only the chain ending there. A walk stops
    // when it comes back to a bus already on its path.
    void GetListOfMSLinePossibilities(std::vector<std::pair<std::string, TBus*>>& sList,
                                      TIDType idBy, const TBus* forceToBus) const;
    bool GuessVoltage();
    TConnection* conhd = nullptr;

    // --- Loads ---
    // Adds a load (taking it); refused (and dropped) when a load with its
    // id exists and overwriting is off. Answers the load held, or nullptr.
    TBusLoad* BLAdd(VmPtr<TBusLoad> load, bool overwrite);
    TBusLoad* BLFind(const std::string& id) const;
    int32_t BLCount(bool onlyClosed) const;
    std::string BLNextID(const std::string& defaultID) const;
    float BLMW(bool forDCPF) const;
    float BLMvr(bool forDCPF) const;
    void BLDeleteAll() { loads_.clear(); }
    // Unlinks the first load with the id (or that very load) and hands it
    // to the caller; nullptr when there is none.
    VmPtr<TBusLoad> BLRemove(const std::string& id);
    VmPtr<TBusLoad> BLRemoveByLoadPointer(const TBusLoad* load);
    // Frees the first load with the load's id; false for no load.
    bool BLDelete(TBusLoad*& load);
    // Hands the load to `toBus` (no overwrite; the load's bus follows it).
    // Without `toBus` the load is freed and the answer is false; a load
    // that `toBus` refuses stays here.
    bool BLMove(const std::string& id, TBus* toBus);
    TBusLoad* BLLast() const { return loads_.empty() ? nullptr : loads_.back().get(); }
    TBusLoad* BLFirstOnline() const;
    // The in-service load with the largest present MW (the earliest wins).
    TBusLoad* BLLargestMW() const;
    // Adds a constant-power load at the first free id from `tryThisID`.
    TBusLoad* BuildEquivalentLoadAtBus(const std::string& tryThisID, float theP, float theQ);
    void BLSetStatus(uint8_t newStatus);
    void BLSetMWScale(float scale);
    void BLSetMVRScale(float scale);
    void BLZeroLoad();
    // The first load's constant-power part; a load "1 " when there is none.
    void BLSetMWCnst(float value);
    void BLSetMVRCnst(float value);
    void BLSetPercentNominalLoad(float percent, bool scaleMW, bool scaleMVR);
    // Takes the percentage out of the loads and answers the six components
    // taken (constant power, current, impedance; MW then Mvar).
    void BLGetPercentNominalLoad(float percent, float& tsmw, float& timw, float& tzmw, float& tsmvr,
                                 float& timvr, float& tzmvr, bool removeMW, bool removeMVR,
                                 bool onlyOnLine);
    void BLAddNominalLoad(float tsmw, float timw, float tzmw, float tsmvr, float timvr, float tzmvr,
                          bool ignoreStatus, bool calledByCTG);
    // Equivalent admittance of the loads (per unit); 0 at 0 volts.
    double BLEquivG(bool actual) const;
    double BLEquivB(bool actual) const;
    // The bus of number fLoadThrowOverBus in the case, or nullptr.
    TBus* LoadThrowOverBus() const;
    void SetLoadThrowOverBus(const TBus* bus) { fLoadThrowOverBus = bus ? bus->fnum : 0; }
    const std::vector<VmPtr<TBusLoad>>& Loads() const { return loads_; }

    // --- Shunts ---
    // The bus's own shunt: nominal (fg, fbcap) or actual (times the
    // voltage squared, 0 when disconnected).
    double BusShunt(TPowerType type, bool getNom) const;
    // Present output of the switched shunts (ptP MW, ptQ Mvar, ptS MVA).
    double TotalSwitchedShuntValue(TPowerType kind) const;
    TSwitchedSHunt* SSAdd(VmPtr<TSwitchedSHunt> shunt);
    TSwitchedSHunt* SShuntFind(const std::string& id) const;
    int32_t SSCount() const { return static_cast<int32_t>(shunts_.size()); }
    const std::vector<VmPtr<TSwitchedSHunt>>& SwitchedShunts() const { return shunts_; }
    std::string SSNextID(const std::string& defaultID) const;
    std::string SSNextIDFromStartingID(const std::string& startingID) const;
    // The bus's own shunt is larger than 1e-4 per unit.
    bool HasShunts() const;
    bool hasSwitchedShunts() const { return !shunts_.empty(); }
    TSwitchedSHunt* GetSwitchedShuntAtPos(int32_t pos) const;
    // The first shunt for an empty or blank id, else SShuntFind.
    TSwitchedSHunt* SShuntFindAllowDefault(const std::string& id) const;
    // Frees the shunt with the id; false when there is none.
    bool SShuntDelete(const std::string& id);
    TSwitchedSHunt* SSFirstOnline() const;
    // The first shunt whose control mode is not 3 (a bus shunt record).
    TSwitchedSHunt* FindFirstNonBusShunt() const;
    double dQdCap() const { return fe * fe + ff * ff; }

    // --- Generators (not owned; in ascending order of their ids) ---
    std::vector<TGen*> gens;
    bool HasGens() const { return !gens.empty(); }
    // Inserts in id order; nothing when the id is there. A load bus becomes
    // a generator bus.
    void AddGen(TGen* gen);
    TGen* RemoveGen(const std::string& id);
    void DisposeOfBusGenPtrList() { gens.clear(); }
    // Lookups compare ids trimmed and upper-cased; hidden generators are
    // found only by the forms that say so.
    TGen* FindGen(const std::string& id) const;
    TGen* FindGensIncludingFakeGens(const std::string& id) const;
    TGen* FindGenOrFirst(const std::string& id) const;
    TGen* FindGenAllowDefault(const std::string& id) const;
    std::string FindFreeGenID() const;
    std::string GenNextID(const std::string& defaultID) const;
    TGen* OnlineGen(bool alsoIncludeFastStart) const;
    TGen* GenFirstOnline() const { return OnlineGen(false); }
    void TurnOnOffGens(uint8_t tstatus);

    // --- Counts and tests ---
    int32_t GenNumberOnline(bool alsoIncludeFastStart = false) const;
    int32_t GenNumberAGCAble(bool alsoIncludeFastStart = false) const;
    int32_t GenCount(bool includeHideGenInGUI) const;
    bool HasAConnectedGen() const;
    bool GenAvrable() const;
    // The bus in service and a generator taking part in `e` on AVR.
    bool HasGenOnAVR(const TDroopReactiveEquation* e) const;
    // The last generator on voltage regulation (none at a dead bus).
    TGen* PVGen_Old() const;
    // The first switched shunt on continuous voltage control (in its range,
    // or also outside it when includeOutOfRange); nullptr when none.
    TSwitchedSHunt* PVSS(bool includeOutOfRange) const;
    bool HasGensOnAVR() const;
    bool IsPVBus() const { return HasGensOnAVR(); }
    bool NotPVBus() const { return !IsPVBus(); }
    bool GenLocalReg() const;

    // --- Regulated bus and set point ---
    // The bus the generators regulate (see the classification rules).
    TBus* TheGenRegBus(bool ignoreZBRs, bool& onlineOrWillBe, TGen*& gen) const;
    TBus* TheGenRegBus(bool ignoreZBRs) const;
    TBus* PVRegBus(bool ignoreZBRs) const;
    TBus* PVRegBusIgnoreAVR(bool ignoreZBRs) const;
    float PVBusVoltSet() const;
    float GenVoltSet() const;
    float GetVoltSetTolerance() const;
    void SetGenVoltSet(float newVolt);
    void SetGenVoltSetTol(float newVoltTol);
    // The island's slack bus keeps the category it had before.
    int16_t BaseCat() const;
    // 0 dead, 1 PQ, 3 PV, 4 remotely regulated, 5 slack.
    uint8_t ReactiveEquationType() const;
    static std::string ReactiveEquationTypeString(uint8_t type);

    // --- Sums (per unit) ---
    double SumGenMW(bool includeHideGenInGUI = false) const;
    double SumGenMWinMW(bool includeHideGenInGUI) const;
    double SumGenMWref(bool includeHideGenInGUI) const;
    double SumGenMVR(bool includeNonAVRAble, bool includeHideGenInGUI = true) const;
    double SumGenMVRinMVR(bool includeHideGenInGUI) const;
    double SumGenMVRRef(bool includeHideGenInGUI) const;
    double GenParFac(bool includeOffLine, bool onlyAGCAble) const;
    float TrainerGenInertia() const;
    void GenMVRReserves(double& posReserves, double& negReserves) const;
    void GenMaxMinMW(double& maxMW, double& minMW, bool& allMWLimits) const;
    double GenMinMW(bool includeNegMW) const;
    double GenMaxMW(bool checkActual, bool onlyAGCAble) const;
    double GetGenMaxMW(bool justOnline) const;
    double GetGenMinMW(bool justOnline) const;
    double GetGenMaxMVar(bool justOnline) const;
    double GetGenMinMvar(bool justOnline) const;
    bool GenInfo(double& tmw, double& tmvr, double& tmaxvar, double& tminvar) const;
    double GetGenMvarPercent() const;
    double GetGenMWPercent() const;

    // --- Changes of regulation state ---
    void SetGensAsPV();
    void SetGensAsPQ(bool includeRemote);
    void SetBusAsPQ();
    void SetSetOffAVR(bool newStatus, bool resetMVR);

    // --- Generation required and its sharing ---
    // What the network requires at the bus (per unit), from its Y-bus row.
    void GenCalcOutputPrivate(int32_t buspos, int gtype, bool forDCPF, const TYbusView& ybus,
                              double& tmw, double& tmvr) const;
    // Sets the generation at a PV (gtype 2), slack (3) or PV and slack (4)
    // bus. Raises EHaltRequested at a slack bus without a regulating
    // generator (outside the DC power flow).
    void GenCalcOutput(int32_t buspos, int gtype, bool forDCPF, const TYbusView& ybus);
    // Shares `tmvr` (per unit) among the online AVR-able generators, by the
    // allocation type of the solution options.
    void GenAllocateVars(double tmvr, bool checkGenLineDropComp);
    static void GenAllocateVarsForSpecificGensBetweenLimits(double x,
                                                            const std::vector<TGen*>& list);
    float GenMWAllocate(double totalMW, double deltaMinutes, bool ignoreLimits);
    void GenScale(double tmwscale, bool enforceLimits, bool onlyAGCable);
    // The generators folded into the bus shunt, or into a current vector
    // (complex entries, busPos counted from 1).
    void ChangeGensToShunts();
    void ChangeGenLoadsToCurrents(int32_t busPos, std::vector<std::complex<double>>& aIVector);
    // Total MW flowing out on closed AC branches in the DC power flow.
    double GetTotalLineMWFlow(bool forDCPF) const;

    // --- Regulation groups (held by the regulated bus) ---
    std::vector<TBus*> RegBuses;  // ascending bus number
    TBus* RegHead = nullptr;
    bool fRegSlave = false;
    bool RegBusesAreValid = true;
    TBus* ZBRBus = nullptr;  // nullptr: the bus itself
    TBus* zbrBus() const { return ZBRBus ? ZBRBus : const_cast<TBus*>(this); }
    const std::vector<TBus*>* groupList() const;
    TBus* GenRegGroupAdd(TBus* theBus);
    void GenRegGroupDelete(TBus* deleteBus);
    TBus* GenRegGroupFind(TBus* theBus) const;
    void GenRegGroupDestroy() { RegBuses.clear(); }
    bool GenRegGroupMember() const;
    TBus* GenRegGroupSlackBus() const;
    TBus* GenRegGroupGetMasterBus() const;
    int GenRegGroupAVRAble() const;
    void GenRegGroupSetAVRAble(bool value);
    void GenRegGroupChangeSetVolt(float newVolt);
    void GenRegGroupChangeSetVoltTol(float newVoltTol);
    bool CanBeRegGroupMaster();
    void GenRegGroupSetMasterBus();
    double GenVarsNotOnAVR(const TDroopReactiveEquation* e, double& outside) const;
    double getTotalMaxMinVars(double& max, double& min, const TDroopReactiveEquation* e);
    float getTotalRMPCT(bool onlyAVR, const TDroopReactiveEquation* e);
    void GenRegGroupVarsSharingIgnoreSetOffAVR(double& theMvar, double& theShare,
                                               bool& allSetOffAVRAtHigh, bool& allSetOffAVRAtLow,
                                               const TDroopReactiveEquation* e);
    bool GetVarMinMaxIgnoreSetOffAVR(double& theMvar, double& theQmax, double& theQmin) const;
    static void MakeSureVToleranceNotTooBig(double& localVTol, double theQrange);
    double GenRegGroupVars() const;
    double GenRegGroupVarRange(double& max, double& min, const TDroopReactiveEquation* e);
    double GenRegGroupTotalRMPCT(const TDroopReactiveEquation* e);
    double GenRegGroupVarShare(TBus* bus, const TDroopReactiveEquation* e);
    double GenRegGroupCalVarOutput(const TYbusView& ybus, const TDroopReactiveEquation* e) const;
    double VarInjectionAtSlave(const TYbusView& ybus);
    double IncrementalVarInjectionAtSlave(TBus* theBus,
                                          const TDroopReactiveEquation* e);
    double VarInjectionAtMasterTolerance(double qMisAtMaster, double localVTol,
                                         const TYbusView& ybus) const;
    bool GenRegGroupPV(int outputLevel, bool changeValues);
    bool GenRegGroupRevaluateSetOffAVR(std::vector<TVarShareRecord>& tempVarShareList,
                                       bool doLogMessages);
    bool GenRegGroupCheckSolutionIntegrity();
    // Rebuilds the regulation groups of every bus of the case.
    static void BuildRegulationGroups(TPowerSystem& ps, bool includeGensOffAVR);

    // --- Var limits and line-drop compensation ---
    double GenVarRange(double& theMaxVar, double& theMinVar,
                       const TDroopReactiveEquation* e) const;
    bool GenNoVarRange();
    bool GenAtVarLimit(bool maxLimit) const;
    void GenSetAtVarLimit(int maxmin, const TDroopReactiveEquation* e);
    bool GenBackOffVarLimit(const TDroopReactiveEquation* e);
    bool HasOscVarLim() const;
    bool GenChkVarLim(int solutionType, double howFarOutsideLimitToCheck, bool allowUnitBackOff,
                      bool rectangular, TVarLimitCheck& out);
    bool HasAGenOnLineDropComp(bool checkSetOffAVR) const;
    std::vector<TGen*> GenLineDropCompGenList() const;
    double GenLineDropCompVoltage() const;
    double GenLineDropCompRequiredMVAR() const;
    double GenLineDropCompdQdVValue() const;
    double GenOnLineDropCompMvar() const;
    double GenLineDropCompVarRange(double& max, double& min) const;
    double GenLineDropCompVoltageSensitivity(int solutionType) const;
    bool GenLineDropCompSetMVAR();
    bool GenLineDropCompdQdV(double& gendQdV) const;
    bool CheckGenLineDropCompdQdVAndChangeToPQBusIfNecessary();
    bool ConvertSingleGenLineDropToBusLineDrop();
    void SetLineDropCompVoltSetToPresentV();

    // --- Data ---
    TPowerSystem* BusPS = nullptr;
    TIsland* pIsland = nullptr;
    int32_t fnum = 0;
    std::string fname;
    std::string fLongName;
    float fnomvoltage = 0.0f;
    int16_t fMyCat = 0;
    uint8_t fstatus = 1;
    double fvolt = 0.0, fangle = 0.0, fe = 0.0, ff = 0.0;
    float fbcap = 0.0f, fg = 0.0f;
    uint16_t fDevOwner = 1;
    TTopologyBusType fTopologyBusType = TTopologyBusType::topbtBusBarSection;
    bool fImplicitBreakers = false;
    int32_t fBreakerGroupNum = 0;
    int32_t fybspos = 0;
    double flatitude = 100.0, flongitude = 200.0;
    std::string fdatum;
    std::string fBusEMSID, fBusEMSType;
    int32_t fareanum = 0, fzonenum = 0, fBalancingAuthorityNum = 0;
    int32_t fIsland = 0;
    int32_t fMonEle = 1;
    int32_t fSlackBusPriority = 0;
    uint32_t UserBusZBRNodePriority = 0;
    int32_t fLoadThrowOverBus = 0;
    float fLossSensP = 0.0f, fLossSensQ = 0.0f;
    double fMWMarginalCost = 0.0;
    float fMWMarginalCostEnergy = 0.0f, fMWMarginalCostCongestion = 0.0f,
          fMWMarginalCostLosses = 0.0f;
    double fMVARMarginalCost = 0.0;
    float fMVARMarginalCostCongestion = 0.0f, fMVARMarginalCostLosses = 0.0f;
    double fVoltMarginalCost = 0.0;
    float fDCLossMult = 1.0f;
    float fOPFAngleSpecified = 0.0f, fOPFAngleTolerance = 0.0f, fAngleMarginalCost = 0.0f;
    uint8_t OPFOptByte = 0, fAngleBinding = 0, fOPFByteA = 0, fOPFByteB = 0;
    uint8_t BooByte = 0, BooByteC = 0, fBooBytePVMon = 0;
    int64_t ftempfieldInt = 0;
    float fDeltaFrequency = 0.0f;
    bool fGICIgnoreFull = false;
    TPowerFlowTreatment fPowerFlowTreatment = TPowerFlowTreatment::pftFullAC;
    float TSFeederMVABase = 0.0f, TSLoadDistGenMVABase = 0.0f;
    // Name of the bus's feeder type (empty: none).
    std::string TSFeederTypeName;
    uint8_t fNumRegulators = 0;
    float fRegVolt = 0.0f;
    int8_t fOscHighLow = 0;
    TBus* fpNode = nullptr;
    // Voltage limits given per rate set (index 0 is rate set 1).
    std::vector<float> VoltLowLimSpecified, VoltHighLimSpecified;

    // --- Field protocol (BusFieldNames.cpp, BusFieldValues.cpp, BusFieldEntry.cpp) ---
    bool fTimeDomainSelected = false;
    bool fPVMonSensVP = false;
    bool QVSelected = false;
    float fGenericSensP = 0.0f, fGenericSensQ = 0.0f;
    float fDriveZR = 0.0f, fDriveZX = 0.0f;
    float fETLR = 0.0f, fWTLR = 0.0f;
    double fLODFDeltaTheta = 0.0;
    float fGICDCVolt = 0.0f;
    // QV curve constraints (minimum voltage, maximum voltage, step size);
    // none while the bus uses the QV tool's defaults.
    std::optional<std::array<float, 3>> QVCurveConstraints;
    bool ScaleMe() const { return bit(BooByte, 7); }
    void SetScaleMe(bool on) { setBit(BooByte, 7, on); }
    bool GetUseDeviceVoltageLimits() const { return bit(BooByteC, 1); }
    void SetUseDeviceVoltageLimits(bool on) { setBit(BooByteC, 1, on); }
    bool DataMaintainerInheritBlock() const { return bit(BooByteC, 5); }
    void SetDataMaintainerInheritBlock(bool on) { setBit(BooByteC, 5, on); }
    bool VoltLPOPFUnenforceable() const { return bit(fOPFByteB, 4); }
    void SetVoltLPOPFUnenforceable(bool on) { setBit(fOPFByteB, 4, on); }
    int32_t sgGetObjectType(uint16_t field, int32_t loc) const override;
    using TVmObject::GetFieldEnabled;
    TFieldEnabled GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                  std::string& explanation) const override;
    int32_t sgGetFieldPadSpacesForAUX(uint16_t field, int32_t loc) const override;
    std::string SGGetDBField(uint16_t field, int32_t loc, int32_t digits,
                             int32_t decimals) const override;
    std::string sgGetFieldNonBlank(uint16_t field, int32_t loc, int32_t digits, int32_t decimals,
                                   TVmGenericDataModel* dm) const override;
    bool IsValidTransientRASField(uint16_t field, int32_t loc, bool& first,
                                  bool& second) const override;
    // Fields of the network-matrix grids: one column per bus of the case.
    static bool IsNetworkMatrixField(uint16_t field);
    static std::string NetworkMatrixColHeader(const ClassInfo& cls, const TPowerSystem* ps,
                                              uint16_t field, int32_t loc);
    static TBus* SGGetFieldObject(uint16_t field, int32_t loc, const TPowerSystem* ps);
    // Fills `list` with the field's values, sorted, cut by returnKind (0 all,
    // 1 the smallest, 2 the largest); false for a nil list or another field.
    bool sgGetValueVector(uint16_t field, int32_t loc, std::vector<double>* list,
                          int returnKind) const;
    void ReturnTxFieldFromTSField(uint16_t field, int32_t loc, uint16_t& txField,
                                  int32_t& txLoc) const;
    using TVmObject::LimitViol;
    bool LimitViol(uint16_t field, int32_t loc) const;
    bool IncludedInLPOPF() const;
    float GetBusNetInjection(TPowerType type, bool forDCPF) const;
    float GetLossSens(TPowerType type) const {
        return type == TPowerType::ptP ? fLossSensP : fLossSensQ;
    }
    // One line of the quick power-flow list; sets tmw and tmvr.
    std::string Pout(TOutputType outputType, int poutType, bool justShowDCPF, double& tmw,
                     double& tmvr, bool includeGICFlows) const;
    // A nominal kV as text: 8 wide, more decimals for small values (at
    // least minDecimals), trimmed.
    static std::string NomKVStringMinROD(double v, int32_t minDecimals);
    // The trimmed name, "_" and the nominal kV text.
    std::string NameNomKVString() const;
    // The nominal system frequency plus the bus's deviation.
    double getFrequency() const;

  private:
    std::vector<VmPtr<TBusLoad>> loads_;
    std::vector<VmPtr<TSwitchedSHunt>> shunts_;

  public:
    TTSLoadCharacteristicModelList TSLoadCharacteristicModelList;
    TTSLoadRelayModelList TSLoadRelayModelList;
    TTSLoadDistGenModelList TSLoadDistGenModelList;
    // --- EPC storage, motors and contingency violations ---
    std::unique_ptr<TGEBus> theGEBusData;
    // Absent until the first motor.
    std::unique_ptr<TGEMotorList> theGEMotorDataList;
    std::unique_ptr<TContingencyObjectViolList> ContingencyViolList;
    // Adds a motor with the circuit (cut to two characters); false when a
    // motor of the bus has that circuit (trimmed, exact comparison).
    bool addGEMotor(const std::string& ckt);
    // The first motor whose circuit matches (trimmed, upper-cased).
    TGEMotor* FindGEMotor(const std::string& ckt) const;
    // Removes the motor from the list and hands it to the caller.
    std::unique_ptr<TGEMotor> RemoveGEMotor(const TGEMotor* motor);

    // The bus's load model of that type (characteristic, relay or
    // distributed generation list).
    TTSGenericObject* FindTSModel(const std::string& modelType) const override;
};

// Registers the bus class (call after registerPSElement).
void registerBus(Registry& r);

}  // namespace kx
