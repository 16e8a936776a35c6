#include "objects/OptionsCaseInfo.hpp"

#include <algorithm>
#include <cmath>

#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/AuxFileData.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TVmCaseInfoOptions, TApplicationOptions)

TVmCaseInfoDefaults& VmCaseInfoDefaults() {
    static TVmCaseInfoDefaults r;
    return r;
}

const TVmCaseInfoFactory& VmCaseInfoFactory() {
    static const TVmCaseInfoFactory f;
    return f;
}

std::vector<std::string>& CaseInfoScreenFonts() {
    static std::vector<std::string> fonts;
    return fonts;
}

bool CaseInfoFontInstalled(const std::string& name) {
    const auto& fonts = CaseInfoScreenFonts();
    if (fonts.empty()) return !textutil::trim(name).empty();
    return std::any_of(fonts.begin(), fonts.end(),
                       [&](const std::string& f) { return textutil::sameText(f, name); });
}

int32_t ContrastShiftColor(int32_t colour, double fraction) {
    if (colour < 0) return colour;  // a system colour has no value of its own
    double rgb[3] = {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                     ((colour >> 16) & 0xFF) / 255.0};
    const double mx = std::max({rgb[0], rgb[1], rgb[2]});
    const double mn = std::min({rgb[0], rgb[1], rgb[2]});
    const double l = (mx + mn) / 2.0;
    // Moving every channel by the same amount shifts the lightness by it and
    // keeps the hue; light colours go darker, dark colours lighter.
    const double shift = l > 0.5 ? -fraction : fraction;
    int32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        double v = std::clamp(rgb[i] + shift, 0.0, 1.0);
        out |= static_cast<int32_t>(std::lround(v * 255.0)) << (8 * i);
    }
    return out;
}

std::string FontStylesToText(uint8_t styles) {
    std::string s;
    auto add = [&](uint8_t bit, const char* word) {
        if (!(styles & bit)) return;
        if (!s.empty()) s += ' ';
        s += word;
    };
    add(kFontBold, "BOLD");
    add(kFontItalic, "ITALIC");
    add(kFontUnderline, "UNDERLINE");
    add(kFontStrikeOut, "STRIKEOUT");
    return s;
}

uint8_t TextToFontStyles(const std::string& text) {
    const std::string u = textutil::upper(text);
    uint8_t s = 0;
    if (u.find("BOLD") != std::string::npos) s |= kFontBold;
    if (u.find("ITALIC") != std::string::npos) s |= kFontItalic;
    if (u.find("UNDERLINE") != std::string::npos) s |= kFontUnderline;
    if (u.find("STRIKEOUT") != std::string::npos) s |= kFontStrikeOut;
    return s;
}

namespace {

TVmCaseInfoDefaults& d() {
    return VmCaseInfoDefaults();
}

void updateShade() {
    d().BackgroundShade =
        ContrastShiftColor(d().BackgroundColor, d().BackgroundColor == 16777215 ? 0.1 : 0.2);
}

struct ColourField {
    uint16_t field;
    int32_t TVmCaseInfoDefaults::*member;
    const char* what;
};

const ColourField kColours[] = {
    {1377, &TVmCaseInfoDefaults::SpecialExternalColor, "Special External"},
    {613, &TVmCaseInfoDefaults::EnterableColor, "Enterable"},
    {614, &TVmCaseInfoDefaults::ToggleableColor, "Toggleable"},
    {615, &TVmCaseInfoDefaults::LimitColor, "Limit"},
    {876, &TVmCaseInfoDefaults::BackgroundColor, "Background"},
    {877, &TVmCaseInfoDefaults::HeadingBackgroundColor, "HeadingBackground"},
    {878, &TVmCaseInfoDefaults::NotUsedColor, "notused"},
    {879, &TVmCaseInfoDefaults::DataFillColor, "DataFill"},
    {1172, &TVmCaseInfoDefaults::InactiveColor, "INACTIVE"},
    {1173, &TVmCaseInfoDefaults::InactiveFixedCellColor, "INACTIVEFIXEDCELL"},
    {2610, &TVmCaseInfoDefaults::HighlightSelectedColor, "HIGHLIGHTSELECTED"},
};

const char* colourWhat(int32_t TVmCaseInfoDefaults::*member) {
    for (const ColourField& c : kColours)
        if (c.member == member) return c.what;
    return "";
}

}  // namespace

bool TVmCaseInfoOptions::setColor(int32_t TVmCaseInfoDefaults::*member, int32_t v,
                                  std::string& msg) {
    if (v < 0 || v > 50331647) {
        msg = textutil::intToStr(v) + " is not within allowed " + colourWhat(member) +
              " color range (0 to 50331647)";
        return false;
    }
    d().*member = v;
    if (member == &TVmCaseInfoDefaults::BackgroundColor) updateShade();
    return true;
}

