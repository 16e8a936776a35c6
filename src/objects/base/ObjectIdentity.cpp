// Identification texts and filtering of TVmObject.
#include <unordered_set>

#include "objects/base/Criteria.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/SupplementalData.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

namespace {

std::string simpleWithKeys(const TVmObject& obj, const KeyFieldSet& keys,
                           const std::vector<TSGFieldTypeRec>& extra, bool withName) {
    std::string s = withName ? obj.classInfo().objectName() : std::string();
    for (int i = 0; i < keys.count; ++i)
        s += " " + textutil::quoteDoubling(obj.keyValueText(keys.items[i]), '\'');
    for (const TSGFieldTypeRec& r : extra)
        s += " " + textutil::quoteDoubling(obj.keyValueText(r), '\'');
    return s;
}

std::string tagged(const TVmObject& obj, const KeyFieldSet& keys,
                   const std::vector<TSGFieldTypeRec>& extra, bool withName) {
    std::string s = withName ? obj.classInfo().objectName() : std::string();
    int n = 0;
    auto add = [&](const TSGFieldTypeRec& r) {
        std::string tag = "KEY" + std::to_string(++n);
        s += "<" + tag + ">" + obj.keyValueText(r) + "</" + tag + ">";
    };
    for (int i = 0; i < keys.count; ++i)
        add(keys.items[i]);
    for (const TSGFieldTypeRec& r : extra)
        add(r);
    return s;
}

std::string unnecessaryQuotes(const TVmObject& obj, const KeyFieldSet& keys,
                              const std::vector<TSGFieldTypeRec>& extra, bool force) {
    std::vector<std::string> parts;
    auto add = [&](const TSGFieldTypeRec& r) {
        std::string v = obj.keyValueText(r);
        if (force || v.find(' ') != std::string::npos) v = "'" + v + "'";
        parts.push_back(v);
    };
    for (int i = 0; i < keys.count; ++i)
        add(keys.items[i]);
    for (const TSGFieldTypeRec& r : extra)
        add(r);
    return textutil::joinStrings(parts, " ");
}

KeyFieldSet secondaryOrPrimary(const ClassInfo& cls) {
    KeyFieldSet s = cls.getKeyFieldsSecondary();
    return s.count > 0 ? s : cls.getKeyFields();
}

// The text between the first start and end tags named `tag`.
bool extractTagged(const std::string& text, const std::string& tag, std::string& value) {
    std::string open = "<" + tag + ">", close = "</" + tag + ">";
    std::size_t a = text.find(open);
    if (a == std::string::npos) return false;
    std::size_t b = text.find(close, a + open.size());
    if (b == std::string::npos) return false;
    value = text.substr(a + open.size(), b - a - open.size());
    return true;
}

}  // namespace

std::string TVmObject::keyValueText(const TSGFieldTypeRec& key) const {
    return textutil::trim(SGGetField(static_cast<uint16_t>(key.TheField), key.busloc, 6, 4));
}

std::string TVmObject::WhoAmISimpleString() const {
    const ClassInfo& c = classInfo();
    return simpleWithKeys(*this, c.getKeyFields(), c.getExtraKeyFields(), true);
}

std::string TVmObject::WhoAmISimpleStringSecondary() const {
    const ClassInfo& c = classInfo();
    return simpleWithKeys(*this, secondaryOrPrimary(c), c.getExtraKeyFields(), true);
}

std::string TVmObject::WhoAmISimpleStringNoExtraKeys(int excludeExtrapos) const {
    const ClassInfo& c = classInfo();
    std::vector<TSGFieldTypeRec> extra = c.getExtraKeyFields();
    int n = static_cast<int>(extra.size());
    if (excludeExtrapos >= 0 && excludeExtrapos < n)
        extra.resize(static_cast<std::size_t>(n - excludeExtrapos));
    else
        extra.clear();
    return simpleWithKeys(*this, c.getKeyFields(), extra, true);
}

std::string TVmObject::WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(bool forceQuotes) const {
    const ClassInfo& c = classInfo();
    return unnecessaryQuotes(*this, c.getKeyFields(), c.getExtraKeyFields(), forceQuotes);
}

std::string TVmObject::WhoAmISimpleStringSecondaryNoObjectNameAndUnnecessaryQuotes(
    bool forceQuotes) const {
    const ClassInfo& c = classInfo();
    return unnecessaryQuotes(*this, secondaryOrPrimary(c), c.getExtraKeyFields(), forceQuotes);
}

std::string TVmObject::WhoAmI(bool includeObjectName) const {
    const ClassInfo& c = classInfo();
    return tagged(*this, c.getKeyFields(), c.getExtraKeyFields(), includeObjectName);
}

