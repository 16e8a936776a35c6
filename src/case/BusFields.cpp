// The bus's fields in the field protocol: variable names, values as text
// and number, and entry.
#include <cmath>
#include <numbers>

#include "case/Bus.hpp"
#include "case/BusDevices.hpp"
#include "case/Connection.hpp"
#include "case/ElementFilter.hpp"
#include "case/ElementIdentity.hpp"
#include "case/Island.hpp"
#include "case/Ownership.hpp"
#include "case/PowerSystem.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"

#include <algorithm>
#include "objects/Registry.hpp"

#include <map>

namespace kx {

namespace {

using TT = TSGFieldTypeType;
const TBus& asBus(const TVmObject& o) {
    return static_cast<const TBus&>(o);
}
TBus& asBus(TVmObject& o) {
    return static_cast<TBus&>(o);
}

std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A numeric bus field: its reader and, when enterable, its writer.
struct NumberField {
    uint16_t field;
    int32_t loc;
    const char* name;
    const char* caption;
    TT kind;
    const char* units;
    TBCFieldStorage storage;
    std::function<double(const TBus&)> get;
    std::function<bool(TBus&, double)> set;  // empty: read-only
};

struct TextField {
    uint16_t field;
    int32_t loc;
    const char* name;
    const char* caption;
    TBCFieldStorage storage;
    std::function<std::string(const TBus&)> get;
    std::function<bool(TBus&, const std::string&, std::string&)> set;  // empty: read-only
};

// Offers a field at locations 0 to maxLoc, with its captions from the
// caption tables of the concrete class.
void offerField(FieldDecl& d, uint16_t field, int32_t maxLoc) {
    d.avail = [field, maxLoc](const ClassInfo& self, int32_t loc, int32_t& outMax,
                              TVmGenericDataModel*) {
        outMax = maxLoc;
        return loc >= 0 && loc <= maxLoc ? GetObjectFieldCaption(self, field, loc) : std::string();
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(self, field, loc);
    };
    d.description = [field](const ClassInfo& self, int32_t loc) {
        return GetObjectDescriptionCaption(self, field, loc);
    };
}

bool validLatitude(double v) {
    return std::fabs(v) <= 90.0;
}
bool validLongitude(double v) {
    return std::fabs(v) <= 180.0;
}

}  // namespace

void registerBus(Registry& r) {
    ClassInfo& c = TBus::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.setFactory([] {
        return std::unique_ptr<TVmObject>(
            TBus::Create(nullptr, "", 0, 1, 1, 1, 1.0, 0.0, 1.0f, 0.0f, 0.0f).release());
    });
    c.hooks().objectName = [](const ClassInfo&) { return std::string("Bus"); };
    c.hooks().usesLabelsForOldFormat = [](const ClassInfo&) { return true; };
    c.hooks().getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(1, 0);
        return k;
    };
    c.hooks().getKeyFieldsSecondary = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(980, 0);
        return k;
    };

    const double deg = 180.0 / std::numbers::pi;
    const std::vector<NumberField> numbers = {
        {1, 0, "Number", "Number", TT::SGFieldTypeInteger, "", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return b.fnum; },
         [](TBus& b, double v) {
             if (v < 1 || v > 2147483647.0 || v != std::floor(v)) return false;
             if (b.BusPS && b.BusPS->PSFindBus(static_cast<int32_t>(v))) return false;
             b.fnum = static_cast<int32_t>(v);
             return true;
         }},
        {3, 0, "Vpu", "PU Volt", TT::SGFieldTypeSingle, "pu", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return b.fvolt; },
         [](TBus& b, double v) {
             if (!(v >= 0)) return false;
             b.SetVoltP(v, b.fangle);
             return true;
         }},
        {4, 0, "kV", "Volt (kV)", TT::SGFieldTypeSingle, "KV", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return b.fvolt * b.fnomvoltage; }, nullptr},
        {5, 0, "NomkV", "Nom kV", TT::SGFieldTypeSingle, "KV", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return b.fnomvoltage; },
         [](TBus& b, double v) {
             if (!(v > 0)) return false;
             b.fnomvoltage = static_cast<float>(v);
             return true;
         }},
        {6, 0, "Vangle", "Angle (Deg)", TT::SGFieldTypeSingle, "deg", TBCFieldStorage::bcfsCustom,
         [deg](const TBus& b) { return b.fangle * deg; },
         [deg](TBus& b, double v) {
             b.SetVoltP(b.fvolt, v / deg);
             return true;
         }},
        {7, 0, "VangleRad", "Angle (Rad)", TT::SGFieldTypeSingle, "rad",
         TBCFieldStorage::bcfsCustom, [](const TBus& b) { return b.fangle; },
         [](TBus& b, double v) {
             b.SetVoltP(b.fvolt, v);
             return true;
         }},
        {33, 0, "AreaNumber", "Area Num", TT::SGFieldTypeInteger, "", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return b.fareanum; },
         [](TBus& b, double v) {
             if (v < 1 || v != std::floor(v)) return false;
             b.fareanum = static_cast<int32_t>(v);
             return true;
         }},
        {36, 0, "ZoneNumber", "Zone Num", TT::SGFieldTypeInteger, "", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return b.fzonenum; },
         [](TBus& b, double v) {
             if (v < 1 || v != std::floor(v)) return false;
             b.fzonenum = static_cast<int32_t>(v);
             return true;
         }},
        {1526, 0, "Latitude", "Latitude", TT::SGFieldTypeSingle, "", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return validLatitude(b.flatitude) ? b.flatitude : NAN; },
         [](TBus& b, double v) {
             b.flatitude = v;
             return true;
         }},
        {1527, 0, "Longitude", "Longitude", TT::SGFieldTypeSingle, "", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return validLongitude(b.flongitude) ? b.flongitude : NAN; },
         [](TBus& b, double v) {
             b.flongitude = v;
             return true;
         }},
        {2578, 0, "Priority", "Priority", TT::SGFieldTypeInteger, "", TBCFieldStorage::bcfsGeneric,
         [](const TBus& b) { return static_cast<double>(b.UserBusZBRNodePriority); },
         [](TBus& b, double v) {
             if (v < 0 || v != std::floor(v)) return false;
             b.UserBusZBRNodePriority = static_cast<uint32_t>(v);
             return true;
         }},
        {2578, 1, "SlackPriority", "Slack Priority", TT::SGFieldTypeInteger, "",
         TBCFieldStorage::bcfsNone, [](const TBus& b) { return b.fSlackBusPriority; },
         [](TBus& b, double v) {
             if (v != std::floor(v)) return false;
             b.fSlackBusPriority = static_cast<int32_t>(v);
             return true;
         }},
        {435, 0, "IslandNumber", "Island Number", TT::SGFieldTypeInteger, "",
         TBCFieldStorage::bcfsNone, [](const TBus& b) { return b.fIsland; }, nullptr},
    };
    const std::vector<TextField> texts = {
        {2, 0, "Name", "Name", TBCFieldStorage::bcfsCustom, [](const TBus& b) { return b.fname; },
         [](TBus& b, const std::string& t, std::string& msg) {
             if (trimmed(t).empty()) {
                 msg = "A bus name cannot be blank";
                 return false;
             }
             b.fname = trimmed(t);
             return true;
         }},
        {452, 0, "LongName", "Long Name", TBCFieldStorage::bcfsNone,
         [](const TBus& b) { return b.fLongName; },
         [](TBus& b, const std::string& t, std::string&) {
             b.fLongName = t;
             return true;
         }},
        {980, 0, "NameNomkV", "Name_Nominal kV", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return trimmed(b.whoAmI(TIDType::idNameKV, 0)); }, nullptr},
        {1118, 0, "Status", "Status", TBCFieldStorage::bcfsCustom,
         [](const TBus& b) { return std::string(b.fstatus == 1 ? "Connected" : "Disconnected"); },
         nullptr},
        {272, 0, "BusCat", "Type", TBCFieldStorage::bcfsNone,
         [](const TBus& b) { return b.GetCat(); }, nullptr},
        {651, 0, "Slack", "Slack Bus", TBCFieldStorage::bcfsGenericBoolean,
         [](const TBus& b) { return BooleanToYesNo(b.IsSlack()); },
         [](TBus& b, const std::string& t, std::string&) {
             if (TextToBoolean(t))
                 b.SetToSlack();
             else if (b.IsSlack())
                 b.fMyCat = b.HasGens() ? kBusCatGen : kBusCatLoad;
             return true;
         }},
        {399, 0, "Equiv", "Equiv", TBCFieldStorage::bcfsNone,
         [](const TBus& b) { return BooleanToYesNo(b.Equiv()); }, nullptr},
        {1532, 0, "Datum", "Datum", TBCFieldStorage::bcfsGeneric,
         [](const TBus& b) { return b.fdatum; },
         [](TBus& b, const std::string& t, std::string&) {
             b.fdatum = t;
             return true;
         }},
        {2191, 0, "EMSID", "EMS ID", TBCFieldStorage::bcfsGeneric,
         [](const TBus& b) { return b.fBusEMSID; },
         [](TBus& b, const std::string& t, std::string&) {
             b.fBusEMSID = t;
             return true;
         }},
        {4363, 0, "EMSType", "EMS Type", TBCFieldStorage::bcfsGeneric,
         [](const TBus& b) { return b.fBusEMSType; },
         [](TBus& b, const std::string& t, std::string&) {
             b.fBusEMSType = t;
             return true;
         }},
        {207, 0, "IslandSolved", "Island Solved", TBCFieldStorage::bcfsNone,
         [](const TBus& b) { return b.pIsland ? b.pIsland->SolvedText() : std::string("NO "); },
         nullptr},
    };

    auto declareRow = [](uint16_t f, const char* name, const char* caption, TT kind,
                         const char* units) {
        if (!globalFieldKnown(f)) declareGlobalField(f, name, caption, kind, units);
    };
    for (const NumberField& n : numbers) {
        if (n.loc == 0) declareRow(n.field, n.name, n.caption, n.kind, n.units);
        c.declareVariableName(VarNameDecl{n.name, TSGFieldTypeRec{n.field, n.loc},
                                          TT::sgFieldTypeUseDefault, "", n.storage});
    }
    for (const TextField& t : texts) {
        if (t.loc == 0) declareRow(t.field, t.name, t.caption, TT::SGFieldTypeString, "");
        c.declareVariableName(VarNameDecl{t.name, TSGFieldTypeRec{t.field, t.loc},
                                          TT::sgFieldTypeUseDefault, "", t.storage});
    }
    // One declaration per field number answers every location it has.
    std::map<uint16_t, std::vector<NumberField>> numberByField;
    for (const NumberField& n : numbers)
        numberByField[n.field].push_back(n);
    for (auto& [field, rows] : numberByField) {
        FieldDecl& d = c.declareField(field);
        int32_t maxLoc = 0;
        for (const NumberField& n : rows)
            maxLoc = std::max(maxLoc, n.loc);
        offerField(d, field, maxLoc);
        auto find = [rows](int32_t loc) -> const NumberField* {
            for (const NumberField& n : rows)
                if (n.loc == loc) return &n;
            return nullptr;
        };
        d.value = [find](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
            const NumberField* n = find(loc);
            double v = n ? n->get(asBus(o)) : NAN;
            valid = !std::isnan(v);
            return valid ? v : 0.0;
        };
        d.text = [find](const TVmObject& o, const FieldTextArgs& a) -> std::string {
            const NumberField* n = find(a.loc);
            if (!n) return {};
            double v = n->get(asBus(o));
            if (std::isnan(v)) return {};
            if (n->kind == TT::SGFieldTypeInteger)
                return IntToStrWidth(static_cast<int32_t>(v), a.digits);
            return FormatReal(v, a.digits, a.decimals);
        };
        d.enterLevel = [find](const TVmObject&, int32_t loc) {
            const NumberField* n = find(loc);
            return n && n->set ? 100 : -1;
        };
        d.put = [find](TVmObject& o, int32_t loc, const std::string& t, std::string& msg) {
            const NumberField* n = find(loc);
            if (!n || !n->set) return false;
            bool ok = false;
            double v = TryTextToReal(t, 0.0, ok);
            if (!ok || !n->set(asBus(o), v)) {
                msg = std::string("Invalid value for ") + n->name + ": " + t;
                return false;
            }
            return true;
        };
    }
    for (const TextField& t : texts) {
        FieldDecl& d = c.declareField(t.field);
        offerField(d, t.field, 0);
        auto get = t.get;
        d.text = [get](const TVmObject& o, const FieldTextArgs&) { return get(asBus(o)); };
        auto set = t.set;
        d.enterLevel = [set](const TVmObject&, int32_t) { return set ? 100 : -1; };
        if (set)
            d.put = [set](TVmObject& o, int32_t, const std::string& text, std::string& msg) {
                return set(asBus(o), text, msg);
            };
    }
    c.seal();
}

void registerCaseElements(Registry& r) {
    registerPSElement(r);
    registerBranchBase(r);
    registerBusDevices(r);
    registerBus(r);
    registerIsland(r);
    registerOwnership(r);
    registerElementIdentity(r);
    registerElementFilters(r);
}

}  // namespace kx
