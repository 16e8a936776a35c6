#include "case/element/DynamicModelList.hpp"

#include <algorithm>

#include "core/captions/MessageLog.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

namespace {

// Model types compare trimmed of spaces and tabs, in upper case.
std::string typeKey(const std::string& s) {
    return textutil::upper(textutil::trimSpacesTabs(s));
}

bool activeOwn(const TTSGenericObject& m) {
    return m.ActiveAndCriteria(nullptr);
}

std::string identify(const TTSGenericObject& m) {
    return m.fTheVmObject ? m.fTheVmObject->whoAmI(TIDType::idNameNum, 0) : std::string();
}

}  // namespace

bool TTSGenericObject::ActiveAndCriteria(const TVmObject* obj) const {
    if (fStatus != 1) return false;
    const TVmObject* o = obj ? obj : fTheVmObject;
    return criteria ? criteria(o) : true;
}

TTSGenericObject* TTSGenericObjectList::Item(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return list_[static_cast<std::size_t>(index)].get();
}

int32_t TTSGenericObjectList::CountActivePrimary() const {
    return static_cast<int32_t>(std::count_if(list_.begin(), list_.end(), [](const auto& m) {
        return !m->supplementary && activeOwn(*m);
    }));
}

int32_t TTSGenericObjectList::CountActiveSupplementary() const {
    return static_cast<int32_t>(std::count_if(list_.begin(), list_.end(), [](const auto& m) {
        return m->supplementary && activeOwn(*m);
    }));
}

int32_t TTSGenericObjectList::CountInActive() const {
    return static_cast<int32_t>(
        std::count_if(list_.begin(), list_.end(), [](const auto& m) { return !activeOwn(*m); }));
}

TTSGenericObject* TTSGenericObjectList::ItemActive(int32_t index) const {
    if (index <= 0) return nullptr;
    for (const auto& m : list_)
        if (activeOwn(*m) && --index == 0) return m.get();
    return nullptr;
}

TTSGenericObject* TTSGenericObjectList::ItemInActive(int32_t index) const {
    if (index < 0) return nullptr;
    for (const auto& m : list_)
        if (!activeOwn(*m) && index-- == 0) return m.get();
    return nullptr;
}

TTSGenericObject* TTSGenericObjectList::GetActive(const TVmObject* useThisVmObject) const {
    for (const auto& m : list_)
        if (m->ActiveAndCriteria(useThisVmObject)) return m.get();
    return nullptr;
}

void TTSGenericObjectList::GetAllActive(std::vector<TTSGenericObject*>& list) const {
    for (const auto& m : list_)
        if (activeOwn(*m)) list.push_back(m.get());
}

bool TTSGenericObjectList::AddTSModel(std::unique_ptr<TTSGenericObject> obj,
                                      bool overwriteExisting) {
    if (!obj) return false;
    if (TTSGenericObject* existing = FindWithSameModelTypeByObj(*obj)) {
        if (!overwriteExisting) return false;
        RemoveTSModel(existing);
    }
    obj->GenericList = this;
    list_.push_back(std::move(obj));
    return true;
}

void TTSGenericObjectList::RemoveTSModel(TTSGenericObject* obj) {
    auto it =
        std::find_if(list_.begin(), list_.end(), [&](const auto& m) { return m.get() == obj; });
    if (it != list_.end()) list_.erase(it);
}

TTSGenericObject* TTSGenericObjectList::FindWithSameModelTypeByObj(
    const TTSGenericObject& obj) const {
    return FindWithSameModelType(obj.ModelTypeObject());
}

TTSGenericObject* TTSGenericObjectList::FindWithSameModelType(const std::string& modelType) const {
    std::string key = typeKey(modelType);
    for (const auto& m : list_)
        if (typeKey(m->ModelTypeObject()) == key) return m.get();
    return nullptr;
}

int32_t TTSGenericObjectList::SetAllInactive(bool includeSupplementary) {
    int32_t n = 0;
    for (auto& m : list_)
        if ((includeSupplementary || !m->supplementary) && m->fStatus != 0) {
            m->fStatus = 0;
            ++n;
        }
    return n;
}

int32_t TTSGenericObjectList::SetAllActive(bool includeSupplementary) {
    int32_t n = 0;
    for (auto& m : list_)
        if ((includeSupplementary || !m->supplementary) && m->fStatus != 1) {
            m->fStatus = 1;
            ++n;
        }
    return n;
}

