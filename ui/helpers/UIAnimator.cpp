/*
 * Plays the sprites in a task that starts on enable and stops on disable, or leaves the stepping
 * to nextFrame() and setFrame(); each change of sprite goes through showSprite(), which ignores an
 * index it cannot show.
 */
#include "ui/helpers/UIAnimator.h"

#include "engine/base/Errors.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Engine.h"

namespace Vexlo {

void UIAnimator::onEnable() {
    _frameIndex = 0;
    if (!_controlManually && _image && spriteCount() > 0)
        engine::startTask(*this, C_Animate());
    else
        showSprite(0);
}

void UIAnimator::onDisable() { engine::TaskScheduler::current().stopAll(*this); }

engine::Task UIAnimator::C_Animate() {
    const int n = spriteCount();
    int i = 0;
    while (_animate) {
        showSprite(i % n);
        // The pass time is shared equally: four sprites in one second stay up 0.25 s each.
        // onEnable() starts the task only when there are sprites, so n is not zero at that point.
        co_await engine::seconds(_animationCompleteTime / static_cast<float>(n));
        ++i;
        if (!_loop && i == n) _animate = false;  // a single pass keeps the last sprite
    }
}

void UIAnimator::nextFrame() {
    const int n = spriteCount();
    if (n == 0) return;
    _frameIndex = (_frameIndex + 1) % n;
    showSprite(_frameIndex);
}

void UIAnimator::setFrame(int index) {
    // A negative index is as far out of bounds as one past the end.
    if (index < 0 || index >= spriteCount())
        throw engine::EngineError("[UIAnimator::setFrame(int _)] index:" + std::to_string(index) +
                                  " is out of bounds.");
    showSprite(index);
}

void UIAnimator::showSprite(int index) {
    if (_image && index >= 0 && index < spriteCount()) _image->setSprite(_sprites[static_cast<size_t>(index)].get());
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::UIAnimator)
