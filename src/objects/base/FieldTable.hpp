#pragma once
// The field-row builder of the object base. A class declares each of its
// fields once, as one row per (field, location) that holds every fact of
// that field: number, location, variable name, value kind and units,
// base-case storage, how the value is read and stored (a member or a pair
// of accessors), the entry authority level, the enabled rule with its
// message, the keyword list (read, written and toggled from the one list),
// the text shown for "no value", and where the chooser caption comes from.
// Only an irregular field adds code of its own, through the row's text,
// put, level or enabled functions or, for what those cannot say, the
// row's `irregular()` aspects.
//
// install() turns the rows into the field declarations of the class's
// descriptor, registers the variable names in row order and fills the
// global field table, so that a field number is written once.
//
//     FieldTable<TBus> t(TBus::Class());
//     t.real<&TBus::fnomvoltage>(5, 0, "NomkV").units("KV").level(kLevelEdit);
//     t.keyword(272, 0, "BusCat", {"PQ", "PV", "Slack"}, &catIndex, &setCat);
//     t.install();
//
// Accessors are plain function pointers (captureless lambdas convert to
// them); a member is bound by a template argument, so no row holds a
// std::function unless it is irregular. Accessors are given the location
// asked for, which differs from the row's own location only on a row that
// answers locations without a row of their own: a kOtherLocations row, an
// everyLocation row, the lowest row (lowestRowAnswersOtherLocations), the
// single row (singleRowsAnswerEveryLocation) or a mapped row
// (answerLocations).
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "objects/base/ClassInfo.hpp"
#include "objects/base/ObjectTypes.hpp"

namespace kx {

class IVmVariableNameManager;
namespace fieldtable {
struct FieldGroup;  // the rows of one field number, as install() joins them
}

// The location of a row that answers every location of its field without
// a row of its own (for example, writes taken without change there).
constexpr int32_t kOtherLocations = INT32_MIN;

// How a row's value is read, written as text and read back.
enum class FieldRowKind : uint8_t {
    Real,     // FormatReal(digits, decimals); TextToReal with the value as default
    Integer,  // IntToStrWidth (see intWidth); TextToInteger with the value as default
    Text,     // the text as stored
    YesNo,    // "YES"/"NO "; TextToBoolean; toggled YES, NO
    Keyword,  // the keyword at the value's index; read back by keyword; toggled in list order
};

// Where the chooser caption of a row comes from.
enum class FieldAvail : uint8_t {
    CaptionTable,   // GetObjectFieldCaption of the caption class
    DefaultHeader,  // DefaultFieldColumnHeader of the field
    Fixed,          // the row's own caption text
    Hidden,         // answered, never offered
    Inherited,      // the parent class's answer (the table declares no chooser text)
};

// The facts of one row and the type-erased operations that FieldTable
// installs. FieldRow<T> implements the operations for class T.
class FieldRowBase {
  public:
    virtual ~FieldRowBase();

    // --- Identity and registration ---
    uint16_t field = 0;
    int32_t loc = 0;
    std::string name;  // variable name; empty: the row registers none
    FieldRowKind kind = FieldRowKind::Real;
    // The kind registered with the name and the global field table;
    // sgFieldTypeUseDefault takes it from `kind`.
    TSGFieldTypeType typeOverride = TSGFieldTypeType::sgFieldTypeUseDefault;
    std::string unitText;
    TBCFieldStorage storageKind = TBCFieldStorage::bcfsNone;
    std::string tableCaption;  // caption of the global-table row (the name when empty)
    std::string tableName;     // name of the global-table row (the name when empty)
    bool fillsGlobalRow = true;
    bool registersName = true;
    // The name names the global table's row only, not a variable of the class.
    bool globalNameOnly = false;
    // Position among the class's generic base-case slots of the row's kind
    // (-1: none); see FieldTableBase::registerRowNames.
    int32_t slot = -1;
    // --- Value and entry ---
    int32_t authority = kLevelNever;  // entry level when the row stores values
    bool levelSet = false;
    int32_t intWidthMode = -1;  // <0 the caller's digits, 0 plain, >0 that width
    std::vector<std::string> keywords;
    std::string noValueText;
    std::string disabledMessage;
    bool toggles = false;
    bool allowBlanks = false;
    // SGGetValue reads no value here: the field is read as text only.
    bool readsAsText = false;
    // --- Chooser texts ---
    FieldAvail availFrom = FieldAvail::CaptionTable;
    std::string availCaption;
    std::string fixedHeader;
    std::string fixedDescription;
    const ClassInfo* captionClass = nullptr;
    // Header and description from the caption tables (as the table's
    // captionTableTexts, for this row).
    bool ownCaptionTexts = false;
    // Chooser text, header and description are those of location 0 of the
    // caption class followed by this suffix (a phase or sequence letter).
    bool hasSuffix = false;
    std::string suffixText;
    // The chooser offers the row only to classes for which this holds.
    bool (*offeredTo)(const ClassInfo&) = nullptr;
    // --- Other locations and inheritance ---
    // The row also answers the locations of its field that no row of their
    // own declares (see FieldRow::everyLocation).
    bool everyLoc = false;
    bool blankAtOthers = false;  // ... and reads as empty text there
    // Set by install() on the row that answers the field's locations
    // without a row of their own (a kOtherLocations row, an everyLocation
    // row or the lowest row).
    bool answersOtherLocations = false;
    // Set by install(): the row's name is a variable name of its class (or
    // of the class's registration hook), and the table names global rows.
    bool namedInClass = false;
    bool namedInGlobalTable = false;
    // Where the row answers other locations, the chooser names them from
    // the caption tables (at the location asked, with the field's maxLoc).
    bool namesOthers = false;
    // The row answers only the aspects it states (FieldRow::inheritRest).
    bool inheritsRest = false;
    // --- Answers read by the class's own overrides ---
    // The kind of device a summed value belongs to (sgGetObjectType), the
    // pad width in auxiliary files and the database text for "no value".
    int32_t objectType = 0;
    int32_t auxPad = 0;
    std::string dbNoValue;
    // Aspects of an irregular row; a set aspect replaces the row's own
    // behaviour where the row answers.
    std::unique_ptr<FieldDecl> extra;

