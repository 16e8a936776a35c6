#pragma once
// Helper routines the case model shares across element classes.
#include <string>

#include "core/Exception.hpp"

namespace kx {

// Raised where the case model meets an error it cannot recover from. The
// process goes on: the caller that runs the operation (a file read, a
// script, a server request) reports the error and drops the operation.
class EHaltRequested : public Exception {
  public:
    using Exception::Exception;
};

// Shows the error (with the caption, beeping when asked) when the level is
// at least 0 or a halt is asked for; with a halt it then raises
// EHaltRequested carrying the text instead of ending the program. A
// negative level without a halt does nothing.
void ShowErrorAndOptionallyHalt(const std::string& text, const std::string& caption, bool beep,
                                bool halt, int level);

}  // namespace kx
