#pragma once
// Keeps a mesh collider matching an animated skinned mesh: each frame the current pose is baked
// into a helper object's mesh, which becomes the collider's mesh.

#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class BakeMeshController : public engine::Component {
public:
    static constexpr const char* kBakerName = "_MeshBaker";

    engine::Ref<engine::SkinnedMeshRenderer> _renderer;
    engine::Ref<engine::MeshCollider> _meshCollider;
    engine::Ref<engine::SceneObject> _skinnedMeshBaker;
    engine::Ref<engine::MeshFilter> _meshFilter;

    void start() override;
    void update() override;

    ENGINE_REFLECT(BakeMeshController, "BakeMeshController", engine::Component, _renderer, _meshCollider,
                   _skinnedMeshBaker, _meshFilter)
};
