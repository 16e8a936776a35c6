#pragma once
// The case-information display options: how the data grids that list the
// objects of one class look and behave (cell colours, fonts, row height,
// grid lines, hints, copying, column headings, metrics) and five switches of
// the field protocol and the auxiliary files that are kept by the object
// base. One set per program, not case-specific.
#include <string>
#include <vector>

#include "objects/options/AppOptions.hpp"
#include "objects/options/OptionsText.hpp"

namespace kx {

// Font styles as a set: bold 1, italic 2, underline 4, strike-out 8.
constexpr uint8_t kFontBold = 1;
constexpr uint8_t kFontItalic = 2;
constexpr uint8_t kFontUnderline = 4;
constexpr uint8_t kFontStrikeOut = 8;

struct TVmCaseInfoDefaults {
    bool DisableCaseInfoRefresh = false;
    int32_t SpecialExternalColor = 10027110;
    int32_t EnterableColor = 16734553;
    int32_t ToggleableColor = 39219;
    int32_t LimitColor = 7850;
    int32_t BackgroundColor = 16777215;
    int32_t BackgroundShade = 0;
    int32_t HeadingBackgroundColor = 15790320;
    int32_t NotUsedColor = 12632256;
    int32_t DataFillColor = 65535;
    int32_t InactiveColor = -16777197;
    int32_t InactiveFixedCellColor = -16777213;
    int32_t HighlightSelectedColor = 65535;
    bool HighlightSelected = false;
    int16_t DefRowHeight = 13;
    bool ShowGridLines = true;
    bool CopyIncludeObjectName = true;
    bool CopyIncludeColumnHeadings = true;
    uint8_t ColumnHeadingTypes = 2;
    TOptionText VmCaseInfoFontDefaultName = "MS Sans Serif";
    uint8_t VmCaseInfoFontDefaultStyle = 0;
    int32_t VmCaseInfoFontDefaultColor = 0;
    int32_t VmCaseInfoFontDefaultSize = 8;
    bool UseColumnHeadingWordWrap = true;
    bool ShowHeaderHints = true;
    bool ShowMetricsHints = false;
    bool MetricsUseAbsolute = false;
    bool MetricsIgnoreBlanks = false;
};

// The factory record adds the five switches of the object base.
struct TVmCaseInfoFactory : TVmCaseInfoDefaults {
    bool ShowPromptAboutSUBDATA = true;
    uint8_t KeyFieldsToUseInSubdata = 0;
    bool UseNewVariableNames = true;
    bool UseDataMaintainerFiltering = false;
    bool UseDefinedNamesInVariableNames = false;
};

TVmCaseInfoDefaults& VmCaseInfoDefaults();
const TVmCaseInfoFactory& VmCaseInfoFactory();

// The screen fonts the program may use. A front end that knows the
// installed fonts fills the list; while it is empty (headless) every
// non-blank name counts as installed.
std::vector<std::string>& CaseInfoScreenFonts();
bool CaseInfoFontInstalled(const std::string& name);

// The colour shifted in lightness by the fraction: light colours darker,
// dark colours lighter (colours in the platform encoding, red low byte).
int32_t ContrastShiftColor(int32_t colour, double fraction);

std::string FontStylesToText(uint8_t styles);
uint8_t TextToFontStyles(const std::string& text);

class TVmCaseInfoOptions : public TApplicationOptions {
    KX_VM_CLASS(TVmCaseInfoOptions)
  public:
    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions() {}

    // Colours: 0..50331647, else "<value> is not within allowed <what> color
    // range (0 to 50331647)".
    static bool setColor(int32_t TVmCaseInfoDefaults::*member, int32_t v, std::string& msg);
    // Also recomputes the background shade.
    static bool setBackgroundColor(int32_t v, std::string& msg);
    static bool setDefRowHeight(int32_t v, std::string& msg);
    static bool setVmCaseInfoFontDefaultSize(int32_t v, std::string& msg);
    static bool setVmCaseInfoFontDefaultName(const std::string& v, std::string& msg);
    // 1 and 3 read and store as 3, 0 and 2 as 2.
    static uint8_t getColumnHeadingTypes();
    static bool setColumnHeadingTypes(int32_t v, std::string& msg);
    static uint8_t getKeyFieldsToUseInSubdata();
    static void setKeyFieldsToUseInSubdata(uint8_t v);
};

// Column-heading bits of the current record, for the grids.
bool CaseInfoColumnHeadingsUseVariableNames();
bool CaseInfoColumnHeadingsMarked();
void SetCaseInfoColumnHeadingsUseVariableNames(bool on);
void MarkCaseInfoColumnHeadings();

void registerCaseInfoOptions(Registry& r);

}  // namespace kx
