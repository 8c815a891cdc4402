// CPU cost of one frame of a 200-character scene: building the draw lists alone, and building
// plus submitting them to OpenGL (off screen, SDL's off-screen driver with Mesa). The submitted
// frame is not waited for, so the GPU's (here: the software rasteriser's) work is not counted;
// BM_RenderFrameFinished waits for it, as a yardstick. BM_NightRender16 draws the real game: the
// fifth level's night with its 16 bots, reached by autoplay, at the size of the game's pictures.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "apps/arena/GameDisplay.h"
#include "apps/arena/PlaySession.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/UiDrawList.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

constexpr int kCharacters = 200;
constexpr int kWidth = 270;
constexpr int kHeight = 585;

// Callers pass the same pointers for many objects: the 200 characters share one capsule mesh and
// four team materials, 50 characters to a colour.
void addMesh(SceneObject& object, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
    object.addComponent<MeshFilter>().setSharedMesh(mesh);
    object.addComponent<MeshRenderer>().setSharedMaterial(material);
}

/// Ground, a ring of buildings (a few faded), 200 characters of body, head and gun in four
/// team colours, a sun, a camera above and a HUD of labels and bars.
void buildArena() {
    Screen::setSize(kWidth, kHeight);
    auto cube = Primitives::createMesh(PrimitiveType::Cube);
    auto capsule = Primitives::createMesh(PrimitiveType::Capsule);
    auto sphere = Primitives::createMesh(PrimitiveType::Sphere);
    auto ground = std::make_shared<Material>("Ground", Color(0.3f, 0.5f, 0.3f));
    auto wall = std::make_shared<Material>("Wall", Color(0.5f, 0.5f, 0.55f));
    // The one material with an alpha below 1, there to give the frame some transparent drawing.
    auto faded = std::make_shared<Material>("Faded", Color(0.5f, 0.5f, 0.55f, 0.3f));
    auto skin = std::make_shared<Material>("Skin", Color(0.9f, 0.75f, 0.6f));
    auto gun = std::make_shared<Material>("Gun", Color(0.1f, 0.1f, 0.1f));
    std::shared_ptr<Material> teams[4] = {std::make_shared<Material>("Red", Color::red()),
                                          std::make_shared<Material>("Blue", Color::blue()),
                                          std::make_shared<Material>("Green", Color::green()),
                                          std::make_shared<Material>("Yellow", Color::yellow())};

    auto& floor = SceneObject::create("Ground");
    floor.transform().setLocalScale(Vector3(6.0f, 1.0f, 6.0f));
    addMesh(floor, Primitives::createMesh(PrimitiveType::Plane), ground);
    for (int i = 0; i < 24; ++i) {
        auto& building = SceneObject::create("Building");
        // 0.2618 radians is about 15 degrees, so 24 buildings close a full circle of radius 24.
        const float angle = static_cast<float>(i) * 0.2618f;
        building.transform().setPosition(Vector3(std::cos(angle) * 24.0f, 2.0f, std::sin(angle) * 24.0f));
        building.transform().setLocalScale(Vector3(4.0f, 4.0f, 4.0f));
        // Buildings 0, 6, 12 and 18 are faded, a quarter turn apart; the other 20 are solid.
        addMesh(building, cube, i % 6 == 0 ? faded : wall);
    }
    for (int i = 0; i < kCharacters; ++i) {
        auto& character = SceneObject::create("Character");
        // Twenty columns by ten rows, 2 apart and centred on the origin: character 0 stands at
        // (-19, -9) in x and z, character 199 at (19, 9). As 20 is a multiple of 4, a whole column
        // has the same team colour.
        character.transform().setPosition(
            Vector3(static_cast<float>(i % 20) * 2.0f - 19.0f, 1.0f, static_cast<float>(i / 20) * 2.0f - 9.0f));
        addMesh(character, capsule, teams[i % 4]);
        // Head and gun are children, so their positions are offsets from the body. Three meshes
        // per character make 600, and with the ground and 24 buildings the scene has 625.
        auto& head = SceneObject::create("Head", &character.transform());
        head.transform().setLocalPosition(Vector3(0.0f, 1.2f, 0.0f));
        head.transform().setLocalScale(Vector3(0.6f));
        addMesh(head, sphere, skin);
        auto& weapon = SceneObject::create("Gun", &character.transform());
        weapon.transform().setLocalPosition(Vector3(0.4f, 0.2f, 0.4f));
        weapon.transform().setLocalScale(Vector3(0.15f, 0.15f, 0.7f));
        addMesh(weapon, cube, gun);
    }
    auto& sun = SceneObject::create("Sun");
    sun.transform().setPosition(Vector3(10.0f, 20.0f, 5.0f));
    // Aiming depends on where the object stands, so the position is set before lookAt; the camera
    // below follows the same order.
    sun.transform().lookAt(Vector3(0.0f));
    sun.addComponent<Light>().type = LightType::Directional;
    auto& view = SceneObject::create("Camera");
    view.setTag(Camera::kMainCameraTag);
    view.transform().setPosition(Vector3(0.0f, 30.0f, -22.0f));
    view.transform().lookAt(Vector3(0.0f));
    view.addComponent<Camera>();

    auto& hud = SceneObject::create<RectTransform>("HUD");
    hud.addComponent<Canvas>().updateLayout();
    for (int i = 0; i < 8; ++i) {
        auto& row = SceneObject::create<RectTransform>("Row", &hud.transform());
        // transform() yields the base type. The cast to a reference would throw if the row had
        // been created without RectTransform as its transform type.
        auto& rect = dynamic_cast<RectTransform&>(row.transform());
        rect.setAnchors(Vector2(0.0f), Vector2(0.0f));
        rect.setSizeDelta(Vector2(200.0f, 24.0f));
        // x = 135 is half the 270 wide screen. The rows go down by 30, from y = 560 for the first
        // to 350 for the eighth.
        rect.setAnchoredPosition(Vector2(135.0f, 560.0f - 30.0f * static_cast<float>(i)));
        auto& label = row.addComponent<Text>();
        label.text = "Player " + std::to_string(i + 1) + "  kills " + std::to_string(i * 3);
        auto& bar = SceneObject::create<RectTransform>("Bar", &row.transform());
        auto& fill = bar.addComponent<Image>();
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Horizontal;
        fill.setFillAmount(0.1f * static_cast<float>(i + 1));
    }
}

