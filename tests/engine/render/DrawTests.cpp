// Pixels of small scenes drawn off screen (SDL's off-screen driver with Mesa).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The window, Screen and render() share this size, and the canvas tests write their pixel
// positions for it: (48, 48) is the centre of a 96 x 96 frame. Changing it means working out those
// positions again.
constexpr int kSize = 96;

// Rounds to the nearest step instead of cutting off, so a channel of 0.5 (127.5) becomes 128 and
// 0.25 (63.75) becomes 64.
int byte(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

// Expects the pixel's red, green and blue within `tolerance` (of 255) of `expected`.
void expectPixel(const Texture2D& frame, int x, int y, const Color& expected, int tolerance = 3) {
    // Alpha is not compared. The colours are compared as 0 to 255 steps, so the default tolerance
    // of 3 allows about 0.012 per channel.
    const Color c = frame.getPixel(x, y);
    EXPECT_NEAR(byte(c.r), byte(expected.r), tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(byte(c.g), byte(expected.g), tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(byte(c.b), byte(expected.b), tolerance) << "blue at " << x << "," << y;
}

// A plain mean, not a weighted luminance: pure red or green gives 0.33 and yellow 0.67. A
// threshold of 0.5 therefore picks out near-white pixels but would miss a fully red one.
float brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

}  // namespace

// Holds one hidden window for a whole suite, while the scene is built anew by each test from the
// make helpers. A test sets up its objects, calls render() and checks pixels of the returned
// frame, counted from the bottom left.
class DrawTest : public testing_support::EngineFixture {
protected:
    // GoogleTest calls this once before the first test of a suite. The derived suite below
    // inherits it, so it opens a window of its own after this suite's window has been released.
    static void SetUpTestSuite() {
        // The status is dropped; s_error keeps the reason of a failure, and an empty s_window is
        // what SetUp looks at.
        WindowStatus status{};
        s_window = Window::open({.title = "draw tests", .width = kSize, .height = kSize, .hidden = true, .vsync = false},
                                status, s_error);
    }
    static void TearDownTestSuite() { s_window.reset(); }

    void SetUp() override {
        // The base set-up runs before the possible skip because GoogleTest calls TearDown for a
        // skipped test too, so both halves of the base fixture stay paired.
        EngineFixture::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without
        // a usable context reports skipped tests instead of failures or a null window.
        if (!s_window) GTEST_SKIP() << "no OpenGL 3.3 context in this environment: " << s_error;
        Screen::setSize(kSize, kSize);
        // With white ambient light and no lamp in the scene, a mesh shows its own colour
        // unchanged. Tests that measure light set their own ambient value, and this puts white
        // back for the next one.
        RenderSettings::setAmbientLight(Color::white());
    }
    void TearDown() override {
        // Drops the root that the broken shader test points at its own folder, so a later test
        // does not read its assets from there.
        AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }

    /// A camera at `position` looking at `target` that clears to `background`.
    Camera& makeCamera(const Vector3& position, const Vector3& target, const Color& background = Color::black()) {
        auto& object = makeObject("Camera");
        // The tag is what lets tests find this camera again through Camera::main() when they need
        // to turn a world point into a pixel.
        object.setTag(Camera::kMainCameraTag);
        object.transform().setPosition(position);
        // An up vector parallel to the view direction leaves the roll of the camera undefined.
        // When the horizontal distance to the target is practically zero, as for (0, 10, 0)
        // looking at the origin, world +Z serves as up; otherwise +Y does.
        object.transform().lookAt(target, std::abs(target.x - position.x) + std::abs(target.z - position.z) < 1e-4f
                                              ? Vector3(0.0f, 0.0f, 1.0f)
                                              : Vector3(0.0f, 1.0f, 0.0f));
        auto& camera = object.addComponent<Camera>();
        camera.backgroundColor = background;
        return camera;
    }
    /// A camera high above the origin looking straight down (+Z of the world is up on screen).
    Camera& makeTopCamera(const Color& background = Color::black()) {
        // From a height of 10 the view reaches 5.77 to each side on the ground, so one unit there
        // covers about 48 / 5.77 = 8.3 pixels. Things nearer to the camera look larger.
        return makeCamera(Vector3(0.0f, 10.0f, 0.0f), Vector3(0.0f), background);
    }

    // Gives the object a mesh and a material of its own, so a test may change the material without
    // touching another object. The alpha of `color` counts too: below 1 the mesh is blended over
    // what lies behind it.
    SceneObject& makeMesh(PrimitiveType type, const Vector3& position, const Color& color, const Vector3& scale = Vector3(1.0f)) {
        auto& object = makeObject(Primitives::name(type));
        object.transform().setPosition(position);
        object.transform().setLocalScale(scale);
        object.addComponent<MeshFilter>().setSharedMesh(Primitives::createMesh(type));
        object.addComponent<MeshRenderer>().setSharedMaterial(std::make_shared<Material>("Test", color));
        return object;
    }

    /// A directional light shining from `from` towards the origin.
    Light& makeLight(const Vector3& from, float intensity) {
        auto& object = makeObject("Sun");
        object.transform().setPosition(from);
        // Only the direction matters for a directional light, so the length of `from` has no
        // effect: (10, 10, 0) means 45 degrees from +X. A light straight above or below needs +Z
        // as its up vector, for the same reason as the camera.
        object.transform().lookAt(Vector3(0.0f), std::abs(from.x) + std::abs(from.z) < 1e-4f ? Vector3(0.0f, 0.0f, 1.0f)
                                                                                            : Vector3(0.0f, 1.0f, 0.0f));
        auto& light = object.addComponent<Light>();
        light.type = LightType::Directional;
        light.intensity = intensity;
        return light;
    }

    Canvas& makeCanvas() {
        auto& object = SceneObject::create<RectTransform>("Canvas");
        auto& canvas = object.addComponent<Canvas>();
        // Lays the canvas out at once, so its rectangle is up to date before makeRect hangs
        // children under it and before the first step.
        canvas.updateLayout();
        return canvas;
    }
    /// A rectangle of the canvas, `size` pixels, centred at `centre` (screen pixels).
    SceneObject& makeRect(Canvas& canvas, const Vector2& centre, const Vector2& size) {
        auto& object = SceneObject::create<RectTransform>("Rect", &canvas.transform());
        // The object was created with a RectTransform, so the cast succeeds; the reference form
        // throws if that ever changes, where a pointer would be null.
        auto& rect = dynamic_cast<RectTransform&>(object.transform());
        // With both anchors on the canvas's lower left corner, the size delta is the full size and
        // the anchored position counts in pixels from that corner. A centre of (48, 48) and a size
        // of (60, 30) cover x 18 to 78 and y 33 to 63.
        rect.setAnchors(Vector2(0.0f), Vector2(0.0f));
        rect.setSizeDelta(size);
        rect.setAnchoredPosition(centre);
        return object;
    }

    // Advances the engine by one step before drawing, so scene changes made by the test take
    // effect first. Calling it again is not a mere re-read: time moves on by another step, which
    // the particle tests count on.
    std::shared_ptr<Texture2D> render() {
        step();
        Renderer::current().render(kSize, kSize);
        return Renderer::current().readFrame();
    }

    // Static because the suite set-up and tear-down have no fixture object. It stays empty if no
    // window could be opened, and SetUp then skips the test.
    static inline std::unique_ptr<Window> s_window;
    static inline std::string s_error;
};

TEST_F(DrawTest, TheCameraClearsToItsBackgroundColourInsideItsViewport) {
    Camera& camera = makeTopCamera(Color(0.2f, 0.4f, 0.6f));
    // The viewport is given in fractions of the frame: starting at 0.5 with a width of 0.5 it
    // covers x 48 to 95. The probes at x 72 and at the corner 95 lie inside it, the one at x 24
    // outside.
    camera.rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};
    auto frame = render();
    expectPixel(*frame, kSize * 3 / 4, kSize / 2, Color(0.2f, 0.4f, 0.6f));
    expectPixel(*frame, kSize - 1, kSize - 1, Color(0.2f, 0.4f, 0.6f));
    // Left of the viewport the frame keeps its black.
    expectPixel(*frame, kSize / 4, kSize / 2, Color::black());
}

TEST_F(DrawTest, ALitSurfaceHasTheShadeOfItsAngleToTheLight) {
    // The expected shades are 0.45, 0.25 and 0.05. At sixty degrees the light stands 5 high at a
    // distance of 10, so the cosine is 0.5; from below the cosine is negative and must count as
    // zero, which leaves the ambient part.
    struct Case {
        const char* name;
        Vector3 lightFrom;
        float expected;  // colour 0.5 x (ambient 0.1 + 0.8 x cos angle)
    } cases[] = {
        {"overhead", {0.0f, 10.0f, 0.0f}, 0.5f * (0.1f + 0.8f)},
        {"sixty degrees", {10.0f * 0.8660254f, 5.0f, 0.0f}, 0.5f * (0.1f + 0.8f * 0.5f)},
        {"grazing from below", {0.0f, -10.0f, 0.0f}, 0.5f * 0.1f},
    };
    makeTopCamera();
    RenderSettings::setAmbientLight(Color(0.1f, 0.1f, 0.1f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& ground = makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color(0.5f, 0.5f, 0.5f));
        Light& light = makeLight(c.lightFrom, 0.8f);
        auto frame = render();
        expectPixel(*frame, kSize / 2, kSize / 2, Color(c.expected, c.expected, c.expected));
        // The ground and the light go at once, before the next case makes new ones. A light left
        // over would add its share to the next case's shade.
        Object::destroyImmediate(&ground);
        Object::destroyImmediate(&light.sceneObject());
    }
}

TEST_F(DrawTest, AMeshStandingInTheLightShadowsTheGroundBehindIt) {
    makeTopCamera();
    RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
    makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color::white());
    // A tall box at the origin; the light comes from +X at 45 degrees, so the shadow falls on -X.
    makeMesh(PrimitiveType::Cube, Vector3(0.0f, 1.0f, 0.0f), Color::white(), Vector3(0.6f, 2.0f, 0.6f));
    // The box reaches from the ground to a height of 2 with its side at x = -0.3, so at 45 degrees
    // its shadow ends at x = -2.3. The probe at -1.2 lies well inside, and seen from above the box
    // does not hide it.
    makeLight(Vector3(10.0f, 10.0f, 0.0f), 0.8f);
    auto frame = render();
    const Camera* camera = Camera::main();
    // Going through the camera turns a ground point into its pixel, so the probes stay on the
    // right spot if the camera moves or its field of view changes.
    const Vector3 shadowed = camera->worldToScreenPoint(Vector3(-1.2f, 0.0f, 0.0f));
    const Vector3 lit = camera->worldToScreenPoint(Vector3(1.5f, 0.0f, 1.5f));
    const Color inShadow = frame->getPixel(static_cast<int>(shadowed.x), static_cast<int>(shadowed.y));
    const Color inLight = frame->getPixel(static_cast<int>(lit.x), static_cast<int>(lit.y));
    // Red alone is enough here because the ground, the ambient light and the lamp have no tint.
    EXPECT_NEAR(inShadow.r, 0.2f, 0.03f);  // ambient only
    EXPECT_NEAR(inLight.r, 0.2f + 0.8f * 0.7071f, 0.03f);
}