    TSGFieldTypeType registeredType() const;
    bool isEnterable() const { return levelSet ? authority != kLevelNever : hasStore(); }
    // The name of the row's global-table row.
    const std::string& globalName() const { return tableName.empty() ? name : tableName; }

    // --- Operations on an object of the row's class, at location `loc` ---
    virtual bool hasStore() const = 0;
    virtual std::optional<double> number(const TVmObject& obj, int32_t loc) const = 0;
    virtual std::string text(const TVmObject& obj, const FieldTextArgs& a) const = 0;
    virtual bool put(TVmObject& obj, int32_t loc, const std::string& text,
                     std::string& message) const = 0;
    virtual int32_t level(const TVmObject& obj, int32_t loc) const = 0;
    virtual TFieldEnabled enabled(const TVmObject& obj, TOutputType ot, int32_t loc,
                                  std::string& explanation) const = 0;
    virtual bool toggleAllowed(const TVmObject& obj, int32_t loc) const = 0;
    virtual void toggleChoices(const TVmObject& obj, int32_t loc,
                               std::vector<std::string>& choices) const;
    virtual void toggleNext(TVmObject& obj, int32_t loc) const = 0;
    // Which of text, value and the enabled rule the row gives itself
    // (what a row that inherits the rest overrides).
    struct OwnAnswers {
        bool text = false;
        bool value = false;
        bool enabled = false;
    };
    virtual OwnAnswers ownAnswers() const = 0;

  protected:
    // Default text of a number (kind Real, Integer, YesNo, Keyword).
    std::string formatNumber(const std::optional<double>& v, const FieldTextArgs& a) const;
    // Reads a text as the row's kind; `current` is the value kept when the
    // text does not read.
    bool parseNumber(const std::string& text, double current, double& out) const;
};

// Shows a refused option value the way option classes do: a message box
// that is not recorded for an automation client (tables that show their
// refusals always, see showRefusalsAlways).
void ShowOptionMessage(const std::string& text);

// The rows of one class, non-template: install() and the table settings.
class FieldTableBase {
  public:
    // Called after each write or toggle that a row of the table takes.
    using AfterWrite = void (*)(TVmObject& obj);
    // A class-wide condition checked before a row's own enabled rule; a
    // result other than 1 is the answer.
    using EnabledFirst = TFieldEnabled (*)(const TVmObject& obj, std::string& explanation);

    explicit FieldTableBase(ClassInfo& cls) : cls_(cls) {}
    FieldTableBase(const FieldTableBase&) = delete;
    FieldTableBase& operator=(const FieldTableBase&) = delete;
    virtual ~FieldTableBase();

    ClassInfo& classInfo() { return cls_; }

    // --- Defaults of new rows ---
    // The level of rows that store values and set none of their own.
    void defaultLevel(int32_t level) { defaultLevel_ = level; }
    // Where chooser captions of new rows come from.
    void defaultAvail(FieldAvail a) { defaultAvail_ = a; }
    // Applies `fn` to every row declared so far (settings shared by rows
    // that a loop or a helper declared).
    template <class F>
    void eachRow(F fn) {
        for (auto& r : rows_)
            fn(*r);
    }

