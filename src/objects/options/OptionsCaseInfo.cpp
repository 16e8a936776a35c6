#include "objects/options/OptionsCaseInfo.hpp"

#include <algorithm>
#include <cmath>

#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/Registry.hpp"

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

// The colour names of the refusal messages.
const char* colourWhat(int32_t TVmCaseInfoDefaults::*member) {
    using D = TVmCaseInfoDefaults;
    const std::pair<int32_t D::*, const char*> names[] = {
        {&D::SpecialExternalColor, "Special External"},
        {&D::EnterableColor, "Enterable"},
        {&D::ToggleableColor, "Toggleable"},
        {&D::LimitColor, "Limit"},
        {&D::BackgroundColor, "Background"},
        {&D::HeadingBackgroundColor, "HeadingBackground"},
        {&D::NotUsedColor, "notused"},
        {&D::DataFillColor, "DataFill"},
        {&D::InactiveColor, "INACTIVE"},
        {&D::InactiveFixedCellColor, "INACTIVEFIXEDCELL"},
        {&D::HighlightSelectedColor, "HIGHLIGHTSELECTED"},
    };
    for (const auto& [m, what] : names)
        if (m == member) return what;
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

namespace {

using O = TVmCaseInfoOptions;
using D = TVmCaseInfoDefaults;
constexpr auto R = &VmCaseInfoDefaults;

// A colour row: stored through the colour range rule.
template <int32_t D::*M>
bool putColour(O&, int32_t, double v, std::string& msg) {
    return O::setColor(M, static_cast<int32_t>(v), msg);
}
template <int32_t D::*M>
FieldRow<O>& colourRow(FieldTable<O>& t, uint16_t field, const char* name, const char* caption) {
    return t.integer(field, 0, name, &fieldrow::getRecord<R, M, O>, &putColour<M>).caption(caption);
}

// 874: "N..." normal, "V..." variable names, else a number 0 to 3.
bool putHeadingTypes(O&, int32_t, const std::string& text, std::string& msg) {
    const std::string u = textutil::upperTrim(text);
    if (u.empty()) return false;
    if (u[0] == 'N') return O::setColumnHeadingTypes(2, msg);
    if (u[0] == 'V') return O::setColumnHeadingTypes(3, msg);
    return O::setColumnHeadingTypes(TextToInteger(u, O::getColumnHeadingTypes()), msg);
}

const char* keyFieldsText(uint8_t v) {
    return v == 1 ? "Secondary" : v == 2 ? "Label" : "Primary";
}

// 1791: "L..." label, "S..." secondary, anything else primary.
bool putKeyFields(O&, int32_t, const std::string& text, std::string&) {
    const std::string u = textutil::upperTrim(text);
    O::setKeyFieldsToUseInSubdata(!u.empty() && u[0] == 'L'   ? 2
                                  : !u.empty() && u[0] == 'S' ? 1
                                                              : 0);
    return true;
}

std::optional<double> promptAboutSubdata(const O&, int32_t) {
    return ShowPromptAboutSUBDATA() ? 1.0 : 0.0;
}
bool setPromptAboutSubdata(O&, int32_t, double v, std::string&) {
    ShowPromptAboutSUBDATA() = v != 0;
    return true;
}

void colourRows(FieldTable<O>& t) {
    colourRow<&D::SpecialExternalColor>(t, 1377, "CaseInfoSpecialExternalColor",
                                        "Special External Color");
    colourRow<&D::EnterableColor>(t, 613, "CaseInfoEnterColor", "Enterable Color");
    colourRow<&D::ToggleableColor>(t, 614, "CaseInfoToggleColor", "Toggleable Color");
    colourRow<&D::LimitColor>(t, 615, "CaseInfoLimitColor", "Limit Color");
    colourRow<&D::BackgroundColor>(t, 876, "CaseInfoBackgroundColor", "Background Color");
    colourRow<&D::HeadingBackgroundColor>(t, 877, "CaseInfoHeadingBackgroundColor",
                                          "Heading Background Color");
    colourRow<&D::NotUsedColor>(t, 878, "CaseInfoNotUsedColor", "Not Used Color");
    colourRow<&D::DataFillColor>(t, 879, "CaseInfoDataFillColor", "Data Fill Color");
    colourRow<&D::InactiveColor>(t, 1172, "CaseInfoInactiveColor", "Inactive Color").hidden();
    colourRow<&D::InactiveFixedCellColor>(t, 1173, "CaseInfoInactiveFixedCellColor",
                                          "Inactive Fixed Cell Color")
        .hidden();
    colourRow<&D::HighlightSelectedColor>(t, 2610, "SEOCaseInfoHighlightSelectedColor",
                                          "Highlight Selected Color");
}

void declareCaseInfoRows(FieldTable<O>& t) {
    t.optionClass();
    t.captionTableTexts(true);
    t.yesNo<R, &D::DisableCaseInfoRefresh>(752, 0, "DisableCaseInfoRefresh")
        .caption("Disable Refresh");
    colourRows(t);
    t.yesNo<R, &D::HighlightSelected>(2609, 0, "SEOCaseInfoHighlightSelected")
        .caption("Highlight Selected");
    t.integer<R, &D::DefRowHeight, &O::setDefRowHeight>(619, 0, "CaseInfoRowHeight")
        .caption("Row Height");
    t.yesNo<R, &D::ShowGridLines>(2509, 0, "CaseInfoShowGridLines").caption("Show Grid Lines");
    t.yesNo<R, &D::CopyIncludeObjectName>(872, 0, "CaseInfoCopyIncludeObjectName")
        .caption("Copy Include Object Name");
    t.yesNo<R, &D::CopyIncludeColumnHeadings>(873, 0, "CaseInfoCopyIncludeColumnHeadings")
        .caption("Copy Include Column Headings");
    t.custom(874, 0, "CaseInfoColumnHeadingTypes", FieldRowKind::Text)
        .caption("Column Heading Types")
        .format([](const O&, const FieldTextArgs&) {
            return std::string(O::getColumnHeadingTypes() == 3 ? "Variable" : "Normal");
        })
        .put(putHeadingTypes)
        .toggle(
            [](const O&, int32_t, std::vector<std::string>& ch) {
                ch = {"Normal", "Variable"};
            },
            [](O&, int32_t) {
                std::string msg;
                O::setColumnHeadingTypes(O::getColumnHeadingTypes() == 3 ? 2 : 3, msg);
            });
    t.text<R, &D::VmCaseInfoFontDefaultName, &O::setVmCaseInfoFontDefaultName>(795, 0, "FontName")
        .caption("Font Name");
    t.custom(796, 0, "FontStyles", FieldRowKind::Text)
        .caption("Font Styles")
        .format([](const O&, const FieldTextArgs&) {
            return FontStylesToText(VmCaseInfoDefaults().VmCaseInfoFontDefaultStyle);
        })
        .put([](O&, int32_t, const std::string& text, std::string&) {
            VmCaseInfoDefaults().VmCaseInfoFontDefaultStyle = TextToFontStyles(text);
            return true;
        });
    t.integer<R, &D::VmCaseInfoFontDefaultColor>(797, 0, "FontColor").caption("Font Color");
    t.integer<R, &D::VmCaseInfoFontDefaultSize, &O::setVmCaseInfoFontDefaultSize>(488, 0,
                                                                                  "SOFontSize")
        .caption("Font Size");
    t.yesNo<R, &D::UseColumnHeadingWordWrap>(1448, 0, "UseColumnHeadingWordWrap")
        .caption("Column Heading Word Wrap");
    t.yesNo<R, &D::ShowHeaderHints>(1841, 0, "ShowCaseInfoHints").caption("Show Hints");
    // Answered, entered and stepped, but not offered and not toggled.
    auto& prompt =
        t.yesNo(4895, 0, "ShowPromptAboutSubdata", promptAboutSubdata, setPromptAboutSubdata)
            .caption("Show Prompt About Subdata")
            .hidden()
            .noToggle()
            .level(kLevelNever);
    prompt.irregular().toggleToNext = [](TVmObject&, int32_t) {
        ShowPromptAboutSUBDATA() = !ShowPromptAboutSUBDATA();
    };
    t.custom(1791, 0, "KeyFieldsToUseInSubdata", FieldRowKind::Text)
        .caption("Key Fields To Use In Subdata")
        .format([](const O&, const FieldTextArgs&) {
            return std::string(keyFieldsText(O::getKeyFieldsToUseInSubdata()));
        })
        .put(putKeyFields)
        .toggle(
            [](const O&, int32_t, std::vector<std::string>& ch) {
                ch = {"Secondary", "Label", "Primary"};
            },
            [](O&, int32_t) {
                uint8_t v = O::getKeyFieldsToUseInSubdata();
                O::setKeyFieldsToUseInSubdata(v == 0 ? 1 : v == 1 ? 2 : 0);
            });
    constexpr auto S = &objectSwitches;
    t.yesNo<S, &ObjectSwitches::UseNewVariableNames>(2586, 0, "UseVariableName")
        .caption("Use Variable Name");
    t.yesNo<S, &ObjectSwitches::UseDefinedNamesInVariableNames>(2586, 1, nullptr);
    t.maxLoc(2586, 1);
    t.yesNo<S, &ObjectSwitches::UseDataMaintainerFiltering>(4679, 0, "UseDataMaintainerFiltering")
        .caption("Use Data Maintainer Filtering");
    t.yesNo<R, &D::ShowMetricsHints>(4478, 0, "ShowMetricsHints").caption("Show Metrics Hints");
    t.yesNo<R, &D::MetricsUseAbsolute>(4479, 0, "MetricsUseAbsolute")
        .caption("Metrics Use Absolute");
    t.yesNo<R, &D::MetricsIgnoreBlanks>(4480, 0, "MetricsIgnoreBlanks")
        .caption("Metrics Ignore Blanks");
}

}  // namespace

void registerCaseInfoOptions(Registry& r) {
    ClassInfo& c = O::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("CaseInfo_Options"); };
    FieldTable<O> t(c);
    declareCaseInfoRows(t);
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
