#pragma once
// The gun models a character carries: one child model for each gun template, in a parallel list.

#include <algorithm>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace GunModels {

/// Shows the model whose template is `gun` and hides every other one. Returns the model shown,
/// or `current` when no template matches (every model is hidden then; the active gun still fires).
inline engine::Ref<engine::SceneObject> show(const std::vector<engine::Ref<engine::Prefab>>& templates,
                                             const std::vector<engine::Ref<engine::SceneObject>>& models,
                                             const engine::Ref<engine::Prefab>& gun,
                                             engine::Ref<engine::SceneObject> current) {
    const size_t count = std::min(templates.size(), models.size());
    for (size_t i = 0; i < count; ++i) {
        if (!models[i]) continue;
        const bool match = templates[i] == gun;
        models[i]->setActive(match);
        if (match) current = models[i];
    }
    return current;
}

}  // namespace GunModels
