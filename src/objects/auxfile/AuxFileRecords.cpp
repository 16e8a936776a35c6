// The records of a DATA or object block of an auxiliary file: each record
// names its object by the block's key fields; the object is found (or
// created as the block and the caller allow) and the record's values put
// into its fields, with the SUBDATA sections that follow a record handed to
// the object.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/base/ChangeEvents.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/auxfile/AuxCaptions.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/base/AuxLineReader.hpp"
#include "objects/model/AuxPaste.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/ObjectSwitches.hpp"

namespace kx {

namespace {

// One pass over the records of a block: the settings that hold for every
// record, the object the previous record named (finished when the next
// record starts or the block ends) and the steps of reading a record.
class BlockRecordReader {
  public:
    BlockRecordReader(TCustomAuxFileData& data, TAuxLineReader& source,
                      TCreateIfNotFoundOption createIfNotFound,
                      const std::string& terminationString, TCircularListBoxGeneric* messages)
        : d_(data),
          cls_(*data.objecttype),
          source_(source),
          createIfNotFound_(createIfNotFound),
          terminationString_(terminationString),
          term_(textutil::upperTrim(terminationString)),
          messages_(messages),
          columns_(static_cast<std::size_t>(data.fieldlist->Count())),
          delimiter_(data.isCSV ? ',' : ' '),
          typeName_(cls_.objectName()),
          haveRequired_(cls_.HasRequiredFieldsThatAreNotKeys(*data.fieldlist)),
          forced_(cls_.HandleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields()) {
        if (haveRequired_ || forced_)
            effective_ =
                data.CreateIfNotFoundFromDataHeader == TCreateIfNotFoundOption::cinfPromptUser
                    ? createIfNotFound
                    : data.CreateIfNotFoundFromDataHeader;
        pasteList_.CopyListFrom(*data.fieldlist);
        order_ = auxPasteOrder(cls_, pasteList_, data.KeyType);
        level_ = data.theModel ? std::min<int32_t>(data.theModel->GetAuthorityLevel(), 1000) : 1000;
    }

    // Reads records up to the termination string, the end of the source or
    // the first error; with actuallyExecute the records go into the model.
    void readRecords(bool actuallyExecute);
    // Finishes the last object and the model's changes of the block.
    void finish();

  private:
    bool isTermination(const std::string& trimmedLine) const {
        return !term_.empty() && textutil::startsWithNoCase(trimmedLine, term_);
    }
    // A <SUBDATA> section after a record: handed to the previous object, or
    // skipped when nothing is executed or no object was found.
    void readSubData(const std::string& raw, const std::string& trimmedLine, bool actuallyExecute);
    // The record's values, continued over the following lines until every
    // column has one (blanks fill in when a SUBDATA section or the
    // termination string comes first); false when the source ends first.
    bool collectValues(const std::string& raw, const std::string& trimmedLine,
                       std::vector<std::string>& values);
    // Finds (or creates) the record's object and puts the values in.
    void storeRecord(std::vector<std::string>& values, bool extra);
    void logNotFound(const KeyLookup& lookup, const std::string& ident);
    // "[Type key1 key2 ...]" or "[Type with label "..."]" for the log.
    std::string identification(const std::vector<std::string>& values) const;
    void finishPrevious();
    void log(const std::string& text) const {
        if (messages_) messages_->Add(text, false);
    }

    TCustomAuxFileData& d_;
    const ClassInfo& cls_;
    TAuxLineReader& source_;
    const TCreateIfNotFoundOption createIfNotFound_;
    const std::string& terminationString_;
    const std::string term_;
    TCircularListBoxGeneric* const messages_;
    const std::size_t columns_;
    const char delimiter_;
    const std::string typeName_;
    const bool haveRequired_;
    const bool forced_;
    TCreateIfNotFoundOption effective_ = TCreateIfNotFoundOption::cinfNever;
    TSGFieldList pasteList_;
    std::optional<std::vector<int32_t>> order_;
    int32_t level_ = 1000;

