#include "engine/ui/WorldAnchor.h"

#include "engine/reflect/ReflectDefine.h"

namespace engine {

void WorldAnchor::place() {
    Transform& self = transform();
    if (target) self.setPosition(target->position() + offset);
    if (!viewer) return;
    Vector3 away = self.position() - viewer->position();
    if (keepUpright) away.y = 0.0f;
    // With the viewer right at the element there is no direction to face: keep the last one.
    if (glm::dot(away, away) < math::kEpsilon * math::kEpsilon) return;
    self.setForward(away);
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::WorldAnchor)
