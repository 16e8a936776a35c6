#include "platform/Settings.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/Exception.hpp"

namespace kx::platform {

namespace {

constexpr const char* kFileName = "settings.ini";
constexpr const char* kHeader = "; Kexon settings: [key path], then name=kind:value lines\n";
// A settings file larger than this is not read (it cannot be one of ours).
constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        c = lowerAscii(c);
    return r;
}

// Key paths: parts separated by backslashes; empty parts (leading, trailing
// or doubled backslashes) are dropped.
std::string cleanPath(const std::string& key) {
    std::string out;
    std::size_t i = 0;
    while (i < key.size()) {
        std::size_t j = key.find('\\', i);
        if (j == std::string::npos) j = key.size();
        if (j > i) {
            if (!out.empty()) out += '\\';
            out.append(key, i, j - i);
        }
        i = j + 1;
    }
    return out;
}

std::string normalisedPath(const std::string& key) {
    return lowerCase(cleanPath(key));
}

bool needsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']';
}

std::string escape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (needsEscape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

bool parseInteger(const std::string& s, int64_t& value) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    value = v;
    return true;
}

bool parseHex(const std::string& s, std::vector<uint8_t>& out) {
    if (s.size() % 2 != 0) return false;
    out.clear();
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

std::string encodeValue(const Settings::Value& v) {
    static const char* hex = "0123456789abcdef";
    switch (v.index()) {
        case 0:
            return "str:" + escape(std::get<std::string>(v));
        case 1:
            return "int:" + std::to_string(std::get<int64_t>(v));
        case 2: {
            std::string out = "bin:";
            for (uint8_t b : std::get<std::vector<uint8_t>>(v)) {
                out += hex[b >> 4];
                out += hex[b & 15];
            }
            return out;
        }
        default:
            return std::get<bool>(v) ? "bool:1" : "bool:0";
    }
}

bool decodeValue(const std::string& s, Settings::Value& v) {
    std::size_t colon = s.find(':');
    if (colon == std::string::npos) return false;
    std::string kind = s.substr(0, colon), data = s.substr(colon + 1);
    if (kind == "str") {
        std::string text;
        if (!unescape(data, text)) return false;
        v = std::move(text);
        return true;
    }
    if (kind == "int") {
        int64_t i = 0;
        if (!parseInteger(data, i)) return false;
        v = i;
        return true;
    }
    if (kind == "bin") {
        std::vector<uint8_t> bytes;
        if (!parseHex(data, bytes)) return false;
        v = std::move(bytes);
        return true;
    }
    if (kind == "bool" && (data == "0" || data == "1")) {
        v = data == "1";
        return true;
    }
    return false;
}

// Holds the inter-process write lock of a settings file while it lives.
class FileLock {
  public:
    explicit FileLock(const std::string& file) {
        fd_ = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_ = -1;
};

// Writes the text to a temporary file beside the target, flushes it to disk
// and renames it over the target. Raises EWriteError on any failure and then
// leaves the target as it was.
void writeFileAtomically(const std::string& file, const std::string& text) {
    static std::atomic<uint32_t> counter{0};
    std::filesystem::path target(file);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp =
        file + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw EWriteError("Cannot write the settings file " + file + ": " + std::strerror(errno));
    }
    const char* p = text.data();
    std::size_t left = text.size();
    int err = 0;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), file.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        throw EWriteError("Cannot write the settings file " + file + ": " + std::strerror(err));
    }
}

}  // namespace

std::string Settings::userFolder() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    std::string home = env("KEXON_HOME");
    if (!home.empty()) return home;
    std::string xdg = env("XDG_CONFIG_HOME");
    if (!xdg.empty()) return xdg + "/kexon";
    std::string h = env("HOME");
    if (!h.empty()) return h + "/.config/kexon";
    return {};
}

std::string Settings::defaultUserFile() {
    std::string folder = userFolder();
    return folder.empty() ? std::string() : folder + "/" + kFileName;
}

std::string Settings::defaultMachineFile() {
    return std::string("/etc/kexon/") + kFileName;
}

Settings& Settings::instance() {
    static Settings settings(defaultUserFile(), defaultMachineFile());
    return settings;
}

Settings::Settings(std::string userFile, std::string machineFile) {
    user_.file = std::move(userFile);
    machine_.file = std::move(machineFile);
}

Settings::FileStamp Settings::stampOf(const std::string& file) {
    FileStamp s;
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0) return s;
    s.exists = true;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

