#pragma once
// Helpers shared by the match's tests: templates written in code, a damage recorder, and an event
// recorder.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "core/VexloExtensions.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "game/shared/EventData.h"
#include "game/shared/IDamageable.h"

namespace combat_testing {

/// A template from its root object's description (see docs/CONTENT.md).
inline std::unique_ptr<engine::Prefab> makePrefab(const std::string& path, engine::Json root) {
    return std::make_unique<engine::Prefab>(path, std::move(root));
}

/// A projectile template: trigger sphere, Projectile of `type` (0 bullet, 1 grenade) and, for
/// bullets, a rigid body without gravity.
inline std::unique_ptr<engine::Prefab> projectilePrefab(int damage, int type = 0) {
    engine::Json components = engine::Json::array();
    components.push_back({{"type", "Projectile"}, {"fields", {{"_type", type}, {"damage", damage}}}});
    components.push_back({{"type", "engine.SphereCollider"}, {"fields", {{"_isTrigger", true}, {"_radius", 0.1}}}});
    // Grenades are moved by their tween; a kinematic body still reports their contacts.
    components.push_back({{"type", "engine.Rigidbody"},
                          {"fields", {{"_useGravity", false}, {"_isKinematic", type == 1}}}});
    return makePrefab(type == 1 ? "templates/Grenade.prefab.json" : "templates/Bullet.prefab.json",
                      {{"name", type == 1 ? "Grenade" : "Bullet"}, {"components", components}});
}

/// Records the damage it takes; stands in for a character.
class DamageRecorder : public engine::Component, public IDamageable {
public:
    std::vector<int> hits;
    int total = 0;
    [[nodiscard]] int health() const override { return _health; }
    void setHealth(int health) override { _health = health; }
    void applyDamage(int damage) override {
        hits.push_back(damage);
        total += damage;
    }

private:
    int _health = 100;
};

/// Counts the sends of events and keeps the last data of each kind.
class EventRecorder : public engine::Component {
public:
    std::vector<std::string> names;
    engine::SceneObject* lastKilled = nullptr;

    void listen(const std::string& name) {
        _noData = {this, &EventRecorder::onNone};
        Vexlo::VexloExtensions::addListener(*this, name, _noData);
    }
    void listenKilled(const std::string& name) {
        _killed = {this, &EventRecorder::onKilled};
        Vexlo::VexloExtensions::addListener(*this, name, _killed);
    }
    void listenTransform(const std::string& name) {
        _transform = {this, &EventRecorder::onTransform};
        Vexlo::VexloExtensions::addListener(*this, name, _transform);
    }
    [[nodiscard]] int count(const std::string& name) const {
        int n = 0;
        for (const auto& s : names) n += s == name;
        return n;
    }
    engine::Transform* lastTransform = nullptr;

private:
    void onNone(engine::Object*, Vexlo::Event<EventData::None>& e) { names.push_back(e.eventName()); }
    void onKilled(engine::Object*, Vexlo::Event<EventData::EnemyKilled>& e) {
        names.push_back(e.eventName());
        lastKilled = e.data();
    }
    void onTransform(engine::Object*, Vexlo::Event<engine::Transform*>& e) {
        names.push_back(e.eventName());
        lastTransform = e.data();
    }
    Vexlo::EventHandler<EventData::None> _noData;
    Vexlo::EventHandler<EventData::EnemyKilled> _killed;
    Vexlo::EventHandler<engine::Transform*> _transform;
};

/// Keeps the data of every send of one event, in order.
template <class T>
class DataRecorder : public engine::Component {
public:
    std::vector<T> sent;

    void listen(const std::string& name) {
        _handler = {this, &DataRecorder::onEvent};
        Vexlo::VexloExtensions::addListener(*this, name, _handler);
    }

private:
    void onEvent(engine::Object*, Vexlo::Event<T>& e) { sent.push_back(e.data()); }
    Vexlo::EventHandler<T> _handler;
};

/// A recorder of `name` on a new object of its own.
template <class T>
DataRecorder<T>& recordEvent(const std::string& name) {
    auto& recorder = engine::SceneObject::create(name + "Recorder").addComponent<DataRecorder<T>>();
    recorder.listen(name);
    return recorder;
}

/// Sends an event without data, as the game's senders do.
inline void send(const std::string& name) {
    Vexlo::Event<EventData::None> e(name, nullptr);
    if (auto* dispatcher = Vexlo::Dispatcher::instance()) dispatcher->dispatch<EventData::None>(nullptr, e, false);
}

template <class T>
void send(const std::string& name, T data) {
    Vexlo::Event<T> e(name, data);
    if (auto* dispatcher = Vexlo::Dispatcher::instance()) dispatcher->dispatch<T>(nullptr, e, false);
}

}  // namespace combat_testing
