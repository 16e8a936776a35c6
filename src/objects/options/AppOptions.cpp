#include "objects/options/AppOptions.hpp"

#include <algorithm>
#include <utility>

#include "core/captions/FieldList.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/ObjectSwitches.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TApplicationOptions, TVmObject)

bool TApplicationOptions::validate(std::string& /*errMsg*/) const {
    return true;
}

VmPtr<TApplicationOptions> TApplicationOptionsClass::createInstance() const {
    if (!create) return nullptr;
    return create();
}

// ---------------------------------------------------------------------
// Registry

namespace {

struct OptionsRegistry {
    std::array<std::unique_ptr<TApplicationOptionsClass>, kVmAppTypeCount> byType;
};

OptionsRegistry& optionsRegistry() {
    static OptionsRegistry r;
    return r;
}

}  // namespace

void RegisterApplicationOptionsClass(const TApplicationOptionsClass& cls, TVmAppType type) {
    RegisterOptionsClass(cls, vmAppTypeIndex(type));
}

void RegisterOptionsClass(const TApplicationOptionsClass& cls, int type) {
    if (type < 0 || type >= kVmAppTypeCount) return;
    optionsRegistry().byType[static_cast<std::size_t>(type)] =
        std::make_unique<TApplicationOptionsClass>(cls);
}

const TApplicationOptionsClass* ApplicationOptionsClassByType(TVmAppType type) {
    int i = vmAppTypeIndex(type);
    if (i < 0 || i >= kVmAppTypeCount) return nullptr;
    return optionsRegistry().byType[static_cast<std::size_t>(i)].get();
}

void ResetCaseSpecificOptionsOfAllTools() {
    for (const auto& c : optionsRegistry().byType)
        if (c && c->resetCaseSpecificOptions) c->resetCaseSpecificOptions();
}

const TApplicationOptionsClass* ApplicationOptionsClassOf(const ClassInfo* info) {
    if (!info) return nullptr;
    for (const auto& c : optionsRegistry().byType)
        if (c && c->info == info) return c.get();
    return nullptr;
}

// ---------------------------------------------------------------------
// Line sources

TStringsLineSource TStringsLineSource::fromText(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return TStringsLineSource(std::move(lines));
}

bool TAuxReaderLineSource::readLine(std::string& line) {
    return reader_.readLine(line);
}

bool TStringsLineSource::readLine(std::string& line) {
    if (pos_ >= lines_.size()) return false;
    line = lines_[pos_++];
    return true;
}

// ---------------------------------------------------------------------
// ConsolidateOptionsFromTextLines

namespace {

// The next line that is not a comment line; false at the end of the file.
bool readNonCommentLine(TTextLineSource& file, std::string& line) {
    while (file.readLine(line))
        if (!StringClass::LineIsComment(line, "//")) return true;
    return false;
}

bool beginsWithMarker(const std::string& line, const std::string& marker) {
    std::string t = textutil::trim(line);
    return t.size() >= marker.size() && t.compare(0, marker.size(), marker) == 0;
}

// Reads lines up to the end of the file or a line beginning with the end
// marker (which is consumed).
void skipToEndMarker(TTextLineSource& file, const std::string& marker) {
    std::string line;
    while (file.readLine(line))
        if (beginsWithMarker(line, marker)) return;
}

// The field texts of every field of the class, as the system's own
// snapshot does (20 digits, 12 decimals, trimmed).
struct TextSnapshot {
    TSGFieldList fields;
    std::vector<std::string> values;
};

void takeTextSnapshot(const TVmObject& obj, TextSnapshot& s) {
    addAllFields(obj.classInfo(), s.fields, nullptr);
    for (int32_t i = 0; i < s.fields.Count(); ++i) {
        const TSGFieldTypeBusLoc* r = s.fields.item(i);
        s.values.push_back(textutil::trim(
            obj.SGGetField(static_cast<uint16_t>(r->TheField & 0xFFFF), r->busloc, 20, 12)));
    }
}

void restoreTextSnapshot(TVmObject& obj, const TextSnapshot& s) {
    PutDataMessagesOff quiet;
    for (int32_t i = 0; i < s.fields.Count(); ++i) {
        const TSGFieldTypeBusLoc* r = s.fields.item(i);
        obj.PutData(static_cast<uint16_t>(r->TheField & 0xFFFF), r->busloc,
                    s.values[static_cast<std::size_t>(i)]);
    }
}

}  // namespace