    TVmObject* previous_ = nullptr;
    bool previousCreated_ = false;
    bool loggedMissingRequired_ = false;
};

void BlockRecordReader::readRecords(bool actuallyExecute) {
    std::string raw;
    while (d_.valid && source_.readLine(raw)) {
        std::string t = textutil::trim(raw);
        if (AuxLineIsComment(t)) continue;
        if (isTermination(t)) break;
        if (textutil::startsWithNoCase(t, "<SUBDATA")) {
            readSubData(raw, t, actuallyExecute);
            continue;
        }
        std::vector<std::string> values;
        if (!collectValues(raw, t, values)) break;
        const bool extra = values.size() > columns_;
        if (extra) values.resize(columns_);
        if (actuallyExecute) storeRecord(values, extra);
    }
}

void BlockRecordReader::finish() {
    finishPrevious();
    if (!d_.theModel) return;
    std::vector<std::string> finishMessages;
    d_.theModel->FinishOffChanges(d_.objecttype, &finishMessages);
    for (const std::string& m : finishMessages)
        log(m);
}

void BlockRecordReader::readSubData(const std::string& raw, const std::string& t,
                                    bool actuallyExecute) {
    std::size_t gt = t.find('>');
    if (gt == std::string::npos) {
        const char* k = "VmS_Log_SUBDATAdeclarationisnotterminatedwith";
        d_.errormessage = auxLogPiece(kAuxFileUnit, k, 1) + raw + auxLogPiece(kAuxFileUnit, k, 2);
        d_.valid = false;
        return;
    }
    std::string subName = textutil::trim(t.substr(8, gt - 8));
    const ClassInfo* sub = cls_.findSubObjectClass(subName);
    if (!sub) {
        const char* k = "VmS_Log_ObjectdoesnotsupportasaSUBDATAobjecttype";
        d_.errormessage =
            typeName_ + auxLogPiece(kAuxFileUnit, k, 1) + subName + auxLogPiece(kAuxFileUnit, k, 2);
        d_.valid = false;
        return;
    }
    bool read = false;
    if (!actuallyExecute || !previous_) {
        std::string l;
        while (!read && source_.readLine(l))
            read = textutil::startsWithNoCase(textutil::trim(l), "</SUBDATA>");
    } else {
        read = previous_->ReadSubObjects(source_, delimiter_, sub);
    }
    if (!read) {
        const char* k = "VmS_Log_InvalidSUBDATAForobjecttype";
        d_.errormessage =
            auxLogPiece(kAuxFileUnit, k, 1) + subName + auxLogPiece(kAuxFileUnit, k, 2) + typeName_;
        d_.valid = false;
    }
}

bool BlockRecordReader::collectValues(const std::string& raw, const std::string& t,
                                      std::vector<std::string>& values) {
    if (auto v = ReadFieldListString(t, delimiter_)) values = std::move(*v);
    std::string lastRaw = raw;
    while (values.size() < columns_) {
        std::string more;
        if (!source_.readLine(more)) {
            const char* k1 = "VmS_Log_Incorrectformatinthesection";
            const char* k2 = "VmS_Log_Errorfoundwhilereadingrecordnumberofthissectionstarts";
            d_.errormessage = auxLogPiece(kAuxFileUnit, k1, 1) + cls_.className() +
                              auxLogPiece(kAuxFileUnit, k1, 2) + "\r\n" +
                              auxLogPiece(kAuxFileUnit, k2, 1) +
                              std::to_string(d_.numrecords + d_.numskipped + 1) + "\r\n" +
                              auxLogPiece(kAuxFileUnit, k2, 2) + "\r\n    " + lastRaw;
            d_.valid = false;
            return false;
        }
        std::string mt = textutil::trim(more);
        if (AuxLineIsComment(mt)) continue;
        const bool subdata = textutil::startsWithNoCase(mt, "<SUBDATA");
        if (subdata || isTermination(mt)) {
            const std::string blanksAppended = auxLogText(
                kAuxFileUnit, "VmS_Log_Blankentrieswillbeappendedtofillintheexpectednumbe");
            if (subdata) {
                log(auxLogText(kAuxFileUnit,
                               "VmS_Log_SUBDATAdeclarationencounteredbeforereadingtheexpec") +
                    " " + lastRaw + blanksAppended);
            } else {
                const char* k = "VmS_Log_TerminationStringencounteredbeforereadingtheexpect";
                log(auxLogPiece(kAuxFileUnit, k, 1) + terminationString_ +
                    auxLogPiece(kAuxFileUnit, k, 2) + " " + lastRaw + blanksAppended);
            }
            values.resize(columns_);
            source_.pushBack(more);
            break;
        }
        if (auto v = ReadFieldListString(mt, delimiter_))
            values.insert(values.end(), v->begin(), v->end());
        lastRaw = more;
    }
    return true;
}

void BlockRecordReader::storeRecord(std::vector<std::string>& values, bool extra) {
    finishPrevious();
    KeyLookup lookup;
    lookup.keyFields = d_.keyfields;
    lookup.values = &values;
    lookup.keyCount = d_.keycount;
    lookup.keyType = d_.KeyType;
    lookup.objectType = d_.objecttype;
    lookup.extraKeys = &d_.ExtraKeys;
    lookup.requiredFieldsNotKeys = &d_.RequiredFieldsNotKeys;
    lookup.createIfNotFound = effective_;
    TVmObject* obj = d_.theModel ? d_.theModel->findObjectFromKeyFields(lookup) : nullptr;
    effective_ = lookup.createIfNotFound;
    d_.ErrMsg = lookup.errMsg;

    if (messages_ && (!obj || extra)) {
        std::string ident = identification(values);
        if (!obj) logNotFound(lookup, ident);
        if (extra) {
            const char* k = "VmS_Log_WarningtheobjecthasreadextradatastringsItispossibl";
            log(auxLogPiece(kAuxFileUnit, k, 1) + ident + auxLogPiece(kAuxFileUnit, k, 2));
        }
    }
    if (!obj) {
        ++d_.numskipped;
        return;
    }
    std::vector<std::string> refusals;
    {
        PutDataMessagesOff quiet;
        auxPasteData(*obj, pasteList_, values, level_, true, order_ ? &*order_ : nullptr,
                     &refusals);
    }
    // Values the object refused are reported, not dropped.
    if (messages_ && !refusals.empty()) {
        std::string ident = identification(values);
        for (const std::string& r : refusals)
            log("Warning: " + ident + ": " + r);
    }
    ++d_.numrecords;
    previous_ = obj;
    previousCreated_ = lookup.newOneCreated;
}

void BlockRecordReader::logNotFound(const KeyLookup& lookup, const std::string& ident) {
    const char* k = "VmS_Log_Unabletocreatebecausenotallrequiredfieldshavebeens";
    const TCreateIfNotFoundOption header = d_.CreateIfNotFoundFromDataHeader;
    if (d_.KeyType == TAuxDataKeyTypes::adktLabel || d_.KeyType == TAuxDataKeyTypes::adktObjectID) {
        log(auxLogText(kAuxFileUnit, "VmS_Log_Unabletofind") + ident);
    } else if (!haveRequired_ && createIfNotFound_ != TCreateIfNotFoundOption::cinfNever &&
               !forced_ && header != TCreateIfNotFoundOption::cinfNever) {
        // The missing required fields are listed once per block.
        if (!loggedMissingRequired_) {
            loggedMissingRequired_ = true;
            log(auxLogPiece(kAuxFileUnit, k, 2));
            std::vector<std::string> missing;
            cls_.ListOfMissingRequiredFields(*d_.fieldlist, missing);
            for (const std::string& m : missing)
                log("   " + m);
        }
        log("      " + auxLogPiece(kAuxFileUnit, k, 1) + ident);
    } else if (!lookup.errMsg.empty() && header != TCreateIfNotFoundOption::cinfNever) {
        log(auxLogPiece(kAuxFileUnit, k, 1) + ident + ": " + lookup.errMsg);
    } else {
        log(auxLogText(kAuxFileUnit, "VmS_Log_Unabletofind") + ident);
    }
}

std::string BlockRecordReader::identification(const std::vector<std::string>& values) const {
    std::string s = typeName_;
    auto valueAt = [&](int16_t col) {
        return col >= 0 && static_cast<std::size_t>(col) < values.size()
                   ? values[static_cast<std::size_t>(col)]
                   : std::string();
    };
    if (d_.KeyType == TAuxDataKeyTypes::adktLabel) {
        std::string label = textutil::trim(valueAt(d_.keyfields[0]));
        s += " " + auxLogText(kAuxFileUnit, "VmS_Log_ObjectWithLabel") + "\"" + label + "\"";
        if (label.empty()) s += auxLogText(kAuxFileUnit, "VmS_Log_MissingLabel");
    } else {
        for (int k = 0; k < d_.keycount && k < 3; ++k)
            s += " " + valueAt(d_.keyfields[static_cast<std::size_t>(k)]);
    }
    return "[" + s + "]";
}

void BlockRecordReader::finishPrevious() {
    if (!previous_) return;
    if (previousCreated_) {
        ++d_.NumCreated;
        previous_->classInfo().hook (&ClassHooks::doPostCreation)(previous_->classInfo(),
                                                                  *previous_);
    }
    previous_->DoAfterUpdate();
    previous_ = nullptr;
    previousCreated_ = false;
}

}  // namespace

bool TCustomAuxFileData::ReadDataFile(TAuxLineReader& source,
                                      TCreateIfNotFoundOption createIfNotFound,
                                      const std::string& terminationString, bool actuallyExecute,
                                      TCircularListBoxGeneric* messages) {
    if (!objecttype || !fieldlist || !valid) return false;
    BlockRecordReader reader(*this, source, createIfNotFound, terminationString, messages);
    bool started = false;
    try {
        if (actuallyExecute && theModel) {
            theModel->OnStartChanges(objecttype, TChangeType::ctDataLoad);
            started = true;
        }
        reader.readRecords(actuallyExecute);
        if (actuallyExecute) {
            started = false;
            reader.finish();
        }
    } catch (const std::exception& e) {
        valid = false;
        errormessage = e.what();
        // A failed block still closes its change bracket, so that what the
        // start switched off (recompiling, reference checks) comes back.
        if (started) {
            std::vector<std::string> ignored;
            try {
                theModel->FinishOffChanges(objecttype, &ignored);
            } catch (const std::exception&) {
            }
        }
    }
    return valid;
}

}  // namespace kx
