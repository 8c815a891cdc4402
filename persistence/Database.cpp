/*
 * Reaches the version number in two places: the loaded first record and that record's save file.
 * The loaded record is demanded and its absence raises, while a missing, empty or unreadable file
 * is tolerated.
 */
#include "persistence/Database.h"

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/storage/Files.h"
#include "persistence/SaveFileFormat.h"

DataSO& Database::dataSO() {
    auto* record = _saveData.empty() ? nullptr : dynamic_cast<DataSO*>(_saveData.front().get());
    if (!record) throw std::runtime_error("[Database::getDatabaseSO] DataSO could not be found!");
    return *record;
}

int Database::getPreviousVersionNumber() {
    // Reading into a separate record leaves the loaded one untouched.
    DataSO fresh;
    const std::string path = savePath(fresh.reflectedType().name(), 0);
    if (engine::Files::exists(path)) {
        try {
            if (engine::Files::length(path) == 0)
                engine::Log::info("[Database::getPreviousVersionNumber] file.Length = 0 ");
            else
                engine::overwriteFromJsonText(fresh, Vexlo::SaveFileFormat::read(engine::Files::readAll(path)));
        } catch (const std::exception& e) {
            engine::Log::info("[Database::getPreviousVersionNumber] Error: " + errorText(e));
        }
    }
    // The cast makes the field accessor yield its Value, since std::get can't deduce a variant
    // through a conversion.
    return std::get<int32_t>(static_cast<engine::Value>(fresh["version"]));
}

ENGINE_REFLECT_DEFINE(Database)
