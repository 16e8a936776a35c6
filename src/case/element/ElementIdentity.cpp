#include "case/element/ElementIdentity.hpp"

#include <utility>
#include <vector>

#include "case/bus/Bus.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/topology/Connection.hpp"
#include "case/system/PowerSystem.hpp"
#include "core/captions/Captions.hpp"
#include "core/captions/FieldList.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

namespace {

// A field pair with its format: digits and decimals, or the field's
// default format (-1000 in both).
struct F {
    uint16_t field;
    int32_t loc;
    int32_t digits = -1000;
    int32_t decimals = -1000;
};

void addAll(TSGFieldList& list, std::initializer_list<F> fields) {
    for (const F& f : fields)
        if (f.digits == -1000)
            list.addfield(f.field, f.loc);
        else
            list.addfield(f.field, f.loc, f.digits, f.decimals);
}

KeyFieldSet keys(std::initializer_list<std::pair<uint16_t, int32_t>> pairs) {
    KeyFieldSet k;
    for (auto [f, l] : pairs)
        k.add(f, l);
    return k;
}

std::vector<TSGFieldTypeRec> recs(std::initializer_list<std::pair<uint16_t, int32_t>> pairs) {
    std::vector<TSGFieldTypeRec> v;
    for (auto [f, l] : pairs)
        v.push_back(TSGFieldTypeRec{f, l});
    return v;
}

// The owner pairs 304/i and 311/i of the class's owners.
void addOwnerFields(const ClassInfo& cls, TSGFieldList& list) {
    const int32_t n = TPSElement::ownerLimitOfClass(cls);
    for (int32_t i = 0; i < n; ++i) {
        list.addfield(304, i);
        list.addfield(311, i, 8, 4);
    }
}

// The element default of the priority fields: the owner numbers, last
// first.
void elementPriority(const ClassInfo& cls, TSGFieldList& list) {
    const int32_t n = TPSElement::ownerLimitOfClass(cls);
    for (int32_t i = n - 1; i >= 0; --i)
        list.addfield(304, i);
}

void setPretty(ClassInfo& c, const char* name, const char* pretty) {
    c.hooks().objectName = [name](const ClassInfo&) { return std::string(name); };
    c.hooks().objectNamePretty = [pretty](const ClassInfo& self) {
        std::string t = GetCaseObjectNamePretty(self.objectName());
        return t.empty() ? std::string(pretty) : t;
    };
    c.hooks().usesLabelsForOldFormat = [](const ClassInfo&) { return true; };
}

void deviceOpening(TSGFieldList& list) {
    if (WritingRecordsByName())
        list.addfield(980, 0);
    else
        list.addfield(1, 0);
}

void registerBusIdentity() {
    ClassInfo& c = TBus::Class();
    c.hooks().objectNamePretty = [](const ClassInfo& self) {
        std::string t = GetCaseObjectNamePretty(self.objectName());
        return t.empty() ? std::string("Bus") : t;
    };
    c.hooks().requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return recs({{1, 0}, {2, 0}, {5, 0}, {33, 0}, {36, 0}});
    };
    c.hooks().priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes) {
        elementPriority(self, list);
        addAll(
            list,
            {{5, 0}, {453, 0}, {3478, 0}, {3479, 0}, {3480, 0}, {3481, 0}, {1528, 0}, {1529, 0}});
    };
    c.hooks().otherFieldsNeededInFindObjectFromKeyFields =
        [](const ClassInfo&, TSGFieldList& list) { list.addfield(4422, 0); };
    c.hooks().addFileFormatFields = [](const ClassInfo&, TSGFieldList& list) {
        if (WritingRecordsByName()) list.addfield(980, 0);
        addAll(list,
               {{1, 0},          {2, 0},          {5, 0, 6, 2},    {3, 0, 8, 6},    {6, 0, 10, 6},
                {16, 1, 8, 4},   {17, 1, 8, 4},   {33, 0},         {36, 0},         {4422, 0},
                {453, 0},        {651, 0},        {1118, 0},       {1, 1},          {980, 1},
                {452, 0},        {4, 0, 8, 4},    {7, 0, 10, 6},   {8, 0, 8, 4},    {9, 0, 8, 4},
                {29, 0, 8, 4},   {1151, 0, 8, 4}, {1152, 0, 8, 4}, {1153, 0, 8, 4}, {30, 0, 8, 4},
                {1211, 0, 8, 4}, {1212, 0, 8, 4}, {31, 0, 8, 4},   {19, 0, 8, 4},   {304, 0},
                {399, 0},        {405, 0},        {1036, 0},       {460, 0},        {449, 0},
                {389, 0},        {390, 0, 8, 4},  {391, 0, 8, 4},  {392, 0},        {388, 0},
                {10, 0, 8, 4},   {11, 0, 8, 4},   {1128, 0, 8, 4}, {1526, 0, 8, 4}, {1527, 0, 8, 4},
                {1528, 0},       {1529, 0},       {1532, 0},       {331, 0},        {1295, 0},
                {332, 0},        {782, 0},        {334, 0},        {335, 0},        {1162, 0},
                {532, 0},        {533, 0},        {534, 0}});
    };
}