void TTSGenericObjectList::SetOnlyOneActive(bool addToLog, TTSGenericObject* theObj) {
    auto logLine = [&](const TTSGenericObject& off, const TTSGenericObject& kept) {
        if (!addToLog) return;
        AddToMessageLog("Deactivating " + off.ModelGeneralClassAndType() + " at " + identify(off) +
                            ".  Only model " + kept.ModelTypeObject() + " will remain connected.",
                        false);
    };
    if (theObj) {
        for (auto& m : list_) {
            if (m.get() == theObj)
                m->fStatus = 1;
            else if (!theObj->supplementary && !m->supplementary && !m->hasCriteria())
                m->fStatus = 0;
        }
    } else {
        TTSGenericObject* kept = nullptr;
        for (auto& m : list_) {
            if (m->fStatus != 1 || m->supplementary || m->hasCriteria()) continue;
            if (!kept) {
                kept = m.get();
            } else {
                m->fStatus = 0;
                logLine(*m, *kept);
            }
        }
    }
    TTSGenericObject* composite = nullptr;
    for (auto& m : list_)
        if (m->compositeLoadModel && !m->allowSupplementaryModel && m->fStatus == 1) {
            composite = m.get();
            break;
        }
    if (!composite) return;
    for (auto& m : list_)
        if (m->allowSupplementaryModel && m->fStatus == 1 && !m->hasCriteria()) {
            m->fStatus = 0;
            logLine(*m, *composite);
        }
}

bool TTSGenericObjectList::AllInactive() const {
    if (list_.empty()) return false;
    return std::none_of(list_.begin(), list_.end(), [](const auto& m) { return m->fStatus == 1; });
}

void TTSGenericObjectList::GetActiveChoices(std::vector<std::string>& choices) const {
    if (list_.empty()) return;
    if (list_.size() == 1) {
        choices.push_back("Active");
        choices.push_back("Inactive");
    } else if (allowMultiple_) {
        choices.push_back("Active All");
        choices.push_back("Inactive All");
    } else {
        for (const auto& m : list_)
            choices.push_back(m->ModelTypeObject() + " - Make Active");
        choices.push_back("Inactive All");
    }
}

void TTSGenericObjectList::SetActiveFromText(const std::string& text) {
    if (list_.empty()) return;
    std::string word = typeKey(text);
    std::size_t blank = word.find(' ');
    if (blank != std::string::npos) word.resize(blank);
    if (word == "ACTIVE") {
        if (allowMultiple_)
            SetAllActive(true);
        else
            SetOnlyOneActive(false, First());
    } else if (word == "INACTIVE") {
        SetAllInactive(true);
    } else if (!allowMultiple_) {
        if (TTSGenericObject* m = FindWithSameModelType(word)) {
            SetAllInactive(true);
            m->fStatus = 1;
        }
    }
}

void TTSGenericObjectList::ToggleActiveToNext() {
    if (list_.empty()) return;
    if (allowMultiple_) {
        if (list_.front()->fStatus == 1)
            SetAllInactive(true);
        else
            SetAllActive(true);
        return;
    }
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (list_[i]->fStatus == 1 && !list_[i]->hasCriteria()) {
            list_[i]->fStatus = 0;
            if (i + 1 < list_.size()) list_[i + 1]->fStatus = 1;
            return;
        }
    }
    list_.front()->fStatus = 1;
}

std::string TTSGenericObjectList::GetListAsString(bool justActive) const {
    return GetListAsStringFilteredBy(nullptr, justActive);
}

std::string TTSGenericObjectList::GetListAsStringFilteredBy(
    const std::function<bool(const TTSGenericObject&)>& filter, bool justActive) const {
    if (list_.empty()) return {};
    if (list_.size() == 1) {
        const TTSGenericObject& m = *list_.front();
        if (filter && !filter(m)) return {};
        if (m.fStatus == 1) return m.ModelTypeObject();
        return justActive ? std::string() : "(" + m.ModelTypeObject() + ")";
    }
    std::vector<std::string> on, off;
    for (const auto& m : list_) {
        if (filter && !filter(*m)) continue;
        (m->fStatus != 0 ? on : off).push_back(m->ModelTypeObject());
    }
    auto byText = [](const std::string& a, const std::string& b) {
        return typeKey(a) < typeKey(b);
    };
    std::stable_sort(on.begin(), on.end(), byText);
    std::stable_sort(off.begin(), off.end(), byText);
    std::string out;
    for (const std::string& t : on)
        out += (out.empty() ? "" : ", ") + t;
    if (!justActive)
        for (const std::string& t : off)
            out += (out.empty() ? "" : ", ") + ("(" + t + ")");
    return out;
}

}  // namespace kx
