#pragma once
// The records a bus carries inside its binary case record besides its own
// items: the EPC field storage of the bus, its EPC motor records, and its
// list of contingency violations. Each keeps what the record holds so that
// a case read and written again gives the same bytes back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx {

class TStream;
class TBus;

// One extra owner kept by an EPC storage record: owner number and its
// share as a fraction.
struct TGEOwnerListElement {
    int32_t Number = 0;
    float ParFac = 0.0f;
};

// The common part of the EPC storage records: dates, project number,
// extra owners and the "flagged for delete" mark.
struct TGEBasicData {
    std::string DateIn = "400101";
    std::string DateOut = "391231";
    int32_t ProjID = 0;
    // Absent (nullptr) unless the record carried owner entries.
    std::unique_ptr<std::vector<TGEOwnerListElement>> OwnerList;
    bool FlaggedForDeleteInEPC = false;

    // `checkDates`: a date that is not an integer text takes its default.
    void Load(TStream& s, int version, bool checkDates);
    void Store(TStream& s, int version) const;
};

// The EPC field storage of a bus.
class TGEBus {
  public:
    TGEBasicData Basic;
    float SchedVolt = 1.0f;
    int32_t Level = 0;
    int32_t stisol = 0, islnum = 0;
    float sdmon = 0.0f, dvmax = 0.0f;
    std::string LongID;

    static std::unique_ptr<TGEBus> Load(TStream& s, int version);
    // `bus` gives the specified voltage limits of limit set 2 that the
    // record repeats for older readers.
    void Store(TStream& s, int version, const TBus& bus) const;
};

// An EPC motor record hanging on a bus.
class TGEMotor {
  public:
    TGEBasicData Basic;
    std::string LongID;
    std::string ckt;  // at most 2 characters
    TBus* TheBus = nullptr;
    uint8_t st = 0;
    int32_t ar = 0, z = 0, owner = 0;
    std::string MotType;  // at most 8 characters
    uint8_t flag = 0;
    float mbase = 0.0f;
    // p, q, pf, ls, tp0, lp, tpp0, lpp, ra, h, rt, lt, bcap, zppr, zppx,
    // alt0, alt1, blt1, alt2, blt2.
    float values[20] = {};
    uint8_t normstatus = 0;

    static std::unique_ptr<TGEMotor> Load(TStream& s, int version);
    void Store(TStream& s, int version) const;
};
using TGEMotorList = std::vector<std::unique_ptr<TGEMotor>>;

// One contingency's violation of the bus as the binary case keeps it: the
// positions of the contingency and of its violation (relinked by the
// contingency model after reading) and the sensitivities the OPF attached.
struct TViolationCTG {
    int32_t TempCTGPosIn = 0;
    int32_t TempViolationPosIn = 0;
    bool hasCTG = false, hasViolation = false;
    bool ReverseSign = false;
    // Control, bus P, DC LODF and bus Q sensitivities; absent when nullptr.
    std::unique_ptr<std::vector<double>> TempOPFControlSense, TempOPFBusSenseP, TempDCLODFVector,
        TempOPFBusSenseQ;

    static std::unique_ptr<TViolationCTG> Load(TStream& s);
    void Store(TStream& s) const;
};

class TContingencyObjectViolList {
  public:
    std::vector<std::unique_ptr<TViolationCTG>> Items;
    int32_t Count() const { return static_cast<int32_t>(Items.size()); }

    static std::unique_ptr<TContingencyObjectViolList> Load(TStream& s, int version);
    void Store(TStream& s, int version) const;
};

}  // namespace kx
