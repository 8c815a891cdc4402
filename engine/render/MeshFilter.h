#pragma once
// The mesh holder of a scene object.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
public:
    /// The mesh as assigned, possibly shared with other holders; null when none.
    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        _ownsCopy = false;
    }
    /// This holder's own mesh: the first call replaces a shared mesh by a private copy, so
    /// changes made through it touch no other holder. Null when there is no mesh.
    const std::shared_ptr<Mesh>& mesh() {
        if (_mesh && !_ownsCopy) {
            _mesh = Mesh::copyOf(*_mesh);
            _ownsCopy = true;
        }
        return _mesh;
    }
    /// Assigns a mesh that this holder treats as its own.
    void setMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        _ownsCopy = true;
    }

private:
    std::shared_ptr<Mesh> _mesh;
    bool _ownsCopy = false;
public:
    // Meshes and materials are set from code until documents can reference them.
    ENGINE_REFLECT(MeshFilter, "engine.MeshFilter", engine::Component)
};

}  // namespace engine
