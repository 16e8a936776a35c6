#include "OptionsTestSupport.hpp"

#include <mutex>

#include "objects/ObjectSwitches.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx::test {

KX_VM_CLASS_DEFINE(TTestSolutionOptions, TApplicationOptions)

std::map<std::pair<uint16_t, int32_t>, std::string>& TTestSolutionOptions::values() {
    static std::map<std::pair<uint16_t, int32_t>, std::string> v;
    return v;
}

namespace {

// Offers the solution-option fields as plain texts.
void registerTestSolutionOptions() {
    ClassInfo& c = TTestSolutionOptions::Class();
    TOptionFieldTable t(c);
    const std::pair<uint16_t, int32_t> fields[] = {
        {593, 0},  {593, 1},  {594, 0},  {595, 0}, {596, 0}, {599, 0}, {599, 1},
        {600, 0},  {600, 1},  {600, 2},  {600, 3}, {601, 0}, {601, 1}, {608, 0},
        {729, 0},  {730, 0},  {735, 0},  {736, 0}, {737, 0}, {738, 0}, {1268, 0},
        {1315, 0}, {1337, 0}, {1765, 0}, {4464, 0}};
    for (auto [f, l] : fields) {
        auto key = std::make_pair(f, l);
        optText(
            t, f, l, [key] { return TTestSolutionOptions::values()[key]; },
            [key](const std::string& v, std::string&) {
                TTestSolutionOptions::values()[key] = v;
                return true;
            })
            .fixedCaption("Test " + std::to_string(f) + ":" + std::to_string(l));
    }
    t.install();
    c.seal();
    RegisterApplicationOptionsClass(makeOptionsClass<TTestSolutionOptions>(), TVmAppType::vmaSOL);
}

}  // namespace

void ensureOptionsRegistered() {
    ensureRegistered();
    static std::once_flag once;
    std::call_once(once, [] {
        if (!ApplicationOptionsClassByType(TVmAppType::vmaSOL)) registerTestSolutionOptions();
    });
}

std::string fieldText(const TVmObject& obj, uint16_t field, int32_t loc, int32_t digits,
                      int32_t decimals) {
    return textutil::trim(obj.SGGetField(field, loc, digits, decimals));
}

bool put(TVmObject& obj, uint16_t field, int32_t loc, const std::string& text) {
    PutDataMessagesOff quiet;
    return obj.PutData(field, loc, text);
}

bool putWithMessage(TVmObject& obj, uint16_t field, int32_t loc, const std::string& text,
                    std::string& message) {
    return obj.PutDataWithMessage(field, loc, text, message);
}

ShownMessages::ShownMessages() {
    previous_ = platform::MessageBoxGate::setLogSink(
        [this](const std::string& line) { lines_.push_back(line); });
}

ShownMessages::~ShownMessages() {
    platform::MessageBoxGate::setLogSink(previous_);
}

bool ShownMessages::contains(const std::string& text) const {
    for (const std::string& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace kx::test