void registerGenIdentity() {
    ClassInfo& c = TGen::Class();
    setPretty(c, "Gen", "Generator");
    c.hooks().getKeyFields = [](const ClassInfo&) { return keys({{1, 0}, {91, 0}}); };
    c.hooks().getKeyFieldsSecondary = [](const ClassInfo&) { return keys({{980, 0}, {91, 0}}); };
    c.hooks().requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return recs({{92, 0},
                     {4452, 0},
                     {4468, 0},
                     {101, 0},
                     {94, 0},
                     {95, 0},
                     {102, 0},
                     {100, 0},
                     {97, 0},
                     {98, 0}});
    };
    c.hooks().getAlternateRequiredField = [](const ClassInfo&, uint16_t field, int32_t,
                                             uint16_t& alt, int32_t& altLoc) {
        alt = 0;
        altLoc = 0;
        if (field == 4452) alt = 93;
        if (field == 4468) alt = 96;
        return alt != 0;
    };
    c.hooks().priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes) {
        elementPriority(self, list);
        addAll(list, {{478, 0},
                      {93, 0},
                      {4452, 0},
                      {473, 0},
                      {474, 0},
                      {2984, 0},
                      {2985, 0},
                      {116, 0},
                      {107, 0},
                      {4218, 0},
                      {298, 0}});
    };
    c.hooks().addFileFormatFields = [](const ClassInfo& self, TSGFieldList& list) {
        deviceOpening(list);
        addAll(list,
               {{91, 0},         {92, 0},         {93, 0, 9, 4},   {96, 0, 9, 4},   {101, 0},
                {113, 0},        {94, 0, 9, 4},   {95, 0, 9, 4},   {99, 0, 9, 4},   {102, 0},
                {100, 0, 8, 6},  {298, 0},        {97, 0, 9, 4},   {98, 0, 9, 4},   {303, 0, 9, 4},
                {810, 0},        {947, 0},        {4270, 0},       {946, 0},        {478, 0, 9, 4},
                {473, 0, 9, 5},  {474, 0, 9, 5},  {475, 0, 9, 5},  {476, 0, 9, 5},  {477, 0, 9, 5},
                {33, 0},         {36, 0},         {4422, 0},       {809, 0, 8, 4},  {809, 1, 8, 4},
                {1368, 0},       {3129, 0},       {1234, 0, 8, 4}, {1235, 0, 8, 4}, {866, 1},
                {1117, 1},       {103, 0, 8, 4},  {104, 0, 8, 4},  {105, 0, 8, 4},  {106, 0, 8, 4},
                {1116, 0, 8, 4}, {1249, 0, 8, 4}, {1250, 0, 8, 4}, {1251, 0, 8, 4}, {107, 0, 8, 4},
                {254, 0},        {1012, 0},       {1036, 0},       {336, 0},        {337, 0},
                {338, 0}});
        addOwnerFields(self, list);
    };
}

void registerLoadIdentity() {
    ClassInfo& c = TBusLoad::Class();
    setPretty(c, "Load", "Load");
    c.hooks().getKeyFields = [](const ClassInfo&) { return keys({{1, 0}, {70, 0}}); };
    c.hooks().getKeyFieldsSecondary = [](const ClassInfo&) { return keys({{980, 0}, {70, 0}}); };
    c.hooks().requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return recs({{74, 0}, {75, 0}, {76, 0}});
    };
    c.hooks().priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes) {
        elementPriority(self, list);
        list.addfield(116, 0);
    };
    c.hooks().addFileFormatFields = [](const ClassInfo&, TSGFieldList& list) {
        deviceOpening(list);
        addAll(list, {{70, 0},
                      {74, 0},
                      {75, 0, 9, 3},
                      {76, 0, 9, 3},
                      {77, 0, 9, 3},
                      {78, 0, 9, 3},
                      {79, 0, 9, 3},
                      {80, 0, 9, 3},
                      {4309, 0, 9, 3},
                      {4310, 0, 9, 3},
                      {4311, 0, 9, 3},
                      {33, 0},
                      {36, 0},
                      {4422, 0},
                      {101, 0},
                      {304, 0}});
    };
}

