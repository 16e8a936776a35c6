#include "objects/base/GlobalFields.hpp"

#include "core/captions/Captions.hpp"
#include "core/captions/FieldNameTable.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

FieldValueKind toKind(TSGFieldTypeType t) {
    switch (t) {
        case TSGFieldTypeType::SGFieldTypeInteger:
            return FieldValueKind::Integer;
        case TSGFieldTypeType::SGFieldTypeString:
        case TSGFieldTypeType::SGFieldTypeSingleComplexMag:
            return FieldValueKind::Text;
        case TSGFieldTypeType::SGFieldTypeSingle:
        case TSGFieldTypeType::sgFieldTypeVector:
            return FieldValueKind::Real;
        default:
            return FieldValueKind::Unknown;
    }
}

}  // namespace

void declareGlobalField(uint16_t field, const std::string& name, const std::string& caption,
                        TSGFieldTypeType kind, const std::string& units) {
    FieldNameTable::Register(field, FieldNameEntry{name, caption, toKind(kind), units});
}

bool globalFieldKnown(uint16_t field) {
    return FieldNameTable::IsRegistered(field);
}

std::string globalFieldName(uint16_t field) {
    return FieldNameTable::VariableName(field);
}

std::string globalFieldCaption(uint16_t field) {
    return FieldNameTable::Caption(field);
}

TSGFieldTypeType globalFieldKind(uint16_t field) {
    switch (FieldNameTable::Entry(field).kind) {
        case FieldValueKind::Integer:
            return TSGFieldTypeType::SGFieldTypeInteger;
        case FieldValueKind::Text:
        case FieldValueKind::Boolean:
        case FieldValueKind::DateTime:
            return TSGFieldTypeType::SGFieldTypeString;
        default:
            return TSGFieldTypeType::SGFieldTypeSingle;
    }
}

std::string globalFieldUnits(uint16_t field) {
    return FieldNameTable::Entry(field).unit;
}

int findGlobalFieldByName(const std::string& name) {
    return FieldNameTable::FindByName(textutil::trim(name));
}

std::string DefaultFieldColumnHeader(uint16_t field) {
    return ReplaceUnitPlaceholders(globalFieldCaption(field));
}

}  // namespace kx
