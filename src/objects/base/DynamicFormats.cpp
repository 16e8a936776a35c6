#include "objects/base/DynamicFormats.hpp"

#include <algorithm>

#include "core/io/StreamEncoding.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/ExternalLists.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TConditionalDynamicFormatting, TVmObject)

// ---------------------------------------------------------------------
// Formats

bool TConditionalDynamicFormatting::appliesTo(const TVmObject& obj, uint16_t /*field*/,
                                              int32_t /*loc*/) const {
    return !formattedClass_ || obj.classInfo().inheritsFrom(formattedClass_);
}

namespace {

// Writes an optional property when the format applies now and sets it.
template <class T, class U>
bool answer(const TConditionalDynamicFormatting& f, const TVmObject& obj,
            const std::optional<T>& property, U& out) {
    if (!property || !f.appliesNow(obj)) return false;
    out = *property;
    return true;
}

}  // namespace

bool TConditionalDynamicFormatting::DoPenThickness(const TVmObject& obj, int16_t& v) const {
    return answer(*this, obj, PenThickness, v);
}
bool TConditionalDynamicFormatting::DoPenStyle(const TVmObject& obj, uint8_t& v) const {
    return answer(*this, obj, PenStyle, v);
}
bool TConditionalDynamicFormatting::DoPenColor(const TVmObject& obj, int32_t& v) const {
    return answer(*this, obj, PenColor, v);
}
bool TConditionalDynamicFormatting::DoPenFillColor(const TVmObject& obj, int32_t& v) const {
    return answer(*this, obj, FillColor, v);
}
bool TConditionalDynamicFormatting::DoPenFillOverride(const TVmObject& obj, bool& v) const {
    if (!FillColor || !appliesNow(obj)) return false;
    v = FillOverride;
    return true;
}
bool TConditionalDynamicFormatting::DoFontName(const TVmObject& obj, std::string& v) const {
    return answer(*this, obj, FontName, v);
}
bool TConditionalDynamicFormatting::DoFontHeight(const TVmObject& obj, int16_t& v) const {
    return answer(*this, obj, FontHeight, v);
}
bool TConditionalDynamicFormatting::DoFontEffects(const TVmObject& obj, uint8_t& v) const {
    return answer(*this, obj, FontEffects, v);
}
bool TConditionalDynamicFormatting::DoFontColor(const TVmObject& obj, int32_t& v) const {
    return answer(*this, obj, FontColor, v);
}
bool TConditionalDynamicFormatting::DoBlink(const TVmObject& obj, int32_t& color,
                                            int32_t& interval) const {
    if (!answer(*this, obj, BlinkColor, color)) return false;
    interval = BlinkInterval;
    return true;
}
bool TConditionalDynamicFormatting::DoXout(const TVmObject& obj, int32_t& color,
                                           double& magnification) const {
    if (!answer(*this, obj, XOutColor, color)) return false;
    magnification = XOutMagnification;
    return true;
}
bool TConditionalDynamicFormatting::DoScale(const TVmObject& obj, double& v) const {
    return answer(*this, obj, Scale, v);
}
bool TConditionalDynamicFormatting::DoShowFlows(const TVmObject& obj, int32_t& flowColor,
                                                int32_t& secondaryFlowColor) const {
    if (!answer(*this, obj, ShowFlowColor, flowColor)) return false;
    secondaryFlowColor = SecondaryFlowColor;
    return true;
}
bool TConditionalDynamicFormatting::DoHideFlows(const TVmObject& obj) const {
    return HideFlows && appliesNow(obj);
}

// ---------------------------------------------------------------------
// The list of a model

TConditionalDynamicFormattingList::~TConditionalDynamicFormattingList() {
    // Formats go last to first, each telling its subscribers.
    while (!items_.empty())
        items_.pop_back();
}

TConditionalDynamicFormatting* TConditionalDynamicFormattingList::FindByName(
    const std::string& name, int& index) const {
    const std::string key = textutil::upperTrim(name);
    for (size_t i = 0; i < items_.size(); ++i)
        if (textutil::upperTrim(items_[i]->Name()) == key) {
            index = static_cast<int>(i);
            return items_[i].get();
        }
    index = -1;
    return nullptr;
}

