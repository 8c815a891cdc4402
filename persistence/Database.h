#pragma once
// The game's save database: the version lives in its saved record, DataSO, the first saved asset.

#include <stdexcept>

#include "persistence/BaseDataSO.h"
#include "persistence/BaseDatabase.h"

class Database : public Vexlo::BaseDatabase {
public:
    /// The first saved asset; raises std::runtime_error when it is not a DataSO.
    [[nodiscard]] Vexlo::BaseScriptableObject* getDatabaseSO() override { return &dataSO(); }
    [[nodiscard]] int getDBVersion() override { return dataSO().version; }
    void setDBVersion(int version) override { dataSO().version = version; }
    [[nodiscard]] int getPreviousVersionNumber() override;

    ENGINE_REFLECT(Database, "Database", Vexlo::BaseDatabase)

private:
    DataSO& dataSO();
};
