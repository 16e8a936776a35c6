#pragma once
// Base of every error the code base raises. Named errors of the system
// derive from it so that a caller can catch all of them in one place.
#include <stdexcept>
#include <string>

namespace kx {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A binary or text stream could not be read as its format says (short read,
// a count larger than the bytes that remain, a bad tag).
class EReadError : public Exception {
  public:
    using Exception::Exception;
};

// A stream could not be written.
class EWriteError : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace kx
