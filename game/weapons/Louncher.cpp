#include "game/weapons/Louncher.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/Transform.h"

void Louncher::update() {
    const engine::Vector3 position = transform().position();
    // lookAt keeps the rotation when there was no motion.
    transform().lookAt(position + (position - lastPos));
    lastPos = position;
}

ENGINE_REFLECT_DEFINE(Louncher)
