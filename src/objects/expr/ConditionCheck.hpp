#pragma once
// The two questions the contingency tools ask of conditions, filters and
// model expressions: can the iterated linear contingency solution follow
// the fields they read, and must a remedial action evaluate them once in
// the reference state instead of at every transient time step. Also the
// tools' scratch structures these checks record their answers in, so that a
// criterion shared by several definitions is checked once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/text/GlobalEnums.hpp"
#include "objects/base/ObjectTypes.hpp"

namespace kx {

class TVmObject;
class TVmGenericDataModel;

std::string RASToTxValidTypeText(TRASToTxValidType t);

// What a remedial-action check remembers per criterion.
class TRASToTxScratchPadObject {
  public:
    // The recorded answer of an object checked already.
    bool GetEvaluateInRef(const void* obj, bool& answer, std::string& comment,
                          bool& containsNonStatusField) const;
    // Records an answer; a second record for the object only appends its
    // comment after "|".
    void UpdateEvaluateInRefDict(const void* obj, bool answer, const std::string& comment,
                                 bool containsNonStatusField);
    // Creates `count` component entries (false), once per object.
    void InitializeComponentEvalInRefDict(const void* obj, int count);
    void UpdateComponentEvalInRefDict(const void* obj, int index, bool answer);
    // The component answers of an object (empty when none).
    std::vector<bool> ComponentAnswers(const void* obj) const;
    // How many objects were checked (answers recorded).
    std::size_t CheckedCount() const { return answers_.size(); }

  private:
    struct Answer {
        bool answer = false;
        std::string comment;
        bool nonStatus = false;
    };
    std::map<const void*, Answer> answers_;
    std::map<const void*, std::vector<bool>> components_;
};

// The answer of the iterated-linear check.
enum class TCTGIteratedLinearSearchedObjectType : uint8_t {
    ctgsotNone,
    ctgsotValid,
    ctgsotNotValid,
    ctgsotValidNeedIterated,
    ctgsotNotValidNeedIterated
};
void MergeIteratedLinearSearchType(TCTGIteratedLinearSearchedObjectType& stored,
                                   TCTGIteratedLinearSearchedObjectType add);

// A field found by the iterated-linear check.
struct TCTGFoundField {
    const TVmObject* object = nullptr;
    uint16_t field = 0;
    int32_t loc = 0;
    bool operator==(const TCTGFoundField& o) const {
        return object == o.object && field == o.field && loc == o.loc;
    }
};
using TCTGFoundFieldList = std::vector<TCTGFoundField>;

struct TCTGIteratedLinearSearchedObject {
    TCTGIteratedLinearSearchedObjectType type = TCTGIteratedLinearSearchedObjectType::ctgsotNone;
    TCTGFoundFieldList fields;
};
using TCTGSearchedObjectDict = std::map<const void*, TCTGIteratedLinearSearchedObject>;

// Looks an object up; when present gives its type and appends its fields.
bool GetIteratedLinearSearchedFields(const void* obj, TCTGIteratedLinearSearchedObjectType& type,
                                     const TCTGSearchedObjectDict& dict, TCTGFoundFieldList& list);
// Records an object with a copy of the list's fields from `start` on.
void AddIteratedLinearSearchedObject(const void* obj, TCTGIteratedLinearSearchedObjectType type,
                                     TCTGSearchedObjectDict& dict, const TCTGFoundFieldList& list,
                                     std::size_t start);

// The tool's test of one field of one object.
using TCTGValidFieldFunc = std::function<TCTGIteratedLinearSearchedObjectType(
    const TVmObject* obj, TVmGenericDataModel* dm, uint16_t field, int32_t loc,
    TCTGSearchedObjectDict& dict, std::vector<const TVmObject*>* extraMonitors,
    TCTGFoundFieldList& found)>;

class IRASToTxValidation {
  public:
    virtual ~IRASToTxValidation() = default;
    // True: evaluate in the reference state.
    virtual bool CheckEvaluateInRefForRASTx(TRASToTxScratchPadObject& pad, TVmGenericDataModel* dm,
                                            std::string& comment, const TVmObject* objectActedUpon,
                                            bool& containsNonStatusField) = 0;
};

class ICTGIteratedLinearValidation {
  public:
    virtual ~ICTGIteratedLinearValidation() = default;
    virtual TCTGIteratedLinearSearchedObjectType ValidForCTGIteratedLinear(
        const TVmObject* fieldAppliesToThisObject, TVmGenericDataModel* dm,
        TCTGSearchedObjectDict& dict, const TCTGValidFieldFunc& validField,
        std::vector<const TVmObject*>* extraMonitors, TCTGFoundFieldList& found) = 0;
};

// Appends `text` to `comment` with "|" between non-empty texts.
void appendComment(std::string& comment, const std::string& text);

}  // namespace kx