TEST_F(DrawTest, AMeshOutsideTheViewIsCulledButStillShadowsTheGroundInIt) {
    makeTopCamera();  // sees 5.77 to each side of the origin
    RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
    makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color::white(), Vector3(2.0f));
    // A box 4 high at x = 8, out of the picture; the light comes from +X at 45 degrees, so its
    // shadow reaches from x = 8 to x = 4 on the ground.
    makeMesh(PrimitiveType::Cube, Vector3(8.0f, 2.0f, 0.0f), Color::white(), Vector3(0.6f, 4.0f, 0.6f));
    // The light must pass over a box that the camera does not see, so culling for the view may not
    // remove it from the shadow pass.
    makeLight(Vector3(10.0f, 10.0f, 0.0f), 0.8f);
    auto frame = render();
    const auto& stats = Renderer::current().stats();
    // The ground is the one mesh drawn and the box the one culled, yet both count as shadow
    // casters.
    EXPECT_EQ(stats.meshesDrawn, 1);
    EXPECT_EQ(stats.meshesCulled, 1);
    EXPECT_EQ(stats.shadowCasters, 2);
    const Camera* camera = Camera::main();
    const Vector3 shadowed = camera->worldToScreenPoint(Vector3(5.0f, 0.0f, 0.0f));
    // Same distance along x as the shadowed point but 2 to the side. The box is 0.3 deep to each
    // side of z = 0, so its shadow passes this point by and the ground shows 0.2 + 0.8 x 0.7071 =
    // 0.77.
    const Vector3 lit = camera->worldToScreenPoint(Vector3(5.0f, 0.0f, 2.0f));
    EXPECT_NEAR(frame->getPixel(static_cast<int>(shadowed.x), static_cast<int>(shadowed.y)).r, 0.2f, 0.03f);
    EXPECT_NEAR(frame->getPixel(static_cast<int>(lit.x), static_cast<int>(lit.y)).r, 0.2f + 0.8f * 0.7071f, 0.03f);
}