    // --- Locations without a row of their own ---
    // A field's row at location kOtherLocations, else a row marked
    // everyLocation, answers them first; the settings below name the row
    // (or aspects) that answers where the field has neither.
    //
    // The field's row at its lowest location answers them: for every field
    // of the table, or for one field.
    void lowestRowAnswersOtherLocations(bool on) { lowestAnswers_ = on; }
    void lowestRowAnswersOtherLocationsOf(uint16_t field) { lowestFields_.push_back(field); }
    // Every location of a field that has a single row is answered by it.
    void singleRowsAnswerEveryLocation(bool on) { singleRows_ = on; }
    // A location of `field` is answered by the row at map(loc), where there
    // is one: its text, number, entry, level, enabled rule and toggles.
    void answerLocations(uint16_t field, int32_t (*map)(int32_t loc));
    // The chooser texts of a location answered by the single row or a
    // mapped row are that row's (its own location's caption) too; else
    // the chooser offers the rows' own locations only.
    void chooserFollowsAnsweringRow(bool on) { chooserFollows_ = on; }
    // Aspects that answer the locations of a field with rows that no row
    // answers (before acceptOtherLocations and the parent class).
    FieldDecl& otherLocations(uint16_t field) { return other_[field]; }
    // Locations of the field that no row answers read as an empty text and
    // take a write without change (else they go to the parent class).
    void acceptOtherLocations(uint16_t field);
    // As acceptOtherLocations, and those locations have blank column
    // headers too.
    void blankOtherLocations(uint16_t field) {
        acceptOtherLocations(field);
        blankOther_.push_back(field);
    }

    // --- Values and entries ---
    // Rows answer SGGetValue with their number (the default); off leaves
    // the value to the parent class, so that readers take the text.
    void answerNumbers(bool on) { numbers_ = on; }
    // Yes/No and keyword rows answer no number (SGGetValue is invalid):
    // their values are read as text only.
    void choicesAsTextOnly(bool on) { choicesTextOnly_ = on; }
    // Refusals are shown at once through the option message, whatever the
    // data-entry switch, and not passed to the caller.
    void showRefusalsAlways(bool on) { showAlways_ = on; }
    // Refusals are shown at once through the option message while the
    // data-entry messages are on, and not passed to the caller.
    void showRefusalsWhileMessagesOn(bool on) { showWhileOn_ = on; }
    // Only refusals pass their message on; the message of a value that was
    // taken is dropped.
    void refusalMessagesOnly(bool on) { refusalOnly_ = on; }
    // Called after each write or toggle a row of the table takes.
    void afterWrite(AfterWrite fn) { afterWrite_ = fn; }
    // Checked before the enabled rule of every row of the table.
    void enabledFirst(EnabledFirst fn) { enabledFirst_ = fn; }

    // --- Chooser texts ---
    // The highest location the chooser reports for a field (else the
    // highest offered location of its rows).
    void maxLoc(uint16_t field, int32_t maxLoc);
    // Column headers and descriptions from the caption tables for every
    // row (else the parent's answers unless a row fixes them).
    void captionTableTexts(bool on) { captionTexts_ = on; }
    // Chooser texts, headers and descriptions that come out empty are the
    // parent class's answers.
    void parentTextsWhereEmpty(bool on) { parentWhereEmpty_ = on; }
    // The class does not offer an inherited field: its availability is
    // blank, every other aspect stays the parent's. For fields without rows.
    void hide(uint16_t field) { hidden_.push_back(field); }

    // --- Variable names and the global field table ---
    // Whether rows fill the global field table at all (they do unless this
    // is turned off: the class's names are its own and the numbers are
    // named elsewhere).
    void globalRows(bool on) { fillGlobal_ = on; }
    // Global-table rows are filled only where no row of that number or
    // name exists yet (a class registered after others that name the same
    // numbers); else a row of another name raises kx::Exception.
    void globalRowsWhereFree(bool on) { whereFree_ = on; }
    // The global-table rows are filled by declareGlobalRows() later (after
    // the classes registered after this one), not by install().
    void globalRowsLater(bool on) { globalLater_ = on; }
    // Global-table rows of rows without a caption of their own get an empty
    // caption (else the variable name).
    void blankCaptions(bool on) { blankCaptions_ = on; }
    // The rows name the global field table only: the class registers no
    // variable names of its own, so its fields are named by the global
    // name with the location (option classes).
    void globalNamesOnly(bool on) { globalNamesOnly_ = on; }
    // The variable names are not declared with the descriptor: the class's
    // sgRegisterVariableNames hook registers them by registerRowNames().
    void namesByHook(bool on) { namesByHook_ = on; }

