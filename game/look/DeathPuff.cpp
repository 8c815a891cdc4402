#include "game/look/DeathPuff.h"

#include "engine/reflect/ReflectDefine.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void DeathPuff::onDisable() {
    // Only the model hidden (its own switch off, the character still there) is a fall; a
    // character or level that goes as a whole plays nothing.
    const engine::Transform* character = transform().parent();
    const bool characterStays = !character || character->sceneObject().activeInHierarchy();
    if (_puff && !sceneObject().activeSelf() && characterStays) _puff->play();
}

ENGINE_REFLECT_DEFINE(DeathPuff)
