#pragma once
// The preference store: integers by key, kept in "prefs.json" in the data folder.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

/// One store backed by one file. Every change is written at once, atomically, so a crash never
/// leaves a half-written file.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kCorruptSuffix = ".corrupt";

    /// Reads the file when it exists; an unreadable file is moved aside to "<file>.corrupt" (or
    /// the next free ".corrupt.N"), logged, and the store starts empty.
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
