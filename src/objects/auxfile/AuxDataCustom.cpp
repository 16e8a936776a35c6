#include "objects/auxfile/AuxDataCustom.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>

#include "core/io/Stream.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/TempFolder.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TBasicDataCustom, TVmObject)

TBasicDataCustom::TBasicDataCustom(TVmGenericDataModel* ttheModel) : theModel(ttheModel) {}

const ClassInfo* TBasicDataCustom::FindObjectClassByName(const std::string& name) {
    valid = true;
    const ClassInfo* cls = theModel ? theModel->findVmObjectClass(name, false) : nullptr;
    if (!cls) valid = false;
    return cls;
}

bool TBasicDataCustom::FindIdentifyingFields() {
    if (!objecttype || !fieldlist) return false;
    return FindIdentifyingFieldsInFieldList(objecttype, *fieldlist, keyfields, keycount, KeyType,
                                            &ExtraKeys, &RequiredFieldsNotKeys, ErrMsg);
}

namespace {

int16_t column(int32_t index) {
    return index >= 0 && index <= std::numeric_limits<int16_t>::max() ? static_cast<int16_t>(index)
                                                                      : int16_t(-1);
}

void fillVectors(const ClassInfo* cls, const TSGFieldList& list, std::vector<int32_t>* extra,
                 std::vector<int32_t>* required, bool withRequired) {
    if (extra)
        for (const TSGFieldTypeRec& r : cls->getExtraKeyFields())
            extra->push_back(list.findfield(r.TheField, r.busloc));
    if (!required || !withRequired) return;
    for (const TSGFieldTypeRec& r : cls->RequiredFieldsThatAreNotKeys())
        required->push_back(
            cls->FindRequiredFieldInList(list, static_cast<uint16_t>(r.TheField), r.busloc));
    TSGFieldList others;
    cls->hook (&ClassHooks::otherFieldsNeededInFindObjectFromKeyFields)(*cls, others);
    for (int i = 0; i < others.Count(); ++i) {
        const TSGFieldTypeBusLoc* e = others.item(i);
        required->push_back(
            cls->FindRequiredFieldInList(list, static_cast<uint16_t>(e->TheField), e->busloc));
    }
}

}  // namespace

bool FindPrimaryKeysInFieldList(const ClassInfo* cls, const TSGFieldList& list,
                                std::array<int16_t, 3>& keyfields, uint8_t& keycount) {
    KeyFieldSet keys = cls->getKeyFields();
    keycount = static_cast<uint8_t>(keys.count);
    bool all = true;
    for (int k = 0; k < keys.count; ++k) {
        keyfields[static_cast<std::size_t>(k)] =
            column(list.findfield(keys.items[static_cast<std::size_t>(k)].TheField,
                                  keys.items[static_cast<std::size_t>(k)].busloc));
        if (keyfields[static_cast<std::size_t>(k)] < 0) all = false;
    }
    return all;  // a type without key fields is one record per model
}

