// Cost of the follow-rig pass (every rig advances, then the live one poses the main camera) with
// many other objects in the scene, since finding the main camera walks the live components; and
// of one joystick input shaping.

#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FloatingJoystick.h"

namespace {

void BM_FollowRigPass(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine::SceneObject::create("Prop");
    auto& target = engine::SceneObject::create("Player");
    auto& main = engine::SceneObject::create("Main Camera");
    main.setTag(engine::Camera::kMainCameraTag);
    main.addComponent<engine::Camera>();
    auto& rig = engine::SceneObject::create("Rig").addComponent<engine::FollowCameraRig>();
    rig.follow = &target.transform();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        target.transform().setPosition({x, 0.0f, 0.0f});
        engine::FollowCameraRig::advanceAll(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(main.transform().position());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FollowRigPass)->Arg(0)->Arg(1000)->Arg(10000);

void BM_JoystickShapeInput(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::Engine engine;
    auto& joystick = engine::SceneObject::create("Joystick").addComponent<engine::FloatingJoystick>();
    joystick.deadZone = 0.1f;
    joystick.snapX = true;
    engine::Vector2 raw{0.3f, 0.7f};
    for (auto _ : state) {
        raw.x = -raw.x;
        benchmark::DoNotOptimize(joystick.shapeInput(raw));
    }
}
BENCHMARK(BM_JoystickShapeInput);

}  // namespace

BENCHMARK_MAIN();