bool TVmCaseInfoOptions::setBackgroundColor(int32_t v, std::string& msg) {
    return setColor(&TVmCaseInfoDefaults::BackgroundColor, v, msg);
}

bool TVmCaseInfoOptions::setDefRowHeight(int32_t v, std::string& msg) {
    if (v < 1 || v > 32767) {
        msg = "Default Row Height must be greater than 0";
        return false;
    }
    d().DefRowHeight = static_cast<int16_t>(v);
    return true;
}

bool TVmCaseInfoOptions::setVmCaseInfoFontDefaultSize(int32_t v, std::string& msg) {
    if (v < 1) {
        msg = "Font size must be larger than 0";
        return false;
    }
    d().VmCaseInfoFontDefaultSize = v;
    return true;
}

bool TVmCaseInfoOptions::setVmCaseInfoFontDefaultName(const std::string& v, std::string& msg) {
    if (!CaseInfoFontInstalled(v)) {
        msg = "Unknown font name";
        return false;
    }
    d().VmCaseInfoFontDefaultName = v;
    return true;
}

uint8_t TVmCaseInfoOptions::getColumnHeadingTypes() {
    uint8_t v = d().ColumnHeadingTypes;
    return v == 1 || v == 3 ? 3 : 2;
}

bool TVmCaseInfoOptions::setColumnHeadingTypes(int32_t v, std::string& msg) {
    if (v < 0 || v > 3) {
        msg = "Column heading type must be between 0 and 3";
        return false;
    }
    d().ColumnHeadingTypes = v == 1 || v == 3 ? 3 : 2;
    return true;
}

uint8_t TVmCaseInfoOptions::getKeyFieldsToUseInSubdata() {
    return objectSwitches().KeyIdentifierChoice;
}

void TVmCaseInfoOptions::setKeyFieldsToUseInSubdata(uint8_t v) {
    objectSwitches().KeyIdentifierChoice = v <= 2 ? v : 0;
}

void TVmCaseInfoOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    const TVmCaseInfoFactory& f = VmCaseInfoFactory();
    d() = static_cast<const TVmCaseInfoDefaults&>(f);
    ShowPromptAboutSUBDATA() = f.ShowPromptAboutSUBDATA;
    setKeyFieldsToUseInSubdata(f.KeyFieldsToUseInSubdata);
    objectSwitches().UseNewVariableNames = f.UseNewVariableNames;
    objectSwitches().UseDataMaintainerFiltering = f.UseDataMaintainerFiltering;
    objectSwitches().UseDefinedNamesInVariableNames = f.UseDefinedNamesInVariableNames;
    updateShade();
    if (!CaseInfoFontInstalled(d().VmCaseInfoFontDefaultName))
        d().VmCaseInfoFontDefaultName =
            CaseInfoFontInstalled("Tahoma") ? "Tahoma" : "MS Sans Serif";
}

bool CaseInfoColumnHeadingsUseVariableNames() {
    return (d().ColumnHeadingTypes & 1) != 0;
}

bool CaseInfoColumnHeadingsMarked() {
    return d().ColumnHeadingTypes > 1;
}

void SetCaseInfoColumnHeadingsUseVariableNames(bool on) {
    uint8_t& v = d().ColumnHeadingTypes;
    v = static_cast<uint8_t>(on ? (v | 1) : (v & ~1));
}

void MarkCaseInfoColumnHeadings() {
    d().ColumnHeadingTypes |= 2;
}

// ---------------------------------------------------------------------
// Registration