bool FindIdentifyingFieldsInFieldList(const ClassInfo* cls, const TSGFieldList& list,
                                      std::array<int16_t, 3>& keyfields, uint8_t& keycount,
                                      TAuxDataKeyTypes& keyType, std::vector<int32_t>* extraKeys,
                                      std::vector<int32_t>* required, std::string& message) {
    (void)message;
    if (extraKeys) extraKeys->clear();
    if (required) required->clear();
    keyType = TAuxDataKeyTypes::adktPrimary;
    keyfields = {{-1, -1, -1}};
    keycount = 0;
    int32_t idCol = list.findfield(kObjectIDField, 0);
    int32_t labelCol = list.findfield(kLabelField, 0);
    if (column(idCol) >= 0 || column(labelCol) >= 0) {
        bool byId = column(idCol) >= 0;
        keycount = 1;
        keyfields[0] = column(byId ? idCol : labelCol);
        keyType = byId ? TAuxDataKeyTypes::adktObjectID : TAuxDataKeyTypes::adktLabel;
        fillVectors(cls, list, extraKeys, required, false);
        return true;
    }
    if (FindPrimaryKeysInFieldList(cls, list, keyfields, keycount)) {
        fillVectors(cls, list, extraKeys, required, true);
        return true;
    }
    KeyFieldSet sec = cls->getKeyFieldsSecondary();
    if (sec.count == 0) return false;
    std::array<int16_t, 3> cols{{-1, -1, -1}};
    for (int k = 0; k < sec.count; ++k) {
        cols[static_cast<std::size_t>(k)] =
            column(list.findfield(sec.items[static_cast<std::size_t>(k)].TheField,
                                  sec.items[static_cast<std::size_t>(k)].busloc));
        if (cols[static_cast<std::size_t>(k)] < 0) return false;
    }
    keyfields = cols;
    keycount = static_cast<uint8_t>(sec.count);
    keyType = TAuxDataKeyTypes::adktSecondary;
    fillVectors(cls, list, extraKeys, required, true);
    return true;
}

// ---------------------------------------------------------------------

TLocalStreamHolder::~TLocalStreamHolder() {
    ClearAllStreams();
}

int32_t TLocalStreamHolder::AddStream(TStream& stream) {
    std::string pattern = platform::userTempFolder() + "/VmXXXXXX";
    std::lock_guard<std::mutex> lock(CS);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) throw Exception("Cannot create a temporary file for the stream");
    std::string fileName(name.data());
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        std::remove(fileName.c_str());
        throw Exception("Cannot create a temporary file for the stream");
    }
    bool ok = true;
    stream.SetPosition(0);
    std::vector<char> block(4096);
    for (;;) {
        std::size_t n = stream.Read(block.data(), block.size());
        if (n == 0) break;
        if (std::fwrite(block.data(), 1, n, f) != n) {
            ok = false;
            break;
        }
    }
    if (std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::remove(fileName.c_str());
        throw Exception("Cannot write the temporary file of the stream");
    }
    for (std::size_t i = 0; i < Streams.size(); ++i)
        if (Streams[i].empty()) {
            Streams[i] = fileName;
            return static_cast<int32_t>(i);
        }
    Streams.push_back(fileName);
    return static_cast<int32_t>(Streams.size() - 1);
}

void TLocalStreamHolder::RemoveStream(int32_t streamID) {
    std::lock_guard<std::mutex> lock(CS);
    if (streamID < 0 || streamID >= static_cast<int32_t>(Streams.size())) return;
    std::string& item = Streams[static_cast<std::size_t>(streamID)];
    if (!textutil::trim(item).empty()) std::remove(item.c_str());
    item.clear();
}

std::string TLocalStreamHolder::GetRealFileName(const std::string& inFileName) const {
    std::lock_guard<std::mutex> lock(CS);
    std::string name = textutil::trim(inFileName);
    if (name.size() >= 2 && name.front() == '<' && name.back() == '>') {
        int32_t n = 0;
        if (textutil::tryParseInt(name.substr(1, name.size() - 2), n) && n >= 0 &&
            n < static_cast<int32_t>(Streams.size()) &&
            !Streams[static_cast<std::size_t>(n)].empty())
            return Streams[static_cast<std::size_t>(n)];
    }
    return name;
}

void TLocalStreamHolder::ClearAllStreams() {
    std::lock_guard<std::mutex> lock(CS);
    for (const std::string& item : Streams)
        if (!textutil::trim(item).empty()) std::remove(item.c_str());
    Streams.clear();
}

int32_t TLocalStreamHolder::Count() const {
    std::lock_guard<std::mutex> lock(CS);
    return static_cast<int32_t>(Streams.size());
}

TLocalStreamHolder& LocalStreamHolder() {
    static TLocalStreamHolder holder;
    return holder;
}

}  // namespace kx
