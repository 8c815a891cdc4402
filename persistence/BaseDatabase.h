#pragma once
// The save database: writes each saved asset to a file of its own in the data folder, reads them
// back at start-up (upgrading old files through the migration steps first), and resets them on
// request. A game supplies the version handling (see Database).
//
// Files: <data folder>/savedata/<full class name>_<index>.sdata, each the asset's compact JSON
// text in a SaveFileFormat stream. Files are replaced atomically. A file whose bytes were read
// and found unreadable is moved aside to "<file>.corrupt" with an error in the log instead of
// ending the run; a file that cannot be opened or read at all stays where it is and is not
// written for the rest of the run. A save that fails logs one error naming the file.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/SingletonDontDestroy.h"
#include "engine/reflect/Reflect.h"
#include "persistence/BaseScriptableObject.h"
#include "persistence/DBMigrationManager.h"

namespace Vexlo {

class BaseDatabase : public SingletonDontDestroy<BaseDatabase> {
public:
    static constexpr const char* kSaveFolder = "/savedata/";
    static constexpr const char* kCorruptSuffix = ".corrupt";

    /// The start-up sequence. It replaces the singleton's creation step: the database does not
    /// record itself and stays in its scene; the accessor finds it in the loaded scenes.
    void awake() override;

    [[nodiscard]] const std::vector<engine::Ref<BaseScriptableObject>>& saveData() const { return _saveData; }
    [[nodiscard]] DBMigrationManager* migrationManager() const { return _migrationManager.get(); }

    [[nodiscard]] virtual BaseScriptableObject* getDatabaseSO() = 0;
    [[nodiscard]] virtual int getDBVersion() = 0;
    virtual void setDBVersion(int version) = 0;
    /// The version stored in the record's save file; 0 when there is none or it cannot be read.
    [[nodiscard]] virtual int getPreviousVersionNumber() = 0;

    /// Writes every saved asset to its file. A failing asset is logged and skipped; the others are
    /// written. Files that could not be opened at start-up are left alone.
    void saveGame();
    /// Resets every saved asset, then saves.
    void reset();
    /// Quitting (a closed window, the process asked to end) writes the save, so no change made
    /// in memory since the last save is lost; then the singleton answers none.
    void onApplicationQuit() override;

    /// "<data folder>/savedata/".
    [[nodiscard]] static std::string saveFolder();
    /// "<data folder>/savedata/<className>_<index>.sdata".
    [[nodiscard]] static std::string savePath(const std::string& className, size_t index);
    /// "kind: message" of an error, as the log shows it.
    [[nodiscard]] static std::string errorText(const std::exception& error);

protected:
    /// True when the stored version is older than the build's.
    bool versionCheck();
    void migrateDB();
    /// Reads every asset's file, or the migrated text given for it instead.
    void loadGame(const std::vector<std::optional<std::string>>& migrated = {});

    std::vector<engine::Ref<BaseScriptableObject>> _saveData;
    engine::Ref<DBMigrationManager> _migrationManager;

private:
    enum class ReadResult { Read, Corrupt, NotOpened };
    /// Reads one asset's file (or its migrated text). Corrupt (logged, file set aside) when the
    /// bytes do not make a save file that fits the asset; NotOpened (logged, file left alone and
    /// never written in this run, the asset reset in memory) when the file cannot be opened or read.
    ReadResult readSaveFile(BaseScriptableObject& asset, const std::string& path,
                            const std::optional<std::string>& migratedText);
    void setAside(const std::string& path, const std::string& reason);
    /// Writes every asset, `writeLast` (when it is one of them) after all the others.
    void saveFiles(const BaseScriptableObject* writeLast);

    /// Save files that could not be opened at start-up: never written over in this run.
    std::set<std::string> _unwritablePaths;

public:
    using Base = SingletonDontDestroy<BaseDatabase>;
    ENGINE_REFLECT(BaseDatabase, "Vexlo.BaseDatabase", Base, _saveData, _migrationManager)
};

}  // namespace Vexlo
