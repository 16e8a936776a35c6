#include "objects/base/FieldTable.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/captions/FieldNameTable.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VmObject.hpp"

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

void FieldRowBase::toggleChoices(const TVmObject&, int32_t,
                                 std::vector<std::string>& choices) const {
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

namespace fieldtable {

// The rows of one field number with the table's settings for that field.
struct FieldGroup {
    uint16_t field = 0;
    std::vector<const FieldRowBase*> rows;  // one per location: the first declared
    std::vector<unsigned> stated;           // per row: the aspects it answers
    // The row that answers the locations without a row of their own: the
    // kOtherLocations row, else the first everyLocation row, else (with
    // lowestRowAnswersOtherLocations) the row at the lowest location.
    const FieldRowBase* other = nullptr;
    const FieldRowBase* otherRow = nullptr;  // the kOtherLocations row
    const FieldRowBase* everyRow = nullptr;  // the first everyLocation row
    unsigned otherStated = 0;                // the aspects the kOtherLocations row answers
    const FieldRowBase* sole = nullptr;      // singleRowsAnswerEveryLocation
    int32_t (*locationMap)(int32_t) = nullptr;
    FieldDecl otherDecl;  // aspects of locations no row answers
    unsigned aspects = 0;  // the aspects the field declares
    int32_t maxLoc = 0;
    bool (*offeredTo)(const ClassInfo&) = nullptr;
    bool acceptOther = false;
    bool blankOther = false;  // ... with blank column headers
    bool showAlways = false;
    bool showWhileOn = false;
    bool refusalOnly = false;
    bool numbers = true;
    bool choicesTextOnly = false;
    bool captionTexts = false;
    bool parentWhereEmpty = false;
    bool chooserFollows = false;
    FieldTableBase::AfterWrite afterWrite = nullptr;
    FieldTableBase::EnabledFirst enabledFirst = nullptr;
    const ClassInfo* declaring = nullptr;

    // Adds a row; false when another row already holds its location.
    bool add(const FieldRowBase& r, unsigned rowStated) {
        if (r.loc == kOtherLocations) {
            if (otherRow) return false;
            otherRow = &r;
            otherStated = rowStated;
        } else {
            if (own(r.loc)) return false;
            rows.push_back(&r);
            stated.push_back(rowStated);
            if (r.everyLoc && !everyRow) everyRow = &r;
            if (r.offeredTo && !offeredTo) offeredTo = r.offeredTo;
            if (r.availFrom != FieldAvail::Hidden && r.availFrom != FieldAvail::Inherited &&
                r.loc > maxLoc)
                maxLoc = r.loc;
        }
        aspects |= rowStated;
        return true;
    }
    const FieldRowBase* lowest() const {
        const FieldRowBase* low = nullptr;
        for (const FieldRowBase* r : rows)
            if (!low || r->loc < low->loc) low = r;
        return low;
    }
    // The row declared at a location.
    const FieldRowBase* own(int32_t loc) const {
        for (const FieldRowBase* r : rows)
            if (r->loc == loc) return r;
        return nullptr;
    }
    // The row that serves a location: its own, else the row for other
    // locations, the single row or the mapped location's row.
    const FieldRowBase* at(int32_t loc) const {
        if (const FieldRowBase* r = own(loc)) return r;
        if (other) return other;
        if (sole) return sole;
        if (locationMap) return own(locationMap(loc));
        return nullptr;
    }
    unsigned statedBy(const FieldRowBase* r) const {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == r) return stated[i];
        return r == otherRow ? otherStated : 0;
    }
    // The row that answers `aspect` at `loc`; null when the parent does (a
    // row that inherits what it does not state).
    const FieldRowBase* answering(int32_t loc, unsigned aspect) const {
        const FieldRowBase* r = at(loc);
        return r && (statedBy(r) & aspect) ? r : nullptr;
    }
    // A row serves `loc` but leaves `aspect` to the parent class.
    bool inheritsAt(int32_t loc, unsigned aspect) const {
        return at(loc) && !answering(loc, aspect);
    }
    // The row whose chooser texts a location shows: its own, the row for
    // other locations, or any answering row when the chooser follows it.
    const FieldRowBase* chooserRow(int32_t loc, unsigned aspect) const {
        const FieldRowBase* r = answering(loc, aspect);
        return r && (chooserFollows || r == own(loc) || r == other) ? r : nullptr;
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
        return (otherDecl.*m) ? &(otherDecl.*m) : nullptr;
    }
    template <class M>
    const M* inherited(M FieldDecl::*m) const {
        return ClassInfo::inheritedAspect(*declaring, field, m);
    }
    const ClassInfo& captions(const FieldRowBase* r, const ClassInfo& self) const {
        return r && r->captionClass ? *r->captionClass : self;
    }
    const ClassInfo* parentForEmpty() const {
        return parentWhereEmpty ? declaring->parent() : nullptr;
    }
    void wrote(TVmObject& obj) const {
        if (afterWrite) afterWrite(obj);
    }
};

}  // namespace fieldtable