std::string TVmObject::WhoAmISecondary(bool includeObjectName) const {
    const ClassInfo& c = classInfo();
    return tagged(*this, secondaryOrPrimary(c), c.getExtraKeyFields(), includeObjectName);
}

std::string TVmObject::ConvertWhoAmIToWhoAmISimpleString(const std::string& text) {
    std::size_t lt = text.find('<');
    if (lt == std::string::npos) return {};
    std::string result = textutil::trim(text.substr(0, lt));
    std::string rest = text.substr(lt);
    for (int n = 1;; ++n) {
        std::string value;
        if (!extractTagged(rest, "KEY" + std::to_string(n), value)) break;
        result += " '" + textutil::trim(value) + "'";
    }
    return result;
}

std::string TVmObject::whoAmI(TIDType, int) const {
    return WhoAmISimpleString();
}

std::string TVmObject::whoAmI(int32_t, TIDType idBy, int option) const {
    return whoAmI(idBy, option);
}

std::string TVmObject::whoAmI(TIDType idBy, bool includeObjectName) const {
    return whoAmI(idBy, includeObjectName, 0);
}

std::string TVmObject::whoAmI(TIDType idBy, bool includeObjectName, int option) const {
    std::string s = whoAmI(idBy, option);
    return includeObjectName ? ObjectNameForWhoAmI() + " " + s : s;
}

std::string TVmObject::whoAmINoSpaces(TIDType idBy, bool includeObjectName) const {
    return textutil::replaceAll(whoAmI(idBy, includeObjectName), " ", "");
}

int TVmObject::whoAmINumericCompare(const TVmObject& other) const {
    int c = textutil::compareOrdinal(classInfo().objectName(), other.classInfo().objectName());
    if (c != 0) return c;
    const std::string ta = textutil::trim(whoAmI(TIDType::idNum, false));
    const std::string tb = textutil::trim(other.whoAmI(TIDType::idNum, false));
    int64_t a = 0, b = 0;
    const bool okA = textutil::tryParseInt64(ta, a);
    const bool okB = textutil::tryParseInt64(tb, b);
    // Objects with a numeric identification order before those without, so
    // that the comparison stays a strict weak ordering; two without one
    // order by the text of their identification.
    if (okA && okB) return a < b ? -1 : (a > b ? 1 : 0);
    if (okA != okB) return okA ? -1 : 1;
    return textutil::compareOrdinal(ta, tb);
}

std::string TVmObject::WhoAmIByKeyFieldStatus(int how) const {
    if (how == 1) return WhoAmISimpleStringSecondary();
    if (how == 2) {
        std::string byLabel = WhoAmIByLabel();
        return textutil::trim(byLabel).empty() ? WhoAmISimpleString() : byLabel;
    }
    return WhoAmISimpleString();
}

std::string TVmObject::WhoAmIByLabel() const {
    TVmGenericDataModel* dm = getDataModel();
    if (!dm || !dm->objectLabels()) return {};
    std::string label = dm->objectLabels()->getPrimaryLabelForObjectAsString(this, "'");
    if (label.empty()) return {};
    return textutil::upper(classInfo().objectName()) + " " + label;
}

// ---------------------------------------------------------------------
// Filtering

bool TVmObject::MeetsFilter(const TVmObject* filter) const {
    const ClassInfo* about = nullptr;
    const TCriteria* criteria = dynamic_cast<const TCriteria*>(filter);
    if (criteria)
        about = criteria->isFilter() ? criteria->filterObjectClass() : &classInfo();
    else if (filter)
        about = &filter->classInfo();
    const ClassInfo& self = classInfo();
    const bool selfIsSupp = self.inheritsFrom(&TVmSupplementalData::Class()) ||
                            self.inheritsFrom(&TVmSupplementalClassification::Class());
    if (about && about->inheritsFrom(&TVmSupplementalData::Class()) && !selfIsSupp) {
        if (auto* data = dynamic_cast<const TVmSupplementalData*>(filter))
            return TSupplementalClassManager::IsContainedBy(data, *this);
        TVmSupplementalDataList& items = SupplementalDataItems();
        for (int i = 0; i < items.count(); ++i) {
            TVmSupplementalData* d = items.item(i);
            if (d->MeetsFilter(filter) && TSupplementalClassManager::IsContainedBy(d, *this))
                return true;
        }
        return false;
    }
    if (about && about->inheritsFrom(&TVmSupplementalClassification::Class()) && !selfIsSupp) {
        if (auto* c = dynamic_cast<const TVmSupplementalClassification*>(filter))
            return TSupplementalClassManager::IsContainedByClass(c, *this);
        TVmSupplementalClassificationList& list = SupplementalClassifications();
        for (int i = 0; i < list.count(); ++i) {
            TVmSupplementalClassification* c = list.item(i);
            if (c->MeetsFilter(filter) && TSupplementalClassManager::IsContainedByClass(c, *this))
                return true;
        }
        return false;
    }
    if (about && about->inheritsFrom(&TDataMaintainer::Class()) &&
        !self.inheritsFrom(&TDataMaintainer::Class())) {
        if (self.DataMaintainerSupport() == TDataMaintainerSupport::dmsupNo) return true;
        std::string d;
        const TDataMaintainerRoot* dm = GetDataMaintainerUsed(d);
        int guard = 0;
        while (dm && guard++ < 100000) {
            if (dm->MeetsFilter(filter)) return true;
            dm = dm->ParentDataMaintainer();
        }
        return false;
    }
    if (criteria) {
        if (criteria->isFilter() && criteria->isPreFilter())
            return DisplayFilter() && criteria->MeetsCriteria(*this) &&
                   CheckDataMaintainerDisplayFilter();
        return criteria->MeetsCriteria(*this);
    }
    if (filter) return filter == this;
    return DisplayFilter() && CheckDataMaintainerDisplayFilter();
}

