// Feeds arbitrary bytes to the auxiliary-file reader against a case data
// model that knows the registered classes (the object base's model-wide
// classes and option classes) and holds a few objects: model expressions,
// a filter with a condition, a data maintainer and supplemental data, made
// by reading a fixed file first. The first byte picks the reading options;
// the rest is the file. With bit 3 of it set the DATA and object blocks are
// read into real objects (creating, changing and sub-data); SCRIPT blocks
// are then left out, so that no command touches files. Otherwise the whole
// file, SCRIPT blocks too, is only validated.
#include <cstddef>
#include <cstdint>
#include <string>

#include "RegisterAll.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/base/SupplementalData.hpp"
#include "objects/expr/CustomExpression.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/model/CaseDataModel.hpp"

using namespace kx;

namespace {

// A case model in edit mode.
class FuzzModelClass : public TVmDataModelClass {
  public:
    FuzzModelClass() : TVmDataModelClass("TFuzzCaseModel") {}
    int32_t GetAuthorityLevel() const override { return kLevelEdit; }
};

const FuzzModelClass& fuzzModelClass() {
    static FuzzModelClass c;
    return c;
}

// The objects every input starts from.
const char* const kPrelude = R"(DATA (ModelExpression, [Name, Type, Expression, Object1, x1])
{
"A" "Expression" "x1 * 2" "ModelExpression 'B'" "Result"
"B" "Expression" "3.5" "" ""
}
DATA (ModelStringExpression, [Name, Type, Expression])
{
"S" "Expression" "\"text\""
}
DATA (Filter, [ObjectType, Name, Logic])
{
"ModelExpression" "Big" "AND"
<SUBDATA Condition>
  Result > 1
</SUBDATA>
}
DATA (DataMaintainer, [Name])
{
"Keeper"
}
DATA (SupplementalClassification, [Name])
{
"Region"
}
DATA (SupplementalData, [SupplementalClassification, Name])
{
"Region" "North"
}
)";

void read(TVmDataModel& model, const std::string& text, uint8_t flags, bool execute) {
    TAuxTextLineReader lines(text);
    std::string error;
    TAuxFileSectionTypeSet kinds =
        execute
            ? TAuxFileSectionTypeSet{TAuxFileSectionType::afstDATA, TAuxFileSectionType::afstOBJECT}
            : TAuxFileSectionTypeSet::all();
    TCustomAuxFileData::ReadAuxLines(lines, "fuzz", &model,
                                     static_cast<TCreateIfNotFoundOption>(flags % 3), nullptr,
                                     nullptr, kinds, (flags & 4) ? "NAMED" : "", error, execute);
}

// The process-wide lists a file can fill are emptied after each input.
void clearProcessWideLists() {
    GetFilterList().ClearAll();
    DataMaintainers().Clear();
    SupplementalDataItems().Clear();
    SupplementalClassifications().Clear();
    if (GlobalCustomExpressionList()) GlobalCustomExpressionList()->ClearAll();
    if (GlobalCustomExpressionStrList()) GlobalCustomExpressionStrList()->ClearAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        registerAll();
        CreateGlobalCustomExpressionLists();
        return true;
    }();
    (void)registered;
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        TVmDataModel model(fuzzModelClass());
        read(model, kPrelude, 1, true);
        read(model, text, flags, (flags & 8) != 0);
    }
    clearProcessWideLists();
    return 0;
}
