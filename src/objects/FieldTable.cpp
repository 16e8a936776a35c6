#include "objects/FieldTable.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/FieldNameTable.hpp"
#include "core/MessageBoxes.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/ObjectSwitches.hpp"
#include "core/TextUtil.hpp"
#include "objects/VmObject.hpp"

namespace kx {

FieldRowBase::~FieldRowBase() = default;
FieldTableBase::~FieldTableBase() = default;

TSGFieldTypeType FieldRowBase::registeredType() const {
    if (typeOverride != TSGFieldTypeType::sgFieldTypeUseDefault) return typeOverride;
    switch (kind) {
        case FieldRowKind::Real:
            return TSGFieldTypeType::SGFieldTypeSingle;
        case FieldRowKind::Integer:
            return TSGFieldTypeType::SGFieldTypeInteger;
        default:
            return TSGFieldTypeType::SGFieldTypeString;
    }
}

std::string FieldRowBase::formatNumber(const std::optional<double>& v,
                                       const FieldTextArgs& a) const {
    if (!v) return noValueText;
    switch (kind) {
        case FieldRowKind::Integer: {
            auto n = static_cast<int32_t>(std::lround(*v));
            if (intWidthMode == 0) return textutil::intToStr(n);
            return IntToStrWidth(n, intWidthMode < 0 ? a.digits : intWidthMode);
        }
        case FieldRowKind::YesNo:
            return BooleanToYesNo(*v != 0);
        case FieldRowKind::Keyword: {
            auto i = static_cast<long>(std::lround(*v));
            if (i < 0 || i >= static_cast<long>(keywords.size())) return noValueText;
            return keywords[static_cast<std::size_t>(i)];
        }
        case FieldRowKind::Text:
        case FieldRowKind::Real:
            break;
    }
    return FormatReal(*v, a.digits, a.decimals);
}

bool FieldRowBase::parseNumber(const std::string& text, double current, double& out) const {
    switch (kind) {
        case FieldRowKind::Integer:
            out = TextToInteger(text, static_cast<int32_t>(std::lround(current)));
            return true;
        case FieldRowKind::YesNo:
            out = TextToBoolean(text) ? 1.0 : 0.0;
            return true;
        case FieldRowKind::Keyword: {
            int i = textutil::keywordIndex(text, keywords);
            if (i < 0) return false;
            out = static_cast<double>(i);
            return true;
        }
        default:
            out = TextToReal(text, current);
            return true;
    }
}

void FieldRowBase::toggleChoices(const TVmObject&, std::vector<std::string>& choices) const {
    if (kind == FieldRowKind::YesNo)
        TVmObject::ToggleChoicesYESNO(choices);
    else if (kind == FieldRowKind::Keyword)
        choices = keywords;
}

FieldRowBase& FieldTableBase::adopt(std::unique_ptr<FieldRowBase> row, uint16_t field,
                                    int32_t loc, const char* name, FieldRowKind kind) {
    row->field = field;
    row->loc = loc;
    row->name = name ? name : "";
    row->kind = kind;
    row->availFrom = defaultAvail_;
    rows_.push_back(std::move(row));
    return *rows_.back();
}

void FieldTableBase::maxLoc(uint16_t field, int32_t maxLoc) {
    maxLoc_.emplace_back(field, maxLoc);
}

void FieldTableBase::acceptOtherLocations(uint16_t field) {
    acceptOther_.push_back(field);
}

void FieldTableBase::answerLocations(uint16_t field, int32_t (*map)(int32_t loc)) {
    locationMaps_[field] = map;
}

void FieldTableBase::anyLocation(uint16_t field) {
    anyLoc_.push_back(field);
}

namespace {

// The aspects of a field that a row states (FieldRow::inheritRest).
enum Aspect : unsigned {
    kText = 1u << 0,
    kValue = 1u << 1,
    kPut = 1u << 2,
    kLevel = 1u << 3,
    kEnabled = 1u << 4,
    kToggleAllow = 1u << 5,
    kToggleChoices = 1u << 6,
    kToggleNext = 1u << 7,
    kAvail = 1u << 8,
    kHeader = 1u << 9,
    kDescription = 1u << 10,
    kAllAspects = (1u << 11) - 1,
};

// The aspects that a row's irregular declaration sets.
unsigned irregularAspects(const FieldDecl& x) {
    unsigned s = 0;
    if (x.text) s |= kText;
    if (x.value) s |= kValue;
    if (x.put) s |= kPut;
    if (x.enterLevel) s |= kLevel;
    if (x.enabled) s |= kEnabled;
    if (x.toggleAllow) s |= kToggleAllow;
    if (x.toggleChoices) s |= kToggleChoices;
    if (x.toggleToNext) s |= kToggleNext;
    if (x.avail) s |= kAvail;
    if (x.header) s |= kHeader;
    if (x.description) s |= kDescription;
    return s;
}

// The rows of one field number with the table's settings for that field.
struct FieldGroup {
    uint16_t field = 0;
    std::vector<const FieldRowBase*> rows;
    std::vector<unsigned> stated;  // per row: the aspects it answers
    const FieldRowBase* everyRow = nullptr;
    bool (*offeredTo)(const ClassInfo&) = nullptr;
    unsigned aspects = 0;  // the aspects the field declares
    int32_t maxLoc = 0;
    bool acceptOther = false;
    bool blankOther = false;  // ... with blank column headers
    bool anyLoc = false;
    bool showAlways = false;
    bool showWhileOn = false;
    bool captionTexts = false;
    bool numbers = true;
    bool chooserFollows = false;
    int32_t (*locationMap)(int32_t) = nullptr;
    const FieldRowBase* sole = nullptr;  // answers every location
    FieldDecl other;                     // aspects of locations no row answers
    bool choicesTextOnly = false;
    bool refusalOnly = false;
    const ClassInfo* declaring = nullptr;