    // The settings of an option class, whose values are class-wide records
    // named by the global field table.
    void optionClass() {
        globalNamesOnly(true);
        choicesAsTextOnly(true);
        refusalMessagesOnly(true);
    }

    // Declares the fields in the class descriptor, registers the variable
    // names with the class in row order and fills the global field table.
    // The rows stay readable through ClassInfo::fieldRows().
    void install();

    // Fills the global-table rows of the class's rows (a table installed
    // with globalRowsLater), only where no row of that number or name
    // exists when `whereFree`.
    static void declareGlobalRows(const ClassInfo& cls, bool whereFree);
    // Registers the variable names of the rows of `declaring` for class
    // `self` (a table installed with namesByHook): in row order, each with
    // its base-case storage and with the kind and units of the global
    // table; the rows with a generic slot come last, ordered by kind
    // (real, integer, text, Boolean) and slot, so that each takes the slot
    // it names when the slots of a kind run from 0 without a gap.
    static void registerRowNames(const ClassInfo& declaring, const ClassInfo& self,
                                 IVmVariableNameManager& m);
    // The row of the class (or of the nearest ancestor with rows of the
    // field) that answers the field at `loc`: its own, else the one that
    // answers the field's other locations; nullptr when none.
    static const FieldRowBase* findRow(const ClassInfo& cls, uint16_t field, int32_t loc);

  protected:
    FieldRowBase& adopt(std::unique_ptr<FieldRowBase> row, uint16_t field, int32_t loc,
                        const char* name, FieldRowKind kind);

  private:
    void configure(fieldtable::FieldGroup& g, uint16_t field) const;
    void settle(fieldtable::FieldGroup& g) const;

    ClassInfo& cls_;
    std::vector<std::unique_ptr<FieldRowBase>> rows_;
    int32_t defaultLevel_ = kLevelRun;
    FieldAvail defaultAvail_ = FieldAvail::CaptionTable;
    // Locations without a row.
    bool lowestAnswers_ = false;
    std::vector<uint16_t> lowestFields_;
    bool singleRows_ = false;
    bool chooserFollows_ = false;
    std::map<uint16_t, int32_t (*)(int32_t)> locationMaps_;
    std::map<uint16_t, FieldDecl> other_;
    std::vector<uint16_t> acceptOther_;
    std::vector<uint16_t> blankOther_;
    // Values and entries.
    bool numbers_ = true;
    bool choicesTextOnly_ = false;
    bool showAlways_ = false;
    bool showWhileOn_ = false;
    bool refusalOnly_ = false;
    AfterWrite afterWrite_ = nullptr;
    EnabledFirst enabledFirst_ = nullptr;
    // Chooser texts.
    std::vector<std::pair<uint16_t, int32_t>> maxLoc_;
    bool captionTexts_ = false;
    bool parentWhereEmpty_ = false;
    std::vector<uint16_t> hidden_;
    // Names.
    bool fillGlobal_ = true;
    bool whereFree_ = false;
    bool globalLater_ = false;
    bool blankCaptions_ = false;
    bool globalNamesOnly_ = false;
    bool namesByHook_ = false;
};

// One row of class T, with chainable setters for its facts.
template <class T>
class FieldRow final : public FieldRowBase {
  public:
    using Num = std::optional<double>;
    using NumGet = Num (*)(const T&, int32_t loc);
    using NumSet = bool (*)(T&, int32_t loc, double v, std::string& message);
    using TextGet = std::string (*)(const T&, int32_t loc);
    using TextSet = bool (*)(T&, int32_t loc, const std::string& text, std::string& message);
    using Format = std::string (*)(const T&, const FieldTextArgs& a);
    using Level = int32_t (*)(const T&, int32_t loc);
    using Enabled = bool (*)(const T&, int32_t loc);
    using EnabledWhy = TFieldEnabled (*)(const T&, TOutputType ot, int32_t loc,
                                         std::string& explanation);
    using Next = void (*)(T&, int32_t loc);
    using Choices = void (*)(const T&, int32_t loc, std::vector<std::string>& choices);
    using Allowed = bool (*)(const T&, int32_t loc);

    NumGet numGet = nullptr;
    NumSet numSet = nullptr;
    TextGet textGet = nullptr;
    TextSet textSet = nullptr;
    Format formatFn = nullptr;
    TextSet putFn = nullptr;
    Level levelFn = nullptr;
    Enabled enabledFn = nullptr;
    EnabledWhy enabledWhyFn = nullptr;
    Next nextFn = nullptr;
    Choices choicesFn = nullptr;
    Allowed toggleIfFn = nullptr;

