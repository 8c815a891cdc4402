/*
 * Keeps one list of references to enabled animated components per engine and advances them from a
 * single frame callback. Enabling a component adds it and disabling removes it, while the callback
 * works on a snapshot, rechecks each reference and calls the component through Lifecycle::invoke.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

namespace {
/// The animated components of one engine; owned by that engine.
class AnimationRegistry {
public:
    AnimationRegistry() {
        // The callback captures this, so the registry must stay at one address while the engine
        // can run the system.
        Engine::current().addSystem(FramePhase::Animate, [this] { advanceAll(); }, AnimationSystem::kOrder);
    }

    std::vector<Ref<AnimatedComponent>> components;

private:
    void advanceAll() {
        // A copy, so that components may enable or disable others while advancing; its buffer is
        // kept between frames.
        _advancing.assign(components.begin(), components.end());
        const float deltaTime = Time::deltaTime();
        // A component destroyed or disabled earlier in this pass is still in the snapshot, so both
        // are checked here; one added during the pass waits for the next frame.
        for (const auto& ref : _advancing)
            if (AnimatedComponent* component = ref.get(); component && component->isActiveAndEnabled())
                Lifecycle::invoke(*component, "advance", [&] { component->advance(deltaTime); });
    }

    std::vector<Ref<AnimatedComponent>> _advancing;
};

// Looks the registry up without creating it, so removing or counting never installs the system.
AnimationRegistry* existingRegistry() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->findService<AnimationRegistry>() : nullptr;
}
}  // namespace

// An override must call this base version, or the component is never advanced.
void AnimatedComponent::onEnable() { AnimationSystem::add(*this); }

void AnimatedComponent::onDisable() { AnimationSystem::remove(*this); }

void AnimationSystem::add(AnimatedComponent& component) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return;
    auto& components = engine->service<AnimationRegistry>().components;
    // A second entry would advance the component twice per frame.
    if (std::find(components.begin(), components.end(), Ref<AnimatedComponent>(component)) == components.end())
        components.emplace_back(component);
}

void AnimationSystem::remove(AnimatedComponent& component) {
    // Also sweeps out references whose component has died.
    if (AnimationRegistry* registry = existingRegistry())
        std::erase_if(registry->components,
                      [&](const Ref<AnimatedComponent>& c) { return !c || c.get() == &component; });
}

std::size_t AnimationSystem::registeredCount() {
    const AnimationRegistry* registry = existingRegistry();
    return registry ? registry->components.size() : 0;
}

bool AnimationSystem::isInstalled() { return existingRegistry() != nullptr; }

}  // namespace engine
