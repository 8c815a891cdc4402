#pragma once
// Canvases (the root of a UI tree), the canvas scaler and canvas groups.

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

/// The root of a UI tree. A root overlay canvas covers the screen: the layout pass sets its
/// rectangle to the screen size divided by the scale factor, centres it on the screen and scales
/// it by the scale factor, so world coordinates below it are screen pixels. A world-space canvas
/// keeps the rectangle it was given.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher draws above and receives pointer events first. A nested canvas uses its own only
    /// with overrideSorting; otherwise it sorts with its root canvas.
    int sortingOrder = 0;
    bool overrideSorting = false;

    /// The CanvasScaler's factor on the same object, else 1.
    [[nodiscard]] float scaleFactor() const;
    /// True when no ancestor has a canvas.
    [[nodiscard]] bool isRootCanvas() const;
    [[nodiscard]] Canvas& rootCanvas();
    [[nodiscard]] RectTransform* rectTransform() const;

    /// Places this canvas's tree for the current screen.
    void updateLayout();
    /// Layout of every root overlay canvas (world-space ones do not follow the screen); the UI's
    /// frame pass does this before routing pointer events.
    static void forceUpdateCanvases();

    void awake() override;
    void onEnable() override;

private:
    /// updateLayout for a canvas whose root-ness the caller knows.
    void layOut(bool root);

public:
    ENGINE_REFLECT(Canvas, "engine.Canvas", Component, renderMode, sortingOrder, overrideSorting)
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// Scales a root canvas so that a layout made for the reference resolution fits the screen.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// Pixels; used with ScaleWithScreenSize.
    Vector2 referenceResolution{800.0f, 600.0f};
    /// 0 matches the width, 1 the height, values between blend them logarithmically.
    float matchWidthOrHeight = 0.0f;
    /// Used with ConstantPixelSize.
    float constantScaleFactor = 1.0f;

    [[nodiscard]] float scaleFactor() const;

    ENGINE_REFLECT(CanvasScaler, "engine.CanvasScaler", Component, uiScaleMode, referenceResolution, matchWidthOrHeight,
                   constantScaleFactor)
};

/// Alpha and interaction switches for an object and its children.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// The product of the alphas of this object's groups and its ancestors'.
    [[nodiscard]] static float effectiveAlpha(const SceneObject& object);
    /// False when a group on the object or an ancestor blocks no raycasts.
    [[nodiscard]] static bool allowsRaycasts(const SceneObject& object);
    /// False when a group on the object or an ancestor is not interactable.
    [[nodiscard]] static bool allowsInteraction(const SceneObject& object);

    ENGINE_REFLECT(CanvasGroup, "engine.CanvasGroup", Component, alpha, interactable, blocksRaycasts)
};

}  // namespace engine
