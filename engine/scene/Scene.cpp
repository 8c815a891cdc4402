#include "engine/scene/Scene.h"

#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Scene::~Scene() { _roots.clear(); }

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& r : _roots) roots.push_back(r.get());
    return roots;
}

void Scene::destroyAllObjects() {
    // Destroy hooks may create or destroy other roots; repeat until the scene is empty.
    for (int guard = 0; !_roots.empty() && guard < 1000; ++guard) {
        std::vector<Ref<SceneObject>> roots;
        for (auto& r : _roots) roots.emplace_back(r.get());
        for (auto& r : roots)
            if (r) Object::destroyImmediate(r.get());
    }
    _roots.clear();
}

}  // namespace engine
