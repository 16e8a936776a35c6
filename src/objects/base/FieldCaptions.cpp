#include "objects/base/FieldCaptions.hpp"

#include "objects/base/ClassInfo.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/VariableNameManager.hpp"

namespace kx {

std::string captionVariableName(const ClassInfo& cls, uint16_t field, int32_t loc) {
    std::string name;
    if (GetVmVariableNameManager().TryGetVariableName(&cls, TSGFieldTypeRec{field, loc}, name))
        return name;
    name = globalFieldName(field);
    // A class that registers no names of its own (option classes) names a
    // field by the row that declares it when the global row has no name.
    auto rowName = [&cls, field](int32_t at) {
        const FieldRowBase* r = FieldTableBase::findRow(cls, field, at);
        return r && r->loc == at ? r->name : std::string();
    };
    if (name.empty()) name = rowName(loc);
    if (name.empty() && loc != 0) name = rowName(0);
    // A field whose global row another class's name holds is named by the
    // class's own name at location 0, so that its caption names it too.
    if (name.empty() && loc != 0)
        GetVmVariableNameManager().TryGetVariableName(&cls, TSGFieldTypeRec{field, 0}, name);
    if (loc != 0) name += ":" + std::to_string(loc);
    return name;
}

std::string GetObjectFieldCaption(const ClassInfo& cls, uint16_t field, int32_t loc) {
    return bridge::fieldCaption(cls.objectName(), captionVariableName(cls, field, loc));
}

std::string GetObjectHeaderCaption(const ClassInfo& cls, uint16_t field, int32_t loc) {
    return bridge::headerCaption(cls.objectName(), captionVariableName(cls, field, loc));
}

std::string GetObjectDescriptionCaption(const ClassInfo& cls, uint16_t field, int32_t loc) {
    return bridge::descriptionCaption(cls.objectName(), captionVariableName(cls, field, loc));
}

void declareCaptionedField(ClassInfo& cls, uint16_t field, const ClassInfo* fixedClass) {
    FieldDecl& d = cls.declareField(field);
    d.avail = [fixedClass, field](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                                  TVmGenericDataModel*) {
        maxLoc = 0;
        return loc == 0 ? GetObjectFieldCaption(fixedClass ? *fixedClass : self, field, 0)
                        : std::string();
    };
    d.header = [fixedClass, field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(fixedClass ? *fixedClass : self, field, loc);
    };
    d.description = [fixedClass, field](const ClassInfo& self, int32_t loc) {
        return GetObjectDescriptionCaption(fixedClass ? *fixedClass : self, field, loc);
    };
}

}  // namespace kx