TConditionalDynamicFormatting* TConditionalDynamicFormattingList::Add(
    const std::string& name, const ClassInfo* formattedClass) {
    return Add(makeVm<TConditionalDynamicFormatting>(this, name, formattedClass));
}

TConditionalDynamicFormatting* TConditionalDynamicFormattingList::Add(
    VmPtr<TConditionalDynamicFormatting> format) {
    if (!format) return nullptr;
    items_.push_back(std::move(format));
    return items_.back().get();
}

bool TConditionalDynamicFormattingList::RemoveItem(TConditionalDynamicFormatting* format) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const auto& f) { return f.get() == format; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

bool TConditionalDynamicFormattingList::contains(const TVmObject* format) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const auto& f) { return f.get() == format; });
}

void TConditionalDynamicFormattingList::GetDynamicFormatListForObject(
    std::vector<TConditionalDynamicFormatting*>& list, const TVmObject& obj, uint16_t field,
    int32_t loc) const {
    for (const auto& f : items_)
        if (f->appliesTo(obj, field, loc)) list.push_back(f.get());
}

// ---------------------------------------------------------------------
// The enabled formats in the object's stream

void TVmObject::ReadEnabledDynamicFormats(TStream& s) {
    const int32_t count = StreamReadInt32(s);
    if (count < 0) throw EReadError("Negative count of enabled formats");
    // Every name takes at least its 4-byte length.
    s.RequireRemaining(static_cast<int64_t>(count) * 4, "enabled formats");
    TVmGenericDataModel* dm = getDataModel();
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = StreamReadUTF8String(s);
        if (!dm) continue;
        if (TConditionalDynamicFormatting* f = dm->DynamicFormattingList().FindByName(name))
            enableDynamicFormat(f);
    }
}

void TVmObject::WriteEnabledDynamicFormats(TStream& s) const {
    std::vector<std::string> names;
    TVmGenericDataModel* dm = getDataModel();
    if (enabledFormats_ && dm)
        for (TVmObject* f : *enabledFormats_)
            if (dm->DynamicFormattingList().contains(f))
                names.push_back(static_cast<TConditionalDynamicFormatting*>(f)->Name());
    StreamWriteInt32(static_cast<int32_t>(names.size()), s);
    for (const std::string& n : names)
        StreamWriteUTF8String(n, s);
}

// ---------------------------------------------------------------------
// Subscription and drawing

void TVmObject::addDynamicFormattingSubscription(TConditionalDynamicFormatting* format) {
    if (!format) return;
    if (!subscription_)
        subscription_ = std::make_unique<std::vector<TConditionalDynamicFormatting*>>();
    if (std::find(subscription_->begin(), subscription_->end(), format) != subscription_->end())
        return;
    subscription_->push_back(format);
    format->ReferenceSubscribe(this);
}

void TVmObject::removeDynamicFormattingSubscription(TConditionalDynamicFormatting* format) {
    if (!subscription_) return;
    auto it = std::find(subscription_->begin(), subscription_->end(), format);
    if (it == subscription_->end()) return;
    subscription_->erase(it);
    if (subscription_->empty()) subscription_.reset();
    const bool stillEnabled =
        enabledFormats_ && std::find(enabledFormats_->begin(), enabledFormats_->end(), format) !=
                               enabledFormats_->end();
    if (!stillEnabled) format->ReferenceUnsubscribe(this);
}

void TVmObject::releaseFormats() {
    drawList_.reset();
    if (!enabledFormats_ && !subscription_) return;
    std::vector<TVmObject*> formats;
    if (enabledFormats_) formats = *enabledFormats_;
    if (subscription_) formats.insert(formats.end(), subscription_->begin(), subscription_->end());
    enabledFormats_.reset();
    subscription_.reset();
    std::sort(formats.begin(), formats.end());
    formats.erase(std::unique(formats.begin(), formats.end()), formats.end());
    for (TVmObject* f : formats)
        if (f->hasReferencePublisher()) f->ReferenceUnsubscribe(this);
}