    // The row declared at a location.
    const FieldRowBase* own(int32_t loc) const {
        for (const FieldRowBase* r : rows)
            if (r->loc == loc) return r;
        return nullptr;
    }
    // The row that serves a location: its own, else the one the table names
    // for it (a row for every location, the single row, a mapped location,
    // or the lowest row of a field answered at any location).
    const FieldRowBase* at(int32_t loc) const {
        if (const FieldRowBase* r = own(loc)) return r;
        if (everyRow) return everyRow;
        if (sole) return sole;
        if (locationMap) return own(locationMap(loc));
        if (!anyLoc || rows.empty()) return nullptr;
        const FieldRowBase* lowest = rows.front();
        for (const FieldRowBase* x : rows)
            if (x->loc < lowest->loc) lowest = x;
        return lowest;
    }
    // The row that answers `aspect` at `loc`; null when the parent does (a
    // row that inherits what it does not state).
    const FieldRowBase* answering(int32_t loc, unsigned aspect) const {
        const FieldRowBase* r = at(loc);
        if (!r) return nullptr;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == r) return (stated[i] & aspect) ? r : nullptr;
        return nullptr;
    }
    // The row whose chooser texts a location shows.
    const FieldRowBase* chooserRow(int32_t loc, unsigned aspect) const {
        if (chooserFollows) return answering(loc, aspect);
        const FieldRowBase* r = answering(loc, aspect);
        return r && (r == own(loc) || r == everyRow) ? r : nullptr;
    }
    // Locations without a row that read empty and take writes unchanged.
    bool acceptsAt(int32_t loc) const { return acceptOther && !at(loc); }
    template <class M>
    static const M* extraOf(const FieldRowBase* r, M FieldDecl::*m) {
        if (r && r->extra && (r->extra.get()->*m)) return &(r->extra.get()->*m);
        return nullptr;
    }
    template <class M>
    const M* otherAspect(M FieldDecl::*m) const {
        return (other.*m) ? &(other.*m) : nullptr;
    }
    template <class M>
    const M* inherited(M FieldDecl::*m) const {
        return ClassInfo::inheritedAspect(*declaring, field, m);
    }
};

std::string availText(const FieldRowBase& r, const ClassInfo& self) {
    switch (r.availFrom) {
        case FieldAvail::CaptionTable:
            return GetObjectFieldCaption(r.captionClass ? *r.captionClass : self, r.field, r.loc);
        case FieldAvail::DefaultHeader:
            return DefaultFieldColumnHeader(r.field);
        case FieldAvail::Fixed:
            return r.availCaption;
        case FieldAvail::Hidden:
        case FieldAvail::Inherited:
            break;
    }
    return {};
}

// Fills the global field table's row of a field from the class's first
// named row of that number.
void fillGlobalRow(const FieldRowBase& r, bool whereFree, bool blankCaptions) {
    const std::string& caption =
        r.tableCaption.empty() && !blankCaptions ? r.name : r.tableCaption;
    TSGFieldTypeType kind = r.registeredType();
    if (whereFree) {
        if (globalFieldKnown(r.field) || findGlobalFieldByName(r.name) >= 0) return;
        declareGlobalField(r.field, r.name, caption, kind, r.unitText);
        return;
    }
    declareGlobalFieldKeeping(r.field, r.name, caption, kind, r.unitText);
}

// Shows or passes on the message of a row's refused entry.
void passRefusal(const FieldGroup& g, bool ok, const std::string& msg, std::string& message) {
    if (g.showAlways || g.showWhileOn) {
        if (!ok && !msg.empty() && (g.showAlways || objectSwitches().PutDataShowMessages))
            ShowOptionMessage(msg);
    } else {
        message = msg;
    }
}

void installValueAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.text = [g](const TVmObject& obj, const FieldTextArgs& a) -> std::string {
        const FieldRowBase* r = g->answering(a.loc, kText);
        if (auto* x = g->extraOf(r, &FieldDecl::text)) return (*x)(obj, a);
        if (r) {
            if (r->blankAtOthers && r->loc != a.loc) return {};
            return r->text(obj, a);
        }
        if (auto* x = g->otherAspect(&FieldDecl::text)) return (*x)(obj, a);
        if (g->acceptsAt(a.loc)) return {};
        if (auto* base = g->inherited(&FieldDecl::text)) return (*base)(obj, a);
        return {};
    };
    d.value = [g](const TVmObject& obj, int32_t loc, TOutputType ot, bool& valid) -> double {
        valid = false;
        const FieldRowBase* r = g->answering(loc, kValue);
        if (auto* x = g->extraOf(r, &FieldDecl::value)) return (*x)(obj, loc, ot, valid);
        if (r && g->numbers) {
            if (r->readsAsText) return 0.0;
            if (g->choicesTextOnly &&
                (r->kind == FieldRowKind::YesNo || r->kind == FieldRowKind::Keyword))
                return 0.0;
            std::optional<double> v = r->number(obj);
            valid = v.has_value();
            return v.value_or(0.0);
        }
        if (!r) {
            if (auto* x = g->otherAspect(&FieldDecl::value)) return (*x)(obj, loc, ot, valid);
            if (g->acceptsAt(loc)) return 0.0;
        }
        if (auto* base = g->inherited(&FieldDecl::value)) return (*base)(obj, loc, ot, valid);
        return 0.0;
    };
    d.put = [g](TVmObject& obj, int32_t loc, const std::string& text,
                std::string& message) -> bool {
        const FieldRowBase* r = g->answering(loc, kPut);
        if (auto* x = g->extraOf(r, &FieldDecl::put)) return (*x)(obj, loc, text, message);
        if (r) {
            std::string msg;
            bool ok = r->put(obj, text, msg);
            if (ok && (msg.empty() || g->refusalOnly)) return true;
            passRefusal(*g, ok, msg, message);
            return ok;
        }
        if (auto* x = g->otherAspect(&FieldDecl::put)) return (*x)(obj, loc, text, message);
        if (g->acceptsAt(loc)) return true;
        if (auto* base = g->inherited(&FieldDecl::put)) return (*base)(obj, loc, text, message);
        return false;
    };
}

void installEntryAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.enterLevel = [g](const TVmObject& obj, int32_t loc) -> int32_t {
        const FieldRowBase* r = g->answering(loc, kLevel);
        if (auto* x = g->extraOf(r, &FieldDecl::enterLevel)) return (*x)(obj, loc);
        if (r) return r->level(obj);
        if (auto* x = g->otherAspect(&FieldDecl::enterLevel)) return (*x)(obj, loc);
        if (auto* base = g->inherited(&FieldDecl::enterLevel)) return (*base)(obj, loc);
        return kLevelNever;
    };
    d.enabled = [g](const TVmObject& obj, TOutputType ot, int32_t loc,
                    std::string& explanation) -> TFieldEnabled {
        const FieldRowBase* r = g->answering(loc, kEnabled);
        if (auto* x = g->extraOf(r, &FieldDecl::enabled)) return (*x)(obj, ot, loc, explanation);
        if (r) return r->enabled(obj, ot, explanation);
        if (auto* x = g->otherAspect(&FieldDecl::enabled)) return (*x)(obj, ot, loc, explanation);
        if (auto* base = g->inherited(&FieldDecl::enabled))
            return (*base)(obj, ot, loc, explanation);
        return 1;
    };
    d.toggleAllow = [g](const TVmObject& obj, int32_t loc) -> bool {
        const FieldRowBase* r = g->answering(loc, kToggleAllow);
        if (auto* x = g->extraOf(r, &FieldDecl::toggleAllow)) return (*x)(obj, loc);
        if (r) return r->toggles;
        if (auto* x = g->otherAspect(&FieldDecl::toggleAllow)) return (*x)(obj, loc);
        if (auto* base = g->inherited(&FieldDecl::toggleAllow)) return (*base)(obj, loc);
        return false;
    };
    d.toggleChoices = [g](const TVmObject& obj, int32_t loc, std::vector<std::string>& choices) {
        const FieldRowBase* r = g->answering(loc, kToggleChoices);
        if (auto* x = g->extraOf(r, &FieldDecl::toggleChoices)) return (*x)(obj, loc, choices);
        if (r) {
            if (r->toggles) r->toggleChoices(obj, choices);
            return;
        }
        if (auto* x = g->otherAspect(&FieldDecl::toggleChoices)) return (*x)(obj, loc, choices);
        if (auto* base = g->inherited(&FieldDecl::toggleChoices)) (*base)(obj, loc, choices);
    };
    d.toggleToNext = [g](TVmObject& obj, int32_t loc) {
        const FieldRowBase* r = g->answering(loc, kToggleNext);
        if (auto* x = g->extraOf(r, &FieldDecl::toggleToNext)) return (*x)(obj, loc);
        if (r) {
            if (r->toggles) r->toggleNext(obj);
            return;
        }
        if (auto* x = g->otherAspect(&FieldDecl::toggleToNext)) return (*x)(obj, loc);
        if (auto* base = g->inherited(&FieldDecl::toggleToNext)) (*base)(obj, loc);
    };
}

void installChooserAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.avail = [g](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                  TVmGenericDataModel* dm) -> std::string {
        const FieldRowBase* r = g->chooserRow(loc, kAvail);
        if (auto* x = g->extraOf(r, &FieldDecl::avail)) return (*x)(self, loc, maxLoc, dm);
        if (!r)
            if (auto* x = g->otherAspect(&FieldDecl::avail)) return (*x)(self, loc, maxLoc, dm);
        const bool inheritsHere = g->at(loc) && !g->answering(loc, kAvail);
        if ((r && r->availFrom == FieldAvail::Inherited) || inheritsHere) {
            if (auto* base = g->inherited(&FieldDecl::avail)) return (*base)(self, loc, maxLoc, dm);
            maxLoc = 0;
            return {};
        }
        if (g->offeredTo && !g->offeredTo(self)) {
            maxLoc = 0;
            return {};
        }
        maxLoc = g->maxLoc;
        return r && (r->loc == loc || g->chooserFollows) ? availText(*r, self) : std::string();
    };
    d.header = [g](const ClassInfo& self, int32_t loc, TVmGenericDataModel* dm) -> std::string {
        const FieldRowBase* r = g->chooserRow(loc, kHeader);
        if (auto* x = g->extraOf(r, &FieldDecl::header)) return (*x)(self, loc, dm);
        if (g->blankOther && !g->at(loc)) return {};
        if (!r)
            if (auto* x = g->otherAspect(&FieldDecl::header)) return (*x)(self, loc, dm);
        if (g->at(loc) && !g->answering(loc, kHeader)) {  // a row that inherits the rest
            if (auto* base = g->inherited(&FieldDecl::header)) return (*base)(self, loc, dm);
            return DefaultFieldColumnHeader(g->field);
        }
        if (r && !r->fixedHeader.empty()) return r->fixedHeader;
        if (g->captionTexts || (r && r->ownCaptionTexts))
            return GetObjectHeaderCaption(r && r->captionClass ? *r->captionClass : self,
                                          g->field, loc);
        if (r && r->availFrom == FieldAvail::Fixed) return r->availCaption;
        if (r && r->availFrom == FieldAvail::Inherited)
            if (auto* base = g->inherited(&FieldDecl::header)) return (*base)(self, loc, dm);
        return DefaultFieldColumnHeader(g->field);
    };
    d.description = [g](const ClassInfo& self, int32_t loc) -> std::string {
        const FieldRowBase* r = g->chooserRow(loc, kDescription);
        if (auto* x = g->extraOf(r, &FieldDecl::description)) return (*x)(self, loc);
        if (!r)
            if (auto* x = g->otherAspect(&FieldDecl::description)) return (*x)(self, loc);
        if (g->at(loc) && !g->answering(loc, kDescription)) {  // a row that inherits the rest
            if (auto* base = g->inherited(&FieldDecl::description)) return (*base)(self, loc);
            int32_t m = 0;
            return self.SGGetFieldAvail(g->field, loc, m, nullptr);
        }
        if (r && !r->fixedDescription.empty()) return r->fixedDescription;
        if (g->captionTexts || (r && r->ownCaptionTexts))
            return GetObjectDescriptionCaption(r && r->captionClass ? *r->captionClass : self,
                                               g->field, loc);
        if (r && r->availFrom == FieldAvail::Inherited)
            if (auto* base = g->inherited(&FieldDecl::description)) return (*base)(self, loc);
        int32_t m = 0;
        return self.SGGetFieldAvail(g->field, loc, m, nullptr);
    };
}

