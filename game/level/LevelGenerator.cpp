/*
 * Swaps the level instance held in _generatedLevel: the old one is marked for removal, the new
 * template is instantiated, SPAWN_ENEMY goes out, and the new root's Level is initialized last.
 */
#include "game/level/LevelGenerator.h"

#include "core/VexloExtensions.h"
#include "engine/assets/Instantiate.h"
#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "game/shared/Events.h"

Level* LevelGenerator::loadLevel(LevelSO* levelSO) {
    _levelSO = levelSO;
    if (_generatedLevel) engine::Object::destroy(&_generatedLevel->sceneObject());
    // Clearing the reference here means a definition without a template leaves no level, rather
    // than one about to vanish.
    _generatedLevel = nullptr;
    if (!levelSO || !levelSO->levelPrefab) {
        engine::Log::warning("[LevelGenerator::loadLevel] The level definition has no level template.");
        return nullptr;
    }

    engine::SceneObject& root = engine::instantiate(*levelSO->levelPrefab, {.position = engine::Vector3(0.0f), .rotation = std::nullopt, .parent = nullptr});
    _generatedLevel = root.getComponent<Level>();
    if (!_generatedLevel)
        engine::Log::warning("[LevelGenerator::loadLevel] The level template's root has no Level component.");

    // Sent even when the root has no Level, and before initialize hands over the bot floor.
    Vexlo::Event<engine::Object*> spawnEnemy(Events::SPAWN_ENEMY, this);
    Vexlo::VexloExtensions::dispatchEvent<engine::Object*>(engine::Ref<engine::Component>(this), spawnEnemy);

    if (_generatedLevel) _generatedLevel->initialize();
    return _generatedLevel.get();
}

ENGINE_REFLECT_DEFINE(LevelGenerator)