    // --- Registration ---
    FieldRow& units(const char* u) { unitText = u; return *this; }
    FieldRow& type(TSGFieldTypeType t) { typeOverride = t; return *this; }
    FieldRow& storage(TBCFieldStorage s) { storageKind = s; return *this; }
    // Generic base-case storage at slot `s` of the row's kind.
    FieldRow& generic(int32_t s) {
        storageKind = TBCFieldStorage::bcfsGeneric;
        slot = s;
        return *this;
    }
    FieldRow& genericBoolean(int32_t s) {
        storageKind = TBCFieldStorage::bcfsGenericBoolean;
        slot = s;
        return *this;
    }
    FieldRow& caption(const char* c) { tableCaption = c; return *this; }
    FieldRow& tableRowName(const char* n) { tableName = n; return *this; }
    FieldRow& noGlobalRow() { fillsGlobalRow = false; return *this; }
    // The class registers no variable name for the row, and the row fills
    // no global-table row.
    FieldRow& noName() { registersName = false; return *this; }
    // The row's name and caption fill the global field table's row, while
    // the class registers no variable name for it.
    FieldRow& globalOnly() {
        globalNameOnly = true;
        registersName = false;
        return *this;
    }
    FieldRow& objectKind(int32_t t) { objectType = t; return *this; }
    FieldRow& padForAux(int32_t w) { auxPad = w; return *this; }
    FieldRow& dbTextForNoValue(const char* t) { dbNoValue = t; return *this; }
    // --- Value and entry ---
    FieldRow& level(int32_t l) { authority = l; levelSet = true; return *this; }
    FieldRow& level(Level fn) { levelFn = fn; levelSet = true; return *this; }
    FieldRow& width(int32_t w) { intWidthMode = w; return *this; }
    FieldRow& noValue(const char* t) { noValueText = t; return *this; }
    FieldRow& blanks() { allowBlanks = true; return *this; }
    // SGGetValue reads no value at the row (its number is only written as
    // text), as for fields that are compared and shown as text.
    FieldRow& textOnly() { readsAsText = true; return *this; }
    // The field is enabled where `fn` holds; elsewhere disabled with `why`.
    FieldRow& enabledIf(Enabled fn, const char* why = "") {
        enabledFn = fn;
        disabledMessage = why;
        return *this;
    }
    FieldRow& enabled(EnabledWhy fn) { enabledWhyFn = fn; return *this; }
    // --- Chooser texts ---
    FieldRow& hidden() { availFrom = FieldAvail::Hidden; return *this; }
    FieldRow& inheritedAvail() { availFrom = FieldAvail::Inherited; return *this; }
    FieldRow& defaultHeader() { availFrom = FieldAvail::DefaultHeader; return *this; }
    FieldRow& fixedCaption(const char* c) {
        availFrom = FieldAvail::Fixed;
        availCaption = c;
        return *this;
    }
    FieldRow& header(const char* h) { fixedHeader = h; return *this; }
    FieldRow& description(const char* d) { fixedDescription = d; return *this; }
    FieldRow& captionsOf(const ClassInfo& c) { captionClass = &c; return *this; }
    // Header and description from the caption tables at every location.
    FieldRow& captionTexts() { ownCaptionTexts = true; return *this; }
    FieldRow& suffix(const char* s) {
        hasSuffix = true;
        suffixText = s;
        return *this;
    }
    // The chooser offers the row only to classes for which `fn` holds (for
    // the others its availability is blank and the highest location 0).
    FieldRow& offeredIf(bool (*fn)(const ClassInfo&)) { offeredTo = fn; return *this; }
    // --- Irregular behaviour ---
    FieldRow& format(Format fn) { formatFn = fn; return *this; }
    FieldRow& put(TextSet fn) { putFn = fn; return *this; }
    FieldRow& toggle(Choices choices, Next next) {
        toggles = true;
        choicesFn = choices;
        nextFn = next;
        return *this;
    }
    FieldRow& noToggle() {
        toggles = false;
        choicesFn = nullptr;
        nextFn = nullptr;
        return *this;
    }
    // The row toggles only where `fn` holds.
    FieldRow& toggleIf(Allowed fn) { toggleIfFn = fn; return *this; }
    // Aspects that replace the row's behaviour (std::function, for what the
    // accessors above cannot say).
    FieldDecl& irregular() {
        if (!extra) extra = std::make_unique<FieldDecl>();
        return *extra;
    }
    // --- Other locations and inheritance ---
    // The row also answers every location of its field that has no row of
    // its own, as a kOtherLocations row would (its accessors are given the
    // asked location). The chooser offers the row's location only.
    FieldRow& everyLocation() { everyLoc = true; return *this; }
    // With everyLocation: the other locations read as empty text (writes,
    // values and toggles there still act).
    FieldRow& blankElsewhere() { blankAtOthers = true; return *this; }
    // Where the row answers other locations, the chooser names them from
    // the caption tables.
    FieldRow& namesOtherLocations() { namesOthers = true; return *this; }
    // The row overrides only the aspects it states (text, value, entry, a
    // level it sets, enabling, toggling, and its irregular aspects); every
    // other aspect of the field stays the parent class's, class hooks
    // included.
    FieldRow& inheritRest() { inheritsRest = true; return *this; }

