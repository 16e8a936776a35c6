#pragma once
// The option sets of the analysis tools. Every tool keeps its settings in
// one option class derived from TApplicationOptions. The values of an option
// class are class-wide: one record of current values for the whole process
// and one constant record of factory values; instances carry no values, so
// every instance and every accessor reads and writes the same record.
//
// An option class is described to the rest of the program by a
// TApplicationOptionsClass (the class reference: its field-protocol
// descriptor, its factory and its class-level operations). The registry
// maps each application type (TVmAppType) to the option class that the
// application object of that type creates.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/base/ClassInfo.hpp"
#include "objects/options/OptionsEnums.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

class TCircularListBoxGeneric;
class Registry;
class TAuxLineReader;

constexpr int kVmAppTypeCount = 34;
constexpr int vmAppTypeIndex(TVmAppType t) {
    return static_cast<int>(t);
}

class TApplicationOptions;

// A class reference of an option class: what the program needs of an
// option class without an instance.
struct TApplicationOptionsClass {
    // The field-protocol descriptor of the option class.
    const ClassInfo* info = nullptr;
    // The virtual constructor: constructs the object and runs initFields.
    std::function<VmPtr<TApplicationOptions>()> create;
    // Class-level operations (nothing when empty).
    std::function<void()> initFieldsFromFactory;
    std::function<void()> resetCaseSpecificOptions;
    // A copy of every class-wide value of the option class, and the restore
    // of such a copy. ConsolidateOptionsFromTextLines uses them to put the
    // values back exactly as they were after trying lines on the class.
    std::function<std::shared_ptr<const void>()> saveValues;
    std::function<void(const void* saved)> restoreValues;

    VmPtr<TApplicationOptions> createInstance() const;
};

// The base of every option class: a TVmObject that adds no state and the
// operations initFields (after construction) and validate (whether the
// current values may be used; the base answers true).
class TApplicationOptions : public TVmObject {
    KX_VM_CLASS(TApplicationOptions)
  public:
    TApplicationOptions() = default;
    virtual void initFields() {}
    virtual bool validate(std::string& errMsg) const;
};

// Builds the class reference of an option class T with static
// initFieldsFromFactory() and resetCaseSpecificOptions(). `Record` is the
// type of its current-values record, reached through `record()`; saving
// copies it, restoring assigns the copy back.
template <class T>
TApplicationOptionsClass makeOptionsClass() {
    TApplicationOptionsClass c;
    c.info = &T::Class();
    c.create = [] {
        VmPtr<TApplicationOptions> p(new T());
        p->initFields();
        return p;
    };
    c.initFieldsFromFactory = [] { T::initFieldsFromFactory(); };
    c.resetCaseSpecificOptions = [] { T::resetCaseSpecificOptions(); };
    return c;
}
template <class T, class Record>
TApplicationOptionsClass makeOptionsClass(Record& (*record)()) {
    TApplicationOptionsClass c = makeOptionsClass<T>();
    c.saveValues = [record]() -> std::shared_ptr<const void> {
        return std::make_shared<const Record>(record());
    };
    c.restoreValues = [record](const void* saved) {
        if (saved) record() = *static_cast<const Record*>(saved);
    };
    return c;
}

// --- The option-class registry -------------------------------------------

// Stores the class under the type (a later call for the same type replaces
// the entry).
void RegisterApplicationOptionsClass(const TApplicationOptionsClass& cls, TVmAppType type);
// The same, by the ordinal of the type; ordinals outside 0..33 are ignored.
void RegisterOptionsClass(const TApplicationOptionsClass& cls, int type);
// The class registered under a type; null when none.
const TApplicationOptionsClass* ApplicationOptionsClassByType(TVmAppType type);
// The registered class whose descriptor is `info`; null when none.
const TApplicationOptionsClass* ApplicationOptionsClassOf(const ClassInfo* info);

// --- Reading option lines from a text file ---------------------------------

// A source of the lines of a text file open for reading.
class TTextLineSource {
  public:
    virtual ~TTextLineSource() = default;
    // The next line without its line end; false at the end of the file.
    virtual bool readLine(std::string& line) = 0;
};

// Lines held in memory (the lines of a text, split at CR LF, LF or CR).
class TStringsLineSource : public TTextLineSource {
  public:
    explicit TStringsLineSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    static TStringsLineSource fromText(const std::string& text);
    bool readLine(std::string& line) override;
    // Lines read so far.
    std::size_t position() const { return pos_; }

  private:
    std::vector<std::string> lines_;
    std::size_t pos_ = 0;
};

// The lines of an auxiliary-file reader.
class TAuxReaderLineSource : public TTextLineSource {
  public:
    explicit TAuxReaderLineSource(TAuxLineReader& reader) : reader_(reader) {}
    bool readLine(std::string& line) override;

  private:
    TAuxLineReader& reader_;
};

// Reads a names line and a values line (comment lines skipped) up to the
// end marker, tries them on the option class without changing its values,
// and answers the two lines trimmed, or an error text ("No variable names
// were found", "No Values were found", or the unknown variable names). The
// rest of the section, up to and including the end-marker line, is
// consumed. The class's values are restored from an exact copy when the
// class can save them, else by writing the saved field texts back.
void ConsolidateOptionsFromTextLines(const TApplicationOptionsClass& cls, std::string& errorText,
                                     TTextLineSource& file, char delimiter,
                                     const std::string& endMarker, std::string& fieldNames,
                                     std::string& fieldValues);

// --- SUBDATA sections of option classes -------------------------------------

// Reads an option object's SUBDATA section from an auxiliary-file reader
// through `read`, which notes its warnings in the log it is given; the
// warnings then go to the program's message log. Answers what `read` answers.
bool ReadSubObjectsToMessageLog(
    TAuxLineReader& reader,
    const std::function<bool(TTextLineSource& lines, TCircularListBoxGeneric* log)>& read);

// Sets the SUBDATA types of an option class: `classes` in their order, each
// one in `required` required, every other class optional.
void setOptionSubObjectClasses(ClassInfo& cls, std::vector<const ClassInfo*> classes,
                               std::vector<const ClassInfo*> required);

// --- Start-up and case-open resets -------------------------------------------

// The option classes that the server sets to their factory values when its
// main window is created: the contour options, then the case-information,
// environment, simulation and miscellaneous options (those registered).
void InitServerOptionsFromFactory();
// The reset of the case-specific options of the sixteen tools that a case
// open with option reset runs, in their order (those registered).
void ResetCaseSpecificOptionsForCaseOpen();
// The application types of that reset, in order.
const std::vector<TVmAppType>& caseOpenResetOrder();
// Resets the case-specific options of every registered option class, in the
// order of the application types.
void ResetCaseSpecificOptionsOfAllTools();

// Registers the option classes of the tools and their descriptors (field
// tables, variable names, global field-table rows). Called after the object
// base's registration.
void registerApplicationOptions(Registry& r);

}  // namespace kx