void installGroup(ClassInfo& cls, const std::shared_ptr<FieldGroup>& gp) {
    std::shared_ptr<const FieldGroup> g = gp;
    // The aspects are built here and declared where the field states them.
    FieldDecl d;
    installValueAspects(d, g);
    installEntryAspects(d, g);
    installChooserAspects(d, g);
    bool blanks = false;
    for (const FieldRowBase* r : g->rows) {
        blanks = blanks || r->allowBlanks;
        if (!r->extra) continue;
        // Field-wide aspects of an irregular row apply to the whole field.
        const FieldDecl& x = *r->extra;
        if (x.allowBlanks) d.allowBlanks = x.allowBlanks;
        if (x.busLocDynamic) d.busLocDynamic = x.busLocDynamic;
        if (x.fromInternalModel) d.fromInternalModel = x.fromInternalModel;
        if (x.colorable) d.colorable = x.colorable;
        if (x.colorableNone) d.colorableNone = x.colorableNone;
    }
    if (blanks && !d.allowBlanks) d.allowBlanks = [](const ClassInfo&) { return true; };

    FieldDecl& out = cls.declareField(g->field);
    auto take = [&](auto FieldDecl::*m, unsigned aspect) {
        if (g->aspects & aspect) out.*m = std::move(d.*m);
    };
    take(&FieldDecl::text, kText);
    take(&FieldDecl::value, kValue);
    take(&FieldDecl::put, kPut);
    take(&FieldDecl::enterLevel, kLevel);
    take(&FieldDecl::enabled, kEnabled);
    take(&FieldDecl::toggleAllow, kToggleAllow);
    take(&FieldDecl::toggleChoices, kToggleChoices);
    take(&FieldDecl::toggleToNext, kToggleNext);
    take(&FieldDecl::avail, kAvail);
    take(&FieldDecl::header, kHeader);
    take(&FieldDecl::description, kDescription);
    for (auto m :
         {&FieldDecl::allowBlanks, &FieldDecl::busLocDynamic, &FieldDecl::fromInternalModel})
        if (d.*m) out.*m = std::move(d.*m);
    if (d.colorable) out.colorable = std::move(d.colorable);
    if (d.colorableNone) out.colorableNone = std::move(d.colorableNone);
}

// The aspects a row answers: all of them, or for a row that inherits the
// rest only those it states.
unsigned rowAspects(const FieldRowBase& r) {
    if (!r.inheritsRest) return kAllAspects;
    FieldRowBase::OwnAnswers own = r.ownAnswers();
    unsigned s = r.extra ? irregularAspects(*r.extra) : 0;
    if (own.text) s |= kText;
    if (own.value && !r.readsAsText) s |= kValue;
    if (r.hasStore()) s |= kPut;
    if (r.levelSet) s |= kLevel;
    if (own.enabled) s |= kEnabled;
    if (r.toggles) s |= kToggleAllow | kToggleChoices | kToggleNext;
    return s;
}

}  // namespace

