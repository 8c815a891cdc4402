#pragma once
// Finds, orders and runs the migration steps carried by the root of a template.

#include <string>
#include <vector>

#include "core/BaseSingleton.h"
#include "engine/assets/Prefab.h"
#include "engine/reflect/Reflect.h"
#include "persistence/BaseMigration.h"

namespace Vexlo {

class DBMigrationManager : public BaseSingleton<DBMigrationManager> {
public:
    /// Instantiates the template and keeps the steps whose number is greater than the first
    /// three digits of `currentDBVersion`, in ascending order.
    void initialize(int currentDBVersion);
    /// Runs every kept step over `json` in order; a step's error reaches the caller.
    std::string migrate(std::string json, const std::string& fileName);
    /// Forgets the steps and destroys the template instance.
    void release();

    /// "100000" gives 100, "25" gives 250 (padded on the right to 6 digits), "1234567" gives 123.
    [[nodiscard]] static int bringThreeDigitsVersion(int version);

    /// The kept steps in run order; they are components of the template instance.
    [[nodiscard]] const std::vector<engine::Ref<BaseMigration>>& versionMigrationList() const {
        return _versionMigrationList;
    }

private:
    engine::Ref<engine::Prefab> _versionPrefab;
    std::vector<engine::Ref<BaseMigration>> _versionMigrationList;
    engine::Ref<engine::SceneObject> _runtimeGeneratedVersionPrefab;

public:
    using Base = BaseSingleton<DBMigrationManager>;
    ENGINE_REFLECT(DBMigrationManager, "Vexlo.DBMigrationManager", Base, _versionPrefab)
};

}  // namespace Vexlo
