#include "case/CaseHelpers.hpp"

#include "core/MessageBoxes.hpp"
#include "core/MessageLog.hpp"

namespace kx {

void ShowErrorAndOptionallyHalt(const std::string& text, const std::string& caption, bool beep,
                                bool halt, int level) {
    if (level < 0 && !halt) return;
    (void)beep;  // no system sound on a server
    ShowMessageBoxOKTopMost(text, caption);
    if (!halt) return;
    AddToMessageLog(caption.empty() ? text : caption + ": " + text, false);
    throw EHaltRequested(text);
}

}  // namespace kx