    // --- Operations ---
    bool hasStore() const override { return numSet || textSet || putFn; }
    std::optional<double> number(const TVmObject& obj, int32_t at) const override {
        return numGet ? numGet(self(obj), at) : std::nullopt;
    }
    std::string text(const TVmObject& obj, const FieldTextArgs& a) const override {
        if (formatFn) return formatFn(self(obj), a);
        if (textGet) return textGet(self(obj), a.loc);
        return formatNumber(number(obj, a.loc), a);
    }
    bool put(TVmObject& obj, int32_t at, const std::string& t,
             std::string& message) const override {
        T& o = static_cast<T&>(obj);
        if (putFn) return putFn(o, at, t, message);
        if (textSet) return textSet(o, at, t, message);
        if (!numSet) return false;
        Num cur = numGet ? numGet(o, at) : std::nullopt;
        double v = 0;
        if (!parseNumber(t, cur.value_or(0.0), v)) return true;
        return numSet(o, at, v, message);
    }
    int32_t level(const TVmObject& obj, int32_t at) const override {
        if (levelFn) return levelFn(self(obj), at);
        return authority;
    }
    TFieldEnabled enabled(const TVmObject& obj, TOutputType ot, int32_t at,
                          std::string& explanation) const override {
        if (enabledWhyFn) return enabledWhyFn(self(obj), ot, at, explanation);
        if (enabledFn && !enabledFn(self(obj), at)) {
            explanation = disabledMessage;
            return 0;
        }
        return 1;
    }
    bool toggleAllowed(const TVmObject& obj, int32_t at) const override {
        return toggles && (!toggleIfFn || toggleIfFn(self(obj), at));
    }
    void toggleChoices(const TVmObject& obj, int32_t at,
                       std::vector<std::string>& choices) const override {
        if (choicesFn)
            choicesFn(self(obj), at, choices);
        else
            FieldRowBase::toggleChoices(obj, at, choices);
    }
    void toggleNext(TVmObject& obj, int32_t at) const override {
        T& o = static_cast<T&>(obj);
        if (nextFn) {
            nextFn(o, at);
            return;
        }
        if (!numGet || !numSet) return;
        std::string ignored;
        double v = numGet(o, at).value_or(0.0);
        if (kind == FieldRowKind::YesNo) {
            numSet(o, at, v != 0 ? 0.0 : 1.0, ignored);
        } else if (kind == FieldRowKind::Keyword && !keywords.empty()) {
            auto n = static_cast<double>(keywords.size());
            double next = v + 1;
            numSet(o, at, next >= n || next < 0 ? 0.0 : next, ignored);
        }
    }
    OwnAnswers ownAnswers() const override {
        return {formatFn || textGet || numGet, numGet != nullptr, enabledFn || enabledWhyFn};
    }

