#pragma once
// A flip-book animation on an image: its sprites in turn, looping or once, or stepped by a caller.

#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Vexlo {

class UIAnimator : public engine::Component {
public:
    /// The next sprite, wrapping around; nothing without sprites.
    void nextFrame();
    /// Shows sprite `index`; raises an error for an index outside the sprites.
    void setFrame(int index);

    void onEnable() override;
    void onDisable() override;

private:
    engine::Task C_Animate();
    void showSprite(int index);
    [[nodiscard]] int spriteCount() const { return static_cast<int>(_sprites.size()); }

    engine::Ref<engine::Image> _image;
    std::vector<engine::Ref<engine::Sprite>> _sprites;
    /// Seconds for one pass through all sprites.
    float _animationCompleteTime = 1.0f;
    bool _loop = true;
    bool _controlManually = false;
    bool _animate = true;
    int _frameIndex = 0;

public:
    ENGINE_REFLECT(UIAnimator, "Vexlo.UIAnimator", engine::Component, _image, _sprites, _animationCompleteTime, _loop,
                   _controlManually)
};

}  // namespace Vexlo