void BM_BuildDrawLists(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Engine engine;
    buildArena();
    engine.step(1.0f / 60.0f);
    SceneDrawList scene;
    UiDrawList ui;
    GlyphAtlas atlas;
    const Camera* camera = Camera::main();
    const Canvas* hud = engine.world().findObjectOfType<Canvas>();
    // Computed once outside the loop, since nothing moves between iterations. The view matrix
    // stands on the right because it is applied to a point first, then the projection.
    const Frustum view = Frustum::fromViewProjection(camera->projectionMatrix() * camera->worldToCameraMatrix());
    for (auto _ : state) {
        scene.build(engine.world(), view, camera->transform().position(), camera->transform().forward());
        // The list is reused between iterations and addCanvas adds to it, so without the clear the
        // HUD would pile up and the cost would grow.
        ui.clear();
        ui.addCanvas(*hud, atlas);
        benchmark::DoNotOptimize(scene.batches().data());
        benchmark::DoNotOptimize(ui.vertices().data());
    }
    // Read from the last build, which stands for the others because the scene doesn't change
    // during the loop.
    state.counters["batches"] = static_cast<double>(scene.batches().size());
    state.counters["instances"] = static_cast<double>(scene.instances().size());
    state.counters["culled"] = static_cast<double>(scene.culledCount());
}
BENCHMARK(BM_BuildDrawLists)->Unit(benchmark::kMicrosecond);

void reportStats(benchmark::State& state, const Renderer::FrameStats& stats) {
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["shadowCalls"] = stats.shadowDrawCalls;
    state.counters["opaqueCalls"] = stats.opaqueDrawCalls;
    state.counters["fadedCalls"] = stats.transparentDrawCalls;
    state.counters["uiCalls"] = stats.uiDrawCalls;
    state.counters["drawn"] = stats.meshesDrawn;
    state.counters["culled"] = stats.meshesCulled;
    state.counters["casters"] = stats.shadowCasters;
}