  private:
    static const T& self(const TVmObject& obj) { return static_cast<const T&>(obj); }
};

namespace fieldrow {

// The text of a text member: a string, or a holder with get().
inline std::string textOf(const std::string& s) {
    return s;
}
template <class H>
std::string textOf(const H& h) {
    return h.get();
}

// Accessors of a data member, bound by a template argument.
template <auto M, class T>
std::optional<double> getMember(const T& o, int32_t) {
    return static_cast<double>(o.*M);
}
template <auto M, class T>
bool setMember(T& o, int32_t, double v, std::string&) {
    using V = std::remove_cvref_t<decltype(o.*M)>;
    if constexpr (std::is_same_v<V, bool>)
        o.*M = v != 0;
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        o.*M = static_cast<V>(static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5));
    else
        o.*M = static_cast<V>(v);
    return true;
}
template <auto M, class T>
std::string getTextMember(const T& o, int32_t) {
    return textOf(o.*M);
}
template <auto M, class T>
bool setTextMember(T& o, int32_t, const std::string& t, std::string&) {
    o.*M = t;
    return true;
}

// Accessors of a member of a class-wide record (option values), reached
// through the record's accessor function R: the object is not read.
template <auto R, auto M, class T>
std::optional<double> getRecord(const T&, int32_t) {
    return static_cast<double>(R().*M);
}
template <auto R, auto M, class T>
bool setRecord(T&, int32_t loc, double v, std::string& msg) {
    auto& rec = R();
    return setMember<M>(rec, loc, v, msg);
}
template <auto R, auto M, class T>
std::string getTextRecord(const T&, int32_t) {
    return textOf(R().*M);
}
template <auto R, auto M, class T>
bool setTextRecord(T&, int32_t, const std::string& t, std::string&) {
    R().*M = t;
    return true;
}

// The value type a setter function takes as its first parameter.
template <class F>
struct SetterArg;
template <class Ret, class V, class... A>
struct SetterArg<Ret (*)(V, A...)> {
    using type = std::remove_cvref_t<V>;
};

// Calls a setter with a rule, `bool S(value, message)`, or without one,
// `bool S(value)` or `void S(value)` (taken as stored).
template <auto S, class V>
bool callSetter(const V& value, std::string& msg) {
    if constexpr (std::is_invocable_v<decltype(S), const V&, std::string&>)
        return S(value, msg);
    else if constexpr (std::is_same_v<std::invoke_result_t<decltype(S), const V&>, bool>)
        return S(value);
    else {
        S(value);
        return true;
    }
}

// Accessors that store a number or a text through a setter function S.
template <auto S, class T>
bool setThrough(T&, int32_t, double v, std::string& msg) {
    using V = typename SetterArg<decltype(S)>::type;
    if constexpr (std::is_same_v<V, bool>)
        return callSetter<S>(v != 0, msg);
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return callSetter<S>(static_cast<V>(static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5)),
                             msg);
    else
        return callSetter<S>(static_cast<V>(v), msg);
}
template <auto S, class T>
bool setTextThrough(T&, int32_t, const std::string& t, std::string& msg) {
    return callSetter<S>(t, msg);
}

}  // namespace fieldrow

// Declares a row of the global field table, keeping a row that another
// part of the program declared under another name for that number, and
// leaving the table as it is when the name belongs to another number.
void declareGlobalFieldKeeping(uint16_t field, const std::string& name, const std::string& caption,
                               TSGFieldTypeType kind, const std::string& units = "");

// The builder of a class's rows.
template <class T>
class FieldTable : public FieldTableBase {
  public:
    using Row = FieldRow<T>;
    explicit FieldTable(ClassInfo& cls) : FieldTableBase(cls) {}

    // Rows read and stored through accessors (either may be null: a row
    // without a setter cannot be entered).
    Row& real(uint16_t f, int32_t loc, const char* name, typename Row::NumGet get,
              typename Row::NumSet set = nullptr) {
        return numeric(f, loc, name, FieldRowKind::Real, get, set);
    }
    Row& integer(uint16_t f, int32_t loc, const char* name, typename Row::NumGet get,
                 typename Row::NumSet set = nullptr) {
        return numeric(f, loc, name, FieldRowKind::Integer, get, set);
    }
    Row& yesNo(uint16_t f, int32_t loc, const char* name, typename Row::NumGet get,
               typename Row::NumSet set = nullptr) {
        Row& r = numeric(f, loc, name, FieldRowKind::YesNo, get, set);
        r.toggles = set != nullptr;
        return r;
    }
    // The value is the index of its keyword.
    Row& keyword(uint16_t f, int32_t loc, const char* name, std::vector<std::string> words,
                 typename Row::NumGet get, typename Row::NumSet set = nullptr) {
        Row& r = numeric(f, loc, name, FieldRowKind::Keyword, get, set);
        r.keywords = std::move(words);
        r.toggles = set != nullptr;
        return r;
    }
    Row& text(uint16_t f, int32_t loc, const char* name, typename Row::TextGet get,
              typename Row::TextSet set = nullptr) {
        auto p = std::make_unique<Row>();
        Row& r = *p;
        adopt(std::move(p), f, loc, name, FieldRowKind::Text);
        r.textGet = get;
        r.textSet = set;
        return r;
    }
    // A row whose text and entry are the row's own format and put
    // functions (or irregular aspects); `kind` gives the registered kind.
    Row& custom(uint16_t f, int32_t loc, const char* name, FieldRowKind kind) {
        auto p = std::make_unique<Row>();
        Row& r = *p;
        adopt(std::move(p), f, loc, name, kind);
        return r;
    }

