#include "objects/FieldTable.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/FieldNameTable.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/AppOptions.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/GlobalFields.hpp"
#include "core/TextUtil.hpp"
#include "objects/VariableNameManager.hpp"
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
            std::string t = textutil::trim(text);
            for (std::size_t i = 0; i < keywords.size(); ++i)
                if (textutil::sameText(t, keywords[i])) {
                    out = static_cast<double>(i);
                    return true;
                }
            return false;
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

namespace {

// The rows of one field number with the table's settings for that field.
struct FieldGroup {
    uint16_t field = 0;
    std::vector<const FieldRowBase*> rows;  // one per location
    const FieldRowBase* other = nullptr;    // answers the locations without a row
    int32_t maxLoc = 0;
    bool acceptOther = false;
    bool showAlways = false;
    bool captionTexts = false;
    bool parentWhereEmpty = false;
    bool choicesTextOnly = false;
    FieldTableBase::AfterWrite afterWrite = nullptr;
    FieldTableBase::EnabledFirst enabledFirst = nullptr;
    const ClassInfo* declaring = nullptr;

    const FieldRowBase* exact(int32_t loc) const {
        for (const FieldRowBase* r : rows)
            if (r->loc == loc) return r;
        return nullptr;
    }
    const FieldRowBase* at(int32_t loc) const {
        const FieldRowBase* r = exact(loc);
        return r ? r : other;
    }
    template <class M>
    const M* extraAt(int32_t loc, M FieldDecl::*m) const {
        const FieldRowBase* r = at(loc);
        if (r && r->extra && (r->extra.get()->*m)) return &(r->extra.get()->*m);
        return nullptr;
    }
    template <class M>
    const M* inherited(M FieldDecl::*m) const {
        return ClassInfo::inheritedAspect(*declaring, field, m);
    }
    const ClassInfo& captions(const FieldRowBase* r, const ClassInfo& self) const {
        return r && r->captionClass ? *r->captionClass : self;
    }
    void wrote(TVmObject& obj) const {
        if (afterWrite) afterWrite(obj);
    }
};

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

std::string availOf(const FieldGroup& g, const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                    TVmGenericDataModel* dm) {
    const FieldRowBase* r = g.exact(loc);
    if (r && r->availFrom == FieldAvail::Inherited) {
        if (auto* base = g.inherited(&FieldDecl::avail)) return (*base)(self, loc, maxLoc, dm);
        maxLoc = 0;
        return {};
    }
    maxLoc = g.maxLoc;
    if (r) return availText(*r, self);
    const FieldRowBase* o = g.at(loc);
    if (o && o->namesOthers) return GetObjectFieldCaption(g.captions(o, self), g.field, loc);
    return {};
}

std::string headerOf(const FieldGroup& g, const ClassInfo& self, int32_t loc,
                     TVmGenericDataModel* dm) {
    const FieldRowBase* r = g.at(loc);
    if (r && !r->fixedHeader.empty()) return r->fixedHeader;
    if (r && r->hasSuffix)
        return GetObjectHeaderCaption(g.captions(r, self), g.field, 0) + r->suffixText;
    if (r && r->availFrom == FieldAvail::Inherited) {
        if (auto* base = g.inherited(&FieldDecl::header)) return (*base)(self, loc, dm);
        return DefaultFieldColumnHeader(g.field);
    }
    if (g.captionTexts) return GetObjectHeaderCaption(g.captions(r, self), g.field, loc);
    if (r && r->availFrom == FieldAvail::Fixed) return r->availCaption;
    return DefaultFieldColumnHeader(g.field);
}

std::string descriptionOf(const FieldGroup& g, const ClassInfo& self, int32_t loc) {
    const FieldRowBase* r = g.at(loc);
    if (r && !r->fixedDescription.empty()) return r->fixedDescription;
    if (r && r->hasSuffix)
        return GetObjectDescriptionCaption(g.captions(r, self), g.field, 0) + r->suffixText;
    if (r && r->availFrom == FieldAvail::Inherited) {
        if (auto* base = g.inherited(&FieldDecl::description)) return (*base)(self, loc);
    } else if (g.captionTexts) {
        return GetObjectDescriptionCaption(g.captions(r, self), g.field, loc);
    }
    int32_t m = 0;
    return self.SGGetFieldAvail(g.field, loc, m, nullptr);
}

// Fills the global field table's row of a field from a named row.
void fillGlobalRow(const FieldRowBase& r, bool whereFree) {
    const std::string& name = r.globalName();
    const std::string& caption = r.tableCaption.empty() ? name : r.tableCaption;
    TSGFieldTypeType kind = r.registeredType();
    if (whereFree) {
        if (globalFieldKnown(r.field) || findGlobalFieldByName(name) >= 0) return;
        declareGlobalField(r.field, name, caption, kind, r.unitText);
        return;
    }
    if (globalFieldKnown(r.field) && !globalFieldName(r.field).empty() &&
        globalFieldName(r.field) != name)
        return;
    try {
        declareGlobalField(r.field, name, caption, kind, r.unitText);
    } catch (const EFieldNameTable&) {
        // The name is held by another field number: the table keeps it.
    }
}

// The row of each field number that fills its global-table row: the named
// row at the lowest location.
template <class Rows>
std::map<uint16_t, const FieldRowBase*> globalRowsOf(const Rows& rows) {
    std::map<uint16_t, const FieldRowBase*> first;
    for (const auto& row : rows) {
        const FieldRowBase& r = *row;
        if (r.name.empty() || !r.fillsGlobalRow || r.loc == kOtherLocations) continue;
        auto it = first.find(r.field);
        if (it == first.end() || r.loc < it->second->loc) first[r.field] = &r;
    }
    return first;
}

void installValueAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.text = [g](const TVmObject& obj, const FieldTextArgs& a) -> std::string {
        if (auto* x = g->extraAt(a.loc, &FieldDecl::text)) return (*x)(obj, a);
        if (const FieldRowBase* r = g->at(a.loc)) return r->text(obj, a);
        if (g->acceptOther) return {};
        if (auto* base = g->inherited(&FieldDecl::text)) return (*base)(obj, a);
        return {};
    };
    d.value = [g](const TVmObject& obj, int32_t loc, TOutputType ot, bool& valid) -> double {
        valid = false;
        if (auto* x = g->extraAt(loc, &FieldDecl::value)) return (*x)(obj, loc, ot, valid);
        if (const FieldRowBase* r = g->at(loc)) {
            if (g->choicesTextOnly &&
                (r->kind == FieldRowKind::YesNo || r->kind == FieldRowKind::Keyword))
                return 0.0;
            std::optional<double> v = r->number(obj, loc);
            valid = v.has_value();
            return v.value_or(0.0);
        }
        if (g->acceptOther) return 0.0;
        if (auto* base = g->inherited(&FieldDecl::value)) return (*base)(obj, loc, ot, valid);
        return 0.0;
    };
}

void installEntryAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.put = [g](TVmObject& obj, int32_t loc, const std::string& text,
                std::string& message) -> bool {
        if (auto* x = g->extraAt(loc, &FieldDecl::put)) return (*x)(obj, loc, text, message);
        if (const FieldRowBase* r = g->at(loc)) {
            std::string msg;
            bool ok = r->put(obj, loc, text, msg);
            if (ok) g->wrote(obj);
            if (ok && msg.empty()) return true;
            if (g->showAlways) {
                if (!ok && !msg.empty()) ShowOptionMessage(msg);
            } else {
                message = msg;
            }
            return ok;
        }
        if (g->acceptOther) return true;
        if (auto* base = g->inherited(&FieldDecl::put)) return (*base)(obj, loc, text, message);
        return false;
    };
    d.enterLevel = [g](const TVmObject& obj, int32_t loc) -> int32_t {
        if (auto* x = g->extraAt(loc, &FieldDecl::enterLevel)) return (*x)(obj, loc);
        if (const FieldRowBase* r = g->at(loc)) return r->level(obj, loc);
        if (auto* base = g->inherited(&FieldDecl::enterLevel)) return (*base)(obj, loc);
        return kLevelNever;
    };
    d.enabled = [g](const TVmObject& obj, TOutputType ot, int32_t loc,
                    std::string& explanation) -> TFieldEnabled {
        if (auto* x = g->extraAt(loc, &FieldDecl::enabled)) return (*x)(obj, ot, loc, explanation);
        if (const FieldRowBase* r = g->at(loc)) {
            if (g->enabledFirst) {
                TFieldEnabled first = g->enabledFirst(obj, explanation);
                if (first != 1) return first;
            }
            return r->enabled(obj, ot, loc, explanation);
        }
        if (auto* base = g->inherited(&FieldDecl::enabled))
            return (*base)(obj, ot, loc, explanation);
        return 1;
    };
}

void installToggleAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.toggleAllow = [g](const TVmObject& obj, int32_t loc) -> bool {
        if (auto* x = g->extraAt(loc, &FieldDecl::toggleAllow)) return (*x)(obj, loc);
        if (const FieldRowBase* r = g->at(loc)) return r->toggleAllowed(obj, loc);
        if (auto* base = g->inherited(&FieldDecl::toggleAllow)) return (*base)(obj, loc);
        return false;
    };
    d.toggleChoices = [g](const TVmObject& obj, int32_t loc, std::vector<std::string>& choices) {
        if (auto* x = g->extraAt(loc, &FieldDecl::toggleChoices)) return (*x)(obj, loc, choices);
        if (const FieldRowBase* r = g->at(loc)) {
            if (r->toggleAllowed(obj, loc)) r->toggleChoices(obj, loc, choices);
            return;
        }
        if (auto* base = g->inherited(&FieldDecl::toggleChoices)) (*base)(obj, loc, choices);
    };
    d.toggleToNext = [g](TVmObject& obj, int32_t loc) {
        if (auto* x = g->extraAt(loc, &FieldDecl::toggleToNext)) return (*x)(obj, loc);
        if (const FieldRowBase* r = g->at(loc)) {
            if (!r->toggleAllowed(obj, loc)) return;
            r->toggleNext(obj, loc);
            g->wrote(obj);
            return;
        }
        if (auto* base = g->inherited(&FieldDecl::toggleToNext)) (*base)(obj, loc);
    };
}