TEST_F(DrawTest, RimLightBrightensOutlinesNotFacesTurnedUpAndIsOffUnlessSet) {
    // The bounds for the edge pixel are 0.04 to 0.06 with the rim off and 0.23 to 0.51 with it on.
    // A range is used because the rim's strength changes quickly near the outline.
    struct Case {
        const char* name;
        Color rim;
        // Colour 0.5 x (ambient 0.1 + most of the rim near the outline, where the surface is
        // nearly upright, and up to half as much again from the upright face's share).
        float lowest, highest;
    } cases[] = {
        {"off by default", Color::black(), 0.5f * 0.1f - 0.01f, 0.5f * 0.1f + 0.01f},
        {"on", Color(0.6f, 0.6f, 0.6f), 0.5f * (0.1f + 0.6f * 0.6f), 0.5f * (0.1f + 0.6f * 1.5f) + 0.01f},
    };
    makeTopCamera();
    RenderSettings::setAmbientLight(Color(0.1f, 0.1f, 0.1f));
    // Scaled by 4 the sphere has a radius of 2, and (1.9, 0.62) is about 2.0 from its centre, so
    // the probed point lies on the surface. It is high enough to be seen from the camera at 10,
    // whose view touches the sphere at a height of 0.4.
    makeMesh(PrimitiveType::Sphere, Vector3(0.0f), Color(0.5f, 0.5f, 0.5f), Vector3(4.0f));
    const Camera* camera = Camera::main();
    // A point of the sphere near its outline seen from above, and the top, which faces the camera.
    const Vector3 outline = camera->worldToScreenPoint(Vector3(1.9f, 0.62f, 0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Black stands for "leave the setting alone", so the first case really tests the default.
        // The setting is not undone between cases, so the case without a rim has to come first.
        if (c.rim != Color::black()) RenderSettings::setRimLight(c.rim);
        auto frame = render();
        // The top of the sphere faces straight up and must keep its ambient shade of 0.5 x 0.1 =
        // 0.05 with and without the rim.
        expectPixel(*frame, kSize / 2, kSize / 2, Color(0.05f, 0.05f, 0.05f));
        const Color edge = frame->getPixel(static_cast<int>(outline.x), static_cast<int>(outline.y));
        EXPECT_GE(edge.r, c.lowest);
        EXPECT_LE(edge.r, c.highest);
    }
}

TEST_F(DrawTest, APointLightLightsTheGroundAroundItAndFadesOutAtItsRange) {
    makeTopCamera();
    RenderSettings::setAmbientLight(Color::black());
    makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color(0.5f, 0.5f, 0.5f), Vector3(2.0f));
    auto& glowObject = makeObject("Glow");
    // One unit above the ground with a range of 4: the spot below is at a quarter of the range,
    // which gives the factor (1 - 0.25)^2 = 0.5625.
    glowObject.transform().setPosition(Vector3(0.0f, 1.0f, 0.0f));
    auto& glow = glowObject.addComponent<Light>();  // a point light by default
    glow.range = 4.0f;
    auto frame = render();
    const Camera* camera = Camera::main();
    const Vector3 nearer = camera->worldToScreenPoint(Vector3(2.0f, 0.0f, 0.0f));
    // This point is 4.5 across and 1 down from the light, a distance of 4.61, and so beyond the
    // range of 4.
    const Vector3 beyond = camera->worldToScreenPoint(Vector3(4.5f, 0.0f, 0.0f));
    // Right under it: (1 - 1/4)^2 of its light, the ground facing it.
    expectPixel(*frame, kSize / 2, kSize / 2, Color(0.5f * 0.5625f, 0.5f * 0.5625f, 0.5f * 0.5625f));
    // Two metres off: less light, and it strikes the ground at a slant.
    const float falloff = 0.5f * std::pow(1.0f - std::sqrt(5.0f) / 4.0f, 2.0f) / std::sqrt(5.0f);
    // The distance is 2.24, so the falloff is (1 - 0.559)^2 = 0.194; times the cosine 1 / 2.24 and
    // the ground's 0.5 this makes about 0.043. The tolerance is tighter than in the other light
    // tests because the value itself is so small.
    EXPECT_NEAR(frame->getPixel(static_cast<int>(nearer.x), static_cast<int>(nearer.y)).r, falloff, 0.015f);
    expectPixel(*frame, static_cast<int>(beyond.x), static_cast<int>(beyond.y), Color::black());
    // Turned down to nothing, it lights nothing.
    glow.intensity = 0.0f;
    frame = render();
    expectPixel(*frame, kSize / 2, kSize / 2, Color::black());
}

TEST_F(DrawTest, AFadedMeshBlendsOverTheMeshBehindIt) {
    makeTopCamera();  // ambient white and no light: meshes show their own colour
    makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color::red());
    // With an alpha of 0.25 the box adds a quarter of its blue and lets three quarters of the red
    // through. Its top face covers about 19 pixels to each side of the centre, so the probe at x =
    // 10 misses it.
    makeMesh(PrimitiveType::Cube, Vector3(0.0f, 2.0f, 0.0f), Color(0.0f, 0.0f, 1.0f, 0.25f), Vector3(3.0f));
    auto frame = render();
    expectPixel(*frame, kSize / 2, kSize / 2, Color(0.75f, 0.0f, 0.25f), 4);
    // Beside the faded box the ground shows as it is.
    expectPixel(*frame, 10, kSize / 2, Color::red());
}