void renderFrames(benchmark::State& state, bool finish) {
    Log::setConsoleEnabled(false);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowStatus status{};
    std::string error;
    // The window is hidden and has vsync off, so the display's refresh rate doesn't set the pace
    // of the measurement.
    auto window = Window::open({.title = "bench", .width = kWidth, .height = kHeight, .hidden = true, .vsync = false},
                               status, error);
    if (!window) {
        // Without a context the benchmark reports an error instead of a time, and returns before
        // touching the renderer.
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    {
        // The inner block destroys the engine while the window and its OpenGL context still exist.
        Engine engine;
        buildArena();
        engine.step(1.0f / 60.0f);
        Renderer& renderer = Renderer::current();
        renderer.render(kWidth, kHeight);  // first frame uploads meshes and glyphs
        // Drains the work of the first frame, so the uploads aren't still queued when timing
        // starts.
        glFinish();
        for (auto _ : state) {
            renderer.render(kWidth, kHeight);
            // Waiting inside the loop adds the drawing itself to the time; otherwise an iteration
            // ends once the commands are handed over.
            if (finish) glFinish();
        }
        glFinish();
        reportStats(state, renderer.stats());
    }
}

void BM_RenderFrame(benchmark::State& state) { renderFrames(state, false); }
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderFrameFinished(benchmark::State& state) { renderFrames(state, true); }
BENCHMARK(BM_RenderFrameFinished)->Unit(benchmark::kMicrosecond);

/// The fifth level (16 bots) played by autoplay 40 game seconds in, ten seconds into its night;
/// then the same moment drawn again and again.
void BM_NightRender16(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    WindowStatus status{};
    std::string error;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = Window::open({.title = "bench", .width = arena::kScreenshotWidth, .height = arena::kScreenshotHeight,
                                .hidden = true, .vsync = false},
                               status, error);
    if (!window) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    DataFolder::setOverride("/tmp/vexlo-bench-render");
    arena::PlayPlan plan;
    plan.autoplay = true;
    plan.startLevel = 5;
    plan.seed = 3;
    // 2400 frames are the 40 game seconds at 60 frames a second. Together with the fixed seed and
    // autoplay this picks the moment to be drawn.
    plan.frameLimit = 40 * 60;
    // The window is attached with drawing off, so the frames played on the way to the night aren't
    // drawn. Capturing it by reference works because it outlives runPlay.
    plan.onEngineReady = [&window](Engine& engine) {
        window->attach(engine, false);
        window->setDrawing(false);
    };
    // The measuring loop sits inside this callback, where the engine and the played world are at
    // hand. Nothing steps the game here, so every iteration draws the same moment.
    plan.onLastFrame = [&state](Engine& engine) {
        Renderer& renderer = Renderer::current();
        renderer.render(arena::kScreenshotWidth, arena::kScreenshotHeight);  // uploads meshes and glyphs
        glFinish();
        // For profiles of the drawing alone (perf record -k CLOCK_MONOTONIC): where play ends.
        if (std::getenv("BENCH_MARK_DRAWING")) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            // Nanoseconds are padded to nine digits so the value reads as a decimal: 5 s and 1200
            // ns print as 5.000001200.
            std::fprintf(stderr, "drawing from %ld.%09ld\n", static_cast<long>(now.tv_sec), now.tv_nsec);
        }
        for (auto _ : state) renderer.render(arena::kScreenshotWidth, arena::kScreenshotHeight);
        glFinish();
        reportStats(state, renderer.stats());
        // Counts the objects tagged Enemy at this moment, which shows how much of the crowd the
        // measured frame really had.
        state.counters["bots"] = static_cast<double>(engine.world().findObjectsWithTag("Enemy").size());
        // Written after the loop and only when the variable names a file, so saving the picture
        // doesn't enter the time.
        if (const char* picture = std::getenv("BENCH_NIGHT_PICTURE")) arena::writeScreenshot(picture);
    };
    arena::runPlay(plan, {});
}
// Each run plays into the night first: a fixed number of frames keeps it to one play per run.
BENCHMARK(BM_NightRender16)->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
