/*
 * Drives the terrain and mesh helpers through small scenes and checks exact vertices, heights,
 * texture coordinates and ray hits. The grid cases obtain a generator from the fixture, change its
 * public fields, rebuild and read the mesh back. The remaining cases place their own ground,
 * camera or skinned character, and use physics rays as the observable result. Order matters in
 * several of them: the missing camera is tested before one exists, and frames are stepped between
 * a change and its check.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineFixture.h"
#include "util/terrain/BakeMeshController.h"
#include "util/terrain/MeshHelper.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "util/terrain/PhysicsHelper.h"
#include "util/terrain/TerrainGenerator.h"

using namespace engine;

namespace {
// Each call to terrain() makes a new object. The generator is added last, when the quad mesh and
// the collider are already in place beside it.
class TerrainTest : public testing_support::EngineFixture {
protected:
    // A terrain object with a mesh holder (a quad mesh to start from) and a mesh collider.
    TerrainGenerator& terrain() {
        SceneObject& o = makeObject("Terrain");
        o.addComponent<MeshFilter>().setSharedMesh(Primitives::createMesh(PrimitiveType::Quad));
        o.addComponent<MeshCollider>();
        return o.addComponent<TerrainGenerator>();
    }
};
}  // namespace

TEST_F(TerrainTest, DefaultGridIsFlatFromOriginToMapSize) {
    TerrainGenerator& t = terrain();
    t.applyHeightmap();
    const auto& mesh = *t.sceneObject().getComponent<MeshFilter>()->sharedMesh();
    // Ten tiles a side need 11 x 11 = 121 vertices, and 10 x 10 tiles x 2 triangles x 3 indices =
    // 600.
    ASSERT_EQ(mesh.vertexCount(), 121u);
    EXPECT_EQ(mesh.triangles().size(), 600u);
    EXPECT_EQ(mesh.vertices().front(), Vector3(0, 0, 0));
    EXPECT_EQ(mesh.vertices().back(), Vector3(100, 0, 100));
    EXPECT_EQ(mesh.vertices()[1], Vector3(10, 0, 0));   // row by row: x first
    EXPECT_EQ(mesh.vertices()[11], Vector3(0, 0, 10));
    // Index 12 is row 1, column 1, so it lies one tenth along both axes.
    EXPECT_EQ(mesh.uv()[12], Vector2(0.1f, 0.1f));
    // The first tile uses corners 0 and 1 with 11 and 12 from the next row. The order 0, 11, 1
    // goes along z and then x, whose cross product points to +y; swapping two indices would turn
    // the face down.
    EXPECT_EQ(std::vector<int>(mesh.triangles().begin(), mesh.triangles().begin() + 6),
              (std::vector<int>{0, 11, 1, 1, 11, 12}));
    // Vertex 60 = 5 * 11 + 5 is the middle of the grid.
    EXPECT_NEAR(mesh.normals()[60].y, 1.0f, 1e-5f);  // the grid faces up
    EXPECT_EQ(mesh.bounds().max(), Vector3(100, 0, 100));
    EXPECT_FLOAT_EQ(t._xTileSize, 10.0f);
}

TEST_F(TerrainTest, PivotCentresTheGrid) {
    TerrainGenerator& t = terrain();
    // The pivot is a fraction of the map size: 0.5 of 100 moves the corner from 0 to -50.
    t._pivotPoint = {0.5f, 0.5f};
    t.applyHeightmap();
    const auto& mesh = *t.mesh();
    EXPECT_EQ(mesh.vertices().front(), Vector3(-50, 0, -50));
    EXPECT_EQ(mesh.vertices().back(), Vector3(50, 0, 50));
}

TEST_F(TerrainTest, HeightMapRedChannelRaisesVertices) {
    Texture2D fullRed(16, 16, Color(1, 0, 0, 1));
    Texture2D ramp(11, 1, Color::black());
    // Only red varies. Green and blue stay at 1, so reading either of them would give a flat row
    // instead of the ramp.
    for (int x = 0; x < 11; ++x) ramp.setPixel(x, 0, Color(x / 10.0f, 1, 1, 1));

    TerrainGenerator& t = terrain();
    t._heightmap = &fullRed;
    // The mesh operation is initialised again after each change of height map and before the
    // heights are applied.
    t.initializeMeshOperation();
    t.applyHeightmap();
    for (const Vector3& v : t.mesh()->vertices()) ASSERT_FLOAT_EQ(v.y, 5.0f);

    // Columns sample at int(11 * j / 11) = j: each vertex takes its own pixel.
    t._heightmap = &ramp;
    // Pixel j has red j / 10, which times 10 gives height j, so the loop below can compare each
    // vertex of the first row with its own index.
    t._amplitude = 10.0f;
    t.initializeMeshOperation();
    t.applyHeightmap();
    for (int j = 0; j <= 10; ++j) EXPECT_NEAR(t.mesh()->vertices()[j].y, static_cast<float>(j), 1e-4f) << j;
}

TEST_F(TerrainTest, ColliderGetsTheMeshOnInitialiseOnly) {
    TerrainGenerator& t = terrain();
    auto* collider = t.sceneObject().getComponent<MeshCollider>();
    // Both sides share one mesh pointer, yet that alone does not update the collision shape, as
    // the ray after applyHeightmap() shows.
    EXPECT_EQ(collider->sharedMesh(), t.mesh());
    t.applyHeightmap();
    // The collider still holds the data it copied (the quad), not the new grid.
    EXPECT_FALSE(Physics::raycast({50, 5, 50}, {0, -1, 0}));
    // Initialising again hands the rebuilt grid to the collider, so the same ray now hits the
    // middle of the 0..100 area at height 0.
    t.initializeMeshOperation();
    auto hit = Physics::raycast({50, 5, 50}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
}

TEST_F(TerrainTest, ProjectUVClampsToTheBounds) {
    SceneObject& o = makeObject("Ground");
    o.transform().setPosition({10, 0, 0});
    // The arguments are centre and size, not minimum and maximum.
    const Bounds bounds(Vector3(10, 0, 0), Vector3(20, 2, 20));  // x 0..20, z -10..10
    struct Case {
        Vector3 local;
        Vector2 uv;
    } cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f}}, {{-10, 0, -10}, {0, 0}}, {{10, 5, 10}, {1, 1}},
        {{-99, 0, 5}, {0, 0.75f}}, {{99, 0, -99}, {1, 0}},
    };
    // The local point is taken to world space first, then measured from the bounds' minimum and
    // clamped. For (-99, 0, 5), world x is -89, which clamps to 0, and z gives (5 + 10) / 20 =
    // 0.75. Height plays no part: y = 5 lies above the bounds and still maps to (1, 1).
    for (const Case& c : cases) {
        const Vector2 uv = MeshHelper::projectUV(o.transform(), bounds, c.local);
        EXPECT_NEAR(uv.x, c.uv.x, 1e-5f) << math::toString(c.local);
        EXPECT_NEAR(uv.y, c.uv.y, 1e-5f) << math::toString(c.local);
    }
    auto quad = Primitives::createMesh(PrimitiveType::Plane);
    // These bounds cover x 5..15 and z -5..5 around the object, so the first and last vertices
    // land on opposite corners of the texture.
    auto projected = MeshHelper::projectUVS(*quad, o.transform(), Bounds(Vector3(10, 0, 0), Vector3(10, 1, 10)));
    ASSERT_EQ(projected->uv().size(), quad->vertexCount());
    EXPECT_EQ(projected->uv().front(), Vector2(0, 0));
    EXPECT_EQ(projected->uv().back(), Vector2(1, 1));
    // The projection must return a new mesh, as the source may be shared.
    EXPECT_NE(projected.get(), quad.get());
}

TEST_F(TerrainTest, PhysicsHelperPicksThroughTheMainCamera) {
    // This has to run before a camera is created: without one the helper returns the zero vector
    // and logs an error.
    EXPECT_EQ(PhysicsHelper::raycastPlane(Plane(Vectors::up, Vector3(0)), {540, 960, 0}), Vector3(0));
    EXPECT_TRUE(log().contains(LogLevel::Error, "[PhysicsHelper] There is no main camera."));

    SceneObject& cam = makeObject("Camera");
    cam.setTag(Camera::kMainCameraTag);
    cam.transform().setPosition({0, 10, 0});
    cam.transform().setEulerAngles({90, 0, 0});  // looking straight down
    cam.addComponent<Camera>();
    // The middle of the screen looks straight along the camera's axis, so the ray meets the ground
    // directly below it, at the origin.
    const Vector3 centre(Screen::width() / 2.0f, Screen::height() / 2.0f, 0);
    const Vector3 onGround = PhysicsHelper::raycastPlane(Plane(Vectors::up, Vector3(0)), centre);
    EXPECT_NEAR(onGround.x, 0.0f, 1e-4f);
    EXPECT_NEAR(onGround.y, 0.0f, 1e-4f);
    EXPECT_NEAR(onGround.z, 0.0f, 1e-4f);
    // A plane above the camera is behind the ray: the point lies behind the camera, as reported.
    EXPECT_NEAR(PhysicsHelper::raycastPlane(Plane(Vectors::up, Vector3(0, 20, 0)), centre).y, 20.0f, 1e-3f);

    SceneObject& box = makeObject("Box");
    box.setLayer(13);
    box.addComponent<BoxCollider>();
    EXPECT_TRUE(PhysicsHelper::raycast(1u << 13, centre));
    // Same ray, different layer mask: the miss shows that the mask and not the position decides
    // here.
    EXPECT_FALSE(PhysicsHelper::raycast(1u << 7, centre));

    // The forms without a position use the pointer: a finger off to the side misses the box.
    auto fingers = std::make_shared<ScriptedInputSource>();
    Input::setSource(fingers);
    fingers->touchDown(0, {centre.x, centre.y});
    // A frame runs after each scripted touch, before the pointer is queried.
    step();
    EXPECT_TRUE(PhysicsHelper::raycast(1u << 13));
    EXPECT_NEAR(PhysicsHelper::raycastPlane(Plane(Vectors::up, Vector3(0))).x, 0.0f, 1e-4f);
    // The left edge of the screen gives a ray that lands at negative x, clear of the box.
    fingers->touchMove(0, {0, centre.y});
    step();
    EXPECT_FALSE(PhysicsHelper::raycast(1u << 13));
    EXPECT_LT(PhysicsHelper::raycastPlane(Plane(Vectors::up, Vector3(0))).x, -1.0f);
}

TEST_F(TerrainTest, BakeMeshControllerFollowsTheSkinnedPose) {
    // One bone moves a two-triangle quad; the collider follows it.
    SceneObject& root = makeObject("Character");
    SceneObject& bone = makeObject("Bone", &root.transform());
    SceneObject& skin = makeObject("Skin", &root.transform());
    auto rest = Primitives::createMesh(PrimitiveType::Plane);
    // Every vertex follows bone 0 with full weight, and the bind pose is the identity, so moving
    // the bone by some amount moves the whole surface by the same amount.
    rest->setBoneWeights(std::vector<BoneWeight>(rest->vertexCount(), BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
    rest->setBindposes({Matrix4(1.0f)});
    auto& renderer = skin.addComponent<SkinnedMeshRenderer>();
    renderer.setSharedMesh(rest);
    renderer.setBones({Ref<Transform>(bone.transform())});
    skin.addComponent<MeshCollider>();
    auto& controller = root.addComponent<BakeMeshController>();

    // One frame passes before the baker object and the collision surface are examined.
    step(1);
    ASSERT_TRUE(controller._skinnedMeshBaker);
    EXPECT_EQ(controller._skinnedMeshBaker->name(), "_MeshBaker");
    EXPECT_EQ(controller._skinnedMeshBaker->transform().parent(), &root.transform());
    EXPECT_FALSE(controller._skinnedMeshBaker->getComponent<BoxCollider>());
    EXPECT_NEAR(Physics::raycast({0, 5, 0}, {0, -1, 0})->point.y, 0.0f, 1e-4f);

    // Only the bone moves. A hit at height 2 after one more frame therefore proves that the pose
    // was baked again and given to the collider.
    bone.transform().setLocalPosition({0, 2, 0});
    step(1);
    EXPECT_NEAR(Physics::raycast({0, 5, 0}, {0, -1, 0})->point.y, 2.0f, 1e-4f);
}
