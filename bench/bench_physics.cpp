// Costs of physics: sphere queries, ray casts and one fixed step of a busy match.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace {

using namespace engine;

/// A fresh engine for one benchmark, with points to query spread over a 100 x 100 arena.
struct Bed {
    Bed() {
        Log::setConsoleEnabled(false);
        Random::seed(7);
        engine = std::make_unique<Engine>();
        for (int i = 0; i < 256; ++i) points.push_back(spot(1.0f));
    }
    static Vector3 spot(float y) { return {Random::range(-50.0f, 50.0f), y, Random::range(-50.0f, 50.0f)}; }
    const Vector3& nextPoint() { return points[next++ % points.size()]; }

    std::unique_ptr<Engine> engine;
    std::vector<Vector3> points;
    size_t next = 0;
};

// Boxes, spheres and capsules in equal shares, on the enemy and collectable layers.
void scatterColliders(int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject& o = SceneObject::create("Collider");
        o.setLayer(i % 2 ? 11 : 9);
        o.transform().setPosition(Bed::spot(Random::range(0.0f, 2.0f)));
        switch (i % 3) {
            case 0: o.addComponent<BoxCollider>(); break;
            case 1: o.addComponent<SphereCollider>(); break;
            default: o.addComponent<CapsuleCollider>(); break;
        }
    }
}

void BM_OverlapSphere(benchmark::State& state) {
    Bed bed;
    scatterColliders(static_cast<int>(state.range(0)));
    size_t found = 0;
    for (auto _ : state) {
        auto hits = Physics::overlapSphere(bed.nextPoint(), 5.0f, 1u << 11);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(1000);

void BM_Raycast(benchmark::State& state) {
    Bed bed;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = SceneObject::create("Building");
        o.transform().setPosition(Bed::spot(1.0f));
        o.addComponent<BoxCollider>().setSize({3, 2, 3});
    }
    std::vector<Vector3> directions;
    for (int i = 0; i < 97; ++i) {
        const float a = Random::range(0.0f, 2.0f * math::kPi);
        directions.emplace_back(std::cos(a), 0.0f, std::sin(a));
    }
    size_t hits = 0, n = 0;
    for (auto _ : state) {
        auto hit = Physics::raycast(bed.nextPoint(), directions[n++ % directions.size()], 100.0f);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(100);

// One frame holding one fixed step: 50 characters moved by their transforms (kinematic bodies
// with a capsule and a hit-box trigger child), 20 projectiles flying as trigger spheres, on a
// ground with 30 buildings; contacts included.
void BM_PhysicsStep(benchmark::State& state) {
    Bed bed;
    SceneObject& ground = SceneObject::create("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({100, 1, 100});
    for (int i = 0; i < 30; ++i) {
        SceneObject& b = SceneObject::create("Building");
        b.setLayer(13);
        b.transform().setPosition(Bed::spot(2.0f));
        b.addComponent<BoxCollider>().setSize({4, 4, 4});
    }
    std::vector<Transform*> characters;
    for (int i = 0; i < 50; ++i) {
        SceneObject& c = SceneObject::create("Character");
        c.setLayer(11);
        c.transform().setPosition(Bed::spot(1.0f));
        c.addComponent<CapsuleCollider>();
        c.addComponent<Rigidbody>().setKinematic(true);
        SceneObject& hitBox = SceneObject::create("HitBox", &c.transform());
        hitBox.setLayer(10);
        auto& box = hitBox.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize({1, 2, 1});
        characters.push_back(&c.transform());
    }
    std::vector<Rigidbody*> projectiles;
    for (int i = 0; i < 20; ++i) {
        SceneObject& p = SceneObject::create("Projectile");
        p.transform().setPosition(Bed::spot(1.0f));
        auto& sphere = p.addComponent<SphereCollider>();
        sphere.setRadius(0.1f);
        sphere.setTrigger(true);
        auto& rb = p.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setVelocity({Random::range(-20.0f, 20.0f), 0.0f, Random::range(-20.0f, 20.0f)});
        projectiles.push_back(&rb);
    }
    const float dt = Time::fixedDeltaTime();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < characters.size(); ++i) {
            const float a = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
            characters[i]->translate(Vector3(std::cos(a), 0.0f, std::sin(a)) * 0.1f, Space::World);
        }
        for (Rigidbody* rb : projectiles) {
            Transform& t = rb->transform();
            const Vector3 p = t.position();
            if (std::abs(p.x) > 50.0f || std::abs(p.z) > 50.0f) t.setPosition({-p.x * 0.9f, p.y, -p.z * 0.9f});
        }
        bed.engine->step(dt);
    }
}
BENCHMARK(BM_PhysicsStep);

}  // namespace

BENCHMARK_MAIN();
