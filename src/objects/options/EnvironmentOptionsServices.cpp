#include "objects/options/EnvironmentOptionsServices.hpp"

#include "core/io/Stream.hpp"

namespace kx {

namespace {

std::unique_ptr<TVmOutageBlinkingInfo>& blinkingSlot() {
    static std::unique_ptr<TVmOutageBlinkingInfo> info = std::make_unique<TVmOutageBlinkingInfo>();
    return info;
}

std::function<void()>& blinkNotifier() {
    static std::function<void()> n;
    return n;
}

constexpr char kPathDelimiter = '|';
constexpr char kPathQuote = '\'';

}  // namespace

void TVmOutageBlinkingInfo::store(TStream& s) const {
    s.WriteValue<int32_t>(interval_);
    s.WriteValue<int32_t>(color_);
    s.WriteValue<uint8_t>(active_ ? 1 : 0);
}

TVmOutageBlinkingInfo TVmOutageBlinkingInfo::load(TStream& s, int32_t /*version*/) {
    s.RequireRemaining(9, "outage blinking settings");
    TVmOutageBlinkingInfo info;
    info.interval_ = s.ReadValue<int32_t>();
    info.color_ = s.ReadValue<int32_t>();
    info.active_ = s.ReadValue<uint8_t>() != 0;
    return info;
}

void TVmOutageBlinkingInfo::notifyAllBlinkTimers() {
    if (blinkNotifier()) blinkNotifier()();
}

void TVmOutageBlinkingInfo::setBlinkTimerNotifier(std::function<void()> notifier) {
    blinkNotifier() = std::move(notifier);
}

TVmOutageBlinkingInfo* GlobalOutageBlinkingInfo() {
    return blinkingSlot().get();
}

void SetGlobalOutageBlinkingInfo(std::unique_ptr<TVmOutageBlinkingInfo> info) {
    blinkingSlot() = std::move(info);
}

TVmShortCutActionList& ShortCutActions() {
    static TVmShortCutActionList list;
    return list;
}

std::string TWideFileNameBrowsingPath::DelimitedText() const {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += kPathDelimiter;
        const std::string& s = items[i];
        if (s.find(kPathDelimiter) == std::string::npos &&
            s.find(kPathQuote) == std::string::npos) {
            out += s;
            continue;
        }
        out += kPathQuote;
        for (char c : s) {
            if (c == kPathQuote) out += kPathQuote;
            out += c;
        }
        out += kPathQuote;
    }
    return out;
}

void TWideFileNameBrowsingPath::SetDelimitedText(const std::string& text) {
    items.clear();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        std::string item;
        if (text[i] == kPathQuote) {
            ++i;
            while (i < n) {
                if (text[i] == kPathQuote) {
                    if (i + 1 < n && text[i + 1] == kPathQuote) {
                        item += kPathQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Anything between the closing quote and the delimiter belongs
            // to the item as well.
            while (i < n && text[i] != kPathDelimiter)
                item += text[i++];
        } else {
            while (i < n && text[i] != kPathDelimiter)
                item += text[i++];
        }
        items.push_back(std::move(item));
        if (i < n) {
            ++i;  // the delimiter
            if (i == n) items.emplace_back();
        }
    }
}

TWideFileNameBrowsingPath& OnelineBrowsingPath() {
    static TWideFileNameBrowsingPath path;
    return path;
}

}  // namespace kx
