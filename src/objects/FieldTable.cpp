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

namespace {

// The rows of one field number with the table's settings for that field.
struct FieldGroup {
    uint16_t field = 0;
    std::vector<const FieldRowBase*> rows;
    int32_t maxLoc = 0;
    bool acceptOther = false;
    bool showAlways = false;
    bool captionTexts = false;
    const ClassInfo* declaring = nullptr;

    const FieldRowBase* at(int32_t loc) const {
        for (const FieldRowBase* r : rows)
            if (r->loc == loc) return r;
        return nullptr;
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
void fillGlobalRow(const FieldRowBase& r, bool whereFree) {
    const std::string& caption = r.tableCaption.empty() ? r.name : r.tableCaption;
    TSGFieldTypeType kind = r.registeredType();
    if (whereFree) {
        if (globalFieldKnown(r.field) || findGlobalFieldByName(r.name) >= 0) return;
        declareGlobalField(r.field, r.name, caption, kind, r.unitText);
        return;
    }
    if (globalFieldKnown(r.field) && !globalFieldName(r.field).empty() &&
        globalFieldName(r.field) != r.name)
        return;
    try {
        declareGlobalField(r.field, r.name, caption, kind, r.unitText);
    } catch (const EFieldNameTable&) {
        // The name is held by another field number: the table keeps it.
    }
}

void installGroup(ClassInfo& cls, const std::shared_ptr<FieldGroup>& gp) {
    std::shared_ptr<const FieldGroup> g = gp;
    FieldDecl& d = cls.declareField(g->field);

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
            std::optional<double> v = r->number(obj);
            valid = v.has_value();
            return v.value_or(0.0);
        }
        if (g->acceptOther) return 0.0;
        if (auto* base = g->inherited(&FieldDecl::value)) return (*base)(obj, loc, ot, valid);
        return 0.0;
    };
    d.put = [g](TVmObject& obj, int32_t loc, const std::string& text,
                std::string& message) -> bool {
        if (auto* x = g->extraAt(loc, &FieldDecl::put)) return (*x)(obj, loc, text, message);
        if (const FieldRowBase* r = g->at(loc)) {
            std::string msg;
            bool ok = r->put(obj, text, msg);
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
        if (const FieldRowBase* r = g->at(loc)) return r->level(obj);
        if (auto* base = g->inherited(&FieldDecl::enterLevel)) return (*base)(obj, loc);
        return kLevelNever;
    };
    d.enabled = [g](const TVmObject& obj, TOutputType ot, int32_t loc,
                    std::string& explanation) -> TFieldEnabled {
        if (auto* x = g->extraAt(loc, &FieldDecl::enabled)) return (*x)(obj, ot, loc, explanation);
        if (const FieldRowBase* r = g->at(loc)) return r->enabled(obj, ot, explanation);
        if (auto* base = g->inherited(&FieldDecl::enabled))
            return (*base)(obj, ot, loc, explanation);
        return 1;
    };
    d.toggleAllow = [g](const TVmObject& obj, int32_t loc) -> bool {
        if (auto* x = g->extraAt(loc, &FieldDecl::toggleAllow)) return (*x)(obj, loc);
        if (const FieldRowBase* r = g->at(loc)) return r->toggles;
        if (auto* base = g->inherited(&FieldDecl::toggleAllow)) return (*base)(obj, loc);
        return false;
    };
    d.toggleChoices = [g](const TVmObject& obj, int32_t loc, std::vector<std::string>& choices) {
        if (auto* x = g->extraAt(loc, &FieldDecl::toggleChoices)) return (*x)(obj, loc, choices);
        if (const FieldRowBase* r = g->at(loc)) {
            if (r->toggles) r->toggleChoices(obj, choices);
            return;
        }
        if (auto* base = g->inherited(&FieldDecl::toggleChoices)) (*base)(obj, loc, choices);
    };
    d.toggleToNext = [g](TVmObject& obj, int32_t loc) {
        if (auto* x = g->extraAt(loc, &FieldDecl::toggleToNext)) return (*x)(obj, loc);
        if (const FieldRowBase* r = g->at(loc)) {
            if (r->toggles) r->toggleNext(obj);
            return;
        }
        if (auto* base = g->inherited(&FieldDecl::toggleToNext)) (*base)(obj, loc);
    };
    d.avail = [g](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                  TVmGenericDataModel* dm) -> std::string {
        if (auto* x = g->extraAt(loc, &FieldDecl::avail)) return (*x)(self, loc, maxLoc, dm);
        const FieldRowBase* r = g->at(loc);
        if (r && r->availFrom == FieldAvail::Inherited) {
            if (auto* base = g->inherited(&FieldDecl::avail)) return (*base)(self, loc, maxLoc, dm);
            maxLoc = 0;
            return {};
        }
        maxLoc = g->maxLoc;
        return r ? availText(*r, self) : std::string();
    };
    d.header = [g](const ClassInfo& self, int32_t loc, TVmGenericDataModel* dm) -> std::string {
        if (auto* x = g->extraAt(loc, &FieldDecl::header)) return (*x)(self, loc, dm);
        const FieldRowBase* r = g->at(loc);
        if (r && !r->fixedHeader.empty()) return r->fixedHeader;
        if (g->captionTexts)
            return GetObjectHeaderCaption(r && r->captionClass ? *r->captionClass : self,
                                          g->field, loc);
        if (r && r->availFrom == FieldAvail::Fixed) return r->availCaption;
        if (r && r->availFrom == FieldAvail::Inherited)
            if (auto* base = g->inherited(&FieldDecl::header)) return (*base)(self, loc, dm);
        return DefaultFieldColumnHeader(g->field);
    };
    d.description = [g](const ClassInfo& self, int32_t loc) -> std::string {
        if (auto* x = g->extraAt(loc, &FieldDecl::description)) return (*x)(self, loc);
        const FieldRowBase* r = g->at(loc);
        if (r && !r->fixedDescription.empty()) return r->fixedDescription;
        if (g->captionTexts)
            return GetObjectDescriptionCaption(r && r->captionClass ? *r->captionClass : self,
                                               g->field, loc);
        if (r && r->availFrom == FieldAvail::Inherited)
            if (auto* base = g->inherited(&FieldDecl::description)) return (*base)(self, loc);
        int32_t m = 0;
        return self.SGGetFieldAvail(g->field, loc, m, nullptr);
    };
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
}

}  // namespace

void FieldTableBase::install() {
    std::map<uint16_t, std::shared_ptr<FieldGroup>> groups;
    std::map<uint16_t, const FieldRowBase*> globalRow;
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
            g->acceptOther = std::find(acceptOther_.begin(), acceptOther_.end(), r.field) !=
                             acceptOther_.end();
        }
        if (g->at(r.loc)) continue;  // the first row of a location answers
        g->rows.push_back(&r);
        if (r.availFrom != FieldAvail::Hidden && r.availFrom != FieldAvail::Inherited &&
            r.loc > g->maxLoc)
            g->maxLoc = r.loc;
        if (!r.name.empty() && r.registersName) {
            cls_.declareVariableName(VarNameDecl{r.name, TSGFieldTypeRec{r.field, r.loc},
                                                 r.typeOverride, r.unitText, r.storageKind});
            if (r.fillsGlobalRow) {
                auto it = globalRow.find(r.field);
                if (it == globalRow.end() || r.loc < it->second->loc) globalRow[r.field] = &r;
            }
        }
    }
    for (const auto& [field, m] : maxLoc_)
        if (auto it = groups.find(field); it != groups.end()) it->second->maxLoc = m;
    for (const auto& [field, r] : globalRow)
        fillGlobalRow(*r, whereFree_);
    for (const auto& [field, g] : groups)
        installGroup(cls_, g);
    cls_.adoptFieldRows(std::move(rows_));
    rows_.clear();
}

void ShowOptionMessage(const std::string& text) {
    ShowMessageOrLog(text, false);
}

}  // namespace kx