TEST_F(DrawTest, AFadedTexturedMeshKeepsTheEdgesOfItsFacesNearlyOpaque) {
    makeTopCamera();  // ambient white and no light: meshes show their own colour
    makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color::red());
    SceneObject& building =
        makeMesh(PrimitiveType::Cube, Vector3(0.0f, 2.0f, 0.0f), Color(0.0f, 0.0f, 1.0f, 0.25f), Vector3(3.0f));
    // A texture is what sets this test apart from the one before. A single white texel leaves the
    // material's colour as it is, so the difference at the edges does not come from the picture.
    building.getComponent<MeshRenderer>()->sharedMaterial()->setMainTexture(std::make_shared<Texture2D>(1, 1, Color::white()));
    auto frame = render();
    // Inside the face it blends as any faded mesh does.
    expectPixel(*frame, kSize / 2, kSize / 2, Color(0.75f, 0.0f, 0.25f), 4);
    // Just inside the top face's edge the building's own colour nearly covers the ground.
    const Vector3 edge = Camera::main()->worldToScreenPoint(Vector3(0.0f, 3.5f, 1.5f));
    // The edge at z = 1.5 is the upper one on screen, so one pixel lower lies just inside the top
    // face.
    const Color onEdge = frame->getPixel(kSize / 2, static_cast<int>(edge.y) - 1);
    // The ordinary blend would give blue 0.25 and red 0.75, so these two limits fail if the edge
    // is as faded as the rest of the face.
    EXPECT_GT(onEdge.b, 0.45f);
    EXPECT_LT(onEdge.r, 0.3f);
}

TEST_F(DrawTest, TransparentMeshesDrawFromBackToFront) {
    makeTopCamera(Color::black());
    // The nearer green half-covers the farther red; made near first so creation order is wrong.
    makeMesh(PrimitiveType::Cube, Vector3(0.0f, 4.0f, 0.0f), Color(0.0f, 1.0f, 0.0f, 0.5f), Vector3(2.0f));
    // Drawn in the order of creation, this red would be laid over the green and the pixel would be
    // (0.5, 0.25, 0) instead of the expected (0.25, 0.5, 0).
    makeMesh(PrimitiveType::Cube, Vector3(0.0f, 1.0f, 0.0f), Color(1.0f, 0.0f, 0.0f, 0.5f), Vector3(2.0f));
    auto frame = render();
    // Red over black, then green over that: green 0.5, red 0.25.
    expectPixel(*frame, kSize / 2, kSize / 2, Color(0.25f, 0.5f, 0.0f), 4);
}

TEST_F(DrawTest, ATexturedMaterialMultipliesItsTextureWithItsColour) {
    makeTopCamera();
    SceneObject& ground = makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color(1.0f, 0.5f, 1.0f));
    // The texture takes away red and the material halves green, so a result of (0, 0.5, 1) needs
    // both factors; either one alone gives a different colour.
    auto texture = std::make_shared<Texture2D>(2, 2, Color(0.0f, 1.0f, 1.0f));
    ground.getComponent<MeshRenderer>()->sharedMaterial()->setMainTexture(texture);
    auto frame = render();
    expectPixel(*frame, kSize / 2, kSize / 2, Color(0.0f, 0.5f, 1.0f));
}

TEST_F(DrawTest, LinearFogHidesDistantMeshes) {
    makeTopCamera();
    makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color::red());
    RenderSettings::setFog(true);
    RenderSettings::setFogColor(Color(0.0f, 0.0f, 1.0f));
    // The share of fog grows evenly between the two distances: at 10 units it is (10 - 5) / (15 -
    // 5) = 0.5.
    RenderSettings::setFogStartDistance(5.0f);
    RenderSettings::setFogEndDistance(15.0f);
    auto frame = render();
    // The ground's centre is 10 units away: half way into the fog.
    expectPixel(*frame, kSize / 2, kSize / 2, Color(0.5f, 0.0f, 0.5f), 4);
}