void registerCaseInfoOptions(Registry& r) {
    using O = TVmCaseInfoOptions;
    ClassInfo& c = O::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("CaseInfo_Options"); };
    using TT = TSGFieldTypeType;
    const TT S = TT::SGFieldTypeString, I = TT::SGFieldTypeInteger;
    declareOptionField(752, "DisableCaseInfoRefresh", "Disable Refresh", S);
    declareOptionField(1377, "CaseInfoSpecialExternalColor", "Special External Color", I);
    declareOptionField(613, "CaseInfoEnterColor", "Enterable Color", I);
    declareOptionField(614, "CaseInfoToggleColor", "Toggleable Color", I);
    declareOptionField(615, "CaseInfoLimitColor", "Limit Color", I);
    declareOptionField(876, "CaseInfoBackgroundColor", "Background Color", I);
    declareOptionField(877, "CaseInfoHeadingBackgroundColor", "Heading Background Color", I);
    declareOptionField(878, "CaseInfoNotUsedColor", "Not Used Color", I);
    declareOptionField(879, "CaseInfoDataFillColor", "Data Fill Color", I);
    declareOptionField(1172, "CaseInfoInactiveColor", "Inactive Color", I);
    declareOptionField(1173, "CaseInfoInactiveFixedCellColor", "Inactive Fixed Cell Color", I);
    declareOptionField(2610, "SEOCaseInfoHighlightSelectedColor", "Highlight Selected Color", I);
    declareOptionField(2609, "SEOCaseInfoHighlightSelected", "Highlight Selected", S);
    declareOptionField(619, "CaseInfoRowHeight", "Row Height", I);
    declareOptionField(2509, "CaseInfoShowGridLines", "Show Grid Lines", S);
    declareOptionField(872, "CaseInfoCopyIncludeObjectName", "Copy Include Object Name", S);
    declareOptionField(873, "CaseInfoCopyIncludeColumnHeadings", "Copy Include Column Headings", S);
    declareOptionField(874, "CaseInfoColumnHeadingTypes", "Column Heading Types", S);
    declareOptionField(795, "FontName", "Font Name", S);
    declareOptionField(796, "FontStyles", "Font Styles", S);
    declareOptionField(797, "FontColor", "Font Color", I);
    declareOptionField(488, "SOFontSize", "Font Size", I);
    declareOptionField(1448, "UseColumnHeadingWordWrap", "Column Heading Word Wrap", S);
    declareOptionField(1841, "ShowCaseInfoHints", "Show Hints", S);
    declareOptionField(4895, "ShowPromptAboutSubdata", "Show Prompt About Subdata", S);
    declareOptionField(1791, "KeyFieldsToUseInSubdata", "Key Fields To Use In Subdata", S);
    declareOptionField(2586, "UseVariableName", "Use Variable Name", S);
    declareOptionField(4679, "UseDataMaintainerFiltering", "Use Data Maintainer Filtering", S);
    declareOptionField(4478, "ShowMetricsHints", "Show Metrics Hints", S);
    declareOptionField(4479, "MetricsUseAbsolute", "Metrics Use Absolute", S);
    declareOptionField(4480, "MetricsIgnoreBlanks", "Metrics Ignore Blanks", S);

    TOptionFieldTable t(c);
    t.captionTableTexts(true);
    TRecordOptionEntries<TVmCaseInfoDefaults> rec(t, &VmCaseInfoDefaults);
    auto boolSwitch = [&](uint16_t f, int32_t loc, bool& (*sw)()) -> TOptionEntry& {
        return optBool(
            t, f, loc, [sw] { return sw(); }, [sw](bool v) { sw() = v; });
    };
    rec.boolean(752, 0, &TVmCaseInfoDefaults::DisableCaseInfoRefresh);
    for (const ColourField& cf : kColours) {
        auto m = cf.member;
        TOptionEntry& e = optInt(
            t, cf.field, 0, -1, [m] { return d().*m; },
            [m](int32_t v, std::string& msg) { return O::setColor(m, v, msg); });
        if (cf.field == 1172 || cf.field == 1173) e.hidden();
    }
    rec.boolean(2609, 0, &TVmCaseInfoDefaults::HighlightSelected);
    optInt(
        t, 619, 0, -1, [] { return static_cast<int32_t>(d().DefRowHeight); }, O::setDefRowHeight);
    rec.boolean(2509, 0, &TVmCaseInfoDefaults::ShowGridLines);
    rec.boolean(872, 0, &TVmCaseInfoDefaults::CopyIncludeObjectName);
    rec.boolean(873, 0, &TVmCaseInfoDefaults::CopyIncludeColumnHeadings);
    {
        TOptionEntry& e = t.add(874, 0);
        e.get = [](int32_t, int32_t) {
            return std::string(O::getColumnHeadingTypes() == 3 ? "Variable" : "Normal");
        };
        e.put = [](const std::string& text, std::string& msg) {
            const std::string u = upTrim(text);
            if (u.empty()) return false;
            if (u[0] == 'N') return O::setColumnHeadingTypes(2, msg);
            if (u[0] == 'V') return O::setColumnHeadingTypes(3, msg);
            return O::setColumnHeadingTypes(TextToInteger(u, O::getColumnHeadingTypes()), msg);
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Normal", "Variable"};
            },
            [] {
                std::string msg;
                O::setColumnHeadingTypes(O::getColumnHeadingTypes() == 3 ? 2 : 3, msg);
            });
    }
    optText(t, 795, 0, O::getVmCaseInfoFontDefaultName, O::setVmCaseInfoFontDefaultName);
    {
        TOptionEntry& e = t.add(796, 0);
        e.get = [](int32_t, int32_t) { return FontStylesToText(d().VmCaseInfoFontDefaultStyle); };
        e.put = [](const std::string& text, std::string&) {
            d().VmCaseInfoFontDefaultStyle = TextToFontStyles(text);
            return true;
        };
    }
    optInt(
        t, 797, 0, -1, [] { return d().VmCaseInfoFontDefaultColor; },
        alwaysInt([](int32_t v) { d().VmCaseInfoFontDefaultColor = v; }));
    optInt(
        t, 488, 0, -1, [] { return d().VmCaseInfoFontDefaultSize; },
        O::setVmCaseInfoFontDefaultSize);
    rec.boolean(1448, 0, &TVmCaseInfoDefaults::UseColumnHeadingWordWrap);
    rec.boolean(1841, 0, &TVmCaseInfoDefaults::ShowHeaderHints);
    {
        // Answered, entered and stepped, but not offered and not toggled.
        TOptionEntry& e = boolSwitch(4895, 0, ShowPromptAboutSUBDATA).hidden();
        e.toggle = false;
        e.choices = nullptr;
        e.level = kLevelNever;
    }
    {
        TOptionEntry& e = t.add(1791, 0);
        e.get = [](int32_t, int32_t) {
            switch (O::getKeyFieldsToUseInSubdata()) {
                case 1:
                    return std::string("Secondary");
                case 2:
                    return std::string("Label");
                default:
                    return std::string("Primary");
            }
        };
        e.put = [](const std::string& text, std::string&) {
            const std::string u = upTrim(text);
            O::setKeyFieldsToUseInSubdata(!u.empty() && u[0] == 'L'   ? 2
                                          : !u.empty() && u[0] == 'S' ? 1
                                                                      : 0);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Secondary", "Label", "Primary"};
            },
            [] {
                uint8_t v = O::getKeyFieldsToUseInSubdata();
                O::setKeyFieldsToUseInSubdata(v == 0 ? 1 : v == 1 ? 2 : 0);
            });
    }
    auto sw = [&](uint16_t f, int32_t loc, bool ObjectSwitches::*m) -> TOptionEntry& {
        return optBool(
            t, f, loc, [m] { return objectSwitches().*m; },
            [m](bool v) { objectSwitches().*m = v; });
    };
    sw(2586, 0, &ObjectSwitches::UseNewVariableNames);
    sw(2586, 1, &ObjectSwitches::UseDefinedNamesInVariableNames);
    t.setMaxLoc(2586, 1);
    sw(4679, 0, &ObjectSwitches::UseDataMaintainerFiltering);
    rec.boolean(4478, 0, &TVmCaseInfoDefaults::ShowMetricsHints);
    rec.boolean(4479, 0, &TVmCaseInfoDefaults::MetricsUseAbsolute);
    rec.boolean(4480, 0, &TVmCaseInfoDefaults::MetricsIgnoreBlanks);
    t.install();
    // The colour options: grids show their values in their colour.
    markColorableFields(c, {613, 614, 615, 797, 876, 877, 878, 879, 1172, 1173, 1377, 2610});

    // Other locations of the variable-name field: refused, never entered.
    FieldDecl& vn = c.declareField(2586);
    auto put = vn.put;
    auto level = vn.enterLevel;
    auto allow = vn.toggleAllow;
    vn.put = [put](TVmObject& o, int32_t loc, const std::string& text, std::string& msg) {
        return loc == 0 || loc == 1 ? put(o, loc, text, msg) : false;
    };
    vn.enterLevel = [level](const TVmObject& o, int32_t loc) {
        return loc == 0 || loc == 1 ? level(o, loc) : kLevelNever;
    };
    vn.toggleAllow = [allow](const TVmObject& o, int32_t loc) {
        return (loc == 0 || loc == 1) && allow(o, loc);
    };
    // The record starts at the factory values; the switches of the object
    // base keep theirs until the main window asks for the factory values.
    updateShade();
    // The values are the record and the five switches of the object base.
    TApplicationOptionsClass cls = makeOptionsClass<O>();
    struct Saved {
        TVmCaseInfoDefaults record;
        bool prompt, useNew, maintainer, definedNames;
        uint8_t keys;
    };
    cls.saveValues = []() -> std::shared_ptr<const void> {
        const ObjectSwitches& s = objectSwitches();
        return std::make_shared<const Saved>(Saved{
            d(), ShowPromptAboutSUBDATA(), s.UseNewVariableNames, s.UseDataMaintainerFiltering,
            s.UseDefinedNamesInVariableNames, s.KeyIdentifierChoice});
    };
    cls.restoreValues = [](const void* p) {
        if (!p) return;
        const auto* v = static_cast<const Saved*>(p);
        d() = v->record;
        ShowPromptAboutSUBDATA() = v->prompt;
        objectSwitches().UseNewVariableNames = v->useNew;
        objectSwitches().UseDataMaintainerFiltering = v->maintainer;
        objectSwitches().UseDefinedNamesInVariableNames = v->definedNames;
        objectSwitches().KeyIdentifierChoice = v->keys;
    };
    RegisterApplicationOptionsClass(cls, TVmAppType::vmaVmCaseInfo);
    c.seal();
}

}  // namespace kx