void TVmObject::forgetFormat(const TVmObject* format) {
    auto drop = [&](std::unique_ptr<std::vector<TConditionalDynamicFormatting*>>& v) {
        if (!v) return;
        v->erase(std::remove_if(v->begin(), v->end(),
                                [&](const TConditionalDynamicFormatting* f) {
                                    return static_cast<const TVmObject*>(f) == format;
                                }),
                 v->end());
    };
    drop(subscription_);
    if (subscription_ && subscription_->empty()) subscription_.reset();
    drop(drawList_);
}

void TVmObject::GetDynamicFormatListForMe(std::vector<TConditionalDynamicFormatting*>& list,
                                          uint16_t field, int32_t loc) const {
    if (subscription_) list.insert(list.end(), subscription_->begin(), subscription_->end());
    if (TVmGenericDataModel* dm = getDataModel())
        dm->DynamicFormattingList().GetDynamicFormatListForObject(list, *this, field, loc);
    if (IDataCheckContainer* checks = externalLists().dataChecks)
        checks->getDynamicFormatListForObject(list, *this, field, loc);
}

void TVmObject::InitializeDraw(bool buildCDFList) {
    if (drawList_)
        drawList_->clear();
    else
        drawList_ = std::make_unique<std::vector<TConditionalDynamicFormatting*>>();
    if (buildCDFList) GetDynamicFormatListForMe(*drawList_, 0, 0);
}

void TVmObject::FinalizeDraw() {
    drawList_.reset();
}

namespace {

// The first format of the list that answers decides.
template <class Ask>
bool firstAnswer(const std::vector<TConditionalDynamicFormatting*>* list, Ask ask) {
    if (!list) return false;
    for (const TConditionalDynamicFormatting* f : *list)
        if (ask(*f)) return true;
    return false;
}

}  // namespace

bool TVmObject::HasCDFThicknessForDraw(int16_t& thickness) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoPenThickness(o, thickness); });
}

bool TVmObject::HasCDFDashedForDraw(uint8_t& dashed) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoPenStyle(o, dashed); });
}

bool TVmObject::HasCDFColorForDraw(int32_t& color) const {
    color = -1;
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoPenColor(o, color); });
}

bool TVmObject::HasCDFFillColorForDraw(int32_t& fillColor, bool& fillOverride) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) {
        if (!f.DoPenFillColor(o, fillColor)) return false;
        f.DoPenFillOverride(o, fillOverride);
        return true;
    });
}

bool TVmObject::HasCDFFontNameForDraw(std::string& name) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoFontName(o, name); });
}

bool TVmObject::HasCDFFontHeightForDraw(int16_t& height) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoFontHeight(o, height); });
}

bool TVmObject::HasCDFFontStyleForDraw(uint8_t& style) const {
    style = 0;
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoFontEffects(o, style); });
}

bool TVmObject::HasCDFFontColorForDraw(int32_t& color) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoFontColor(o, color); });
}

bool TVmObject::HasCDFBlinkColorForDraw(int32_t& color) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    int32_t interval = 0;  // asked and dropped
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoBlink(o, color, interval); });
}

bool TVmObject::HasCDFXOutColorForDraw(int32_t& color) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    double magnification = 0.0;  // asked and dropped
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoXout(o, color, magnification); });
}

bool TVmObject::HasCDFScaleForDraw(double& scale) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoScale(o, scale); });
}

bool TVmObject::DoCDFShowFlowArrows(int32_t& flowColor, int32_t& secondaryFlowColor) const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(),
                       [&](auto& f) { return f.DoShowFlows(o, flowColor, secondaryFlowColor); });
}

bool TVmObject::DoCDFHideFlowArrows() const {
    const TVmObject& o = *GetDynamicFormatFilteredObject();
    return firstAnswer(drawList_.get(), [&](auto& f) { return f.DoHideFlows(o); });
}

}  // namespace kx
