#pragma once
// Finding tagged objects that stay: an object marked for destruction, or one under such a parent
// (an old level during the frame a new one is loaded), is still in the scene until the end of the
// frame but must not be collected or set up.

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace live_objects {

/// True when the object or one of its ancestors is marked for destruction.
[[nodiscard]] bool isLeaving(const engine::SceneObject& object);
/// The active tagged objects that are not leaving, in the world's search order.
[[nodiscard]] std::vector<engine::SceneObject*> findWithTag(const std::string& tag);
/// The first of those, or null.
[[nodiscard]] engine::SceneObject* findFirstWithTag(const std::string& tag);

}  // namespace live_objects
