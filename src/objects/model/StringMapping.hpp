#pragma once
// String mappings: an ordered list of regular expressions (PCRE syntax),
// each with the text that an input matching it maps to; and the breaker
// device type mappings derived from it, which turn the breaker-type codes
// of EMS models into branch device types.
#include <memory>
#include <string>
#include <vector>

#include "objects/base/VmObject.hpp"

namespace kx {

class TStringMappingBase : public TVmObject {
    KX_VM_CLASS(TStringMappingBase)
  public:
    TStringMappingBase();
    ~TStringMappingBase() override;

    // An expression that does not compile is kept but never matches.
    void AddMapping(const std::string& expression, const std::string& mapped);
    void RemoveMapping(int index);
    int MappingCount() const { return static_cast<int>(items_.size()); }
    // Two empty texts for an index out of range.
    void MappingByIndex(int index, std::string& expression, std::string& mapped) const;
    void SetMappingByIndex(int index, const std::string& expression, const std::string& mapped);
    void ClearAll();
    // The mapped text of the first expression, in order, found anywhere in
    // the input; empty when none matches.
    std::string GetMapping(const std::string& input) const;
    void EnsureMappingsAreAllowed();

    // All pairs as one text: expression;mapped;expression;... with items
    // holding ";" or '"' quoted.
    std::string RegExeMappingsAsString() const;
    void SetRegExeMappingsAsString(const std::string& text);

    virtual std::string AllowedMappedValue(const std::string& text) const { return text; }
    virtual std::string MappedValueHeading() const { return "Mapped Value"; }
    virtual std::string RegularExpressionHeading() const { return "Regular Expression"; }
    virtual void ListAllowedMappings(std::vector<std::string>& /*list*/) const {}

  private:
    struct Item;
    std::vector<std::unique_ptr<Item>> items_;
};

class TCBTypeMappings : public TStringMappingBase {
    KX_VM_CLASS(TCBTypeMappings)
  public:
    // One of the five branch device types, by the first letter.
    std::string AllowedMappedValue(const std::string& text) const override;
    std::string MappedValueHeading() const override { return "Branch Device Type"; }
    std::string RegularExpressionHeading() const override { return "CBTyp"; }
    void ListAllowedMappings(std::vector<std::string>& list) const override;
};

// The process-wide breaker device type mappings (created empty).
TCBTypeMappings& hdbexport_CBTypeMappings();

// Items joined by `delimiter`; an item holding the delimiter or a double
// quote is enclosed in double quotes with inner quotes doubled.
std::string JoinDelimitedStrict(const std::vector<std::string>& items, char delimiter);
// The reverse: blanks belong to the items, an empty text has no items.
std::vector<std::string> SplitDelimitedStrict(const std::string& text, char delimiter);

}  // namespace kx
