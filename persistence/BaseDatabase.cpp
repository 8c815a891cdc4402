/*
 * Loads a list of data assets from one file each, upgrades old files and writes them back. On
 * waking, a version check decides whether migration runs, and then the normal load follows.
 * Loading sorts files into read, corrupt and not opened: corrupt ones are moved aside, while
 * unopened ones are barred from saving through `_unwritablePaths`. Only when no asset had anything
 * to load are all of them reset and saved, as on a first start.
 */
#include "persistence/BaseDatabase.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/reflect/ReflectDefine.h"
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

// Class "DataSO" at index 0 gives "DataSO_0.sdata" in the save folder. The index keeps two assets
// of one class apart, but it also means that reordering the saved list or renaming a type makes
// existing files go unfound.
std::string BaseDatabase::savePath(const std::string& className, size_t index) {
    return saveFolder() + className + "_" + std::to_string(index) + ".sdata";
}

std::string BaseDatabase::errorText(const std::exception& error) {
    return engine::demangledName(typeid(error)) + ": " + error.what();
}

void BaseDatabase::awake() {
    // Migration has to come first, since it needs the old files; the load below then reads what it
    // wrote.
    if (versionCheck()) migrateDB();
    engine::Log::info("[Database::Awake] Database is working on Device Mode.");
    loadGame();
}

bool BaseDatabase::versionCheck() {
    const int previous = getPreviousVersionNumber();
    // Zero or less means no earlier version is known, so there is nothing to migrate.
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
    // One slot per asset, matched by index. An empty slot tells `loadGame` to read that asset's
    // file instead.
    std::vector<std::optional<std::string>> migrated(_saveData.size());
    if (manager) manager->initialize(previous);
    else engine::Log::error("[Database::migrateDB] Error: no migration manager is set; files stay as they are.");
    for (size_t i = 0; manager && i < _saveData.size(); ++i) {
        // The try block is inside the loop so that one bad file costs only its own slot; the
        // unset-asset error below is caught and logged here too.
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
            migrated[i] = manager->migrate(json, fileName);
        } catch (const std::exception& e) {
            engine::Log::error("[Database::migrateDB] Error: " + errorText(e));
        }
    }
    if (manager) manager->release();
    // The migrated texts go into the assets, not to disk: each file is then written once, with
    // the new version, and the record that holds the version last, so a run stopped before that
    // final write migrates again from the untouched files.
    loadGame(migrated);
    // Must follow the load, which refills the assets and would put the old version back.
    setDBVersion(current);
    saveFiles(getDatabaseSO());
    engine::Log::info("[Database::migrateDB] Total " + std::to_string(_saveData.size()) + " files are updated!");
}

// Fills one asset from the migrated text if there is one, otherwise from its file, and reports how
// that went. A file that cannot be opened and one whose contents are bad are treated differently:
// the first stays in place and blocks saving, the second is moved so that saving can go on.
BaseDatabase::ReadResult BaseDatabase::readSaveFile(BaseScriptableObject& asset, const std::string& path,
                                                    const std::optional<std::string>& migratedText) {
    std::string json;
    if (migratedText) {
        json = *migratedText;
    } else {
        engine::Bytes bytes;
        try {
            bytes = engine::Files::readAll(path);
        } catch (const engine::FileError& e) {
            // Nothing was read, so nothing says the file is bad: it stays where it is, and this run
            // never writes over it (the player's progress may well be in it).
            _unwritablePaths.insert(path);
            // The asset runs on its reset values, which `saveFiles` will not write over the
            // unopened file.
            asset.reset();
            engine::Log::error("[Database::loadGame] " + std::string(e.what()) +
                               ". The file is left as it is and will not be saved during this run.");
            return ReadResult::NotOpened;
        }
        try {
            json = SaveFileFormat::read(bytes);
        } catch (const std::exception& e) {
            setAside(path, e.what());
            return ReadResult::Corrupt;
        }
    }
    try {
        engine::overwriteFromJsonText(asset, json);
        return ReadResult::Read;
    } catch (const std::exception& e) {
        // Migrated text can fail here too; the file moved is then the old one still on disk.
        setAside(path, e.what());
        return ReadResult::Corrupt;
    }
}

void BaseDatabase::setAside(const std::string& path, const std::string& reason) {
    // Keep the asset's values and the player's file: set it aside so that no save replaces it.
    // An earlier set-aside file is kept too: the next free name is taken.
    std::string aside = path + kCorruptSuffix;
    // Tries the plain suffix first, then the suffix with ".1", ".2" and so on.
    for (int n = 1; engine::Files::exists(aside); ++n) aside = path + kCorruptSuffix + "." + std::to_string(n);
    try {
        engine::Files::move(path, aside);
    } catch (const std::exception& moveError) {
        aside = std::string("nowhere (") + moveError.what() + ")";
    }
    engine::Log::error("[Database::loadGame] Could not read '" + path + "': " + reason + ". It was moved to " + aside +
                       ".");
}

void BaseDatabase::loadGame(const std::vector<std::optional<std::string>>& migrated) {
    int read = 0;
    int unreadable = 0;
    for (size_t i = 0; i < _saveData.size(); ++i) {
        BaseScriptableObject* asset = _saveData[i].get();
        if (!asset) continue;
        const std::string path = savePath(asset->reflectedType().name(), i);
        // An ordinary load has no migrated texts, so the bounds check yields an empty optional for
        // each asset.
        const std::optional<std::string> migratedText = i < migrated.size() ? migrated[i] : std::nullopt;
        // A missing file counts as neither read nor unreadable. If one asset of three has a file,
        // the other two keep their present values and no reset happens.
        if (!migratedText && !engine::Files::exists(path)) continue;
        if (readSaveFile(*asset, path, migratedText) == ReadResult::Read) ++read;
        else ++unreadable;
    }
    // A set-aside or unopenable file is not a first start: the assets keep their values rather
    // than reset and overwrite everything.
    if (read == 0 && unreadable == 0) reset();
}

// Saves at once, so a first start leaves files on disk for the next load to find.
void BaseDatabase::reset() {
    for (auto& asset : _saveData)
        if (asset) asset->reset();
    saveGame();
}

// Null matches no asset, so they are all written in list order.
void BaseDatabase::saveGame() { saveFiles(nullptr); }

void BaseDatabase::onApplicationQuit() {
    // Saved before the base class handles the quit.
    saveGame();
    Base::onApplicationQuit();
}

// Writes each asset to its own file, holding `writeLast` back until the others have been tried.
// Migration depends on this order: the new version reaches disk only after the other files.
void BaseDatabase::saveFiles(const BaseScriptableObject* writeLast) {
    auto save = [this](const BaseScriptableObject& asset, size_t index) {
        const std::string path = savePath(asset.reflectedType().name(), index);
        // `loadGame` could not open this file, so its contents are unknown and must not be
        // replaced.
        if (_unwritablePaths.count(path)) return;
        try {
            engine::Files::createDirectories(saveFolder());
            writeSaveFile(asset, path);
        } catch (const std::exception& e) {
            // One asset that cannot be written must not stop the others.
            engine::Log::error("[Database::saveGame] Could not save '" + path + "': " + e.what());
        }
    };
    std::optional<size_t> lastIndex;
    for (size_t i = 0; i < _saveData.size(); ++i) {
        const BaseScriptableObject* asset = _saveData[i].get();
        if (!asset) continue;
        if (asset == writeLast) lastIndex = i;
        else save(*asset, i);
    }
    // The index is set only if `writeLast` was found in the list, which also rules out
    // dereferencing null here.
    if (lastIndex) save(*writeLast, *lastIndex);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::BaseDatabase)
