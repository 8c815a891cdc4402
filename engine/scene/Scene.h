#pragma once
// A loaded scene: a named list of root scene objects.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return _name; }
    /// Unique per loaded scene for the whole run.
    [[nodiscard]] int handle() const { return _handle; }
    [[nodiscard]] const std::string& path() const { return _path; }
    void setPath(std::string path) { _path = std::move(path); }
    [[nodiscard]] bool isLoaded() const { return _loaded; }

    [[nodiscard]] size_t rootCount() const { return _roots.size(); }
    [[nodiscard]] std::vector<SceneObject*> rootObjects() const;

    /// Destroys every object of the scene now, running onDisable and onDestroy.
    void destroyAllObjects();

private:
    friend class SceneObject;
    friend class Transform;
    friend class World;
    std::string _name;
    std::string _path;
    int _handle;
    bool _loaded = true;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace engine