void registerShuntIdentity() {
    ClassInfo& c = TSwitchedSHunt::Class();
    setPretty(c, "Shunt", "Switched Shunt");
    c.hooks().getKeyFields = [](const ClassInfo&) { return keys({{1, 0}, {957, 0}}); };
    c.hooks().getKeyFieldsSecondary = [](const ClassInfo&) { return keys({{980, 0}, {957, 0}}); };
    c.hooks().requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return recs({{81, 0}, {82, 0}, {84, 0}});
    };
    c.hooks().priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes) {
        elementPriority(self, list);
        list.addfield(974, 0);
    };
    c.hooks().addFileFormatFields = [](const ClassInfo& self, TSGFieldList& list) {
        deviceOpening(list);
        addAll(list, {{957, 0},
                      {33, 0},
                      {36, 0},
                      {4422, 0},
                      {88, 0},
                      {81, 0},
                      {82, 0},
                      {85, 0, 6, 4},
                      {86, 0, 6, 4},
                      {84, 0, 9, 3}});
        for (int32_t i = 0; i < 10; ++i) {
            list.addfield(443, i, 9, 3);
            list.addfield(444, i, 9, 3);
        }
        addAll(list, {{959, 0, 8, 4},
                      {974, 0},
                      {3865, 0},
                      {1053, 0},
                      {1054, 0},
                      {1139, 0},
                      {1055, 0, 8, 4},
                      {1055, 1, 8, 4},
                      {1056, 0, 8, 4},
                      {1056, 1, 8, 4},
                      {1341, 0},
                      {1342, 0},
                      {1345, 0},
                      {1346, 0},
                      {1343, 0},
                      {1344, 0},
                      {3247, 0},
                      {3248, 0}});
        for (int32_t i = 0; i < 8; ++i)
            list.addfield(3250, i, 8, 0);
        addAll(list, {{3249, 0},       {3249, 1}, {85, 1, 6, 4}, {86, 1, 6, 4}, {4472, 0, 0, 0},
                      {4349, 0, 0, 0}, {1, 1},    {957, 1},      {957, 2},      {3709, 0},
                      {3729, 0},       {3730, 0}, {3731, 0},     {3733, 0},     {3734, 0},
                      {3735, 0},       {3736, 0}, {3737, 0},     {3738, 0},     {3739, 0}});
        addOwnerFields(self, list);
    };
}

void registerBranchIdentity() {
    ClassInfo& c = TTRLine::Class();
    setPretty(c, "Branch", "Branch");
    c.hooks().getKeyFields = [](const ClassInfo&) { return keys({{1, 0}, {1, 1}, {118, 0}}); };
    c.hooks().getKeyFieldsSecondary = [](const ClassInfo&) {
        return keys({{980, 0}, {980, 1}, {118, 0}});
    };
    c.hooks().requiredFieldsThatAreNotKeys = [](const ClassInfo&) {
        return recs({{120, 0}, {121, 0}, {126, 0}, {126, 1}, {126, 2}});
    };
    c.hooks().getAlternateRequiredField = [](const ClassInfo&, uint16_t field, int32_t loc,
                                             uint16_t& alt, int32_t& altLoc) {
        alt = 0;
        altLoc = 0;
        if ((field == 120 || field == 121) && loc == 0) {
            alt = field;
            altLoc = 1;
            return true;
        }
        return false;
    };
    c.hooks().priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes) {
        elementPriority(self, list);
        addAll(list, {{123, 0},
                      {147, 0},
                      {2607, 0},
                      {1226, 0},
                      {1226, 1},
                      {1225, 0},
                      {1225, 1},
                      {124, 0},
                      {4520, 0},
                      {384, 6},
                      {1227, 0},
                      {163, 0}});
    };
    c.hooks().addFileFormatFields = [](const ClassInfo& self, TSGFieldList& list) {
        if (WritingRecordsByName())
            addAll(list, {{980, 0}, {980, 1}});
        else
            addAll(list, {{1, 0}, {1, 1}});
        addAll(
            list,
            {{118, 0}, {119, 0}, {120, 0, 9, 6}, {121, 0, 9, 6}, {122, 0, 9, 6}, {903, 0, 9, 6}});
        for (int32_t i = 0; i < 15; ++i)
            list.addfield(126, i, 9, 3);
        addAll(list,
               {{479, 0, 9, 4},  {479, 1, 9, 4}, {480, 0, 9, 4},  {480, 1, 9, 4},  {124, 0, 8, 6},
                {125, 0, 10, 6}, {503, 0},       {1350, 0},       {973, 0},        {1237, 0},
                {140, 0, 8, 4},  {460, 0},       {450, 0},        {388, 0},        {1036, 0},
                {496, 0},        {297, 0, 8, 4}, {1676, 0, 8, 4}, {1677, 0, 8, 4}, {2607, 0},
                {2608, 0},       {4667, 0},      {4680, 0},       {340, 0},        {341, 0},
                {342, 0},        {1051, 0},      {1021, 0},       {1022, 0},       {1160, 0},
                {1347, 0},       {1348, 0},      {1349, 0}});
        addOwnerFields(self, list);
    };
}

}  // namespace

