#pragma once
// The save database: writes each saved asset to a file of its own in the data folder, reads them
// back at start-up (upgrading old files through the migration steps first), and resets them on
// request. A game supplies the version handling (see Database).
//
// Files: <data folder>/savedata/<full class name>_<index>.sdata, each the asset's compact JSON
// text in a SaveFileFormat stream. Files are replaced atomically, and a file that cannot be read
// is moved aside to "<file>.corrupt" with an error in the log instead of ending the run.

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

    /// Writes every saved asset to its file. A failing asset is skipped; the others are written.
    void saveGame();
    /// Resets every saved asset, then saves.
    void reset();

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
    void loadGame();

    std::vector<engine::Ref<BaseScriptableObject>> _saveData;
    engine::Ref<DBMigrationManager> _migrationManager;

private:
    /// Reads one asset's file; false (with an error logged and the file set aside) when the file
    /// cannot be read or does not fit the asset.
    bool readSaveFile(BaseScriptableObject& asset, const std::string& path);

public:
    using Base = SingletonDontDestroy<BaseDatabase>;
    ENGINE_REFLECT(BaseDatabase, "Vexlo.BaseDatabase", Base, _saveData, _migrationManager)
};

}  // namespace Vexlo
