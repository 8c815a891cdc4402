#pragma once
// The preference store: integers by key, kept in "prefs.json" in the data folder.

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// One store backed by one file. Every change is written at once, atomically, so a crash never
/// leaves a half-written file.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kCorruptSuffix = ".corrupt";

    /// Reads the file when it exists. A file that is not a JSON object is logged and moved aside to
    /// "<file>.corrupt", and the store starts empty. A value that is not a whole number in the
    /// 32-bit range is logged with its key; it reads as absent but is written back unchanged.
    explicit PreferenceStore(std::filesystem::path file);

    [[nodiscard]] int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
    /// A key that is not valid UTF-8 is refused (logged) and nothing changes.
    void setInt(const std::string& key, int32_t value);
    /// True when the key can be written to the file (valid UTF-8).
    [[nodiscard]] static bool isStorableKey(const std::string& key);
    [[nodiscard]] bool hasKey(const std::string& key) const { return _values.count(key) != 0; }
    void deleteKey(const std::string& key);
    void deleteAll();
    [[nodiscard]] const std::filesystem::path& file() const { return _file; }

private:
    void write() const;
    std::filesystem::path _file;
    std::map<std::string, int32_t> _values;
    /// Values of the file that are not integers in range, kept so that writing loses nothing.
    std::map<std::string, nlohmann::json> _unreadable;
    /// The file exists but could not be read (no permission, an I/O error).
    bool _keepFileThisRun = false;
};

/// The store of the current data folder (reopened when the folder changes, as between tests).
class Preferences {
public:
    static PreferenceStore& store();
    static int32_t getInt(const std::string& key, int32_t defaultValue = 0) { return store().getInt(key, defaultValue); }
    static void setInt(const std::string& key, int32_t value) { store().setInt(key, value); }
    static bool hasKey(const std::string& key) { return store().hasKey(key); }
    static void deleteKey(const std::string& key) { store().deleteKey(key); }
};

}  // namespace engine
