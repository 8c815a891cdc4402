#include "engine/storage/Preferences.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "engine/base/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    if (!Files::exists(_file.string())) return;
    try {
        Bytes bytes = Files::readAll(_file.string());
        auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
        for (auto& [key, value] : json.items()) _values[key] = value.get<int32_t>();
    } catch (const std::exception& e) {
        _values.clear();
        // The next change replaces the file: keep the unreadable one aside so that nothing in it
        // is lost (an earlier one stays too; the next free name is taken).
        std::string aside = _file.string() + kCorruptSuffix;
        for (int n = 1; Files::exists(aside); ++n) aside = _file.string() + kCorruptSuffix + "." + std::to_string(n);
        try {
            Files::move(_file.string(), aside);
        } catch (const std::exception& moveError) {
            aside = std::string("nowhere (") + moveError.what() + ")";
        }
        Log::error("[PreferenceStore] Could not read '" + _file.string() + "': " + e.what() + ". It was moved to " +
                   aside + " and the preferences start empty.");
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
    write();
}

void PreferenceStore::deleteKey(const std::string& key) {
    if (_values.erase(key)) write();
}

void PreferenceStore::deleteAll() {
    _values.clear();
    write();
}

void PreferenceStore::write() const {
    nlohmann::json json = nlohmann::json::object();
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