CaseIdentitySwitches& caseIdentitySwitches() {
    static CaseIdentitySwitches s;
    return s;
}

bool WritingRecordsByName() {
    return caseIdentitySwitches().AuxFileWriteInProgress &&
           objectSwitches().KeyIdentifierChoice == 1;
}

TBus* GetFromBusFullTopology(const TTRLine& branch) {
    const TPowerSystem* ps = branch.pfbs ? branch.pfbs->BusPS : nullptr;
    return ps && ps->IsConsolidated() ? branch.OrigPfbs : branch.pfbs;
}

TBus* GetToBusFullTopology(const TTRLine& branch) {
    const TPowerSystem* ps = branch.ptbs ? branch.ptbs->BusPS : nullptr;
    return ps && ps->IsConsolidated() ? branch.OrigPtbs : branch.ptbs;
}

std::string GetCircuitFullTopology(const TTRLine& branch) {
    const TPowerSystem* ps = branch.pfbs ? branch.pfbs->BusPS : nullptr;
    std::string c = ps && ps->IsConsolidated() ? branch.OrigCircuit : branch.circuit;
    if (c.size() > 2) c.resize(2);
    return c;
}

namespace {
BusSubstationNameSource& substationSource() {
    static BusSubstationNameSource source;
    return source;
}
}  // namespace

void SetBusSubstationNameSource(BusSubstationNameSource source) {
    substationSource() = std::move(source);
}

bool BusSubstationName(const TBus& bus, std::string& name) {
    name.clear();
    return substationSource() && substationSource()(bus, name);
}

std::string TPSElement::BuildArevaEMSKey(const std::string& d) const {
    std::string sub;
    auto device = [&](const TBus* bus, const std::string& type, const std::string& id) {
        if (!bus || !BusSubstationName(*bus, sub)) return std::string();
        return type + d + sub + d + id;
    };
    if (const auto* b = dynamic_cast<const TBus*>(this))
        return device(b, b->fBusEMSType, b->fBusEMSID);
    if (const auto* g = dynamic_cast<const TGen*>(this))
        return device(g->pBus, g->fShuntEMSType, g->fShuntEMSID);
    if (const auto* l = dynamic_cast<const TBusLoad*>(this))
        return device(l->pBus, l->fShuntEMSType, l->fShuntEMSID);
    if (const auto* s = dynamic_cast<const TSwitchedSHunt*>(this))
        return device(s->pBus, s->fShuntEMSType, s->fShuntEMSID);
    if (const auto* t = dynamic_cast<const TTRLine*>(this)) {
        if (t->fEMSType == "LN" || t->fEMSType == "ZBR")
            return t->fEMSType + d + t->fEMSLineID + d + t->fEMSID;
        if (t->fEMSType != "CB" && t->fEMSType != "XF") return {};
        if (t->pfbs) BusSubstationName(*t->pfbs, sub);
        if (t->fEMSType == "CB") return t->fEMSType + d + sub + d + t->fEMSCBTyp + d + t->fEMSID;
        return t->fEMSType + d + sub + d + t->fEMSID;
    }
    return {};
}

TVmGenericDataModel* TPSElement::getDataModel() const {
    const TPowerSystem* ps = elementCase();
    return ps ? ps->DataModel : nullptr;
}

bool TPSElement::hasSecondaryIDField() const {
    const ClassInfo& c = classInfo();
    return c.inheritsFrom(&TGen::Class()) || c.inheritsFrom(&TBusLoad::Class()) ||
           c.inheritsFrom(&TSwitchedSHunt::Class()) ||
           c.inheritsFrom(&TVmBranchDataObject::Class());
}

std::string TTRLine::ObjectNameForWhoAmI() const {
    return BranchDeviceTypeString(BranchDeviceType);
}

void registerElementIdentity(Registry& /*r*/) {
    static bool done = false;
    if (done) return;
    done = true;
    registerBusIdentity();
    registerGenIdentity();
    registerLoadIdentity();
    registerShuntIdentity();
    registerBranchIdentity();
}

}  // namespace kx
