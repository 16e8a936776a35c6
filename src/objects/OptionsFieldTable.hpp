#pragma once
// The field table of an option class. Option values are class-wide, so an
// entry reads and writes its option through the class's accessors and needs
// no instance. An entry is one (field, location) pair; install() turns the
// entries into the field declarations of the class's descriptor, so that
// SGGetFieldObj, PutData, EnterAuthorityLevel, toggling and the chooser
// answers of every instance come from the table.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/ClassInfo.hpp"
#include "objects/DisplayUnits.hpp"
#include "objects/ObjectTypes.hpp"
#include "objects/OptionsText.hpp"

namespace kx {

// Where the chooser caption of an entry comes from.
enum class TOptionAvail : uint8_t {
    CaptionTable,   // GetObjectFieldCaption of the class
    DefaultHeader,  // DefaultFieldColumnHeader of the field
    Fixed,          // the entry's caption text
    Hidden          // not offered (answered, never listed)
};

struct TOptionEntry {
    uint16_t field = 0;
    int32_t loc = 0;
    // The value as text (digits and decimals as the caller asks).
    std::function<std::string(int32_t digits, int32_t decimals)> get;
    // Stores a text; answers whether it was taken. A refusal puts its text
    // in `message` (passed on only when the answer is false).
    std::function<bool(const std::string& text, std::string& message)> put;
    // The value as a number, for numeric options.
    std::function<double()> value;
    // The choices of a toggled field and the step to the next value.
    std::function<void(std::vector<std::string>& choices)> choices;
    std::function<void()> next;
    bool toggle = false;
    int32_t level = kLevelRun;
    TOptionAvail avail = TOptionAvail::CaptionTable;
    std::string caption;      // Fixed caption
    std::string header;       // fixed column header; empty: by the caption source
    std::string description;  // fixed description; empty: by the caption source
    bool allowBlanks = false;
    // The class whose caption-table entries give the texts (the asking
    // class when null).
    const ClassInfo* captionClass = nullptr;

    TOptionEntry& withLevel(int32_t l) {
        level = l;
        return *this;
    }
    TOptionEntry& hidden() {
        avail = TOptionAvail::Hidden;
        return *this;
    }
    TOptionEntry& fixedCaption(std::string c) {
        avail = TOptionAvail::Fixed;
        caption = std::move(c);
        return *this;
    }
    TOptionEntry& defaultHeader() {
        avail = TOptionAvail::DefaultHeader;
        return *this;
    }
    TOptionEntry& toggled(std::function<void(std::vector<std::string>&)> c,
                          std::function<void()> n) {
        toggle = true;
        choices = std::move(c);
        next = std::move(n);
        return *this;
    }
    TOptionEntry& noToggle() {
        toggle = false;
        choices = nullptr;
        next = nullptr;
        return *this;
    }
};

class TOptionFieldTable {
  public:
    explicit TOptionFieldTable(ClassInfo& cls) : cls_(cls) {}

    TOptionEntry& add(uint16_t field, int32_t loc = 0);
    // The highest location the chooser reports for a field (else the
    // highest offered location of its entries).
    void setMaxLoc(uint16_t field, int32_t maxLoc) { maxLoc_[field] = maxLoc; }
    // Locations of the field without an entry read as an empty text and
    // take a write without change (else they go to the base class).
    void acceptOtherLocations(uint16_t field) { acceptOther_[field] = true; }
    // Refusals are shown at once whatever the data-entry switch, and not
    // passed to the caller.
    void showRefusalsAlways(bool on) { showAlways_ = on; }
    // Column headers and descriptions from the caption tables for every
    // entry (else the base's answers unless an entry fixes them).
    void captionTableTexts(bool on) { captionTexts_ = on; }

    // Declares the fields in the class descriptor.
    void install();

