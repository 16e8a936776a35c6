// References to custom expression objects and fields ("<Expression>" and
// "<Field>" followed by a name) and their values.
#include "objects/model/CaseDataModel.hpp"
#include "objects/model/FieldPaste.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNames.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

namespace {

constexpr std::string_view kExpressionTag = "<Expression>";
constexpr std::string_view kFieldTag = "<Field>";

IModelExpressionObjectList* expressionList(TVmGenericDataModel* dm) {
    auto* model = dynamic_cast<TVmDataModel*>(dm);
    return model ? model->CustomExpressionObjectList() : nullptr;
}

}  // namespace

bool ParseExpressionOrFieldReference(const TVmObject* obj, TVmGenericDataModel* dm,
                                     std::string& reference, uint8_t& kind, uint16_t& field,
                                     int32_t& loc, TVmObject*& expression, std::string& name) {
    name.clear();
    field = 0;
    loc = 0;
    expression = nullptr;
    bool found = false;

    const std::string trimmed = textutil::trim(reference);
    const std::string upper = textutil::upper(trimmed);
    std::string candidate;
    if (upper.rfind("<EXPRESSION>", 0) == 0) {
        candidate = textutil::trim(trimmed.substr(kExpressionTag.size()));
        reference = std::string(kExpressionTag) + candidate;
        kind = 1;
    } else if (upper.rfind("<FIELD>", 0) == 0) {
        candidate = textutil::trim(trimmed.substr(kFieldTag.size()));
        reference = std::string(kFieldTag) + candidate;
        kind = 2;
    } else {
        candidate = trimmed;
        kind = 0;
    }

    if (kind == 1 || kind == 0)
        if (IModelExpressionObjectList* list = expressionList(dm)) {
            expression = list->FindExpression(candidate);
            if (expression) {
                found = true;
                if (kind == 0) {
                    reference = std::string(kExpressionTag) + reference;
                    kind = 1;
                }
            }
        }
    if (!found && (kind == 2 || kind == 0)) {
        found = FindFieldForObjectByVariableName(obj, candidate, field, loc, nullptr);
        if (!found && obj) {
            uint16_t f = 0;
            int32_t l = 0;
            if (FindFieldListValue(obj->classInfo(), candidate, f, l, dm) && f != 0) {
                field = f;
                loc = l;
                found = true;
            }
        }
        if (found && kind == 0) {
            reference = std::string(kFieldTag) + reference;
            kind = 2;
        }
    }
    if (found)
        name = candidate;
    else
        kind = 0;
    return found;
}

double EvaluateExpressionOrFieldReference(const TVmObject* obj, TVmGenericDataModel* dm,
                                          std::string& reference) {
    uint8_t kind = 0;
    uint16_t field = 0;
    int32_t loc = 0;
    TVmObject* expression = nullptr;
    std::string name;
    if (!ParseExpressionOrFieldReference(obj, dm, reference, kind, field, loc, expression, name))
        return 0.0;
    if (kind == 1) {
        IModelExpressionObjectList* list = expressionList(dm);
        return list && expression ? list->evaluate(expression) : 0.0;
    }
    if (kind == 2 && obj) {
        bool valid = false;
        return obj->SGGetValue(field, loc, obj->GetOutputType(), valid);
    }
    return 0.0;
}

}  // namespace kx
