/*
 * Pins the reflection data through which authored documents find components and fill their fields.
 * A table lists the expected full name and field names for each type and is compared with the
 * static type info and the registry, with no engine fixture needed. A second test goes the whole
 * way for one collider: JSON is written into it while inactive, the object is activated, and a
 * raycast shows that physics uses the new values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineFixture.h"
#include "util/tasks/CollisionListener.h"
#include "util/tasks/LightFlicker.h"
#include "util/tasks/LightFlicker2.h"
#include "util/tasks/TargetPoint.h"
#include "util/tasks/TriggerArea.h"
#include "util/terrain/BakeMeshController.h"
#include "util/terrain/TerrainGenerator.h"

using namespace engine;

namespace {
// Keeps the order in which the type reports its fields, so comparing two results checks order as
// well as names. Field types and default values are not covered.
std::vector<std::string> fieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const auto& f : type.fields()) names.push_back(f.name);
    return names;
}
}  // namespace

// Documents find authored components by full name and set their fields in declaration order.
TEST(AuthoredFieldsTest, ComponentsDeclareTheirFieldsInOrder) {
    struct Case {
        // A reference and not a copy, because the registry check below compares addresses.
        const TypeInfo& type;
        const char* fullName;
        // In the collider rows the shared _center and _isTrigger come before the type's own
        // fields, and an empty list means that the type declares none. Changing a component's
        // fields means changing its row here too.
        std::vector<std::string> fields;
    } cases[] = {
        {BoxCollider::staticType(), "engine.BoxCollider", {"_center", "_isTrigger", "_size"}},
        {SphereCollider::staticType(), "engine.SphereCollider", {"_center", "_isTrigger", "_radius"}},
        {CapsuleCollider::staticType(), "engine.CapsuleCollider", {"_center", "_isTrigger", "_direction", "_radius", "_height"}},
        {MeshCollider::staticType(), "engine.MeshCollider", {"_center", "_isTrigger"}},
        {Rigidbody::staticType(), "engine.Rigidbody", {"_mass", "_useGravity", "_isKinematic", "_constraints"}},
        {NavAgent::staticType(), "engine.NavAgent",
         {"_speed", "_angularSpeed", "_acceleration", "_stoppingDistance", "_radius", "_height"}},
        {NavMeshSurface::staticType(), "engine.NavMeshSurface",
         {"agentRadius", "agentHeight", "maxSlope", "stepHeight", "layerMask", "obstacleLayers"}},
        {Light::staticType(), "engine.Light", {"type", "color", "intensity", "range", "spotAngle"}},
        {Camera::staticType(), "engine.Camera",
         {"_fieldOfView", "_near", "_far", "_orthographic", "_orthographicSize", "backgroundColor", "depth"}},
        {SkinnedMeshRenderer::staticType(), "engine.SkinnedMeshRenderer", {"_bones"}},
        {Vexlo::TriggerArea::staticType(), "Vexlo.TriggerArea",
         {"_triggerCollider", "_useWireframe", "_color", "_triggerEnterEventName", "_triggerExitEventName",
          "_useGlobalDispatch"}},
        {CollisionListener::staticType(), "CollisionListener", {}},
        {Vexlo::TargetPoint::staticType(), "Vexlo.TargetPoint",
         {"_ancestor", "_targetName", "_gizmoColor", "_gizmoRadius", "_showWireframe"}},
        {Vexlo::LightFlicker::staticType(), "Vexlo.LightFlicker", {"_light", "_flickerSpeed", "_initialIntensity"}},
        {LightFlicker2::staticType(), "LightFlicker2",
         {"amountIntensity", "amountRange", "amountPos", "speed", "startIntensity", "startRange", "startPos",
          "randomSpeed", "targetValue", "currentValue", "light"}},
        {TerrainGenerator::staticType(), "TerrainGenerator",
         {"_heightmap", "_mapWidth", "_mapHeight", "_xTileCount", "_yTileCount", "_pivotPoint", "_amplitude",
          "_editMode", "_disableMeshOperation", "_xTileSize", "_yTileSize"}},
        {BakeMeshController::staticType(), "BakeMeshController",
         {"_renderer", "_meshCollider", "_skinnedMeshBaker", "_meshFilter"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.name(), c.fullName);
        // The registry must return the very same type object, not just one with an equal name.
        // Some full names carry a namespace and others do not, so each must match its row exactly.
        EXPECT_EQ(TypeRegistry::find(c.fullName), &c.type) << c.fullName;
        // A renamed, added, removed or moved field fails here, and the message names the
        // component.
        EXPECT_EQ(fieldNames(c.type), c.fields) << c.fullName;
    }
    // A base type still has type info for its shared fields, but a document must not be able to
    // create one.
    EXPECT_FALSE(Collider::staticType().canCreate());  // abstract
    EXPECT_TRUE(BoxCollider::staticType().canCreate());
}

class AuthoredColliderTest : public testing_support::EngineFixture {};

TEST_F(AuthoredColliderTest, FieldsSetBeforeEnableShapeTheCollider) {
    SceneObject& o = makeObject("Building");
    o.setActive(false);  // like a document being built: no lifecycle yet
    auto& box = o.addComponent<BoxCollider>();
    // Overwrites the fields of the existing component in place, so the values are there before it
    // is first enabled.
    overwriteFromJsonText(box, R"({"_center":{"x":0,"y":2,"z":0},"_isTrigger":false,"_size":{"x":4,"y":4,"z":4}})");
    // Activation must come after the fields are written, so that the collider is enabled with the
    // authored centre and size.
    o.setActive(true);
    // The box is centred at y = 2 and is 4 high, so its top is at 2 + 4 / 2 = 4. A ray cast
    // straight down from y = 10 must hit there; with the centre or size ignored, the hit would be
    // at another height.
    auto hit = Physics::raycast({0, 10, 0}, {0, -1, 0});
    // Stops the test on a miss, because the next line reads the hit.
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 4.0f, 1e-3f);
}