void declareGlobalFieldKeeping(uint16_t field, const std::string& name, const std::string& caption,
                               TSGFieldTypeType kind, const std::string& units) {
    if (globalFieldKnown(field) && !globalFieldName(field).empty() &&
        globalFieldName(field) != name)
        return;
    try {
        declareGlobalField(field, name, caption, kind, units);
    } catch (const EFieldNameTable&) {
        // The name is held by another field number: the table keeps it.
    }
}

void FieldTableBase::install() {
    std::map<uint16_t, std::shared_ptr<FieldGroup>> groups;
    std::map<uint16_t, const FieldRowBase*> globalRow;
    for (const auto& row : rows_) {
        FieldRowBase& r = *row;
        const unsigned aspects = rowAspects(r);  // before the level default below
        if (!r.levelSet) {
            r.authority = r.hasStore() ? defaultLevel_ : kLevelNever;
            r.levelSet = true;
        }
        auto& g = groups[r.field];
        if (!g) {
            g = std::make_shared<FieldGroup>();
            g->field = r.field;
            g->declaring = &cls_;
            g->showAlways = showAlways_;
            g->showWhileOn = showWhileOn_;
            g->captionTexts = captionTexts_;
            g->numbers = numbers_;
            g->chooserFollows = chooserFollows_;
            g->choicesTextOnly = choicesTextOnly_;
            g->refusalOnly = refusalOnly_;
            g->acceptOther = std::find(acceptOther_.begin(), acceptOther_.end(), r.field) !=
                             acceptOther_.end();
            g->anyLoc = std::find(anyLoc_.begin(), anyLoc_.end(), r.field) != anyLoc_.end();
            g->blankOther =
                std::find(blankOther_.begin(), blankOther_.end(), r.field) != blankOther_.end();
        }
        if (g->own(r.loc)) continue;  // the first row of a location answers
        g->rows.push_back(&r);
        g->stated.push_back(aspects);
        g->aspects |= aspects;
        if (r.everyLoc && !g->everyRow) g->everyRow = &r;
        if (r.offeredTo && !g->offeredTo) g->offeredTo = r.offeredTo;
        if (r.availFrom != FieldAvail::Hidden && r.availFrom != FieldAvail::Inherited &&
            r.loc > g->maxLoc)
            g->maxLoc = r.loc;
        if (!r.name.empty() && (r.registersName || r.globalNameOnly)) {
            if (r.registersName && !globalNamesOnly_)
                cls_.declareVariableName(VarNameDecl{r.name, TSGFieldTypeRec{r.field, r.loc},
                                                     r.typeOverride, r.unitText,
                                                     r.storageKind});
            if (r.fillsGlobalRow) {
                auto it = globalRow.find(r.field);
                if (it == globalRow.end() || r.loc < it->second->loc) globalRow[r.field] = &r;
            }
        }
    }
    for (const auto& [field, m] : maxLoc_)
        if (auto it = groups.find(field); it != groups.end()) it->second->maxLoc = m;
    for (auto& [field, g] : groups) {
        if (singleRows_ && g->rows.size() == 1) g->sole = g->rows.front();
        if (auto it = locationMaps_.find(field); it != locationMaps_.end())
            g->locationMap = it->second;
        if (auto it = other_.find(field); it != other_.end()) g->other = it->second;
    }
    if (fillGlobal_)
        for (const auto& [field, r] : globalRow)
            fillGlobalRow(*r, whereFree_, blankCaptions_);
    for (const auto& [field, g] : groups)
        installGroup(cls_, g);
    for (uint16_t field : hidden_)
        cls_.declareField(field).avail = [](const ClassInfo&, int32_t, int32_t& maxLoc,
                                            TVmGenericDataModel*) {
            maxLoc = 0;
            return std::string();
        };
    cls_.adoptFieldRows(std::move(rows_));
    rows_.clear();
}

void ShowOptionMessage(const std::string& text) {
    ShowMessageOrLog(text, false);
}

}  // namespace kx
