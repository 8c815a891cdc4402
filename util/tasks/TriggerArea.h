#pragma once
// Turns the trigger contacts of its volume into dispatcher events whose data is the other collider.

#include <string>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace Vexlo {

class TriggerArea : public engine::Component {
public:
    static constexpr const char* kDefaultEnterEvent = "TriggerArea.DefaultEnterEvent";
    static constexpr const char* kDefaultExitEvent = "TriggerArea.DefaultExitEvent";
    static constexpr const char* kMissingColliderError = "[TriggerArea::Start] TriggerArea MUST have a collider!";

    engine::Ref<engine::Collider> _triggerCollider;
    bool _useWireframe = false;
    engine::Color _color = engine::Color::red();
    std::string _triggerEnterEventName = kDefaultEnterEvent;
    std::string _triggerExitEventName = kDefaultExitEvent;
    /// Sends globally instead of up the scene hierarchy.
    bool _useGlobalDispatch = false;

    /// Takes the object's collider when none is set; throws when there is none.
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void send(const std::string& eventName, engine::Collider& other);
public:
    ENGINE_REFLECT(TriggerArea, "Vexlo.TriggerArea", engine::Component, _triggerCollider, _useWireframe, _color,
                   _triggerEnterEventName, _triggerExitEventName, _useGlobalDispatch)
};

}  // namespace Vexlo
