#include "persistence/BaseDatabase.h"

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "persistence/SaveFileFormat.h"

namespace Vexlo {

namespace {

void writeSaveFile(const BaseScriptableObject& asset, const std::string& path) {
    engine::Files::writeAtomically(path, SaveFileFormat::write(engine::toJsonText(asset)));
}

}  // namespace

std::string BaseDatabase::saveFolder() { return engine::DataFolder::pathText() + kSaveFolder; }

std::string BaseDatabase::savePath(const std::string& className, size_t index) {
    return saveFolder() + className + "_" + std::to_string(index) + ".sdata";
}

std::string BaseDatabase::errorText(const std::exception& error) {
    return engine::demangledName(typeid(error)) + ": " + error.what();
}

void BaseDatabase::awake() {
    if (versionCheck()) migrateDB();
    engine::Log::info("[Database::Awake] Database is working on Device Mode.");
    loadGame();
}

bool BaseDatabase::versionCheck() {
    const int previous = getPreviousVersionNumber();
    if (previous <= 0) {
        engine::Log::info("[Database::versionCheck] First Installation.");
        return false;
    }
    const int current = getDBVersion();
    if (previous < current) {
        engine::Log::info("[Database::versionCheck] UPDATE NEEDED! From Version 'v" + std::to_string(previous) +
                          "' To Version: 'v" + std::to_string(current) + "' ");
        return true;
    }
    engine::Log::info("[Database::versionCheck] Version: '" + std::to_string(current) + "' Version(Major 3 Digits): '" +
                      std::to_string(current / 1000) + "'");
    return false;
}

void BaseDatabase::migrateDB() {
    engine::Log::info("[Database::migrateDB] Migration started.");
    const int previous = getPreviousVersionNumber();
    const int current = getDBVersion();
    DBMigrationManager* manager = _migrationManager.get();
    if (manager) manager->initialize(previous);
    else engine::Log::error("[Database::migrateDB] Error: no migration manager is set; files stay as they are.");
    for (size_t i = 0; manager && i < _saveData.size(); ++i) {
        try {
            const std::string folder = saveFolder();
            BaseScriptableObject* asset = _saveData[i].get();
            if (!asset) throw std::runtime_error("saved asset " + std::to_string(i) + " is not set");
            const std::string fileName = asset->reflectedType().name();
            const std::string path = savePath(fileName, i);
            engine::Log::info("[Database::migrateDB] persistent data path: " + path);
            if (!engine::Files::directoryExists(folder)) {
                engine::Log::info("[Database::migrateDB] There is no such a directory at " + folder);
                continue;
            }
            const std::string json = SaveFileFormat::read(engine::Files::readAll(path));
            const std::string migrated = manager->migrate(json, fileName);
            engine::Files::writeAtomically(path, SaveFileFormat::write(migrated));
        } catch (const std::exception& e) {
            engine::Log::error("[Database::migrateDB] Error: " + errorText(e));
        }
    }
    if (manager) manager->release();
    loadGame();
    setDBVersion(current);
    saveGame();
    engine::Log::info("[Database::migrateDB] Total " + std::to_string(_saveData.size()) + " files are updated!");
}

bool BaseDatabase::readSaveFile(BaseScriptableObject& asset, const std::string& path) {
    try {
        const std::string json = SaveFileFormat::read(engine::Files::readAll(path));
        engine::overwriteFromJsonText(asset, json);
        return true;
    } catch (const std::exception& e) {
        // Keep the asset's values and the player's file: set it aside so that no save replaces it.
        // An earlier set-aside file is kept too: the next free name is taken.
        std::string aside = path + kCorruptSuffix;
        for (int n = 1; engine::Files::exists(aside); ++n) aside = path + kCorruptSuffix + "." + std::to_string(n);
        try {
            engine::Files::move(path, aside);
        } catch (const std::exception& moveError) {
            aside = std::string("nowhere (") + moveError.what() + ")";
        }
        engine::Log::error("[Database::loadGame] Could not read '" + path + "': " + e.what() + ". It was moved to " +
                           aside + ".");
        return false;
    }
}

void BaseDatabase::loadGame() {
    int read = 0;
    int unreadable = 0;
    for (size_t i = 0; i < _saveData.size(); ++i) {
        BaseScriptableObject* asset = _saveData[i].get();
        if (!asset) continue;
        const std::string path = savePath(asset->reflectedType().name(), i);
        if (!engine::Files::exists(path)) continue;
        if (readSaveFile(*asset, path)) ++read;
        else ++unreadable;
    }
    // A set-aside file is not a first start: the assets keep their values rather than reset.
    if (read == 0 && unreadable == 0) reset();
}

void BaseDatabase::reset() {
    for (auto& asset : _saveData)
        if (asset) asset->reset();
    saveGame();
}

void BaseDatabase::saveGame() {
    for (size_t i = 0; i < _saveData.size(); ++i) {
        try {
            BaseScriptableObject* asset = _saveData[i].get();
            if (!asset) continue;
            engine::Files::createDirectories(saveFolder());
            writeSaveFile(*asset, savePath(asset->reflectedType().name(), i));
        } catch (const std::exception&) {
            // One asset that cannot be written must not stop the others.
        }
    }
}

}  // namespace Vexlo
