/*
 * Selects the migration steps newer than a given version and runs JSON text through them. The
 * steps are components of a template instance, so initialize has to come before migrate, and
 * release ends their use by destroying that instance. Between those calls migrate can serve
 * several files with the same list.
 */
#include "persistence/DBMigrationManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/assets/Instantiate.h"
#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/reflect/ReflectDefine.h"

namespace Vexlo {

int DBMigrationManager::bringThreeDigitsVersion(int version) {
    std::string text = std::to_string(version);
    // Padding on the right keeps the leading digits significant: 12345 becomes "123450" and gives
    // 123.
    if (text.size() <= 5) text.append(6 - text.size(), '0');
    return parseVersionNumber(text.substr(0, 3));
}

void DBMigrationManager::initialize(int currentDBVersion) {
    const int key = bringThreeDigitsVersion(currentDBVersion);
    // Cleared before the template check, so a missing template leaves no steps from an earlier
    // call and migrate returns its input unchanged.
    _versionMigrationList.clear();
    if (!_versionPrefab) {
        engine::Log::warning("[DBMigrationManager::initialize] No migration template is set.");
        return;
    }
    _runtimeGeneratedVersionPrefab = &engine::instantiate(*_versionPrefab);

    std::vector<BaseMigration*> steps;
    for (BaseMigration* step : _runtimeGeneratedVersionPrefab->getComponents<BaseMigration>()) {
        std::string name = step->reflectedType().name();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        std::erase(name, 'V');
        try {
            // Strictly greater: with key 101, V101 is left out and V102 is kept.
            if (key < parseVersionNumber(name)) steps.push_back(step);
        } catch (const std::invalid_argument& e) {
            // A component whose name holds no number is logged and left out, and the remaining
            // steps are still collected.
            engine::Log::info(engine::demangledName(typeid(e)) + ": " + e.what());
        }
    }
    // Steps with equal numbers keep the order in which the instance listed them.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const BaseMigration* a, const BaseMigration* b) { return a->CompareTo(*b) < 0; });
    for (BaseMigration* step : steps) _versionMigrationList.emplace_back(step);
}

std::string DBMigrationManager::migrate(std::string json, const std::string& fileName) {
    engine::Log::info("[DBMigrationManager::migrate] Original Data: '" + json + "'");
    for (const engine::Ref<BaseMigration>& step : _versionMigrationList) {
        if (!step) continue;  // destroyed by someone else since initialize
        // Each step receives the previous step's output, so a step may rely on the format its
        // predecessor produces.
        json = step->migration(json, fileName);
        engine::Log::info("[DBMigrationManager::migrate] Migrated to Version: '" + step->reflectedType().name() +
                          "' Filename: '" + fileName + "' Json: " + json);
    }
    return json;
}

void DBMigrationManager::release() {
    engine::Log::info("[DBMigrationManager::release] Released.");
    _versionMigrationList.clear();
    if (_runtimeGeneratedVersionPrefab) engine::Object::destroy(_runtimeGeneratedVersionPrefab.get());
    _runtimeGeneratedVersionPrefab = nullptr;
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::DBMigrationManager)