    // Rows bound to a data member: t.real<&T::member>(field, loc, "Name").
    template <auto M>
    Row& real(uint16_t f, int32_t loc, const char* name) {
        return real(f, loc, name, &fieldrow::getMember<M, T>, &fieldrow::setMember<M, T>);
    }
    template <auto M>
    Row& integer(uint16_t f, int32_t loc, const char* name) {
        return integer(f, loc, name, &fieldrow::getMember<M, T>, &fieldrow::setMember<M, T>);
    }
    template <auto M>
    Row& yesNo(uint16_t f, int32_t loc, const char* name) {
        return yesNo(f, loc, name, &fieldrow::getMember<M, T>, &fieldrow::setMember<M, T>);
    }
    template <auto M>
    Row& keyword(uint16_t f, int32_t loc, const char* name, std::vector<std::string> words) {
        return keyword(f, loc, name, std::move(words), &fieldrow::getMember<M, T>,
                       &fieldrow::setMember<M, T>);
    }
    template <auto M>
    Row& text(uint16_t f, int32_t loc, const char* name) {
        return text(f, loc, name, &fieldrow::getTextMember<M, T>, &fieldrow::setTextMember<M, T>);
    }

    // Rows bound to a member of a class-wide record reached through the
    // accessor function R: t.real<&PVDefaults, &TPVRecord::member>(...).
    template <auto R, auto M>
    Row& real(uint16_t f, int32_t loc, const char* name) {
        return real(f, loc, name, &fieldrow::getRecord<R, M, T>, &fieldrow::setRecord<R, M, T>);
    }
    template <auto R, auto M>
    Row& integer(uint16_t f, int32_t loc, const char* name) {
        return integer(f, loc, name, &fieldrow::getRecord<R, M, T>,
                       &fieldrow::setRecord<R, M, T>);
    }
    template <auto R, auto M>
    Row& yesNo(uint16_t f, int32_t loc, const char* name) {
        return yesNo(f, loc, name, &fieldrow::getRecord<R, M, T>, &fieldrow::setRecord<R, M, T>);
    }
    template <auto R, auto M>
    Row& keyword(uint16_t f, int32_t loc, const char* name, std::vector<std::string> words) {
        return keyword(f, loc, name, std::move(words), &fieldrow::getRecord<R, M, T>,
                       &fieldrow::setRecord<R, M, T>);
    }
    template <auto R, auto M>
    Row& text(uint16_t f, int32_t loc, const char* name) {
        return text(f, loc, name, &fieldrow::getTextRecord<R, M, T>,
                    &fieldrow::setTextRecord<R, M, T>);
    }

    // Rows of a class-wide record member stored through a setter function
    // S (see fieldrow::callSetter), where a rule guards the value:
    // t.real<&PVDefaults, &TPVRecord::member, &setMember>(...).
    template <auto R, auto M, auto S>
    Row& real(uint16_t f, int32_t loc, const char* name) {
        return real(f, loc, name, &fieldrow::getRecord<R, M, T>, &fieldrow::setThrough<S, T>);
    }
    template <auto R, auto M, auto S>
    Row& integer(uint16_t f, int32_t loc, const char* name) {
        return integer(f, loc, name, &fieldrow::getRecord<R, M, T>,
                       &fieldrow::setThrough<S, T>);
    }
    template <auto R, auto M, auto S>
    Row& yesNo(uint16_t f, int32_t loc, const char* name) {
        return yesNo(f, loc, name, &fieldrow::getRecord<R, M, T>, &fieldrow::setThrough<S, T>);
    }
    template <auto R, auto M, auto S>
    Row& keyword(uint16_t f, int32_t loc, const char* name, std::vector<std::string> words) {
        return keyword(f, loc, name, std::move(words), &fieldrow::getRecord<R, M, T>,
                       &fieldrow::setThrough<S, T>);
    }
    template <auto R, auto M, auto S>
    Row& text(uint16_t f, int32_t loc, const char* name) {
        return text(f, loc, name, &fieldrow::getTextRecord<R, M, T>,
                    &fieldrow::setTextThrough<S, T>);
    }

  private:
    Row& numeric(uint16_t f, int32_t loc, const char* name, FieldRowKind kind,
                 typename Row::NumGet get, typename Row::NumSet set) {
        auto p = std::make_unique<Row>();
        Row& r = *p;
        adopt(std::move(p), f, loc, name, kind);
        r.numGet = get;
        r.numSet = set;
        return r;
    }
};

}  // namespace kx