void Settings::load(Store& store) {
    store.keys.clear();
    store.skipped = 0;
    store.loaded = true;
    store.stamp = stampOf(store.file);
    if (!store.stamp.exists || store.stamp.size > kMaxFileBytes) return;
    std::FILE* f = std::fopen(store.file.c_str(), "rb");
    if (!f) return;
    std::string text;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 &&
           static_cast<int64_t>(text.size() + n) <= kMaxFileBytes) {
        text.append(buf, n);
    }
    std::fclose(f);

    Key* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string path;
            if (line.back() != ']' || !unescape(line.substr(1, line.size() - 2), path)) {
                current = nullptr;
                ++store.skipped;
                continue;
            }
            path = cleanPath(path);
            Key& k = store.keys[lowerCase(path)];
            if (k.path.empty()) k.path = path;
            current = &k;
            continue;
        }
        std::size_t eq = line.find('=');
        std::string name;
        Value value;
        if (!current || eq == std::string::npos || !unescape(line.substr(0, eq), name) ||
            !decodeValue(line.substr(eq + 1), value)) {
            ++store.skipped;
            continue;
        }
        std::string lname = lowerCase(name);
        bool replaced = false;
        for (Entry& e : current->values) {
            if (lowerCase(e.name) == lname) {
                e.value = std::move(value);
                replaced = true;
                break;
            }
        }
        if (!replaced) current->values.push_back(Entry{name, std::move(value)});
    }
}

std::string Settings::serialise(const Store& store) {
    std::string out = kHeader;
    for (const auto& [norm, key] : store.keys) {
        out += "\n[" + escape(key.path) + "]\n";
        for (const Entry& e : key.values) {
            out += escape(e.name) + "=" + encodeValue(e.value) + "\n";
        }
    }
    return out;
}

void Settings::refresh() const {
    FileStamp u = stampOf(user_.file);
    FileStamp m = stampOf(machine_.file);
    {
        std::shared_lock<std::shared_mutex> lock(mutex_);
        if (user_.loaded && machine_.loaded && user_.stamp == u && machine_.stamp == m) return;
    }
    std::unique_lock<std::shared_mutex> lock(mutex_);
    if (!user_.loaded || !(user_.stamp == stampOf(user_.file))) load(user_);
    if (!machine_.loaded || !(machine_.stamp == stampOf(machine_.file))) load(machine_);
}

const Settings::Key* Settings::findKey(const std::string& normalisedKey) const {
    auto it = user_.keys.find(normalisedKey);
    if (it != user_.keys.end()) return &it->second;
    it = machine_.keys.find(normalisedKey);
    if (it != machine_.keys.end()) return &it->second;
    return nullptr;
}

const Settings::Entry* Settings::findEntry(const std::string& key, const std::string& name) const {
    const Key* k = findKey(normalisedPath(key));
    if (!k) return nullptr;
    std::string lname = lowerCase(name);
    for (const Entry& e : k->values) {
        if (lowerCase(e.name) == lname) return &e;
    }
    return nullptr;
}

bool Settings::keyExists(const std::string& key) const {
    refresh();
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return findKey(normalisedPath(key)) != nullptr;
}

bool Settings::valueExists(const std::string& key, const std::string& name) const {
    return readValue(key, name).has_value();
}

std::optional<SettingKind> Settings::valueKind(const std::string& key,
                                               const std::string& name) const {
    auto v = readValue(key, name);
    if (!v) return std::nullopt;
    return static_cast<SettingKind>(v->index());
}

std::optional<Settings::Value> Settings::readValue(const std::string& key,
                                                   const std::string& name) const {
    refresh();
    std::shared_lock<std::shared_mutex> lock(mutex_);
    const Entry* e = findEntry(key, name);
    if (!e) return std::nullopt;
    return e->value;
}

std::string Settings::readString(const std::string& key, const std::string& name,
                                 const std::string& defaultValue) const {
    auto v = readValue(key, name);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return defaultValue;
}

int64_t Settings::readInteger(const std::string& key, const std::string& name,
                              int64_t defaultValue) const {
    auto v = readValue(key, name);
    if (v && std::holds_alternative<int64_t>(*v)) return std::get<int64_t>(*v);
    return defaultValue;
}

bool Settings::readBool(const std::string& key, const std::string& name, bool defaultValue) const {
    auto v = readValue(key, name);
    if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
    if (v && std::holds_alternative<int64_t>(*v)) return std::get<int64_t>(*v) != 0;
    return defaultValue;
}

