/*
 * Assembles a drawable, collidable object in one call: a single mesh goes to the filter, and the
 * shape then decides the collider.
 */
#include "engine/physics/PrimitiveObject.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

SceneObject& createPrimitive(PrimitiveType type, Transform* parent) {
    SceneObject& object = SceneObject::create(Primitives::name(type), parent);
    auto mesh = Primitives::createMesh(type);
    object.addComponent<MeshFilter>().setSharedMesh(mesh);
    object.addComponent<MeshRenderer>();
    switch (type) {
        case PrimitiveType::Sphere: object.addComponent<SphereCollider>(); break;
        // A cylinder shares the capsule's collider, so it collides with rounded ends although it
        // is drawn flat.
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder: object.addComponent<CapsuleCollider>(); break;
        case PrimitiveType::Plane: object.addComponent<MeshCollider>().setSharedMesh(mesh); break;
        // Zero depth keeps the box as thin as the flat shape drawn.
        case PrimitiveType::Quad: object.addComponent<BoxCollider>().setSize(Vector3(1.0f, 1.0f, 0.0f)); break;
        case PrimitiveType::Cube: object.addComponent<BoxCollider>(); break;
    }
    return object;
}

}  // namespace engine