void ConsolidateOptionsFromTextLines(const TApplicationOptionsClass& cls, std::string& errorText,
                                     TTextLineSource& file, char delimiter,
                                     const std::string& endMarker, std::string& fieldNames,
                                     std::string& fieldValues) {
    errorText.clear();
    fieldNames.clear();
    fieldValues.clear();

    std::string namesLine;
    if (!readNonCommentLine(file, namesLine) || beginsWithMarker(namesLine, endMarker)) {
        errorText = "No variable names were found";
        return;
    }
    std::string valuesLine;
    bool haveValues = readNonCommentLine(file, valuesLine);
    if (!haveValues || beginsWithMarker(valuesLine, endMarker)) {
        errorText = "No Values were found";
        return;
    }

    VmPtr<TApplicationOptions> temp = cls.createInstance();
    if (temp) {
        // Keep the class's values as they are: an exact copy when the class
        // can make one. Writing field texts back would round reals to the
        // written digits, run setters with side rules (floors, derived
        // values) and miss values that have no field.
        std::shared_ptr<const void> exact;
        TextSnapshot snapshot;
        if (cls.saveValues && cls.restoreValues)
            exact = cls.saveValues();
        else
            takeTextSnapshot(*temp, snapshot);

        errorText =
            SetCompleteObjectDescriptionFromStrings(*temp, namesLine, valuesLine, delimiter);
        if (errorText.empty()) {
            fieldNames = textutil::trim(namesLine);
            fieldValues = textutil::trim(valuesLine);
        }

        if (exact)
            cls.restoreValues(exact.get());
        else
            restoreTextSnapshot(*temp, snapshot);
    }
    skipToEndMarker(file, endMarker);
}

// ---------------------------------------------------------------------
// SUBDATA sections

bool ReadSubObjectsToMessageLog(
    TAuxLineReader& reader,
    const std::function<bool(TTextLineSource& lines, TCircularListBoxGeneric* log)>& read) {
    TAuxReaderLineSource lines(reader);
    TCircularListBoxGeneric log(nullptr, false);
    bool ok = read(lines, &log);
    for (int i = 0; i < log.ItemsCount(); ++i)
        AddToMessageLog(log.Item(i));
    return ok;
}

void setOptionSubObjectClasses(ClassInfo& cls, std::vector<const ClassInfo*> classes,
                               std::vector<const ClassInfo*> required) {
    cls.hooks().subObjectClasses = [classes = std::move(classes)](const ClassInfo&) {
        return classes;
    };
    cls.hooks().subObjectClassKind = [required = std::move(required)](const ClassInfo&,
                                                                      const ClassInfo* sub) {
        return std::find(required.begin(), required.end(), sub) != required.end()
                   ? TSubObjectClassKind::socRequired
                   : TSubObjectClassKind::socOptional;
    };
}

// ---------------------------------------------------------------------
// Resets

const std::vector<TVmAppType>& caseOpenResetOrder() {
    using A = TVmAppType;
    static const std::vector<TVmAppType> order = {
        A::vmaATC, A::vmaPVC,  A::vmaLPOPF,      A::vmaCTG,   A::vmaSOL,  A::vmaENV,
        A::vmaSIM, A::vmaMISC, A::vmaVmCaseInfo, A::vmaScale, A::vmaPTDF, A::vmaLODF,
        A::vmaTLR, A::vmaUC,   A::vmaFault,      A::vmaSA};
    return order;
}

void ResetCaseSpecificOptionsForCaseOpen() {
    for (TVmAppType t : caseOpenResetOrder())
        if (const TApplicationOptionsClass* c = ApplicationOptionsClassByType(t))
            if (c->resetCaseSpecificOptions) c->resetCaseSpecificOptions();
}

}  // namespace kx
