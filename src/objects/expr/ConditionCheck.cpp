#include "objects/expr/ConditionCheck.hpp"

namespace kx {

using ST = TCTGIteratedLinearSearchedObjectType;

std::string RASToTxValidTypeText(TRASToTxValidType t) {
    std::size_t i = static_cast<std::size_t>(t);
    return i < RASToTxValidTypeNames.size() ? RASToTxValidTypeNames[i] : "";
}

void appendComment(std::string& comment, const std::string& text) {
    if (text.empty()) return;
    if (!comment.empty()) comment += "|";
    comment += text;
}

bool TRASToTxScratchPadObject::GetEvaluateInRef(const void* obj, bool& answer, std::string& comment,
                                                bool& containsNonStatusField) const {
    auto it = answers_.find(obj);
    if (it == answers_.end()) return false;
    answer = it->second.answer;
    comment = it->second.comment;
    containsNonStatusField = it->second.nonStatus;
    return true;
}

void TRASToTxScratchPadObject::UpdateEvaluateInRefDict(const void* obj, bool answer,
                                                       const std::string& comment,
                                                       bool containsNonStatusField) {
    auto it = answers_.find(obj);
    if (it != answers_.end()) {
        appendComment(it->second.comment, comment);
        return;
    }
    answers_[obj] = Answer{answer, comment, containsNonStatusField};
}

void TRASToTxScratchPadObject::InitializeComponentEvalInRefDict(const void* obj, int count) {
    if (components_.count(obj) || count < 0) return;
    components_[obj].assign(static_cast<std::size_t>(count), false);
}

void TRASToTxScratchPadObject::UpdateComponentEvalInRefDict(const void* obj, int index,
                                                            bool answer) {
    auto it = components_.find(obj);
    if (it == components_.end() || index < 0 ||
        static_cast<std::size_t>(index) >= it->second.size())
        return;
    it->second[static_cast<std::size_t>(index)] = answer;
}

std::vector<bool> TRASToTxScratchPadObject::ComponentAnswers(const void* obj) const {
    auto it = components_.find(obj);
    return it == components_.end() ? std::vector<bool>() : it->second;
}

namespace {

bool notValid(ST t) {
    return t == ST::ctgsotNotValid || t == ST::ctgsotNotValidNeedIterated;
}
bool needsIterated(ST t) {
    return t == ST::ctgsotValidNeedIterated || t == ST::ctgsotNotValidNeedIterated;
}

}  // namespace

void MergeIteratedLinearSearchType(ST& stored, ST add) {
    if (stored == ST::ctgsotNone) {
        stored = add;
    } else if (notValid(add)) {
        stored = needsIterated(stored) ? ST::ctgsotNotValidNeedIterated : add;
    } else if (notValid(stored)) {
        if (needsIterated(add)) stored = ST::ctgsotNotValidNeedIterated;
    } else if (add == ST::ctgsotValidNeedIterated) {
        stored = add;
    }
}

bool GetIteratedLinearSearchedFields(const void* obj, ST& type, const TCTGSearchedObjectDict& dict,
                                     TCTGFoundFieldList& list) {
    auto it = dict.find(obj);
    if (it == dict.end()) return false;
    type = it->second.type;
    list.insert(list.end(), it->second.fields.begin(), it->second.fields.end());
    return true;
}

void AddIteratedLinearSearchedObject(const void* obj, ST type, TCTGSearchedObjectDict& dict,
                                     const TCTGFoundFieldList& list, std::size_t start) {
    TCTGIteratedLinearSearchedObject rec;
    rec.type = type;
    if (start < list.size()) rec.fields.assign(list.begin() + static_cast<long>(start), list.end());
    dict[obj] = std::move(rec);
}

}  // namespace kx
