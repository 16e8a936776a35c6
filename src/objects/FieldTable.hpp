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
// answers the field's other locations (see kOtherLocations).
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "objects/ClassInfo.hpp"
#include "objects/ObjectTypes.hpp"

namespace kx {

class IVmVariableNameManager;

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
    // Position among the class's generic base-case slots of the row's kind
    // (-1: none); see FieldTableBase::registerRowNames.
    int32_t slot = -1;
    int32_t authority = kLevelNever;  // entry level when the row stores values
    bool levelSet = false;
    int32_t intWidthMode = -1;  // <0 the caller's digits, 0 plain, >0 that width
    std::vector<std::string> keywords;
    std::string noValueText;
    std::string disabledMessage;
    FieldAvail availFrom = FieldAvail::CaptionTable;
    std::string availCaption;
    std::string fixedHeader;
    std::string fixedDescription;
    const ClassInfo* captionClass = nullptr;
    bool toggles = false;
    bool allowBlanks = false;
    // Set by install() on the row that answers the field's locations
    // without a row of their own.
    bool answersOtherLocations = false;
    // Where the row answers other locations, the chooser names them from
    // the caption tables (at the location asked, with the field's maxLoc).
    bool namesOthers = false;
    // Chooser text, header and description are those of location 0 of the
    // caption class followed by this suffix (a phase or sequence letter).
    bool hasSuffix = false;
    std::string suffixText;
    // Protocol answers of the field read by the class's own overrides: the
    // kind of device a summed value belongs to (sgGetObjectType), the pad
    // width in auxiliary files and the database text for "no value".
    int32_t objectType = 0;
    int32_t auxPad = 0;
    std::string dbNoValue;
    // Aspects of an irregular row; a set aspect replaces the row's own
    // behaviour at this location.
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

  protected:
    // Default text of a number (kind Real, Integer, YesNo, Keyword).
    std::string formatNumber(const std::optional<double>& v, const FieldTextArgs& a) const;
    // Reads a text as the row's kind; `current` is the value kept when the
    // text does not read.
    bool parseNumber(const std::string& text, double current, double& out) const;
};

// The rows of one class, non-template: install() and the chooser settings.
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

    // The level of rows that store values and set none of their own.
    void defaultLevel(int32_t level) { defaultLevel_ = level; }
    // Where chooser captions of new rows come from.
    void defaultAvail(FieldAvail a) { defaultAvail_ = a; }
    // The highest location the chooser reports for a field (else the
    // highest offered location of its rows).
    void maxLoc(uint16_t field, int32_t maxLoc);
    // Locations of the field without a row read as an empty text and take
    // a write without change (else they go to the parent class).
    void acceptOtherLocations(uint16_t field);
    // Refusals are shown at once through the option message, whatever the
    // data-entry switch, and not passed to the caller.
    void showRefusalsAlways(bool on) { showAlways_ = on; }
    // Column headers and descriptions from the caption tables for every
    // row (else the parent's answers unless a row fixes them).
    void captionTableTexts(bool on) { captionTexts_ = on; }
    // Global-table rows are filled only where no row of that number or
    // name exists yet (a class registered after others that name the same
    // numbers); else a row of another name raises kx::Exception.
    void globalRowsWhereFree(bool on) { whereFree_ = on; }
    // The global-table rows are filled by declareGlobalRows() later (after
    // the classes registered after this one), not by install().
    void globalRowsLater(bool on) { globalLater_ = on; }
    // The variable names are not declared with the descriptor: the class's
    // sgRegisterVariableNames hook registers them by registerRowNames().
    void namesByHook(bool on) { namesByHook_ = on; }
    // Locations of a field without a row of their own (and without a
    // kOtherLocations row) are answered by the field's row at the lowest
    // location, else they go to the parent class.
    void lowestRowAnswersOtherLocations(bool on) { lowestAnswers_ = on; }
    // Chooser texts, headers and descriptions that come out empty are the
    // parent class's answers.
    void parentTextsWhereEmpty(bool on) { parentWhereEmpty_ = on; }
    // Yes/No and keyword rows answer no number (SGGetValue is invalid):
    // their values are read as text only.
    void choicesAsTextOnly(bool on) { choicesTextOnly_ = on; }
    void afterWrite(AfterWrite fn) { afterWrite_ = fn; }
    void enabledFirst(EnabledFirst fn) { enabledFirst_ = fn; }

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
    // field) that answers the field at `loc`; nullptr when none.
    static const FieldRowBase* findRow(const ClassInfo& cls, uint16_t field, int32_t loc);

  protected:
    FieldRowBase& adopt(std::unique_ptr<FieldRowBase> row, uint16_t field, int32_t loc,
                        const char* name, FieldRowKind kind);

  private:
    ClassInfo& cls_;
    std::vector<std::unique_ptr<FieldRowBase>> rows_;
    std::vector<std::pair<uint16_t, int32_t>> maxLoc_;
    std::vector<uint16_t> acceptOther_;
    int32_t defaultLevel_ = kLevelRun;
    FieldAvail defaultAvail_ = FieldAvail::CaptionTable;
    bool showAlways_ = false;
    bool captionTexts_ = false;
    bool whereFree_ = false;
    bool globalLater_ = false;
    bool namesByHook_ = false;
    bool lowestAnswers_ = false;
    bool parentWhereEmpty_ = false;
    bool choicesTextOnly_ = false;
    AfterWrite afterWrite_ = nullptr;
    EnabledFirst enabledFirst_ = nullptr;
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

    // --- Facts ---
    FieldRow& units(const char* u) { unitText = u; return *this; }
    FieldRow& type(TSGFieldTypeType t) { typeOverride = t; return *this; }
    FieldRow& storage(TBCFieldStorage s) { storageKind = s; return *this; }
    FieldRow& caption(const char* c) { tableCaption = c; return *this; }
    FieldRow& tableRowName(const char* n) { tableName = n; return *this; }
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
    FieldRow& objectKind(int32_t t) { objectType = t; return *this; }
    FieldRow& padForAux(int32_t w) { auxPad = w; return *this; }
    FieldRow& dbTextForNoValue(const char* t) { dbNoValue = t; return *this; }
    FieldRow& noGlobalRow() { fillsGlobalRow = false; return *this; }
    FieldRow& noName() { registersName = false; return *this; }
    FieldRow& level(int32_t l) { authority = l; levelSet = true; return *this; }
    FieldRow& level(Level fn) { levelFn = fn; levelSet = true; return *this; }
    FieldRow& width(int32_t w) { intWidthMode = w; return *this; }
    FieldRow& noValue(const char* t) { noValueText = t; return *this; }
    FieldRow& blanks() { allowBlanks = true; return *this; }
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
    FieldRow& suffix(const char* s) {
        hasSuffix = true;
        suffixText = s;
        return *this;
    }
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
    FieldRow& namesOtherLocations() { namesOthers = true; return *this; }
    // The row toggles only where `fn` holds.
    FieldRow& toggleIf(Allowed fn) { toggleIfFn = fn; return *this; }
    // Aspects that replace the row's behaviour (std::function, for what the
    // accessors above cannot say).
    FieldDecl& irregular() {
        if (!extra) extra = std::make_unique<FieldDecl>();
        return *extra;
    }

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

}  // namespace fieldrow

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
