/*
 * Exercises meshes, materials, cameras, skinning, noise and culling by building small scenes and
 * comparing the numbers that come out. Tests that need scene objects use the RenderTest fixture;
 * the box and noise tests call plain functions and do without it. Many expected values rest on
 * engine defaults, such as a 60 degree view, a near plane at 0.3 and an orthographic half height
 * of 5, so changing one of those moves several expectations. In the culling tests the camera's
 * projection and view matrices become a Frustum, which decides what the draw list shows.
 */
#include <gtest/gtest.h>

#include "engine/base/PerlinNoise.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class RenderTest : public testing_support::EngineFixture {};

TEST_F(RenderTest, PrimitivesFaceOutwardAndFitTheirSize) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    } cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}}, {PrimitiveType::Capsule, {1, 2, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        auto mesh = Primitives::createMesh(c.type);
        SCOPED_TRACE(Primitives::name(c.type));
        EXPECT_EQ(mesh->name(), Primitives::name(c.type));
        // A zero in the expected size, as in the Plane's y or the Quad's z, demands a shape with
        // no thickness on that axis.
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(mesh->bounds().size()[axis], c.size[axis], 1e-4f);
        ASSERT_EQ(mesh->triangles().size() % 3, 0u);
        EXPECT_EQ(mesh->normals().size(), mesh->vertexCount());
        EXPECT_EQ(mesh->tangents().size(), mesh->vertexCount());
        // Every face normal points away from the centre (or along the flat shape's normal).
        const Vector3 facing = c.type == PrimitiveType::Plane ? Vectors::up : Vectors::back;
        for (size_t t = 0; t < mesh->triangles().size(); t += 3) {
            const auto& v = mesh->vertices();
            const Vector3 a = v[mesh->triangles()[t]], b = v[mesh->triangles()[t + 1]], cc = v[mesh->triangles()[t + 2]];
            // The winding order alone decides this normal's direction. It is left unnormalised
            // because only the sign of the dot product below counts.
            const Vector3 n = glm::cross(b - a, cc - a);
            // The solids surround the origin, so a triangle's centroid already points outward. A
            // flat shape lies in a plane through the origin, where centroid and normal are
            // perpendicular and the dot product would be 0, so a fixed direction stands in: up for
            // the Plane, back for the Quad.
            const Vector3 out = c.size.y == 0 || c.size.z == 0 ? facing : (a + b + cc) / 3.0f;
            // The strict comparison also fails a triangle with no area, whose cross product is
            // zero.
            ASSERT_GT(glm::dot(n, out), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST_F(RenderTest, MeshFilterCopiesSharedMeshOnFirstOwnUse) {
    auto shared = Primitives::createMesh(PrimitiveType::Cube);
    SceneObject& a = makeObject("A");
    SceneObject& b = makeObject("B");
    a.addComponent<MeshFilter>().setSharedMesh(shared);
    b.addComponent<MeshFilter>().setSharedMesh(shared);
    // Asking for mesh() rather than sharedMesh() is what gives this filter its own copy.
    auto& own = a.getComponent<MeshFilter>()->mesh();
    EXPECT_NE(own.get(), shared.get());
    // Emptying the copy shows that the vertex data itself was duplicated: the shared cube keeps
    // its 24 vertices, four for each of six faces.
    own->setVertices({});
    EXPECT_EQ(shared->vertexCount(), 24u);
    EXPECT_EQ(a.getComponent<MeshFilter>()->mesh().get(), own.get());  // copied once
    EXPECT_EQ(b.getComponent<MeshFilter>()->sharedMesh().get(), shared.get());
}

TEST_F(RenderTest, RendererBoundsAndOwnMaterial) {
    SceneObject& o = makeObject("Box");
    o.transform().setPosition({1, 2, 3});
    o.transform().setLocalScale({2, 2, 2});
    o.addComponent<MeshFilter>().setSharedMesh(Primitives::createMesh(PrimitiveType::Cube));
    auto& renderer = o.addComponent<MeshRenderer>();
    // The unit cube is scaled by 2 and moved to (1, 2, 3), so these bounds are in world space and
    // not in the mesh's own.
    EXPECT_EQ(renderer.bounds().center, Vector3(1, 2, 3));
    EXPECT_EQ(renderer.bounds().size(), Vector3(2, 2, 2));
    auto shared = std::make_shared<Material>("Red", Color(1, 0, 0, 0.5f));
    renderer.setSharedMaterial(shared);
    // The first material() call splits the renderer from the shared material, so blue goes to the
    // copy. The later call must return that same copy, or the colour read back would be the shared
    // red.
    renderer.material()->setColor(Color::blue());
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(renderer.material()->color(), Color::blue());
}

TEST(BoundsTest, APathEntersTheBoxWhereItFirstTouchesIt) {
    const Bounds box(Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 2.0f, 1.0f));  // x, z ±0.5, y 0..2
    struct Case {
        const char* what;
        Vector3 from, to, entry;
    };
    // In the aslant case the path is at y = 2 when x is still -1, outside the box; it reaches x =
    // -0.5 at 3/8 of the way, where y = 3 - 1.5 = 1.5. The entry is thus the last of the box's
    // slabs to be entered. When the path never touches the box, the answer is its end clamped to
    // the box: (3, 3, 0) becomes (0.5, 2, 0).
    const Case cases[] = {
        {"straight through", {-3, 1, 0}, {3, 1, 0}, {-0.5f, 1, 0}},
        {"down through the top", {0.2f, 5, 0}, {0.2f, -5, 0}, {0.2f, 2, 0}},
        {"aslant through a corner's face", {-2, 3, 0}, {2, -1, 0}, {-0.5f, 1.5f, 0}},
        {"starting inside", {0.1f, 0.5f, 0.1f}, {3, 0.5f, 0}, {0.1f, 0.5f, 0.1f}},
        {"ending inside", {0, 1, -4}, {0, 1, 0}, {0, 1, -0.5f}},
        {"parallel beside it: the nearest point to the end", {-3, 3, 0}, {3, 3, 0}, {0.5f, 2, 0}},
        {"stopping short of it", {-3, 1, 0}, {-1, 1, 0}, {-0.5f, 1, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 p = box.entryPoint(c.from, c.to);
        EXPECT_NEAR(p.x, c.entry.x, 1e-5f) << c.what;
        EXPECT_NEAR(p.y, c.entry.y, 1e-5f) << c.what;
        EXPECT_NEAR(p.z, c.entry.z, 1e-5f) << c.what;
    }
}

TEST_F(RenderTest, CameraMapsScreenAndWorldBothWays) {
    // The camera is given no aspect of its own here, so it takes 1080 / 1920 = 0.5625 from the
    // screen.
    Screen::setSize(1080, 1920);
    SceneObject& o = makeObject("Camera");
    o.transform().setPosition({0, 0, -10});
    auto& camera = o.addComponent<Camera>();
    EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);

    const Ray centre = camera.screenPointToRay({540, 960, 0});
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    // Rays start on the near plane and not at the camera, so the origin is 0.3 in front of z =
    // -10, at -9.7.
    EXPECT_NEAR(centre.origin.z, -10.0f + 0.3f, 1e-5f);

    // The top edge of the screen at distance d lies d * tan(30°) above the axis.
    const Vector3 top = camera.screenToWorldPoint({540, 1920, 10});
    // With a 60 degree view the half angle is 30, which gives y = 5.77 at distance 10. That
    // distance is counted from the camera at z = -10, so the point's z comes out as 0.
    EXPECT_NEAR(top.y, 10.0f * std::tan(30.0f * math::kDeg2Rad), 1e-4f);
    EXPECT_NEAR(top.z, 0.0f, 1e-4f);
    for (Vector3 p : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 20)}) {
        // The screen point's z carries the depth, and without it screenToWorldPoint could not find
        // the way back to p.
        const Vector3 screen = camera.worldToScreenPoint(p);
        const Vector3 back = camera.screenToWorldPoint(screen);
        EXPECT_NEAR(math::distance(back, p), 0.0f, 1e-3f) << math::toString(p);
        const Ray ray = camera.screenPointToRay(screen);
        const Vector3 toPoint = math::normalized(p - ray.origin);
        // Both vectors have unit length, so a dot product of 1 means that the ray through the
        // pixel passes through p.
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f);
    }

    camera.setOrthographic(true);
    const Ray ortho = camera.screenPointToRay({1080, 1920, 0});
    EXPECT_NEAR(ortho.origin.y, 5.0f, 1e-4f);
    // The top right corner lies 5 up and 5 * 0.5625 = 2.8125 to the side. An orthographic ray
    // shifts its origin with the pixel and keeps its direction.
    EXPECT_NEAR(ortho.origin.x, 5.0f * 1080.0f / 1920.0f, 1e-4f);
    EXPECT_EQ(ortho.direction, Vectors::forward);
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject& untagged = makeObject("Free");
    untagged.addComponent<Camera>();
    SceneObject& first = makeObject("First");
    first.setTag(Camera::kMainCameraTag);
    auto& a = first.addComponent<Camera>();
    SceneObject& second = makeObject("Second");
    second.setTag(Camera::kMainCameraTag);
    auto& b = second.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &a);
    // Disabling the component and deactivating its object both take a camera out of the choice.
    // The untagged camera stays enabled throughout and is still no fallback, hence the final null.
    a.setEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    second.setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, SkinnedBakeFollowsWeightedBones) {
    SceneObject& root = makeObject("Root");
    SceneObject& boneA = makeObject("A", &root.transform());
    SceneObject& boneB = makeObject("B", &root.transform());
    auto mesh = std::make_shared<Mesh>("Strip");
    mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    mesh->setTriangles({0, 2, 1});
    // Each entry pairs four bone indices with four weights, and the indices follow the order given
    // to setBones. Vertex 0 follows bone A, vertex 1 follows bone B and vertex 2 is split evenly;
    // slots of weight 0 add nothing.
    mesh->setBoneWeights({BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}, BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}},
                          BoneWeight{{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}});
    // Identity bind poses fit bones that rest at the origin, so any later bone movement shows up
    // unchanged in the vertices.
    mesh->setBindposes({Matrix4(1.0f), Matrix4(1.0f)});
    auto& renderer = root.addComponent<SkinnedMeshRenderer>();
    renderer.setSharedMesh(mesh);
    renderer.setBones({Ref<Transform>(boneA.transform()), Ref<Transform>(boneB.transform())});

    boneB.transform().setLocalPosition({0, 4, 0});
    Mesh baked;
    renderer.bakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), 3u);
    EXPECT_EQ(baked.vertices()[0], Vector3(0, 0, 0));
    EXPECT_EQ(baked.vertices()[1], Vector3(1, 4, 0));
    // Half of bone A's y of 0 plus half of bone B's y of 4 lifts this vertex by 2.
    EXPECT_EQ(baked.vertices()[2], Vector3(0, 2, 1));
    EXPECT_EQ(baked.triangles(), mesh->triangles());

    Object::destroyImmediate(&boneB);  // a missing bone leaves its vertices at rest
    // Baking into the same mesh again must replace the earlier result: vertex 1 drops from y = 4
    // back to 0.
    renderer.bakeMesh(baked);
    EXPECT_EQ(baked.vertices()[1], Vector3(1, 0, 0));
}