namespace {

using fieldtable::FieldGroup;

std::string availText(const FieldRowBase& r, const ClassInfo& self) {
    const ClassInfo& cls = r.captionClass ? *r.captionClass : self;
    switch (r.availFrom) {
        case FieldAvail::CaptionTable:
            if (r.hasSuffix) return GetObjectFieldCaption(cls, r.field, 0) + r.suffixText;
            return GetObjectFieldCaption(cls, r.field, r.loc);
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

// The chooser text of a location whose row has no irregular one.
std::string availOf(const FieldGroup& g, const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                    TVmGenericDataModel* dm) {
    const FieldRowBase* r = g.chooserRow(loc, kAvail);
    if (!r)
        if (auto* x = g.otherAspect(&FieldDecl::avail)) return (*x)(self, loc, maxLoc, dm);
    const bool ownInherited = r && r->loc == loc && r->availFrom == FieldAvail::Inherited;
    if (ownInherited || g.inheritsAt(loc, kAvail)) {
        if (auto* base = g.inherited(&FieldDecl::avail)) return (*base)(self, loc, maxLoc, dm);
        maxLoc = 0;
        return {};
    }
    if (g.offeredTo && !g.offeredTo(self)) {
        maxLoc = 0;
        return {};
    }
    maxLoc = g.maxLoc;
    if (!r) return {};
    if (r->loc == loc) return availText(*r, self);
    if (r->namesOthers) return GetObjectFieldCaption(g.captions(r, self), g.field, loc);
    return g.chooserFollows ? availText(*r, self) : std::string();
}

// The parent's header, else the field's default header.
std::string inheritedHeader(const FieldGroup& g, const ClassInfo& self, int32_t loc,
                            TVmGenericDataModel* dm) {
    if (auto* base = g.inherited(&FieldDecl::header)) return (*base)(self, loc, dm);
    return DefaultFieldColumnHeader(g.field);
}

// The column header of a location whose row has no irregular one. A row
// with the parent's chooser text takes the parent's header before the
// caption tables.
std::string headerOf(const FieldGroup& g, const ClassInfo& self, int32_t loc,
                     TVmGenericDataModel* dm) {
    const FieldRowBase* r = g.chooserRow(loc, kHeader);
    if (g.blankOther && !g.at(loc)) return {};
    if (!r)
        if (auto* x = g.otherAspect(&FieldDecl::header)) return (*x)(self, loc, dm);
    if (g.inheritsAt(loc, kHeader)) return inheritedHeader(g, self, loc, dm);
    if (r && !r->fixedHeader.empty()) return r->fixedHeader;
    if (r && r->hasSuffix)
        return GetObjectHeaderCaption(g.captions(r, self), g.field, 0) + r->suffixText;
    if (r && r->availFrom == FieldAvail::Inherited) return inheritedHeader(g, self, loc, dm);
    if (g.captionTexts || (r && r->ownCaptionTexts))
        return GetObjectHeaderCaption(g.captions(r, self), g.field, loc);
    if (r && r->availFrom == FieldAvail::Fixed) return r->availCaption;
    return DefaultFieldColumnHeader(g.field);
}

// The description of a location whose row has no irregular one (ordered
// as headerOf).
std::string descriptionOf(const FieldGroup& g, const ClassInfo& self, int32_t loc) {
    const FieldRowBase* r = g.chooserRow(loc, kDescription);
    if (!r)
        if (auto* x = g.otherAspect(&FieldDecl::description)) return (*x)(self, loc);
    int32_t m = 0;
    if (g.inheritsAt(loc, kDescription)) {
        if (auto* base = g.inherited(&FieldDecl::description)) return (*base)(self, loc);
        return self.SGGetFieldAvail(g.field, loc, m, nullptr);
    }
    if (r && !r->fixedDescription.empty()) return r->fixedDescription;
    if (r && r->hasSuffix)
        return GetObjectDescriptionCaption(g.captions(r, self), g.field, 0) + r->suffixText;
    if (r && r->availFrom == FieldAvail::Inherited) {
        if (auto* base = g.inherited(&FieldDecl::description)) return (*base)(self, loc);
    } else if (g.captionTexts || (r && r->ownCaptionTexts)) {
        return GetObjectDescriptionCaption(g.captions(r, self), g.field, loc);
    }
    return self.SGGetFieldAvail(g.field, loc, m, nullptr);
}

// Fills the global field table's row of a field from a named row.
void fillGlobalRow(const FieldRowBase& r, bool whereFree, bool blankCaptions) {
    const std::string& name = r.globalName();
    const std::string& caption = r.tableCaption.empty() && !blankCaptions ? name : r.tableCaption;
    TSGFieldTypeType kind = r.registeredType();
    if (whereFree) {
        if (globalFieldKnown(r.field) || findGlobalFieldByName(name) >= 0) return;
        declareGlobalField(r.field, name, caption, kind, r.unitText);
        return;
    }
    declareGlobalFieldKeeping(r.field, name, caption, kind, r.unitText);
}

// The row of each field number that fills its global-table row: the named
// row at the lowest location (the first row declared there) that names a
// variable or the global table only.
template <class Rows>
std::map<uint16_t, const FieldRowBase*> globalRowsOf(const Rows& rows) {
    std::map<uint16_t, const FieldRowBase*> first;
    std::set<std::pair<uint16_t, int32_t>> seen;
    for (const auto& row : rows) {
        const FieldRowBase& r = *row;
        if (r.loc == kOtherLocations || !seen.emplace(r.field, r.loc).second) continue;
        if (r.name.empty() || !r.fillsGlobalRow || !(r.registersName || r.globalNameOnly))
            continue;
        auto it = first.find(r.field);
        if (it == first.end() || r.loc < it->second->loc) first[r.field] = &r;
    }
    return first;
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
            std::optional<double> v = r->number(obj, loc);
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
}

void installEntryAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.put = [g](TVmObject& obj, int32_t loc, const std::string& text,
                std::string& message) -> bool {
        const FieldRowBase* r = g->answering(loc, kPut);
        if (auto* x = g->extraOf(r, &FieldDecl::put)) return (*x)(obj, loc, text, message);
        if (r) {
            std::string msg;
            bool ok = r->put(obj, loc, text, msg);
            if (ok) g->wrote(obj);
            if (ok && (msg.empty() || g->refusalOnly)) return true;
            passRefusal(*g, ok, msg, message);
            return ok;
        }
        if (auto* x = g->otherAspect(&FieldDecl::put)) return (*x)(obj, loc, text, message);
        if (g->acceptsAt(loc)) return true;
        if (auto* base = g->inherited(&FieldDecl::put)) return (*base)(obj, loc, text, message);
        return false;
    };
    d.enterLevel = [g](const TVmObject& obj, int32_t loc) -> int32_t {
        const FieldRowBase* r = g->answering(loc, kLevel);
        if (auto* x = g->extraOf(r, &FieldDecl::enterLevel)) return (*x)(obj, loc);
        if (r) return r->level(obj, loc);
        if (auto* x = g->otherAspect(&FieldDecl::enterLevel)) return (*x)(obj, loc);
        if (auto* base = g->inherited(&FieldDecl::enterLevel)) return (*base)(obj, loc);
        return kLevelNever;
    };
    d.enabled = [g](const TVmObject& obj, TOutputType ot, int32_t loc,
                    std::string& explanation) -> TFieldEnabled {
        const FieldRowBase* r = g->answering(loc, kEnabled);
        if (auto* x = g->extraOf(r, &FieldDecl::enabled)) return (*x)(obj, ot, loc, explanation);
        if (r) {
            if (g->enabledFirst) {
                TFieldEnabled first = g->enabledFirst(obj, explanation);
                if (first != 1) return first;
            }
            return r->enabled(obj, ot, loc, explanation);
        }
        if (auto* x = g->otherAspect(&FieldDecl::enabled)) return (*x)(obj, ot, loc, explanation);
        if (auto* base = g->inherited(&FieldDecl::enabled))
            return (*base)(obj, ot, loc, explanation);
        return 1;
    };
}

void installToggleAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.toggleAllow = [g](const TVmObject& obj, int32_t loc) -> bool {
        const FieldRowBase* r = g->answering(loc, kToggleAllow);
        if (auto* x = g->extraOf(r, &FieldDecl::toggleAllow)) return (*x)(obj, loc);
        if (r) return r->toggleAllowed(obj, loc);
        if (auto* x = g->otherAspect(&FieldDecl::toggleAllow)) return (*x)(obj, loc);
        if (auto* base = g->inherited(&FieldDecl::toggleAllow)) return (*base)(obj, loc);
        return false;
    };
    d.toggleChoices = [g](const TVmObject& obj, int32_t loc, std::vector<std::string>& choices) {
        const FieldRowBase* r = g->answering(loc, kToggleChoices);
        if (auto* x = g->extraOf(r, &FieldDecl::toggleChoices)) return (*x)(obj, loc, choices);
        if (r) {
            if (r->toggleAllowed(obj, loc)) r->toggleChoices(obj, loc, choices);
            return;
        }
        if (auto* x = g->otherAspect(&FieldDecl::toggleChoices)) return (*x)(obj, loc, choices);
        if (auto* base = g->inherited(&FieldDecl::toggleChoices)) (*base)(obj, loc, choices);
    };
    d.toggleToNext = [g](TVmObject& obj, int32_t loc) {
        const FieldRowBase* r = g->answering(loc, kToggleNext);
        if (auto* x = g->extraOf(r, &FieldDecl::toggleToNext)) return (*x)(obj, loc);
        if (r) {
            if (!r->toggleAllowed(obj, loc)) return;
            r->toggleNext(obj, loc);
            g->wrote(obj);
            return;
        }
        if (auto* x = g->otherAspect(&FieldDecl::toggleToNext)) return (*x)(obj, loc);
        if (auto* base = g->inherited(&FieldDecl::toggleToNext)) (*base)(obj, loc);
    };
}

void installChooserAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.avail = [g](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                  TVmGenericDataModel* dm) -> std::string {
        // An irregular chooser text starts from the field's maxLoc.
        auto* x = g->extraOf(g->chooserRow(loc, kAvail), &FieldDecl::avail);
        if (x) maxLoc = g->maxLoc;
        std::string text = x ? (*x)(self, loc, maxLoc, dm) : availOf(*g, self, loc, maxLoc, dm);
        if (const ClassInfo* parent = g->parentForEmpty(); parent && text.empty()) {
            text = parent->SGGetFieldAvail(g->field, loc, maxLoc, dm);
            if (text.empty()) maxLoc = 0;
        }
        return text;
    };
    d.header = [g](const ClassInfo& self, int32_t loc, TVmGenericDataModel* dm) -> std::string {
        auto* x = g->extraOf(g->chooserRow(loc, kHeader), &FieldDecl::header);
        std::string text = x ? (*x)(self, loc, dm) : headerOf(*g, self, loc, dm);
        if (const ClassInfo* parent = g->parentForEmpty(); parent && text.empty())
            return parent->SGGetColHeader(g->field, loc, dm);
        return text;
    };
    d.description = [g](const ClassInfo& self, int32_t loc) -> std::string {
        auto* x = g->extraOf(g->chooserRow(loc, kDescription), &FieldDecl::description);
        std::string text = x ? (*x)(self, loc) : descriptionOf(*g, self, loc);
        if (const ClassInfo* parent = g->parentForEmpty(); parent && text.empty())
            return parent->sgGetFieldDescription(g->field, loc);
        return text;
    };
}