void installTextAspects(FieldDecl& d, const std::shared_ptr<const FieldGroup>& g) {
    d.avail = [g](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                  TVmGenericDataModel* dm) -> std::string {
        // An irregular chooser text starts from the field's maxLoc.
        auto* x = g->extraAt(loc, &FieldDecl::avail);
        if (x) maxLoc = g->maxLoc;
        std::string text = x ? (*x)(self, loc, maxLoc, dm) : availOf(*g, self, loc, maxLoc, dm);
        if (text.empty() && g->parentWhereEmpty && g->declaring->parent()) {
            text = g->declaring->parent()->SGGetFieldAvail(g->field, loc, maxLoc, dm);
            if (text.empty()) maxLoc = 0;
        }
        return text;
    };
    d.header = [g](const ClassInfo& self, int32_t loc, TVmGenericDataModel* dm) -> std::string {
        auto* x = g->extraAt(loc, &FieldDecl::header);
        std::string text = x ? (*x)(self, loc, dm) : headerOf(*g, self, loc, dm);
        if (text.empty() && g->parentWhereEmpty && g->declaring->parent())
            return g->declaring->parent()->SGGetColHeader(g->field, loc, dm);
        return text;
    };
    d.description = [g](const ClassInfo& self, int32_t loc) -> std::string {
        auto* x = g->extraAt(loc, &FieldDecl::description);
        std::string text = x ? (*x)(self, loc) : descriptionOf(*g, self, loc);
        if (text.empty() && g->parentWhereEmpty && g->declaring->parent())
            return g->declaring->parent()->sgGetFieldDescription(g->field, loc);
        return text;
    };
}

const FieldRowBase* lowestRow(const FieldGroup& g) {
    const FieldRowBase* lowest = nullptr;
    for (const FieldRowBase* r : g.rows)
        if (!lowest || r->loc < lowest->loc) lowest = r;
    return lowest;
}

void installGroup(ClassInfo& cls, const std::shared_ptr<FieldGroup>& gp) {
    std::shared_ptr<const FieldGroup> g = gp;
    FieldDecl& d = cls.declareField(g->field);
    installValueAspects(d, g);
    installEntryAspects(d, g);
    installToggleAspects(d, g);
    installTextAspects(d, g);
    bool blanks = false;
    std::vector<const FieldRowBase*> all = g->rows;
    if (g->other) all.push_back(g->other);
    for (const FieldRowBase* r : all) {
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
}

}  // namespace

void FieldTableBase::install() {
    std::map<uint16_t, std::shared_ptr<FieldGroup>> groups;
    for (const auto& row : rows_) {
        FieldRowBase& r = *row;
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
            g->captionTexts = captionTexts_;
            g->parentWhereEmpty = parentWhereEmpty_;
            g->choicesTextOnly = choicesTextOnly_;
            g->afterWrite = afterWrite_;
            g->enabledFirst = enabledFirst_;
            g->acceptOther = std::find(acceptOther_.begin(), acceptOther_.end(), r.field) !=
                             acceptOther_.end();
        }
        if (r.loc == kOtherLocations) {
            if (!g->other) g->other = &r;
            continue;
        }
        if (g->exact(r.loc)) continue;  // the first row of a location answers
        g->rows.push_back(&r);
        if (r.availFrom != FieldAvail::Hidden && r.availFrom != FieldAvail::Inherited &&
            r.loc > g->maxLoc)
            g->maxLoc = r.loc;
        if (!r.name.empty() && r.registersName && !namesByHook_)
            cls_.declareVariableName(VarNameDecl{r.name, TSGFieldTypeRec{r.field, r.loc},
                                                 r.typeOverride, r.unitText, r.storageKind});
    }
    if (lowestAnswers_)
        for (auto& [field, g] : groups)
            if (!g->other) g->other = lowestRow(*g);
    for (const auto& row : rows_)
        row->answersOtherLocations = groups[row->field]->other == row.get();
    for (const auto& [field, m] : maxLoc_)
        if (auto it = groups.find(field); it != groups.end()) it->second->maxLoc = m;
    if (!globalLater_)
        for (const auto& [field, r] : globalRowsOf(rows_))
            fillGlobalRow(*r, whereFree_);
    for (const auto& [field, g] : groups)
        installGroup(cls_, g);
    cls_.adoptFieldRows(std::move(rows_));
    rows_.clear();
}

void FieldTableBase::declareGlobalRows(const ClassInfo& cls, bool whereFree) {
    for (const auto& [field, r] : globalRowsOf(cls.fieldRows()))
        fillGlobalRow(*r, whereFree);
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
