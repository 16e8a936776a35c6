#pragma once
// A text option of a process-wide option record. Option records are read by
// worker threads (the contingency and simulation workers, the message-log
// timer) while the main thread may change them through dialogs, files and
// scripts; a plain std::string would then be read while it is reallocated.
// Every access copies the text under a lock, so a reader always gets one
// whole value, the old or the new one.
#include <mutex>
#include <string>
#include <utility>

namespace kx {

class TOptionText {
  public:
    TOptionText() = default;
    TOptionText(std::string text) : value_(std::move(text)) {}   // NOLINT(implicit)
    TOptionText(const char* text) : value_(text ? text : "") {}  // NOLINT(implicit)
    TOptionText(const TOptionText& other) : value_(other.get()) {}
    TOptionText& operator=(const TOptionText& other) {
        if (this != &other) set(other.get());
        return *this;
    }
    TOptionText& operator=(std::string text) {
        set(std::move(text));
        return *this;
    }
    TOptionText& operator=(const char* text) {
        set(text ? text : "");
        return *this;
    }

    std::string get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return value_;
    }
    void set(std::string text) {
        std::lock_guard<std::mutex> lock(mutex_);
        value_.swap(text);
    }
    operator std::string() const { return get(); }  // NOLINT(implicit)
    bool operator==(const TOptionText& other) const { return get() == other.get(); }
    bool operator==(const std::string& other) const { return get() == other; }

  private:
    mutable std::mutex mutex_;
    std::string value_;
};

}  // namespace kx