bool TVmObject::MeetsFilter(const TVmObject* filter, bool usePreFilter) const {
    if (filter || usePreFilter) return MeetsFilter(filter);
    return true;
}

bool TVmObject::CheckDataMaintainerDisplayFilter() const {
    if (!objectSwitches().UseDataMaintainerFiltering ||
        classInfo().DataMaintainerSupport() == TDataMaintainerSupport::dmsupNo)
        return true;
    std::string d;
    const TDataMaintainerRoot* dm = GetDataMaintainerUsed(d);
    int guard = 0;
    while (dm && guard++ < 100000) {
        if (dm->displayFilter()) return true;
        dm = dm->ParentDataMaintainer();
    }
    return false;
}

void TVmObject::setPreFilter(bool on) {
    if (!objectSwitches().UseDataMaintainerFiltering ||
        classInfo().DataMaintainerSupport() == TDataMaintainerSupport::dmsupNo)
        return;
    std::string d;
    if (auto* dm = dynamic_cast<TDataMaintainer*>(GetDataMaintainerUsed(d)))
        dm->fDMDisplayFilter = on;
}

void TVmObject::CheckSecondaryFilterObject(TVmObject* obj, const TVmObject* filter,
                                           std::vector<TVmObject*>& list) {
    if (!obj) return;
    if (filter && !obj->MeetsFilter(filter)) return;
    list.push_back(obj);
}

void TVmObject::SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                            std::vector<TVmObject*>& list) const {
    list.clear();
    if (!filterClass) return;
    if (filterClass->inheritsFrom(&TVmSupplementalData::Class())) {
        if (auto* data = dynamic_cast<const TVmSupplementalData*>(filter)) {
            if (TSupplementalClassManager::IsContainedBy(data, *this))
                list.push_back(const_cast<TVmSupplementalData*>(data));
            return;
        }
        TVmSupplementalDataList& items = SupplementalDataItems();
        for (int i = 0; i < items.count(); ++i) {
            TVmSupplementalData* d = items.item(i);
            if (d->MeetsFilter(filter) && TSupplementalClassManager::IsContainedBy(d, *this))
                list.push_back(d);
        }
        return;
    }
    if (filterClass->inheritsFrom(&TVmSupplementalClassification::Class())) {
        if (auto* c = dynamic_cast<const TVmSupplementalClassification*>(filter)) {
            if (TSupplementalClassManager::IsContainedByClass(c, *this))
                list.push_back(const_cast<TVmSupplementalClassification*>(c));
            return;
        }
        TVmSupplementalClassificationList& cl = SupplementalClassifications();
        for (int i = 0; i < cl.count(); ++i) {
            TVmSupplementalClassification* c = cl.item(i);
            if (c->MeetsFilter(filter) && TSupplementalClassManager::IsContainedByClass(c, *this))
                list.push_back(c);
        }
        return;
    }
    if (filterClass->inheritsFrom(&TDataMaintainer::Class())) {
        if (classInfo().DataMaintainerSupport() == TDataMaintainerSupport::dmsupNo) return;
        std::string d;
        TDataMaintainerRoot* dm = GetDataMaintainerUsed(d);
        int guard = 0;
        while (dm && guard++ < 100000) {
            if (!filter || dm->MeetsFilter(filter)) list.push_back(dm);
            dm = dm->ParentDataMaintainer();
        }
    }
}

}  // namespace kx