  private:
    ClassInfo& cls_;
    std::vector<TOptionEntry> entries_;
    std::map<uint16_t, int32_t> maxLoc_;
    std::map<uint16_t, bool> acceptOther_;
    bool showAlways_ = false;
    bool captionTexts_ = false;
};

// --- Entries of the common kinds ------------------------------------------

// "YES"/"NO " written, TextToBoolean read; toggled with YES and NO.
TOptionEntry& optBool(TOptionFieldTable& t, uint16_t field, int32_t loc, std::function<bool()> get,
                      std::function<void(bool)> set);
// FormatReal with the caller's digits and decimals; TextToReal with the
// present value as default, then the setter.
TOptionEntry& optReal(TOptionFieldTable& t, uint16_t field, int32_t loc,
                      std::function<double()> get, std::function<bool(double, std::string&)> set);
// Integers: `width` < 0 the caller's digits (IntToStrWidth), 0 plain
// decimal text, > 0 that fixed width. TextToInteger with the present value
// as default, then the setter.
TOptionEntry& optInt(TOptionFieldTable& t, uint16_t field, int32_t loc, int32_t width,
                     std::function<int32_t()> get, std::function<bool(int32_t, std::string&)> set);
// Texts, stored and written as given.
TOptionEntry& optText(TOptionFieldTable& t, uint16_t field, int32_t loc,
                      std::function<std::string()> get,
                      std::function<bool(const std::string&, std::string&)> set);

// Entries of options kept in members of an option class's current-values
// record, reached through the record's accessor.
template <class Rec>
class TRecordOptionEntries {
  public:
    TRecordOptionEntries(TOptionFieldTable& t, Rec& (*record)()) : t_(t), record_(record) {}

    // A Boolean member, stored as read.
    TOptionEntry& boolean(uint16_t field, int32_t loc, bool Rec::*m) {
        Rec& (*rec)() = record_;
        return optBool(
            t_, field, loc, [rec, m] { return rec().*m; }, [rec, m](bool v) { rec().*m = v; });
    }
    // A real member through its setter.
    template <class R>
    TOptionEntry& real(uint16_t field, int32_t loc, R Rec::*m,
                       std::function<bool(double, std::string&)> set) {
        Rec& (*rec)() = record_;
        return optReal(
            t_, field, loc, [rec, m] { return static_cast<double>(rec().*m); }, std::move(set));
    }
    // An integer member through its setter, written as optInt writes `width`.
    template <class I>
    TOptionEntry& integer(uint16_t field, int32_t loc, int32_t width, I Rec::*m,
                          std::function<bool(int32_t, std::string&)> set) {
        Rec& (*rec)() = record_;
        return optInt(
            t_, field, loc, width, [rec, m] { return static_cast<int32_t>(rec().*m); },
            std::move(set));
    }
    // A text member through its setter.
    TOptionEntry& text(uint16_t field, int32_t loc, TOptionText Rec::*m,
                       std::function<bool(const std::string&, std::string&)> set) {
        Rec& (*rec)() = record_;
        return optText(
            t_, field, loc, [rec, m] { return (rec().*m).get(); }, std::move(set));
    }

  private:
    TOptionFieldTable& t_;
    Rec& (*record_)();
};

// Setter adaptors.
std::function<bool(double, std::string&)> always(std::function<void(double)> set);
std::function<bool(int32_t, std::string&)> alwaysInt(std::function<void(int32_t)> set);
std::function<bool(const std::string&, std::string&)> alwaysText(
    std::function<void(const std::string&)> set);

// The position of a text in a list of keywords, compared after trimming
// and without regard to case; -1 when none.
int keywordIndex(const std::string& text, const std::vector<std::string>& keywords);
// The upper-cased, trimmed text.
std::string upTrim(const std::string& text);

// Declares a row of the global field table, keeping an existing row that
// another part of the program declared under another name.
void declareOptionField(uint16_t field, const std::string& name, const std::string& caption,
                        TSGFieldTypeType kind);

}  // namespace kx
