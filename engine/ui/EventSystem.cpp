#include "engine/ui/EventSystem.h"

#include <tuple>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

EventSystem& EventSystem::current() { return Engine::current().service<EventSystem>(); }

EventSystem::EventSystem() {
    Engine::current().addSystem(
        FramePhase::Input, [this] { update(); }, kRouteOrder);
}

namespace {

struct Hit {
    Graphic* graphic = nullptr;
    std::tuple<int, size_t, size_t> rank{};  // sorting order, canvas index, hierarchy index
};

void collectHits(const SceneObject& object, const Vector2& point, int sortingOrder, size_t canvasIndex,
                 size_t& hierarchyIndex, Hit& best) {
    if (!object.activeInHierarchy() || !CanvasGroup::allowsRaycasts(object)) return;
    if (const auto* nested = object.getComponent<Canvas>(); nested && nested->overrideSorting && nested->enabled())
        sortingOrder = nested->sortingOrder;
    for (Graphic* graphic : object.getComponents<Graphic>()) {
        ++hierarchyIndex;
        if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
        const RectTransform* rect = graphic->rectTransform();
        if (!rect || !rect->containsWorldPoint(point)) continue;
        const auto rank = std::make_tuple(sortingOrder, canvasIndex, hierarchyIndex);
        if (!best.graphic || rank > best.rank) best = {graphic, rank};
    }
    for (size_t i = 0; i < object.childCount(); ++i)
        collectHits(*object.childAt(i), point, sortingOrder, canvasIndex, hierarchyIndex, best);
}

/// The nearest enabled component at or above `object` that handles events of `THandler`.
template <class THandler>
Component* findHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parentObject())
        for (size_t i = 0; i < o->componentCount(); ++i) {
            Component* c = o->componentAt(i);
            if (c && dynamic_cast<THandler*>(c) && c->isActiveAndEnabled()) return c;
        }
    return nullptr;
}

template <class THandler>
THandler* live(const Ref<Component>& ref) {
    Component* c = ref.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<THandler*>(c) : nullptr;
}

}  // namespace

Graphic* EventSystem::raycast(const Vector2& screenPoint) const {
    World* world = World::currentOrNull();
    if (!world) return nullptr;
    Hit best;
    size_t canvasIndex = 0;
    for (Canvas* canvas : world->findObjectsOfType<Canvas>()) {
        if (!canvas->isRootCanvas() || !canvas->isActiveAndEnabled()) continue;
        if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) continue;  // needs a camera
        size_t hierarchyIndex = 0;
        collectHits(canvas->sceneObject(), screenPoint, canvas->sortingOrder, canvasIndex++, hierarchyIndex, best);
    }
    return best.graphic;
}

void EventSystem::update() {
    Canvas::forceUpdateCanvases();
    route();
}

void EventSystem::route() {
    for (const Touch& touch : Input::touches()) {
        PointerEventData data{touch.fingerId, touch.position, touch.deltaPosition, touch.position};
        if (touch.phase == TouchPhase::Began) {
            Graphic* hit = raycast(touch.position);
            SceneObject* object = hit ? &hit->sceneObject() : nullptr;
            Press press{touch.position, findHandler<IPointerUpHandler>(object),
                        findHandler<IPointerClickHandler>(object), findHandler<IDragHandler>(object)};
            _presses[touch.fingerId] = press;
            if (auto* down = dynamic_cast<IPointerDownHandler*>(findHandler<IPointerDownHandler>(object)))
                down->onPointerDown(data);
            continue;
        }
        auto it = _presses.find(touch.fingerId);
        if (it == _presses.end()) continue;
        const Press press = it->second;
        data.pressPosition = press.pressPosition;
        if (touch.phase == TouchPhase::Moved) {
            if (auto* drag = live<IDragHandler>(press.drag)) drag->onDrag(data);
        } else if (touch.phase == TouchPhase::Ended) {
            _presses.erase(it);
            if (auto* up = live<IPointerUpHandler>(press.up)) up->onPointerUp(data);
            Graphic* hit = raycast(touch.position);
            Component* clickHere = findHandler<IPointerClickHandler>(hit ? &hit->sceneObject() : nullptr);
            if (auto* click = live<IPointerClickHandler>(press.click); click && clickHere == press.click.get())
                click->onPointerClick(data);
        }
    }
}

}  // namespace engine
