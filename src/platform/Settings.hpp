#pragma once
// The settings store that stands in for the registry. Values live under key
// paths written as in the registry ("Software\\Velmora\\Kexon\\Options"; keys
// and value names compare without regard to ASCII case) and have one of four
// kinds: string, integer, binary or Boolean.
//
// The current user's values are kept in a text file, settings.ini, in the
// folder $KEXON_HOME, else $XDG_CONFIG_HOME/kexon, else ~/.config/kexon.
// A machine-wide file (default /etc/kexon/settings.ini) is only read: a key
// that the user's file does not have is looked up there.
//
// Every write goes to disk at once, through a temporary file renamed over the
// old one, so a reader in any process sees either the old or the new file,
// never a half-written one. Writers of several processes take turns through
// a lock file; a reader notices a file that another process changed and
// reads it again. One object may be used from several threads.
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <variant>
#include <vector>

namespace kx::platform {

enum class SettingKind { String, Integer, Binary, Bool };

class Settings {
  public:
    using Value = std::variant<std::string, int64_t, std::vector<uint8_t>, bool>;

    // The folder of the user's settings (see above); "" when no folder can be
    // named (no variable set and no home folder).
    static std::string userFolder();
    static std::string defaultUserFile();
    static std::string defaultMachineFile();
    // The process-wide store on the default files.
    static Settings& instance();

    explicit Settings(std::string userFile, std::string machineFile = {});
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    const std::string& userFile() const { return user_.file; }
    const std::string& machineFile() const { return machine_.file; }

    bool keyExists(const std::string& key) const;
    bool valueExists(const std::string& key, const std::string& name) const;
    std::optional<SettingKind> valueKind(const std::string& key, const std::string& name) const;
    std::optional<Value> readValue(const std::string& key, const std::string& name) const;

    // Typed reads give the default when the value is missing or of another
    // kind; a Boolean also reads from an integer (non-zero is true).
    std::string readString(const std::string& key, const std::string& name,
                           const std::string& defaultValue = {}) const;
    int64_t readInteger(const std::string& key, const std::string& name,
                        int64_t defaultValue = 0) const;
    bool readBool(const std::string& key, const std::string& name, bool defaultValue = false) const;
    std::vector<uint8_t> readBinary(const std::string& key, const std::string& name) const;

    // Names as first written, in the order of the file.
    std::vector<std::string> valueNames(const std::string& key) const;
    // The names of the keys directly below the key.
    std::vector<std::string> subKeyNames(const std::string& key) const;

    // Writes go to the user's file and raise kx::EWriteError when it cannot
    // be written; the store then keeps what the file holds.
    void writeString(const std::string& key, const std::string& name, const std::string& value);
    void writeInteger(const std::string& key, const std::string& name, int64_t value);
    void writeBool(const std::string& key, const std::string& name, bool value);
    void writeBinary(const std::string& key, const std::string& name,
                     const std::vector<uint8_t>& value);
    void writeValue(const std::string& key, const std::string& name, const Value& value);
    void createKey(const std::string& key);
    // True when something was removed. deleteKey removes the sub-keys too.
    bool deleteValue(const std::string& key, const std::string& name);
    bool deleteKey(const std::string& key);

    // Lines of the files that could not be read (skipped).
    int32_t skippedLines() const;

  private:
    struct Entry {
        std::string name;
        Value value;
    };
    struct Key {
        std::string path;  // as first written
        std::vector<Entry> values;
    };
    struct FileStamp {
        bool exists = false;
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        int64_t ctimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Store {
        std::string file;
        std::map<std::string, Key> keys;  // by normalised (lower-case) path
        FileStamp stamp;
        bool loaded = false;
        int32_t skipped = 0;
    };

    static FileStamp stampOf(const std::string& file);
    static void load(Store& store);
    static std::string serialise(const Store& store);
    // Reads a store again when its file changed since it was read.
    void refresh() const;
    // The store to read the key from: the user's when it has the key.
    const Key* findKey(const std::string& normalisedKey) const;
    const Entry* findEntry(const std::string& key, const std::string& name) const;
    template <class Change>
    bool modify(Change change);

    mutable std::shared_mutex mutex_;
    mutable Store user_;
    mutable Store machine_;
};

}  // namespace kx::platform
