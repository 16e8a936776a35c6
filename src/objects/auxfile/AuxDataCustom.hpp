#pragma once
// The data-access base of everything that reads records of one object type
// through a field list (the auxiliary-file blocks and the automation data
// interface): the type, the columns, how the records identify their objects,
// the record counters and the messages. Also the local stream holder, which
// keeps data that an automation client hands over as a stream in temporary
// files that file names can then refer to as "<n>".
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "objects/auxfile/AuxFileFormat.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

class TStream;

class TBasicDataCustom : public TVmObject {
    KX_VM_CLASS(TBasicDataCustom)
  public:
    explicit TBasicDataCustom(TVmGenericDataModel* ttheModel);

    TVmGenericDataModel* theModel;
    const ClassInfo* objecttype = nullptr;
    std::unique_ptr<TSGFieldList> fieldlist;
    // Number of columns as read from a header (informative only).
    int32_t fieldcount = 0;
    uint8_t keycount = 0;
    std::array<int16_t, 3> keyfields{{-1, -1, -1}};
    TAuxDataKeyTypes KeyType = TAuxDataKeyTypes::adktPrimary;
    // Per extra key field of the type: its column or -1.
    std::vector<int32_t> ExtraKeys;
    // Per required non-key field, then per further field the finder needs:
    // its column or -1.
    std::vector<int32_t> RequiredFieldsNotKeys;
    std::string ErrMsg;
    bool valid = true;
    int32_t numrecords = 0;
    int32_t numskipped = 0;
    int32_t NumCreated = 0;
    std::string errormessage;
    std::vector<std::string> warningmessages;

    const ClassInfo* GetObjectType() const { return objecttype; }
    // The class the model registers under the name; clears `valid` when none.
    const ClassInfo* FindObjectClassByName(const std::string& name);
    bool FindIdentifyingFields();
};

// Decides how records with these columns identify their objects: by the
// ObjectID column, the Label column, the complete primary keys or the
// complete secondary keys, in this order.
bool FindIdentifyingFieldsInFieldList(const ClassInfo* cls, const TSGFieldList& list,
                                      std::array<int16_t, 3>& keyfields, uint8_t& keycount,
                                      TAuxDataKeyTypes& keyType, std::vector<int32_t>* extraKeys,
                                      std::vector<int32_t>* required, std::string& message);
// The class's primary key fields, in key order, as columns; true when all
// are present.
bool FindPrimaryKeysInFieldList(const ClassInfo* cls, const TSGFieldList& list,
                                std::array<int16_t, 3>& keyfields, uint8_t& keycount);

class TLocalStreamHolder {
  public:
    TLocalStreamHolder() = default;
    // Deletes every temporary file.
    ~TLocalStreamHolder();
    TLocalStreamHolder(const TLocalStreamHolder&) = delete;
    TLocalStreamHolder& operator=(const TLocalStreamHolder&) = delete;

    // Copies the whole stream, from its beginning, into a new temporary file
    // and answers its number. Raises kx::Exception when the file cannot be
    // made or written.
    int32_t AddStream(TStream& stream);
    // Deletes the stream's file and frees its number; other numbers are
    // ignored.
    void RemoveStream(int32_t streamID);
    // "<n>" of a held stream gives its file; any other name comes back
    // trimmed.
    std::string GetRealFileName(const std::string& inFileName) const;
    void ClearAllStreams();
    // Number of slots (used and free).
    int32_t Count() const;

  private:
    mutable std::mutex CS;
    std::vector<std::string> Streams;
};

// The holder of the process.
TLocalStreamHolder& LocalStreamHolder();

}  // namespace kx
