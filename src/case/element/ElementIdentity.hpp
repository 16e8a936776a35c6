#pragma once
// Identity of the element classes: object names, key fields, the fields a
// record must carry, the fields applied first, the standard field lists of
// auxiliary-file records, and the full-topology views of a branch.
#include <functional>
#include <string>

namespace kx {

class Registry;
class TBus;
class TTRLine;

// Settings of the auxiliary-file writer that the identity answers read;
// the writer sets them for the duration of a write and restores them.
struct CaseIdentitySwitches {
    // The auxiliary-file writer is writing a file with its save options.
    bool AuxFileWriteInProgress = false;
    // Identify a section of a multi-section line by the line's terminals.
    bool UseSpecialObjectIDsForMSLineSections = false;
    // Identify a winding of a three-winding transformer by all terminals.
    bool UseSpecialObjectIDsFor3Windings = false;
};
CaseIdentitySwitches& caseIdentitySwitches();

// A record is written by name while a file is written with the secondary
// key-field choice.
bool WritingRecordsByName();

// The name of a bus's substation: false when the bus has none. The
// substation layer installs the answer; until then no bus has one.
using BusSubstationNameSource = std::function<bool(const TBus& bus, std::string& name)>;
void SetBusSubstationNameSource(BusSubstationNameSource source);
bool BusSubstationName(const TBus& bus, std::string& name);

// Views of a branch in the full (not consolidated) topology: the present
// terminals and circuit, or those from before the consolidation while the
// case is consolidated.
TBus* GetFromBusFullTopology(const TTRLine& branch);
TBus* GetToBusFullTopology(const TTRLine& branch);
std::string GetCircuitFullTopology(const TTRLine& branch);

// Sets the identity answers of the bus, generator, load, switched shunt and
// branch classes (call after their registration).
void registerElementIdentity(Registry& r);

}  // namespace kx