TEST_F(DrawTest, TheVignetteDarkensTheCornersAndNotTheCentre) {
    makeTopCamera(Color::white());
    auto& volume = makeObject("Volume").addComponent<PostProcessVolume>();
    volume.profile.hasVignette = true;
    // override() sets the value and marks it as in force. Assigning the value alone has no effect,
    // as a case of the grading test shows.
    volume.profile.vignetteSettings.intensity.override(0.5f);
    auto frame = render();
    expectPixel(*frame, kSize / 2, kSize / 2, Color::white());
    // The four corners are tested one by one, so a vignette that is off centre or misses a side is
    // noticed.
    for (const auto& [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
        EXPECT_LT(brightness(frame->getPixel(x, y)), 0.6f) << x << "," << y;
    // Half way to a corner is darker than the centre but lighter than the corner.
    const float between = brightness(frame->getPixel(kSize / 4, kSize / 4));
    EXPECT_LT(between, 0.99f);
    EXPECT_GT(between, brightness(frame->getPixel(0, 0)));
}

TEST_F(DrawTest, ColourAdjustmentsAndTheChannelMixerGradeThePicture) {
    // The luminance of the background (0.4, 0.2, 0.1) with the Rec. 709 weights: 0.085 + 0.143 +
    // 0.007 = 0.235.
    const float grey = 0.2126f * 0.4f + 0.7152f * 0.2f + 0.0722f * 0.1f;
    // Contrast 50 multiplies the distance from 0.5 by 1.5: 0.4 becomes 0.35, 0.2 becomes 0.05 and
    // 0.1 would fall to -0.1 and is clamped to 0. One stop of exposure doubles the channels, and
    // the hue shift of 120 degrees moves each channel's value to the next one, red to green.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table may not capture anything; whatever
        // a case needs must come from the profile it is given.
        void (*author)(VolumeProfile&);
        Color expected;
    } cases[] = {
        {"exposure of one stop doubles", [](VolumeProfile& p) { p.colorAdjustmentSettings.postExposure.override(1.0f); },
         Color(0.8f, 0.4f, 0.2f)},
        {"no saturation leaves the luminance",
         [](VolumeProfile& p) { p.colorAdjustmentSettings.saturation.override(-100.0f); }, Color(grey, grey, grey)},
        {"colour filter multiplies",
         [](VolumeProfile& p) { p.colorAdjustmentSettings.colorFilter.override(Color(0.5f, 1.0f, 0.0f)); },
         Color(0.2f, 0.2f, 0.0f)},
        {"contrast spreads from the middle grey",
         [](VolumeProfile& p) { p.colorAdjustmentSettings.contrast.override(50.0f); }, Color(0.35f, 0.05f, 0.0f)},
        {"a hue shift of a third of a turn makes red green",
         [](VolumeProfile& p) { p.colorAdjustmentSettings.hueShift.override(120.0f); }, Color(0.1f, 0.4f, 0.2f)},
        {"a value without its override changes nothing",
         [](VolumeProfile& p) { p.colorAdjustmentSettings.postExposure.value = 3.0f; }, Color(0.4f, 0.2f, 0.1f)},
        {"the mixer swaps red and blue",
         [](VolumeProfile& p) {
             // The loop turns the colour adjustments on before it calls the case. This one turns
             // them off again, so the mixer is tested alone.
             p.hasColorAdjustments = false;
             p.hasChannelMixer = true;
             auto& m = p.channelMixerSettings;
             // The mixer's values are percentages of an input channel. Red takes 0 of red and 100
             // of blue, blue the reverse, and the green output keeps its default, so (0.4, 0.2,
             // 0.1) becomes (0.1, 0.2, 0.4).
             m.redOutRedIn.override(0.0f);
             m.redOutBlueIn.override(100.0f);
             m.blueOutBlueIn.override(0.0f);
             m.blueOutRedIn.override(100.0f);
         },
         Color(0.1f, 0.2f, 0.4f)},
    };
    // No mesh is needed: the grading is applied to the finished picture, so the camera's
    // background is a flat sample colour.
    makeTopCamera(Color(0.4f, 0.2f, 0.1f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& volume = makeObject("Volume").addComponent<PostProcessVolume>();
        volume.profile.hasColorAdjustments = true;
        c.author(volume.profile);
        auto frame = render();
        expectPixel(*frame, kSize / 2, kSize / 2, c.expected, 4);
        // A volume that stayed in the scene would still grade the picture in the next case.
        Object::destroyImmediate(&volume.sceneObject());
    }
}

TEST_F(DrawTest, ATextLabelDrawsInsideItsRectangle) {
    makeTopCamera(Color::black());
    Canvas& canvas = makeCanvas();
    // This covers x 18 to 78 and y 33 to 63, the same limits the pixel loop uses to tell inside
    // from outside.
    SceneObject& labelObject = makeRect(canvas, Vector2(48.0f, 48.0f), Vector2(60.0f, 30.0f));
    auto& label = labelObject.addComponent<Text>();
    label.text = "H I";
    label.fontSize = 20;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color::white();
    auto frame = render();
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The soft edge pixels of the letters fall below the threshold and are counted on
            // neither side.
            if (brightness(frame->getPixel(x, y)) < 0.5f) continue;
            (x >= 18 && x < 78 && y >= 33 && y < 63 ? inside : outside)++;
        }
    EXPECT_GT(inside, 40);  // two capital letters of a 20-point font
    EXPECT_EQ(outside, 0);
    // The two letters stand apart: the middle row crosses two separate bright runs.
    int runs = 0;
    // Counts steps from dark to bright, starting at 1 because each pixel is compared with its left
    // neighbour. The expected 2 needs row 48 to cross the bar of the H, which joins its two stems
    // into one run.
    for (int x = 1; x < kSize; ++x)
        if (brightness(frame->getPixel(x, 48)) >= 0.5f && brightness(frame->getPixel(x - 1, 48)) < 0.5f) ++runs;
    EXPECT_EQ(runs, 2);
}

TEST_F(DrawTest, FilledImagesShowTheirFillAmount) {
    makeTopCamera(Color::black());
    Canvas& canvas = makeCanvas();
    // The image covers 8 to 88 both ways. A quarter from the left is therefore x 8 to 28, a
    // quarter from the right x 68 to 88, and half from the bottom y 8 to 48.
    auto& image = makeRect(canvas, Vector2(48.0f, 48.0f), Vector2(80.0f, 80.0f)).addComponent<Image>();
    image.color = Color::green();
    image.type = ImageType::Filled;

    struct Case {
        const char* name;
        FillMethod method;
        // What the number means depends on the method: for the radial fill 0 starts at the bottom
        // and 2 at the top, for the horizontal one 0 is left and 1 is right, and for the vertical
        // one 0 is the bottom.
        int origin;
        float amount;
        std::pair<int, int> filled, empty;
    } cases[] = {
        {"radial from the top, half, clockwise: the right half", FillMethod::Radial360, 2, 0.5f, {70, 48}, {26, 48}},
        {"radial from the bottom, a quarter: the lower left", FillMethod::Radial360, 0, 0.25f, {26, 26}, {70, 26}},
        {"horizontal from the left, a quarter", FillMethod::Horizontal, 0, 0.25f, {14, 48}, {40, 48}},
        {"horizontal from the right, a quarter", FillMethod::Horizontal, 1, 0.25f, {82, 48}, {56, 48}},
        {"vertical from the bottom, a half", FillMethod::Vertical, 0, 0.5f, {48, 20}, {48, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One image serves all the cases, so method, origin and amount are set together each time
        // and nothing carries over from the case before.
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.setFillAmount(c.amount);
        auto frame = render();
        expectPixel(*frame, c.filled.first, c.filled.second, Color::green());
        expectPixel(*frame, c.empty.first, c.empty.second, Color::black());
    }
    // At an amount of zero the image must vanish entirely, down to its centre, where the radial
    // fills have their pivot.
    image.setFillAmount(0.0f);
    expectPixel(*render(), 48, 48, Color::black());
}

TEST_F(DrawTest, CanvasesSortByOrderAndCanvasGroupsFadeThem) {
    makeTopCamera(Color::black());
    Canvas& upper = makeCanvas();
    upper.sortingOrder = 5;
    Canvas& lower = makeCanvas();
    // The red square covers 28 to 68 and the blue one 8 to 88, so the centre shows which canvas is
    // on top, while x = 15 is covered by blue alone.
    makeRect(upper, Vector2(48.0f), Vector2(40.0f)).addComponent<Image>().color = Color::red();
    makeRect(lower, Vector2(48.0f), Vector2(80.0f)).addComponent<Image>().color = Color::blue();
    auto frame = render();
    expectPixel(*frame, 48, 48, Color::red());  // made first, but sorts above
    expectPixel(*frame, 15, 48, Color::blue());

    // The group sits on the canvas's own object and fades the image below it. Half of the red over
    // the blue of the lower canvas gives (0.5, 0, 0.5).
    upper.sceneObject().addComponent<CanvasGroup>().alpha = 0.5f;
    expectPixel(*render(), 48, 48, Color(0.5f, 0.0f, 0.5f), 4);
}

TEST_F(DrawTest, ASpriteImageShowsItsPartOfTheTexture) {
    makeTopCamera(Color::black());
    auto texture = std::make_shared<Texture2D>(4, 2, Color::red());
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) texture->setPixel(x, y, Color::white());
    // The rectangle is in texels: 2 wide from x = 2, the white half. If the whole picture or its
    // left half were shown, the tint would turn red texels into plain red and the green channel
    // would be missing.
    Sprite sprite("Right half", Rect{2.0f, 0.0f, 2.0f, 2.0f});
    sprite.texture = texture;
    Canvas& canvas = makeCanvas();
    auto& image = makeRect(canvas, Vector2(48.0f), Vector2(40.0f)).addComponent<Image>();
    image.setSprite(&sprite);
    image.color = Color(1.0f, 1.0f, 0.0f);
    expectPixel(*render(), 48, 48, Color(1.0f, 1.0f, 0.0f));  // white texels tinted yellow
}

// A 12 x 12 picture whose 4-texel corners are red, edges green and centre blue: a sliced image
// keeps the corners at 4 pixels whatever its size.
TEST_F(DrawTest, SlicedImagesKeepTheirCornersAndStretchTheRest) {
    makeTopCamera(Color::black());
    auto texture = std::make_shared<Texture2D>(12, 12, Color::blue());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            if (edgeX && edgeY) texture->setPixel(x, y, Color::red());
            else if (edgeX || edgeY) texture->setPixel(x, y, Color::green());
        }
    Sprite sprite("Card", Rect{0.0f, 0.0f, 12.0f, 12.0f});
    sprite.texture = texture;
    // Four texels on each side, so in a picture of 12 the corners, the edges and the centre are
    // each 4 texels wide.
    sprite.border = Vector4(4.0f);
    Canvas& canvas = makeCanvas();
    SceneObject& object = makeRect(canvas, Vector2(48.0f), Vector2(80.0f, 60.0f));  // x 8..88, y 18..78
    auto& image = object.addComponent<Image>();
    image.setSprite(&sprite);

    struct Probe {
        int x, y;
        Color expected;
    };
    // A whole corner covers x 8 to 12 and y 18 to 22. Stretched simply, it grows to 26.7 by 20
    // pixels, so (20, 30) turns from blue to red. A rectangle of 6 by 6 spans 45 to 51 and has no
    // room for two borders of 4, so they shrink to 3 each and meet at 48.
    struct Case {
        const char* name;
        ImageType type;
        float multiplier;
        Vector2 size;
        std::vector<Probe> probes;
    } cases[] = {
        {"sliced: corners 4 pixels, edges and centre stretched", ImageType::Sliced, 1.0f, Vector2(80.0f, 60.0f),
         {{10, 20, Color::red()}, {85, 75, Color::red()}, {48, 20, Color::green()}, {10, 48, Color::green()},
          {86, 48, Color::green()}, {48, 76, Color::green()}, {20, 30, Color::blue()}, {48, 48, Color::blue()},
          {4, 48, Color::black()}}},
        {"simple: the whole picture stretched, corners grow with it", ImageType::Simple, 1.0f, Vector2(80.0f, 60.0f),
         {{20, 30, Color::red()}, {48, 48, Color::blue()}}},
        {"a multiplier of 2 halves the corners", ImageType::Sliced, 2.0f, Vector2(80.0f, 60.0f),
         {{9, 19, Color::red()}, {20, 30, Color::blue()}}},
        {"borders wider than the rectangle shrink until the corners meet", ImageType::Sliced, 1.0f,
         Vector2(6.0f, 6.0f), {{46, 46, Color::red()}, {50, 50, Color::red()}, {53, 48, Color::black()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.type = c.type;
        image.pixelsPerUnitMultiplier = c.multiplier;
        // Changing the size keeps the anchored position, so the rectangle grows and shrinks around
        // (48, 48).
        dynamic_cast<RectTransform&>(object.transform()).setSizeDelta(c.size);
        auto frame = render();
        // The wider tolerance of 8 leaves room for texture filtering, which mixes a little of the
        // neighbouring colour into probes close to a seam.
        for (const Probe& p : c.probes) expectPixel(*frame, p.x, p.y, p.expected, 8);
    }
    // Three pixels in: inside a whole corner, past a halved one (filtering blends the seam, so
    // only the red of the corner is looked at).
    dynamic_cast<RectTransform&>(object.transform()).setSizeDelta(Vector2(80.0f, 60.0f));
    image.type = ImageType::Sliced;
    image.pixelsPerUnitMultiplier = 1.0f;
    EXPECT_GT(render()->getPixel(11, 21).r, 0.9f);
    image.pixelsPerUnitMultiplier = 2.0f;
    // With the multiplier at 2 the corner ends at x = 10 and y = 20, so this pixel now lies past
    // it.
    EXPECT_LT(render()->getPixel(11, 21).r, 0.5f);
}

TEST_F(DrawTest, AnOutlinedLabelHasADarkRimAndBoldTextCoversMore) {
    makeTopCamera(Color(0.5f, 0.5f, 0.5f));
    Canvas& canvas = makeCanvas();
    auto& label = makeRect(canvas, Vector2(48.0f), Vector2(90.0f, 60.0f)).addComponent<Text>();
    label.text = "I";
    label.fontSize = 40;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color::white();
    // The bright stem of the I on the middle row, and how many pixels of the frame are bright.
    auto stem = [](const Texture2D& frame) {
        // Stays -1 when the row has no bright pixel. The first hit sets the left end once, and
        // each later hit moves the right end on.
        int left = -1, right = -1;
        for (int x = 0; x < kSize; ++x)
            if (brightness(frame.getPixel(x, 48)) > 0.9f) {
                if (left < 0) left = x;
                right = x;
            }
        return std::make_pair(left, right);
    };
    // The test is passed in, so the same loop counts bright pixels for the letter's weight and
    // dark ones for its rim.
    auto count = [](const Texture2D& frame, auto test) {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) n += test(brightness(frame.getPixel(x, y))) ? 1 : 0;
        return n;
    };
    auto plain = render();
    const auto [left, right] = stem(*plain);
    // Stops the test when no stem was found, since the probes below are placed relative to `left`.
    ASSERT_GT(left, 4);
    expectPixel(*plain, left - 2, 48, Color(0.5f, 0.5f, 0.5f), 12);  // no rim without an outline
    // The baseline for the later checks: they compare with the plain letter's own area instead of
    // a fixed number, which would depend on the font.
    const int regularBright = count(*plain, [](float b) { return b > 0.9f; });

    label.outlineWidth = 3.0f;
    label.outlineColor = Color::black();
    auto outlined = render();
    // The text itself stays where it was (its soft edge pixels now blend with the rim).
    EXPECT_NEAR(stem(*outlined).first, left, 1);
    EXPECT_NEAR(stem(*outlined).second, right, 1);
    EXPECT_LT(brightness(outlined->getPixel(left - 2, 48)), 0.15f);
    EXPECT_LT(brightness(outlined->getPixel(right + 2, 48)), 0.15f);
    expectPixel(*outlined, left - 8, 48, Color(0.5f, 0.5f, 0.5f), 12);  // the rim is only a few pixels wide
    EXPECT_GT(count(*outlined, [](float b) { return b < 0.15f; }), regularBright / 2);

    // The outline is removed first, so the growth in bright pixels comes from the bold style
    // alone.
    label.outlineWidth = 0.0f;
    label.fontStyle = FontStyle::Bold;
    // Bold has to cover over a quarter more bright pixels than the regular letter; a label drawn
    // unchanged would fail.
    EXPECT_GT(count(*render(), [](float b) { return b > 0.9f; }), regularBright * 5 / 4);
}

TEST_F(DrawTest, APlayingParticleEffectDrawsSparksThatFade) {
    makeTopCamera(Color::black());
    auto& effect = makeObject("Burst").addComponent<ParticleEffect>();
    effect.radius = 3.0f;
    effect.color = Color::yellow();
    // The brightest pixel: sparks fade as they fly out.
    auto sparkLight = [this] {
        auto frame = render();
        float brightest = 0.0f;
        for (const Color& c : frame->getPixels()) brightest = std::max(brightest, brightness(c));
        return brightest;
    };
    // An exact zero is fair here: with a black background and nothing playing, no pixel is written
    // with any colour.
    EXPECT_EQ(sparkLight(), 0.0f);  // not playing
    effect.play();
    const float early = sparkLight();
    // The early reading is taken one step after play(), the late one after 42 steps and the last
    // one after 73, counting the step inside each render().
    step(40);
    const float late = sparkLight();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(late, early);
    step(30);
    EXPECT_EQ(sparkLight(), 0.0f);  // the one-second burst is over
}

TEST_F(DrawTest, AHitsFlashIsAWhiteDiscThatFadesToItsRimAndEndsBeforeTheSparks) {
    makeTopCamera(Color::black());
    // The body that is hit: the flash shows in front of it, not inside it.
    makeMesh(PrimitiveType::Cube, Vector3(0.0f), Color::black());
    auto& effect = makeObject("Hit").addComponent<ParticleEffect>();
    effect.radius = 2.0f;
    // The particles' own colour must stay pure red; with green or blue in it whitePixels would
    // count them as part of the flash.
    effect.color = Color::red();  // sparks without blue: blue pixels come from the flash alone
    effect.flashRadius = 2.0f;
    effect.flashSeconds = 0.08f;
    auto count = [](const Texture2D& frame, auto test) {
        int n = 0;
        for (const Color& c : frame.getPixels()) n += test(c) ? 1 : 0;
        return n;
    };
    auto whitePixels = [&count](const Texture2D& frame) {
        // Green and blue must both be bright. The red sparks and the black box fail this, which
        // leaves the flash.
        return count(frame, [](const Color& c) { return c.b > 0.3f && c.g > 0.3f; });
    };
    effect.play();
    // This is one step after play(), early enough for the flash of 0.08 seconds to be showing.
    auto frame = render();
    EXPECT_GT(whitePixels(*frame), 100);
    // Beside the centre (where the sparks still are) the core is white; towards the rim it fades.
    const float core = frame->getPixel(kSize / 2 + 3, kSize / 2 + 3).b;
    const float outer = frame->getPixel(kSize / 2 + 10, kSize / 2).b;
    EXPECT_GT(core, 0.6f);
    EXPECT_GT(outer, 0.05f);
    EXPECT_LT(outer, core * 0.8f);

    step(15);  // over a quarter of a second after the hit: the sparks have left the body
    frame = render();
    EXPECT_EQ(whitePixels(*frame), 0) << "the flash is over";
    // Shows that the effect itself is still running, so the missing white comes from the shorter
    // life of the flash and not from the whole burst having ended.
    EXPECT_GT(count(*frame, [](const Color& c) { return c.r > 0.2f; }), 0) << "the sparks still fly";
}

TEST_F(DrawTest, ACameraCanDrawIntoARenderTexture) {
    Camera& camera = makeTopCamera(Color(0.0f, 1.0f, 0.0f));
    auto target = std::make_shared<RenderTexture>(16, 8);
    // From here on the camera takes its size and aspect from the target, 16 / 8 = 2, and no longer
    // from the square screen.
    camera.setTargetTexture(target);
    EXPECT_EQ(camera.pixelWidth(), 16);
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    auto frame = render();
    expectPixel(*frame, kSize / 2, kSize / 2, Color::black());  // the screen stays clear
    // The requested width of 100 starts at x = 4 and is cut at the texture's edge, which leaves 16
    // - 4 = 12 columns; the 3 rows from y = 2 fit as they are.
    auto pixels = target->readPixels(Rect{4.0f, 2.0f, 100.0f, 3.0f});
    ASSERT_EQ(pixels->width(), 12);  // clipped to the texture
    ASSERT_EQ(pixels->height(), 3);
    expectPixel(*pixels, 0, 0, Color(0.0f, 1.0f, 0.0f));
}

TEST_F(DrawTest, TwoHundredCharactersDrawInAFewInstancedBatches) {
    makeTopCamera();
    makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color::gray(), Vector3(5.0f));
    makeLight(Vector3(5.0f, 10.0f, 0.0f), 1.0f);
    // The meshes and the material are made once and shared, unlike in makeMesh, which makes new
    // ones per call. Sharing them is what lets the renderer put 200 bodies or 200 heads into one
    // draw call.
    auto body = Primitives::createMesh(PrimitiveType::Capsule);
    auto head = Primitives::createMesh(PrimitiveType::Sphere);
    auto material = std::make_shared<Material>("Body", Color::blue());
    // Twenty columns by ten rows, one unit apart: x runs from -10 to 9 and z from -5 to 4. The
    // outer columns lie beyond the 5.77 units the camera sees, so some characters are sure to be
    // culled.
    for (int i = 0; i < 200; ++i) {
        auto& character = makeObject("Character");
        character.transform().setPosition(
            Vector3(static_cast<float>(i % 20) - 10.0f, 1.0f, static_cast<float>(i / 20) - 5.0f));
        character.addComponent<MeshFilter>().setSharedMesh(body);
        character.addComponent<MeshRenderer>().setSharedMaterial(material);
        // The head is a child of the body, so its height of 1.2 adds to the body's 1 and it ends
        // up at 2.2 in the world.
        auto& top = makeObject("Head", &character.transform());
        top.transform().setLocalPosition(Vector3(0.0f, 1.2f, 0.0f));
        top.addComponent<MeshFilter>().setSharedMesh(head);
        top.addComponent<MeshRenderer>().setSharedMaterial(material);
    }
    render();
    const auto& stats = Renderer::current().stats();
    // The camera sees the middle of the crowd; the rest is culled but still casts shadows.
    EXPECT_EQ(stats.meshesDrawn + stats.meshesCulled, 401);
    EXPECT_GT(stats.meshesCulled, 0);
    EXPECT_EQ(stats.shadowCasters, 401);
    // Shadow and colour passes of three batches, and the post-processing pass.
    EXPECT_EQ(stats.shadowDrawCalls, 3);
    // The three batches are the ground, the bodies and the heads. A renderer without instancing
    // would need a call for each visible mesh.
    EXPECT_EQ(stats.opaqueDrawCalls, 3);
    EXPECT_EQ(stats.transparentDrawCalls, 0);
    EXPECT_EQ(stats.postDrawCalls, 1);
    EXPECT_EQ(stats.drawCalls, 3 * 2 + 1);
}

// Adds nothing to the fixture but a suite name of its own, so the tests of broken input can be run
// or filtered separately.
class BadRenderInputTest : public DrawTest {};

TEST_F(BadRenderInputTest, ABrokenShaderIsNamedAndDrawsAVisiblePlaceholder) {
    const std::filesystem::path assets = dataDir() / "assets";
    std::filesystem::create_directories(assets / "shaders");
    // The whole folder is copied so that just one shader is broken; the other ones must still
    // compile for a picture to appear at all.
    for (const auto& entry : std::filesystem::directory_iterator(Renderer::shaderFolder()))
        std::filesystem::copy_file(entry.path(), assets / "shaders" / entry.path().filename());
    // Opening the stream replaces the copied file's contents, and the temporary closes it at the
    // end of the statement, so the text is on disk before a shader is loaded.
    std::ofstream(assets / "shaders" / "lit.frag") << "#version 330 core\nthis is not a shader\n";
    AssetDatabase::setRoot(assets);

    makeTopCamera(Color::black());
    makeMesh(PrimitiveType::Plane, Vector3(0.0f), Color::white());
    auto frame = render();
    const std::string brokenFile = (assets / "shaders" / "lit.frag").string();
    EXPECT_TRUE(log().containsFragment("'" + brokenFile + "' does not compile")) << "the error names the file";
    // One error in total: the failure is reported once, and the intact shaders add none.
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
    // The ground's material is white, so magenta can only come from the placeholder.
    expectPixel(*frame, kSize / 2, kSize / 2, Color(1.0f, 0.0f, 1.0f));
}

TEST_F(BadRenderInputTest, AMissingOrBrokenImageIsNamedAndReplacedByAPlaceholder) {
    const std::filesystem::path missing = dataDir() / "no-such-picture.png";
    auto texture = Texture2D::loadImage(missing);
    EXPECT_TRUE(log().containsFragment("Cannot load the image '" + missing.string() + "'"));
    // An assertion, because the pixel checks below make sense just for the placeholder of 8
    // pixels.
    ASSERT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->getPixel(0, 0), Color(1.0f, 0.0f, 1.0f, 1.0f));
    // Two texels along the placeholder is black where the corner is magenta, so it is a pattern
    // and not a flat colour.
    EXPECT_EQ(texture->getPixel(2, 0), Color::black());

    std::ofstream(dataDir() / "broken.png") << "not a picture";
    EXPECT_EQ(Texture2D::loadImage(dataDir() / "broken.png")->width(), 8);
    EXPECT_TRUE(log().containsFragment("broken.png"));

    // A PNM header whose width is not a number decodes as an image of no pixels.
    std::ofstream(dataDir() / "empty.png") << "P6z662666666";
    EXPECT_EQ(Texture2D::loadImage(dataDir() / "empty.png")->width(), 8);
    EXPECT_TRUE(log().containsFragment("empty.png"));
}

TEST_F(BadRenderInputTest, AnImageClaimingAHugeSizeIsRefusedBeforeItsPixelsAreDecoded) {
    const auto file = dataDir() / "huge.png";
    // Starts from a valid picture of 3 x 2 pixels. The loop then changes its header and leaves the
    // pixel data as it was.
    ASSERT_TRUE(Texture2D(3, 2, Color::black()).savePng(file));
    struct Case {
        uint32_t width, height;
        const char* claim;
    };
    for (const Case& c : {Case{100000, 2, "claims 100000 x 2 pixels"}, Case{3, 5000, "claims 3 x 5000 pixels"}}) {
        {
            // The header's width and height, big-endian, right after the signature and "IHDR".
            std::fstream png(file, std::ios::in | std::ios::out | std::ios::binary);
            // Skips the 8-byte signature, the 4-byte chunk length and the 4 letters of "IHDR". For
            // 100000 the loop then writes the bytes 00 01 86 A0. Both sizes are rewritten each
            // time, so the second case gets its width of 3 back, and the inner block closes the
            // file before it is loaded.
            png.seekp(16);
            for (uint32_t value : {c.width, c.height})
                for (int shift = 24; shift >= 0; shift -= 8) png.put(static_cast<char>(value >> shift & 0xFF));
        }
        // Without this the "huge.png" message of the first case would satisfy the check of the
        // second.
        log().clear();
        EXPECT_EQ(Texture2D::loadImage(file)->width(), 8) << c.claim;
        EXPECT_TRUE(log().containsFragment(c.claim)) << c.claim;
        EXPECT_TRUE(log().containsFragment("huge.png")) << c.claim;
    }
}

TEST_F(BadRenderInputTest, APngWrittenAndReadBackKeepsItsPixelsAndRowOrder) {
    // Neither square nor symmetric, with two differently coloured opposite corners, so a flipped
    // or mirrored read puts the colours in the wrong places. PNG stores its top row first while
    // row 0 here is the bottom, so writing and reading must both turn the rows over.
    Texture2D picture(3, 2, Color::black());
    picture.setPixel(0, 0, Color::red());    // bottom left
    picture.setPixel(2, 1, Color::green());  // top right
    const auto file = dataDir() / "picture.png";
    ASSERT_TRUE(picture.savePng(file));
    auto loaded = Texture2D::loadImage(file);
    ASSERT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->getPixel(0, 0), Color::red());
    EXPECT_EQ(loaded->getPixel(2, 1), Color::green());
    // Saving into a folder that does not exist reports false; the folder is not created.
    EXPECT_FALSE(picture.savePng(dataDir() / "no-folder" / "x.png"));
}