std::vector<uint8_t> Settings::readBinary(const std::string& key, const std::string& name) const {
    auto v = readValue(key, name);
    if (v && std::holds_alternative<std::vector<uint8_t>>(*v)) {
        return std::get<std::vector<uint8_t>>(*v);
    }
    return {};
}

std::vector<std::string> Settings::valueNames(const std::string& key) const {
    refresh();
    std::shared_lock<std::shared_mutex> lock(mutex_);
    std::vector<std::string> names;
    if (const Key* k = findKey(normalisedPath(key))) {
        for (const Entry& e : k->values)
            names.push_back(e.name);
    }
    return names;
}

std::vector<std::string> Settings::subKeyNames(const std::string& key) const {
    refresh();
    std::shared_lock<std::shared_mutex> lock(mutex_);
    std::string prefix = normalisedPath(key);
    if (!prefix.empty()) prefix += '\\';
    std::vector<std::string> names;
    auto collect = [&](const Store& store) {
        for (const auto& [norm, k] : store.keys) {
            if (norm.size() <= prefix.size() || norm.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            std::string rest = k.path.substr(prefix.size());
            std::string child = rest.substr(0, rest.find('\\'));
            bool seen = false;
            for (const auto& n : names)
                seen = seen || lowerCase(n) == lowerCase(child);
            if (!seen) names.push_back(child);
        }
    };
    collect(user_);
    collect(machine_);
    return names;
}

template <class Change>
bool Settings::modify(Change change) {
    if (user_.file.empty()) throw EWriteError("No folder for the user's settings file");
    std::unique_lock<std::shared_mutex> lock(mutex_);
    FileLock fileLock(user_.file);
    // Another process may have written since this one read the file.
    if (!user_.loaded || !(user_.stamp == stampOf(user_.file))) load(user_);
    if (!change(user_)) return false;
    try {
        writeFileAtomically(user_.file, serialise(user_));
    } catch (...) {
        load(user_);
        throw;
    }
    user_.stamp = stampOf(user_.file);
    return true;
}

void Settings::writeValue(const std::string& key, const std::string& name, const Value& value) {
    modify([&](Store& store) {
        std::string path = cleanPath(key);
        Key& k = store.keys[lowerCase(path)];
        if (k.path.empty()) k.path = path;
        std::string lname = lowerCase(name);
        for (Entry& e : k.values) {
            if (lowerCase(e.name) == lname) {
                e.value = value;
                return true;
            }
        }
        k.values.push_back(Entry{name, value});
        return true;
    });
}

void Settings::writeString(const std::string& key, const std::string& name,
                           const std::string& value) {
    writeValue(key, name, Value(value));
}

void Settings::writeInteger(const std::string& key, const std::string& name, int64_t value) {
    writeValue(key, name, Value(value));
}

void Settings::writeBool(const std::string& key, const std::string& name, bool value) {
    writeValue(key, name, Value(value));
}

void Settings::writeBinary(const std::string& key, const std::string& name,
                           const std::vector<uint8_t>& value) {
    writeValue(key, name, Value(value));
}

void Settings::createKey(const std::string& key) {
    modify([&](Store& store) {
        std::string path = cleanPath(key);
        auto [it, inserted] = store.keys.try_emplace(lowerCase(path));
        if (inserted) it->second.path = path;
        return inserted;
    });
}

bool Settings::deleteValue(const std::string& key, const std::string& name) {
    return modify([&](Store& store) {
        auto it = store.keys.find(normalisedPath(key));
        if (it == store.keys.end()) return false;
        auto& values = it->second.values;
        std::string lname = lowerCase(name);
        for (auto v = values.begin(); v != values.end(); ++v) {
            if (lowerCase(v->name) == lname) {
                values.erase(v);
                return true;
            }
        }
        return false;
    });
}

bool Settings::deleteKey(const std::string& key) {
    return modify([&](Store& store) {
        std::string norm = normalisedPath(key);
        if (norm.empty()) return false;
        bool removed = false;
        for (auto it = store.keys.begin(); it != store.keys.end();) {
            const std::string& k = it->first;
            if (k == norm || (k.size() > norm.size() && k.compare(0, norm.size(), norm) == 0 &&
                              k[norm.size()] == '\\')) {
                it = store.keys.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
        return removed;
    });
}

int32_t Settings::skippedLines() const {
    refresh();
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return user_.skipped + machine_.skipped;
}

}  // namespace kx::platform
