#include "objects/OptionsFieldTable.hpp"

#include "core/FieldNameTable.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/AppOptions.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/FieldTable.hpp"
#include "objects/GlobalFields.hpp"
#include "core/TextUtil.hpp"
#include "objects/VmObject.hpp"

namespace kx {

TOptionEntry& TOptionFieldTable::add(uint16_t field, int32_t loc) {
    entries_.emplace_back();
    TOptionEntry& e = entries_.back();
    e.field = field;
    e.loc = loc;
    return e;
}

namespace {

// The entries of one field number, with the field's own settings.
struct FieldGroup {
    uint16_t field = 0;
    std::vector<TOptionEntry> entries;
    int32_t maxLoc = 0;
    bool acceptOther = false;
    bool showAlways = false;
    bool captionTexts = false;

    const TOptionEntry* at(int32_t loc) const {
        for (const TOptionEntry& e : entries)
            if (e.loc == loc) return &e;
        return nullptr;
    }
};

std::string availText(const FieldGroup& g, const TOptionEntry& e, const ClassInfo& self) {
    switch (e.avail) {
        case TOptionAvail::CaptionTable:
            return GetObjectFieldCaption(e.captionClass ? *e.captionClass : self, g.field, e.loc);
        case TOptionAvail::DefaultHeader:
            return DefaultFieldColumnHeader(g.field);
        case TOptionAvail::Fixed:
            return e.caption;
        case TOptionAvail::Hidden:
            break;
    }
    return {};
}

}  // namespace

void TOptionFieldTable::install() {
    std::map<uint16_t, std::shared_ptr<FieldGroup>> groups;
    for (TOptionEntry& e : entries_) {
        auto& g = groups[e.field];
        if (!g) {
            g = std::make_shared<FieldGroup>();
            g->field = e.field;
        }
        g->entries.push_back(std::move(e));
    }
    entries_.clear();
    ClassInfo* declaring = &cls_;
    for (auto& [field, gp] : groups) {
        std::shared_ptr<FieldGroup> g = gp;
        int32_t highest = 0;
        for (const TOptionEntry& e : g->entries)
            if (e.avail != TOptionAvail::Hidden && e.loc > highest) highest = e.loc;
        auto ml = maxLoc_.find(field);
        g->maxLoc = ml != maxLoc_.end() ? ml->second : highest;
        g->acceptOther = acceptOther_.count(field) != 0;
        g->showAlways = showAlways_;
        g->captionTexts = captionTexts_;
        const uint16_t f = field;

        FieldDecl& d = cls_.declareField(field);
        d.text = [g, declaring, f](const TVmObject& obj, const FieldTextArgs& a) -> std::string {
            if (const TOptionEntry* e = g->at(a.loc))
                return e->get ? e->get(a.digits, a.decimals) : "";
            if (g->acceptOther) return {};
            if (auto* base = ClassInfo::inheritedAspect(*declaring, f, &FieldDecl::text))
                return (*base)(obj, a);
            return {};
        };
        d.value = [g, declaring, f](const TVmObject& obj, int32_t loc, TOutputType ot,
                                    bool& valid) -> double {
            valid = false;
            if (const TOptionEntry* e = g->at(loc)) {
                if (!e->value) return 0.0;
                valid = true;
                return e->value();
            }
            if (g->acceptOther) return 0.0;
            if (auto* base = ClassInfo::inheritedAspect(*declaring, f, &FieldDecl::value))
                return (*base)(obj, loc, ot, valid);
            return 0.0;
        };
        d.put = [g, declaring, f](TVmObject& obj, int32_t loc, const std::string& text,
                                  std::string& message) -> bool {
            if (const TOptionEntry* e = g->at(loc)) {
                if (!e->put) return false;
                std::string msg;
                bool ok = e->put(text, msg);
                if (ok) return true;
                if (g->showAlways) {
                    if (!msg.empty()) ShowOptionMessage(msg);
                } else {
                    message = msg;
                }
                return false;
            }
            if (g->acceptOther) return true;
            if (auto* base = ClassInfo::inheritedAspect(*declaring, f, &FieldDecl::put))
                return (*base)(obj, loc, text, message);
            return false;
        };
        d.enterLevel = [g, declaring, f](const TVmObject& obj, int32_t loc) -> int32_t {
            if (const TOptionEntry* e = g->at(loc)) return e->level;
            if (auto* base = ClassInfo::inheritedAspect(*declaring, f, &FieldDecl::enterLevel))
                return (*base)(obj, loc);
            return kLevelNever;
        };
        d.toggleAllow = [g, declaring, f](const TVmObject& obj, int32_t loc) -> bool {
            if (const TOptionEntry* e = g->at(loc)) return e->toggle;
            if (auto* base = ClassInfo::inheritedAspect(*declaring, f, &FieldDecl::toggleAllow))
                return (*base)(obj, loc);
            return false;
        };
        d.toggleChoices = [g, declaring, f](const TVmObject& obj, int32_t loc,
                                            std::vector<std::string>& choices) {
            if (const TOptionEntry* e = g->at(loc)) {
                if (e->choices) e->choices(choices);
                return;
            }
            if (auto* base = ClassInfo::inheritedAspect(*declaring, f, &FieldDecl::toggleChoices))
                (*base)(obj, loc, choices);
        };
        d.toggleToNext = [g, declaring, f](TVmObject& obj, int32_t loc) {
            if (const TOptionEntry* e = g->at(loc)) {
                if (e->next) e->next();
                return;
            }
            if (auto* base = ClassInfo::inheritedAspect(*declaring, f, &FieldDecl::toggleToNext))
                (*base)(obj, loc);
        };
        d.avail = [g](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                      TVmGenericDataModel*) -> std::string {
            maxLoc = g->maxLoc;
            const TOptionEntry* e = g->at(loc);
            if (!e) return {};
            return availText(*g, *e, self);
        };
        d.header = [g](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) -> std::string {
            const TOptionEntry* e = g->at(loc);
            if (e && !e->header.empty()) return e->header;
            if (g->captionTexts)
                return GetObjectHeaderCaption(e && e->captionClass ? *e->captionClass : self,
                                              g->field, loc);
            if (e && e->avail == TOptionAvail::Fixed) return e->caption;
            return DefaultFieldColumnHeader(g->field);
        };
        d.description = [g](const ClassInfo& self, int32_t loc) -> std::string {
            const TOptionEntry* e = g->at(loc);
            if (e && !e->description.empty()) return e->description;
            if (g->captionTexts)
                return GetObjectDescriptionCaption(e && e->captionClass ? *e->captionClass : self,
                                                   g->field, loc);
            int32_t m = 0;
            return self.SGGetFieldAvail(g->field, loc, m, nullptr);
        };
        bool blanks = false;
        for (const TOptionEntry& e : g->entries)
            blanks = blanks || e.allowBlanks;
        if (blanks) d.allowBlanks = [](const ClassInfo&) { return true; };
    }
}

// ---------------------------------------------------------------------
// Entries of the common kinds

TOptionEntry& optBool(TOptionFieldTable& t, uint16_t field, int32_t loc, std::function<bool()> get,
                      std::function<void(bool)> set) {
    TOptionEntry& e = t.add(field, loc);
    e.get = [get](int32_t, int32_t) { return BooleanToYesNo(get()); };
    e.put = [set](const std::string& text, std::string&) {
        set(TextToBoolean(text));
        return true;
    };
    e.toggled([](std::vector<std::string>& c) { TVmObject::ToggleChoicesYESNO(c); },
              [get, set] { set(!get()); });
    return e;
}

TOptionEntry& optReal(TOptionFieldTable& t, uint16_t field, int32_t loc,
                      std::function<double()> get, std::function<bool(double, std::string&)> set) {
    TOptionEntry& e = t.add(field, loc);
    e.get = [get](int32_t digits, int32_t decimals) { return FormatReal(get(), digits, decimals); };
    e.put = [get, set](const std::string& text, std::string& msg) {
        return set(TextToReal(text, get()), msg);
    };
    e.value = get;
    return e;
}

TOptionEntry& optInt(TOptionFieldTable& t, uint16_t field, int32_t loc, int32_t width,
                     std::function<int32_t()> get, std::function<bool(int32_t, std::string&)> set) {
    TOptionEntry& e = t.add(field, loc);
    e.get = [get, width](int32_t digits, int32_t) {
        if (width == 0) return textutil::intToStr(get());
        return IntToStrWidth(get(), width < 0 ? digits : width);
    };
    e.put = [get, set](const std::string& text, std::string& msg) {
        return set(TextToInteger(text, get()), msg);
    };
    e.value = [get] { return static_cast<double>(get()); };
    return e;
}

TOptionEntry& optText(TOptionFieldTable& t, uint16_t field, int32_t loc,
                      std::function<std::string()> get,
                      std::function<bool(const std::string&, std::string&)> set) {
    TOptionEntry& e = t.add(field, loc);
    e.get = [get](int32_t, int32_t) { return get(); };
    e.put = [set](const std::string& text, std::string& msg) { return set(text, msg); };
    return e;
}

std::function<bool(double, std::string&)> always(std::function<void(double)> set) {
    return [set](double v, std::string&) {
        set(v);
        return true;
    };
}

std::function<bool(int32_t, std::string&)> alwaysInt(std::function<void(int32_t)> set) {
    return [set](int32_t v, std::string&) {
        set(v);
        return true;
    };
}

std::function<bool(const std::string&, std::string&)> alwaysText(
    std::function<void(const std::string&)> set) {
    return [set](const std::string& v, std::string&) {
        set(v);
        return true;
    };
}

int keywordIndex(const std::string& text, const std::vector<std::string>& keywords) {
    std::string t = textutil::trim(text);
    for (std::size_t i = 0; i < keywords.size(); ++i)
        if (textutil::sameText(t, keywords[i])) return static_cast<int>(i);
    return -1;
}

std::string upTrim(const std::string& text) {
    return textutil::upperTrim(text);
}

void declareOptionField(uint16_t field, const std::string& name, const std::string& caption,
                        TSGFieldTypeType kind) {
    if (globalFieldKnown(field) && !globalFieldName(field).empty() &&
        globalFieldName(field) != name)
        return;
    try {
        declareGlobalField(field, name, caption, kind);
    } catch (const EFieldNameTable&) {
        // The name is held by another field number: keep the table as it is.
    }
}

}  // namespace kx
