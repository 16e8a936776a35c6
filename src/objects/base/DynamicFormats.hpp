#pragma once
// Conditional dynamic formats: named formats that change how an object is
// drawn (pen, fill, font, blinking, crossing out, scale, flow arrows) while
// they apply to it. A data model owns its formats in one list; objects
// enable formats for themselves, are subscribed to formats, and gather the
// formats that apply while they are drawn (TVmObject's drawing queries).
//
// The format keeps the properties it sets; whether it applies to an object
// now is a virtual question that the display layer answers from the
// format's condition (every object of the format's class by default).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "objects/base/VmObject.hpp"

namespace kx {

class TConditionalDynamicFormattingList;

// Font effects as a set of bits.
enum TFontStyleBits : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TConditionalDynamicFormatting : public TVmObject {
    KX_VM_CLASS(TConditionalDynamicFormatting)
  public:
    // `formattedClass` is the class whose objects it formats (null: any).
    TConditionalDynamicFormatting(TConditionalDynamicFormattingList* owner, std::string name,
                                  const ClassInfo* formattedClass)
        : owner_(owner), name_(std::move(name)), formattedClass_(formattedClass) {}
    const std::string& Name() const { return name_; }
    TConditionalDynamicFormattingList* owner() const { return owner_; }
    const ClassInfo* formattedClass() const { return formattedClass_; }

    // Whether the format is meant for that field of the object.
    virtual bool appliesTo(const TVmObject& obj, uint16_t field, int32_t loc) const;
    // Whether the format's condition holds for the object now.
    virtual bool appliesNow(const TVmObject& /*obj*/) const { return true; }

    // The properties the format sets (absent: not set by this format).
    std::optional<int16_t> PenThickness;
    std::optional<uint8_t> PenStyle;
    std::optional<int32_t> PenColor;
    std::optional<int32_t> FillColor;
    bool FillOverride = false;
    std::optional<std::string> FontName;
    std::optional<int16_t> FontHeight;
    std::optional<uint8_t> FontEffects;
    std::optional<int32_t> FontColor;
    std::optional<int32_t> BlinkColor;
    int32_t BlinkInterval = 1000;
    std::optional<int32_t> XOutColor;
    double XOutMagnification = 1.0;
    std::optional<double> Scale;
    std::optional<int32_t> ShowFlowColor;
    int32_t SecondaryFlowColor = 0;
    bool HideFlows = false;

    // Each answers true, and writes its property, when the format applies
    // to the object now and sets that property.
    bool DoPenThickness(const TVmObject& obj, int16_t& thickness) const;
    bool DoPenStyle(const TVmObject& obj, uint8_t& style) const;
    bool DoPenColor(const TVmObject& obj, int32_t& color) const;
    bool DoPenFillColor(const TVmObject& obj, int32_t& color) const;
    bool DoPenFillOverride(const TVmObject& obj, bool& fillOverride) const;
    bool DoFontName(const TVmObject& obj, std::string& name) const;
    bool DoFontHeight(const TVmObject& obj, int16_t& height) const;
    bool DoFontEffects(const TVmObject& obj, uint8_t& effects) const;
    bool DoFontColor(const TVmObject& obj, int32_t& color) const;
    bool DoBlink(const TVmObject& obj, int32_t& color, int32_t& interval) const;
    bool DoXout(const TVmObject& obj, int32_t& color, double& magnification) const;
    bool DoScale(const TVmObject& obj, double& scale) const;
    bool DoShowFlows(const TVmObject& obj, int32_t& flowColor, int32_t& secondaryFlowColor) const;
    bool DoHideFlows(const TVmObject& obj) const;

  private:
    TConditionalDynamicFormattingList* owner_;
    std::string name_;
    const ClassInfo* formattedClass_;
};

// The formats of a data model, owned, in insertion order.
class TConditionalDynamicFormattingList {
  public:
    TConditionalDynamicFormattingList() = default;
    TConditionalDynamicFormattingList(const TConditionalDynamicFormattingList&) = delete;
    TConditionalDynamicFormattingList& operator=(const TConditionalDynamicFormattingList&) = delete;
    virtual ~TConditionalDynamicFormattingList();
    // The format of that name (trimmed, any case) or null; `index` is its
    // position or -1.
    TConditionalDynamicFormatting* FindByName(const std::string& name, int& index) const;
    TConditionalDynamicFormatting* FindByName(const std::string& name) const {
        int i = 0;
        return FindByName(name, i);
    }
    TConditionalDynamicFormatting* Add(const std::string& name, const ClassInfo* formattedClass);
    TConditionalDynamicFormatting* Add(VmPtr<TConditionalDynamicFormatting> format);
    int Count() const { return static_cast<int>(items_.size()); }
    TConditionalDynamicFormatting* Item(int i) const {
        return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].get() : nullptr;
    }
    // Removes and frees the format (its subscribers are told).
    bool RemoveItem(TConditionalDynamicFormatting* format);
    bool contains(const TVmObject* format) const;
    // Appends the formats meant for the object's field, in list order.
    virtual void GetDynamicFormatListForObject(std::vector<TConditionalDynamicFormatting*>& list,
                                               const TVmObject& obj, uint16_t field,
                                               int32_t loc) const;

  private:
    std::vector<VmPtr<TConditionalDynamicFormatting>> items_;
};

}  // namespace kx
