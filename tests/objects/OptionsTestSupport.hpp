#pragma once
// Shared set-up of the option tests: the object base and the option
// classes registered once per test binary.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ObjectTestSupport.hpp"
#include "objects/options/AppOptions.hpp"
#include "objects/options/AppOptionsClasses.hpp"

namespace kx::test {

// Registers the object base and the option classes.
void ensureOptionsRegistered();

// The text of a field of an object, trimmed.
std::string fieldText(const TVmObject& obj, uint16_t field, int32_t loc = 0, int32_t digits = 0,
                      int32_t decimals = 6);

// Puts a text with the data-entry messages switched off; answers PutData.
bool put(TVmObject& obj, uint16_t field, int32_t loc, const std::string& text);
// Puts a text and hands back the refusal message.
bool putWithMessage(TVmObject& obj, uint16_t field, int32_t loc, const std::string& text,
                    std::string& message);

// Collects the texts of the message boxes shown while it lives (headless
// boxes go to the gate's log sink).
class ShownMessages {
  public:
    ShownMessages();
    ~ShownMessages();
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    // Whether a shown box carried the text.
    bool contains(const std::string& text) const;

  private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> previous_;
};

}  // namespace kx::test