TEST_F(RenderTest, LightDefaultsAndAmbientPerEngine) {
    SceneObject& o = makeObject("Lamp");
    auto& light = o.addComponent<Light>();
    EXPECT_EQ(light.type, LightType::Point);
    EXPECT_FLOAT_EQ(light.intensity, 1.0f);
    EXPECT_FLOAT_EQ(light.range, 10.0f);
    const Color before = RenderSettings::ambientLight();
    RenderSettings::setAmbientLight(Color::red());
    EXPECT_EQ(RenderSettings::ambientLight(), Color::red());
    // If the ambient colour had been red from the start, the check above would pass even with a
    // setter that did nothing.
    EXPECT_NE(before, Color::red());
}

TEST(PerlinNoiseTest, SmoothAndWithinUnitRange) {
    // The extremes start at the wrong ends, so the first samples pull both of them into place.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        // The walk runs from about -300 to 440 in x and -200 to 820 in y, so it crosses zero and
        // covers negative coordinates. The uneven steps keep it from landing on the same spot of
        // each noise cell.
        const float x = i * 0.037f - 300.0f, y = i * 0.051f - 200.0f;
        const float v = PerlinNoise::sample(x, y);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // A step of 0.001 may change the value by less than 0.01, which would expose a jump at a
        // cell border.
        ASSERT_LT(std::abs(PerlinNoise::sample(x + 0.001f, y) - v), 0.01f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // These two bounds demand real spread; a constant 0.5 would pass the range checks above.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Gradient noise is zero at whole coordinates, and that maps to the middle of the unit range.
    EXPECT_FLOAT_EQ(PerlinNoise::sample(3.0f, -7.0f), 0.5f);
    EXPECT_EQ(PerlinNoise::sample(1.3f, 2.7f), PerlinNoise::sample(1.3f, 2.7f));
}

TEST_F(RenderTest, TheViewVolumeKeepsBoxesInsideOrAcrossItsPlanesAndDropsThoseOutside) {
    // A camera at the origin looking along +Z: 60 degrees of view, square, from 0.3 to 100. At
    // 10 in front the view reaches 5.77 to each side; an orthographic one reaches 5 everywhere.
    struct Case {
        const char* name;
        Vector3 centre;
        Vector3 size;
        // Both projections judge the same box. One spanning x 5 to 6 near z = 1 misses the
        // perspective view, which reaches only 0.87 at z = 1.5, but meets the orthographic one; at
        // z = 80 the perspective view reaches 46 and takes in a box at x = 30.
        bool perspectiveSees;
        bool orthographicSees;
    } cases[] = {
        {"in the middle", {0, 0, 10}, {1, 1, 1}, true, true},
        {"left of it", {-7, 0, 10}, {1, 1, 1}, false, false},
        {"right of it", {7, 0, 10}, {1, 1, 1}, false, false},
        {"below it", {0, -7, 10}, {1, 1, 1}, false, false},
        {"above it", {0, 7, 10}, {1, 1, 1}, false, false},
        {"behind the camera", {0, 0, -5}, {1, 1, 1}, false, false},
        {"past the far plane", {0, 0, 101}, {1, 1, 1}, false, false},
        {"across the left plane", {-5.3f, 0, 10}, {1, 1, 1}, true, true},
        {"across the top plane", {0, 5.5f, 10}, {1, 1, 1}, true, true},
        {"across the near plane", {0, 0, 0.2f}, {0.4f, 0.4f, 0.4f}, true, true},
        {"across the far plane", {0, 0, 100}, {1, 1, 1}, true, true},
        {"holding the whole view", {0, 0, 50}, {500, 500, 500}, true, true},
        {"wide of the narrow start, in the wide end", {5.5f, 0, 1}, {1, 1, 1}, false, true},
        {"far to the side, which only the widening view reaches", {30, 0, 80}, {1, 1, 1}, true, false},
    };
    Camera& camera = makeObject("Camera").addComponent<Camera>();
    camera.setAspect(1.0f);
    camera.setFarClipPlane(100.0f);
    for (bool orthographic : {false, true}) {
        camera.setOrthographic(orthographic);
        // The product applies the view matrix first and then the projection, so the planes come
        // out in world space like the boxes. It is rebuilt for each mode because the projection
        // changes.
        const Frustum view = Frustum::fromViewProjection(camera.projectionMatrix() * camera.worldToCameraMatrix());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (orthographic ? ", orthographic" : ", perspective"));
            // Touching counts as seen: the box across the top plane starts at y = 5, exactly where
            // the orthographic view ends. The 500-wide box has no corner inside the view, so
            // testing corners alone would lose it.
            EXPECT_EQ(view.intersects(Bounds(c.centre, c.size)), orthographic ? c.orthographicSees : c.perspectiveSees);
        }
    }
}

