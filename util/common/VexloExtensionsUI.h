#pragma once
// The framework's element helpers that sit beside the event helpers of core/VexloExtensions.h,
// in their own struct so that the two never collide. The coordinate and scale setters take any
// transform, rect transforms included.

#include "engine/base/Math.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "util/common/RandomExtensions.h"

namespace Vexlo {

struct VexloExtensionsUI {
    /// Keeps the colour and replaces its alpha.
    static void setAlpha(engine::Image& image, float alpha) { replaceAlpha(image, alpha); }
    static void setAlpha(engine::Text& text, float alpha) { replaceAlpha(text, alpha); }

    /// Sets the local scale to (scale, scale, scale).
    static void setScale(engine::Transform& rectTransform, float scale) {
        rectTransform.setLocalScale(engine::Vector3(scale));
    }
    /// Replace one coordinate of the world position and return the value it had.
    static float setX(engine::Transform& rectTransform, float x) { return replaceCoordinate(rectTransform, 0, x); }
    static float setY(engine::Transform& rectTransform, float y) { return replaceCoordinate(rectTransform, 1, y); }
    static float setZ(engine::Transform& rectTransform, float z) { return replaceCoordinate(rectTransform, 2, z); }
    /// Uniform float in [vector.x, vector.y].
    static float random(const engine::Vector2& vector) { return RandomExtensions::randomBetweenXY(vector); }

private:
    static void replaceAlpha(engine::Graphic& graphic, float alpha) { graphic.color.a = alpha; }
    static float replaceCoordinate(engine::Transform& transform, int axis, float value) {
        engine::Vector3 position = transform.position();
        const float previous = position[axis];
        position[axis] = value;
        transform.setPosition(position);
        return previous;
    }
};

}  // namespace Vexlo
