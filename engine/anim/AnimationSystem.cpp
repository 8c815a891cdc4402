#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

namespace {
struct Registry {
    int runId = 0;  // the engine run the system was added to; 0 before the first
    std::vector<Ref<AnimatedComponent>> components;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

void advanceRegistered() {
    // A copy, so that components may enable or disable others while advancing.
    const std::vector<Ref<AnimatedComponent>> components = registry().components;
    const float deltaTime = Time::deltaTime();
    for (const auto& ref : components)
        if (AnimatedComponent* component = ref.get(); component && component->isActiveAndEnabled())
            Lifecycle::invoke(*component, "advance", [&] { component->advance(deltaTime); });
}

/// The registry of the running engine, with the system added to it on first use.
Registry& installedRegistry() {
    Registry& r = registry();
    const int run = Application::runId();
    if (r.runId != run) {
        r.components.clear();
        r.runId = run;
        Engine::current().addSystem(FramePhase::Animate, advanceRegistered, AnimationSystem::kOrder);
    }
    return r;
}
}  // namespace

void AnimatedComponent::onEnable() { AnimationSystem::add(*this); }

void AnimatedComponent::onDisable() { AnimationSystem::remove(*this); }

void AnimationSystem::add(AnimatedComponent& component) {
    if (!Engine::currentOrNull()) return;
    auto& components = installedRegistry().components;
    if (std::find(components.begin(), components.end(), Ref<AnimatedComponent>(component)) == components.end())
        components.emplace_back(component);
}

void AnimationSystem::remove(AnimatedComponent& component) {
    Registry& r = registry();
    if (r.runId != Application::runId()) return;
    std::erase_if(r.components, [&](const Ref<AnimatedComponent>& c) { return !c || c.get() == &component; });
}

std::size_t AnimationSystem::registeredCount() {
    const Registry& r = registry();
    return r.runId == Application::runId() ? r.components.size() : 0;
}

bool AnimationSystem::isInstalled() { return Engine::currentOrNull() && registry().runId == Application::runId(); }

}  // namespace engine