// Field-wide aspects of irregular rows apply to the whole field.
void installFieldWide(FieldDecl& d, const FieldGroup& g) {
    std::vector<const FieldRowBase*> all = g.rows;
    if (g.otherRow) all.push_back(g.otherRow);
    bool blanks = false;
    for (const FieldRowBase* r : all) {
        blanks = blanks || r->allowBlanks;
        if (!r->extra) continue;
        const FieldDecl& x = *r->extra;
        if (x.allowBlanks) d.allowBlanks = x.allowBlanks;
        if (x.busLocDynamic) d.busLocDynamic = x.busLocDynamic;
        if (x.fromInternalModel) d.fromInternalModel = x.fromInternalModel;
        if (x.colorable) d.colorable = x.colorable;
        if (x.colorableNone) d.colorableNone = x.colorableNone;
    }
    if (blanks && !d.allowBlanks) d.allowBlanks = [](const ClassInfo&) { return true; };
}

void installGroup(ClassInfo& cls, const std::shared_ptr<FieldGroup>& gp) {
    std::shared_ptr<const FieldGroup> g = gp;
    // The aspects are built here and declared where the field states them.
    FieldDecl d;
    installValueAspects(d, g);
    installEntryAspects(d, g);
    installToggleAspects(d, g);
    installChooserAspects(d, g);
    installFieldWide(d, *g);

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

bool listed(const std::vector<uint16_t>& fields, uint16_t field) {
    return std::find(fields.begin(), fields.end(), field) != fields.end();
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

void FieldTableBase::configure(fieldtable::FieldGroup& g, uint16_t field) const {
    g.field = field;
    g.declaring = &cls_;
    g.acceptOther = listed(acceptOther_, field);
    g.blankOther = listed(blankOther_, field);
    g.showAlways = showAlways_;
    g.showWhileOn = showWhileOn_;
    g.refusalOnly = refusalOnly_;
    g.numbers = numbers_;
    g.choicesTextOnly = choicesTextOnly_;
    g.captionTexts = captionTexts_;
    g.parentWhereEmpty = parentWhereEmpty_;
    g.chooserFollows = chooserFollows_;
    g.afterWrite = afterWrite_;
    g.enabledFirst = enabledFirst_;
    if (auto it = locationMaps_.find(field); it != locationMaps_.end()) g.locationMap = it->second;
    if (auto it = other_.find(field); it != other_.end()) g.otherDecl = it->second;
}

// Names the rows that answer locations without a row of their own.
void FieldTableBase::settle(fieldtable::FieldGroup& g) const {
    g.other = g.otherRow ? g.otherRow : g.everyRow;
    if (!g.other && (lowestAnswers_ || listed(lowestFields_, g.field))) g.other = g.lowest();
    if (singleRows_ && g.rows.size() == 1) g.sole = g.rows.front();
}

void FieldTableBase::install() {
    std::map<uint16_t, std::shared_ptr<FieldGroup>> groups;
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
            configure(*g, r.field);
        }
        // The first row of a location answers; a kOtherLocations row names none.
        if (!g->add(r, aspects) || r.loc == kOtherLocations) continue;
        r.namedInClass = !r.name.empty() && r.registersName && !globalNamesOnly_;
        r.namedInGlobalTable = !r.name.empty() && fillGlobal_ && r.fillsGlobalRow;
        if (r.namedInClass && !namesByHook_)
            cls_.declareVariableName(VarNameDecl{r.name, TSGFieldTypeRec{r.field, r.loc},
                                                 r.typeOverride, r.unitText, r.storageKind});
    }
    for (const auto& [field, m] : maxLoc_)
        if (auto it = groups.find(field); it != groups.end()) it->second->maxLoc = m;
    for (auto& [field, g] : groups)
        settle(*g);
    for (const auto& row : rows_)
        row->answersOtherLocations = groups[row->field]->other == row.get();
    if (fillGlobal_ && !globalLater_)
        for (const auto& [field, r] : globalRowsOf(rows_))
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

void FieldTableBase::declareGlobalRows(const ClassInfo& cls, bool whereFree) {
    for (const auto& [field, r] : globalRowsOf(cls.fieldRows()))
        fillGlobalRow(*r, whereFree, false);
}

namespace {

// The order of the generic base-case kinds: real, integer, text, Boolean.
int genericKindRank(const FieldRowBase& r) {
    TSGFieldTypeType t = r.typeOverride != TSGFieldTypeType::sgFieldTypeUseDefault
                             ? r.typeOverride
                             : globalFieldKind(r.field);
    switch (t) {
        case TSGFieldTypeType::SGFieldTypeSingle:
            return 0;
        case TSGFieldTypeType::SGFieldTypeInteger:
            return 1;
        case TSGFieldTypeType::SGFieldTypeString:
            return r.storageKind == TBCFieldStorage::bcfsGenericBoolean ? 3 : 2;
        default:
            return 4;
    }
}

}  // namespace

void FieldTableBase::registerRowNames(const ClassInfo& declaring, const ClassInfo& self,
                                      IVmVariableNameManager& m) {
    auto add = [&](const FieldRowBase& r) {
        m.AddVariableNameTypeUnitsAndBaseCase(&self, r.name, r.typeOverride, "",
                                              TSGFieldTypeRec{r.field, r.loc}, r.storageKind);
    };
    std::vector<const FieldRowBase*> slotted;
    for (const auto& row : declaring.fieldRows()) {
        const FieldRowBase& r = *row;
        if (r.name.empty() || !r.registersName || r.loc == kOtherLocations) continue;
        if (r.slot >= 0)
            slotted.push_back(&r);
        else
            add(r);
    }
    std::stable_sort(slotted.begin(), slotted.end(),
                     [](const FieldRowBase* a, const FieldRowBase* b) {
                         int ka = genericKindRank(*a), kb = genericKindRank(*b);
                         return ka != kb ? ka < kb : a->slot < b->slot;
                     });
    for (const FieldRowBase* r : slotted)
        add(*r);
}

const FieldRowBase* FieldTableBase::findRow(const ClassInfo& cls, uint16_t field, int32_t loc) {
    for (const ClassInfo* c = &cls; c; c = c->parent()) {
        const FieldRowBase* other = nullptr;
        bool any = false;
        for (const auto& row : c->fieldRows()) {
            if (row->field != field) continue;
            any = true;
            if (row->loc == loc) return row.get();
            if (row->answersOtherLocations && !other) other = row.get();
        }
        if (any) return other;
    }
    return nullptr;
}

}  // namespace kx
