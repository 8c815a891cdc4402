#pragma once
// One queued camera blend of the camera manager.

#include <functional>

#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Vexlo {

template <class TCameraType>
class BaseCamera;

template <class TCameraType>
class CustomTransition {
public:
    using Camera = BaseCamera<TCameraType>;
    using Callback = std::function<void(Camera*)>;

    engine::Ref<Camera> from;
    engine::Ref<Camera> to;
    engine::Ref<Camera> transition;
    float duration = 0.0f;     ///< seconds
    float elapsedTime = 0.0f;  ///< normalised 0..1
    engine::Ease ease = engine::Ease::Linear;
    Callback onCompleteCallback;  ///< may be empty
    /// Declared for the callers' symmetry; nothing stores or reads it.
    engine::Ref<engine::Component> owner;

    /// Stores every argument except `owner`.
    void initialize(engine::Component* /*owner*/, Camera* transitionCamera, Camera* fromCamera, Camera* toCamera,
                    float seconds, engine::Ease easing = engine::Ease::Linear, Callback onComplete = {}) {
        transition = transitionCamera;
        from = fromCamera;
        to = toCamera;
        duration = seconds;
        ease = easing;
        onCompleteCallback = std::move(onComplete);
    }
};

}  // namespace Vexlo
