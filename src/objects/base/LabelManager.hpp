#pragma once
// The labels given to the objects of one data model. Labels are per class
// (the object's exact class): a label names at most one object of its
// class; an object may carry several labels, one of them primary.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

class TVmLabelObjectManager {
  public:
    // Trims the name, takes it from whichever object of the same class
    // carries it and gives it to `obj`: as its primary label when `primary`
    // or the object has none yet (a former primary becomes ordinary).
    void addLabelObject(const std::string& name, TVmObject* obj, bool primary);
    void removeLabel(const ClassInfo* cls, const std::string& name);
    void removeLabelsForObject(const TVmObject* obj);
    TVmObject* getAssociatedVmObject(const ClassInfo* cls, const std::string& label) const;
    // The primary label first, then the others in sorted order.
    std::vector<std::string> getLabelsAsArray(const TVmObject* obj) const;
    // The labels as one comma-separated text (each in output form), the
    // primary label first.
    std::string getLabelsForObjectAsString(const TVmObject* obj, bool markPrimary) const;
    // The primary label enclosed in `encloser` (inner enclosers doubled);
    // empty when the object has no label.
    std::string getPrimaryLabelForObjectAsString(const TVmObject* obj, const std::string& encloser,
                                                 int option = 0) const;
    // Sets the labels from a comma-separated text (single quotes enclose,
    // doubled inside); the present labels are removed first unless
    // `fromStream`.
    void buildLabelsFromString(TVmObject* obj, const std::string& text, bool fromStream);
    // A label as it stands in a label list: quoted when it holds a comma or
    // a single quote.
    static std::string ConvertLabelForOutput(const std::string& label);
    // Splits a comma-separated label list.
    static std::vector<std::string> parseLabelList(const std::string& text);
    bool ObjectHasAtLeastOneLabel(const TVmObject* obj) const;
    bool ObjectClassHasAtLeastOneLabel(const ClassInfo* cls) const;

  private:
    struct ObjectLabels {
        std::string primary;
        std::vector<std::string> others;  // sorted without regard to case
    };
    using Key = std::pair<const ClassInfo*, std::string>;  // upper-cased label

    void detach(const Key& key);

    std::map<Key, TVmObject*> byLabel_;
    std::unordered_map<const TVmObject*, ObjectLabels> byObject_;
};

}  // namespace kx
