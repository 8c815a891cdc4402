/*
 * Holds authored values exposed through reflection and derives a single result, the world
 * position. That is read from the component's own transform on each call, not stored, so a moved
 * object reports its new place.
 */
#pragma once
// Marks a named position in a level.

#include <string>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Vexlo {

class TargetPoint : public engine::Component {
public:
    /// Authored labels; nothing reads them.
    engine::Ref<engine::Transform> _ancestor;
    std::string _targetName;
    engine::Color _gizmoColor{1.0f, 0.0f, 1.0f, 1.0f};
    float _gizmoRadius = 1.0f;
    bool _showWireframe = false;

    [[nodiscard]] engine::Vector3 worldPosition() const { return transform().position(); }

    ENGINE_REFLECT(TargetPoint, "Vexlo.TargetPoint", engine::Component, _ancestor, _targetName, _gizmoColor,
                   _gizmoRadius, _showWireframe)
};

}  // namespace Vexlo
