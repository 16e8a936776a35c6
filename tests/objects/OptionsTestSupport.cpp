#include "OptionsTestSupport.hpp"

#include <mutex>

#include "core/text/TextUtil.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/Registry.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx::test {

void ensureOptionsRegistered() {
    ensureRegistered();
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
