#include "objects/FieldCaptions.hpp"

#include "objects/ClassInfo.hpp"
#include "objects/CoreBridge.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/VariableNameManager.hpp"

namespace kx {

std::string captionVariableName(const ClassInfo& cls, uint16_t field, int32_t loc) {
    std::string name;
    if (GetVmVariableNameManager().TryGetVariableName(&cls, TSGFieldTypeRec{field, loc}, name))
        return name;
    name = globalFieldName(field);
    if (loc != 0) name += ":" + std::to_string(loc);
    return name;
}

std::string captionOrVariableName(const std::string& caption, std::string_view keyMarker,
                                  const std::string& variableName) {
    return caption.compare(0, keyMarker.size(), keyMarker) == 0 ? variableName : caption;
}

std::string GetObjectFieldCaption(const ClassInfo& cls, uint16_t field, int32_t loc) {
    std::string name = captionVariableName(cls, field, loc);
    return captionOrVariableName(bridge::fieldCaption(cls.objectName(), name), "FLD::", name);
}

std::string GetObjectHeaderCaption(const ClassInfo& cls, uint16_t field, int32_t loc) {
    std::string name = captionVariableName(cls, field, loc);
    return captionOrVariableName(bridge::headerCaption(cls.objectName(), name), "HDR::", name);
}

std::string GetObjectDescriptionCaption(const ClassInfo& cls, uint16_t field, int32_t loc) {
    std::string name = captionVariableName(cls, field, loc);
    return captionOrVariableName(bridge::descriptionCaption(cls.objectName(), name), "DSC::",
                                 name);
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