TEST_F(RenderTest, TheDrawListCullsUnseenMeshesButKeepsOpaqueOnesAsShadowCasters) {
    auto cube = Primitives::createMesh(PrimitiveType::Cube);
    auto solid = std::make_shared<Material>("Solid", Color::white());
    auto faded = std::make_shared<Material>("Faded", Color(1, 1, 1, 0.5f));
    // The boxes share one mesh and take their material through setSharedMaterial, so those of the
    // same material can end up in a single batch.
    auto place = [&](const Vector3& position, const std::shared_ptr<Material>& material) {
        SceneObject& object = makeObject("Box");
        object.transform().setPosition(position);
        object.addComponent<MeshFilter>().setSharedMesh(cube);
        object.addComponent<MeshRenderer>().setSharedMaterial(material);
    };
    // Seen and unseen solid boxes mixed in creation order; one faded box seen, one not.
    place({0, 0, 10}, solid);
    place({40, 0, 10}, solid);
    place({1, 0, 12}, solid);
    place({0, 0, -10}, solid);
    place({0, 0, 20}, faded);
    place({0, 50, 20}, faded);
    Camera& camera = makeObject("Camera").addComponent<Camera>();
    camera.setAspect(1.0f);
    SceneDrawList list;
    // The last two arguments match the camera, which stands at the origin and looks along +Z.
    list.build(World::current(), Frustum::fromViewProjection(camera.projectionMatrix() * camera.worldToCameraMatrix()),
               Vector3(0.0f), Vector3(0, 0, 1));

    EXPECT_EQ(list.seenCount(), 3u);
    // The culled ones are the solid boxes at x = 40 and z = -10 and the faded box at y = 50.
    EXPECT_EQ(list.culledCount(), 3u);
    ASSERT_EQ(list.batches().size(), 2u);
    const DrawBatch& opaque = list.batches()[0];
    EXPECT_FALSE(opaque.transparent);
    EXPECT_EQ(opaque.instanceCount, 2u);
    // Four casters against two instances: the unseen solid boxes stay in the batch behind the seen
    // ones, since their shadows may still fall into view.
    EXPECT_EQ(opaque.casterCount, 4u);
    // The seen ones lead the batch, in creation order.
    EXPECT_EQ(Vector3(list.instances()[opaque.firstInstance].model[3]), Vector3(0, 0, 10));
    // Column 3 of a glm matrix holds the translation, which tells which box an instance came from.
    // The box at x = 40 was created between these two but does not come between them here.
    EXPECT_EQ(Vector3(list.instances()[opaque.firstInstance + 1].model[3]), Vector3(1, 0, 12));
    const DrawBatch& transparent = list.batches()[1];
    EXPECT_TRUE(transparent.transparent);
    EXPECT_EQ(transparent.instanceCount, 1u);
    // Transparent boxes cast nothing, so the unseen faded one has no place in the batch. It still
    // counts in the bounds below, whose top of 50.5 comes from it.
    EXPECT_EQ(transparent.casterCount, 0u);
    // The shadow map still covers every mesh, seen or not.
    EXPECT_EQ(list.bounds(), Bounds::fromMinMax(Vector3(-0.5f, -0.5f, -10.5f), Vector3(40.5f, 50.5f, 20.5f)));
}
