#include "objects/base/LabelManager.hpp"

#include <algorithm>

#include "objects/base/ClassInfo.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

void TVmLabelObjectManager::detach(const Key& key) {
    auto it = byLabel_.find(key);
    if (it == byLabel_.end()) return;
    TVmObject* holder = it->second;
    byLabel_.erase(it);
    auto jt = byObject_.find(holder);
    if (jt == byObject_.end()) return;
    ObjectLabels& l = jt->second;
    if (textutil::upper(l.primary) == key.second) {
        l.primary.clear();
        if (!l.others.empty()) {
            l.primary = l.others.front();
            l.others.erase(l.others.begin());
        }
    } else {
        l.others.erase(
            std::remove_if(l.others.begin(), l.others.end(),
                           [&](const std::string& s) { return textutil::upper(s) == key.second; }),
            l.others.end());
    }
    if (l.primary.empty() && l.others.empty()) byObject_.erase(jt);
}

void TVmLabelObjectManager::addLabelObject(const std::string& name, TVmObject* obj, bool primary) {
    std::string label = textutil::trim(name);
    if (label.empty() || !obj) return;
    Key key{&obj->classInfo(), textutil::upper(label)};
    detach(key);
    ObjectLabels& l = byObject_[obj];
    if (primary || l.primary.empty()) {
        if (!l.primary.empty()) l.others.push_back(l.primary);
        l.primary = label;
    } else {
        l.others.push_back(label);
    }
    std::sort(l.others.begin(), l.others.end(), [](const std::string& a, const std::string& b) {
        return textutil::compareNoCase(a, b) < 0;
    });
    byLabel_[key] = obj;
}

void TVmLabelObjectManager::removeLabel(const ClassInfo* cls, const std::string& name) {
    detach(Key{cls, textutil::upperTrim(name)});
}

void TVmLabelObjectManager::removeLabelsForObject(const TVmObject* obj) {
    auto it = byObject_.find(obj);
    if (it == byObject_.end()) return;
    std::vector<std::string> all = getLabelsAsArray(obj);
    for (const std::string& l : all)
        byLabel_.erase(Key{&obj->classInfo(), textutil::upper(l)});
    byObject_.erase(obj);
}

TVmObject* TVmLabelObjectManager::getAssociatedVmObject(const ClassInfo* cls,
                                                        const std::string& label) const {
    auto it = byLabel_.find(Key{cls, textutil::upperTrim(label)});
    return it == byLabel_.end() ? nullptr : it->second;
}

std::vector<std::string> TVmLabelObjectManager::getLabelsAsArray(const TVmObject* obj) const {
    std::vector<std::string> v;
    auto it = byObject_.find(obj);
    if (it == byObject_.end()) return v;
    if (!it->second.primary.empty()) v.push_back(it->second.primary);
    v.insert(v.end(), it->second.others.begin(), it->second.others.end());
    return v;
}

std::string TVmLabelObjectManager::ConvertLabelForOutput(const std::string& label) {
    if (label.find(',') != std::string::npos || label.find('\'') != std::string::npos)
        return textutil::quoteDoubling(label, '\'');
    return label;
}

std::vector<std::string> TVmLabelObjectManager::parseLabelList(const std::string& text) {
    std::vector<std::string> out;
    for (std::string part : textutil::splitQuoted(text, ',', '\'')) {
        part = textutil::trim(part);
        textutil::unquote(part, '\'');
        part = textutil::trim(part);
        if (!part.empty()) out.push_back(part);
    }
    return out;
}

std::string TVmLabelObjectManager::getLabelsForObjectAsString(const TVmObject* obj, bool) const {
    std::vector<std::string> out;
    for (const std::string& l : getLabelsAsArray(obj))
        out.push_back(ConvertLabelForOutput(l));
    return textutil::joinStrings(out, ",");
}

std::string TVmLabelObjectManager::getPrimaryLabelForObjectAsString(const TVmObject* obj,
                                                                    const std::string& encloser,
                                                                    int) const {
    auto it = byObject_.find(obj);
    if (it == byObject_.end() || it->second.primary.empty()) return {};
    const std::string& p = it->second.primary;
    if (encloser.empty()) return p;
    return encloser + textutil::replaceAll(p, encloser, encloser + encloser) + encloser;
}

void TVmLabelObjectManager::buildLabelsFromString(TVmObject* obj, const std::string& text,
                                                  bool fromStream) {
    if (!obj) return;
    if (!fromStream) removeLabelsForObject(obj);
    bool first = true;
    for (const std::string& l : parseLabelList(text)) {
        addLabelObject(l, obj, first && !fromStream);
        first = false;
    }
}

bool TVmLabelObjectManager::ObjectHasAtLeastOneLabel(const TVmObject* obj) const {
    return byObject_.count(obj) != 0;
}

bool TVmLabelObjectManager::ObjectClassHasAtLeastOneLabel(const ClassInfo* cls) const {
    auto it = byLabel_.lower_bound(Key{cls, std::string()});
    return it != byLabel_.end() && it->first.first == cls;
}

}  // namespace kx
