#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float CanvasScaler::scaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    const float match = math::clamp01(matchWidthOrHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scaleFactor() const {
    const auto* scaler = sceneObject().getComponent<CanvasScaler>();
    return scaler ? scaler->scaleFactor() : 1.0f;
}

bool Canvas::isRootCanvas() const {
    const SceneObject* parent = sceneObject().parentObject();
    return !parent || !parent->getComponentInParent<Canvas>(true);
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (SceneObject* o = sceneObject().parentObject(); o; o = o->parentObject())
        if (auto* c = o->getComponent<Canvas>()) root = c;
    return *root;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void Canvas::updateLayout() { layOut(isRootCanvas()); }

void Canvas::layOut(bool root) {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    if (root && renderMode == RenderMode::ScreenSpaceOverlay) {
        const float scale = scaleFactor();
        const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        // Setters place the subtree again; skip the ones that change nothing.
        if (rect->anchorMin() != Vector2(0.0f) || rect->anchorMax() != Vector2(0.0f))
            rect->setAnchors(Vector2(0.0f), Vector2(0.0f));
        if (rect->pivot() != Vector2(0.5f)) rect->setPivot(Vector2(0.5f));
        if (rect->sizeDelta() != screen / scale) rect->setSizeDelta(screen / scale);
        rect->setLocalScale(Vector3(scale, scale, 1.0f));
        rect->setPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    }
    rect->forceUpdateLayout();
}

namespace {
/// The lists of one layout pass, kept between calls: the pass runs every frame and should not
/// allocate once grown.
struct LayoutLists {
    std::vector<Canvas*> canvases;
    std::vector<const SceneObject*> holders;  // the objects with a canvas, sorted
};
LayoutLists& spareLayoutLists() {
    static LayoutLists lists;
    return lists;
}

bool holdsCanvas(const std::vector<const SceneObject*>& holders, const SceneObject* object) {
    return std::binary_search(holders.begin(), holders.end(), object, std::less<>{});
}
}  // namespace

void Canvas::forceUpdateCanvases() {
    World* world = World::currentOrNull();
    if (!world) return;
    // Taken out while in use, so a nested call from a layout hook fills lists of its own.
    LayoutLists lists = std::move(spareLayoutLists());
    // Inactive canvases too: as for isRootCanvas, any canvas above makes a canvas nested.
    world->findObjectsOfType(lists.canvases, true);
    // Looking an ancestor up in the sorted holders costs a few comparisons, where asking it for a
    // canvas would test every component of it. Sorted once, and only when a canvas has ancestors.
    bool holdersSorted = false;
    auto nested = [&](const Canvas& canvas) {
        const SceneObject* parent = canvas.sceneObject().parentObject();
        if (!parent) return false;
        if (!holdersSorted) {
            lists.holders.clear();
            for (const Canvas* c : lists.canvases) lists.holders.push_back(&c->sceneObject());
            std::sort(lists.holders.begin(), lists.holders.end(), std::less<>{});
            holdersSorted = true;
        }
        for (const SceneObject* o = parent; o; o = o->parentObject())
            if (holdsCanvas(lists.holders, o)) return true;
        return false;
    };
    for (Canvas* canvas : lists.canvases) {
        // A world-space tree does not follow the screen: enabling lays it out, and the rect
        // setters place what they change at once, so passing over it again would change nothing
        // (a crowd's health bars and name labels are hundreds of trees).
        if (!canvas->isAlive() || canvas->renderMode == RenderMode::WorldSpace) continue;
        if (canvas->sceneObject().activeInHierarchy() && !nested(*canvas)) canvas->layOut(true);
    }
    spareLayoutLists() = std::move(lists);
}

void Canvas::awake() { EventSystem::current(); }

void Canvas::onEnable() { updateLayout(); }

namespace {
template <class F>
bool everyGroup(const SceneObject& object, F&& test) {
    for (const SceneObject* o = &object; o; o = o->parentObject())
        for (const CanvasGroup* group : o->getComponents<CanvasGroup>())
            if (group->enabled() && !test(*group)) return false;
    return true;
}
}  // namespace

float CanvasGroup::effectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    everyGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::allowsRaycasts(const SceneObject& object) {
    return everyGroup(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::allowsInteraction(const SceneObject& object) {
    return everyGroup(object, [](const CanvasGroup& g) { return g.interactable; });
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::Canvas)
ENGINE_REFLECT_DEFINE(engine::CanvasScaler)
ENGINE_REFLECT_DEFINE(engine::CanvasGroup)
