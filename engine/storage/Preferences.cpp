#include "engine/storage/Preferences.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

/// The value as a 32-bit integer, or none when it is anything else (a fraction, a boolean, a
/// text, a number out of range).
std::optional<int32_t> wholeNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(number);
    }
    return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    if (!Files::exists(_file.string())) return;
    const std::string path = _file.string();
    Bytes bytes;
    try {
        bytes = Files::readAll(path);
    } catch (const FileError& e) {
        // Not read, so not known to be broken: the file stays as it is and this run writes none.
        _keepFileThisRun = true;
        Log::error(std::string("[PreferenceStore] ") + e.what() +
                   ". The file is left as it is and will not be written during this run.");
        return;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes.begin(), bytes.end());
        if (!json.is_object()) throw std::runtime_error("the file does not hold an object of keys");
    } catch (const std::exception& e) {
        // Keep the bytes for whoever wants them back; the store starts empty and writes a new file.
        std::string aside = path + ".corrupt";
        for (int n = 1; Files::exists(aside); ++n) aside = path + ".corrupt." + std::to_string(n);
        try {
            Files::move(path, aside);
        } catch (const FileError& moveError) {
            aside = std::string("nowhere (") + moveError.what() + ")";
        }
        Log::error("[PreferenceStore] Could not read '" + path + "': " + e.what() + ". It was moved to " + aside + ".");
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (const std::optional<int32_t> number = wholeNumber(value)) {
            _values[key] = *number;
        } else {
            // Kept as it is and written back, so nothing of the file is lost.
            _unreadable[key] = value;
            Log::error("[PreferenceStore] '" + key + "' in '" + path +
                       "' is not a whole number in the 32-bit range: " + value.dump());
        }
    }
}

bool PreferenceStore::isStorableKey(const std::string& key) {
    // The file is JSON text: a key must be valid UTF-8 to be written at all.
    try {
        (void)nlohmann::json(key).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

int32_t PreferenceStore::getInt(const std::string& key, int32_t defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void PreferenceStore::setInt(const std::string& key, int32_t value) {
    if (!isStorableKey(key)) {
        // Kept out of the store: one such key would stop every later write of the file.
        Log::error("[PreferenceStore::setInt] The key is not valid UTF-8 text and is not stored.");
        return;
    }
    _values[key] = value;
    _unreadable.erase(key);
    write();
}

void PreferenceStore::deleteKey(const std::string& key) {
    const bool erased = _values.erase(key) + _unreadable.erase(key) > 0;
    if (erased) write();
}

void PreferenceStore::deleteAll() {
    _values.clear();
    _unreadable.clear();
    write();
}

void PreferenceStore::write() const {
    if (_keepFileThisRun) return;  // values live in memory only; the unread file must not be replaced
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : _unreadable) json[key] = value;
    for (auto& [key, value] : _values) json[key] = value;
    const std::string text = json.dump();
    try {
        if (_file.has_parent_path()) Files::createDirectories(_file.parent_path().string());
        Files::writeAtomically(_file.string(), Bytes(text.begin(), text.end()));
    } catch (const FileError& e) {
        // The value stays in memory for this run.
        Log::error(std::string("[PreferenceStore] ") + e.what());
    }
}

PreferenceStore& Preferences::store() {
    static std::unique_ptr<PreferenceStore> current;
    const std::filesystem::path file = DataFolder::path() / PreferenceStore::kFileName;
    if (!current || current->file() != file) current = std::make_unique<PreferenceStore>(file);
    return *current;
}

}  // namespace engine
