#pragma once
// The menu manager: owns the menu canvases of a scene and switches between them.
//
// show / hide switch one menu at once, outside the stack. push / pop navigate through a stack
// of full-screen menus with a slide or a cross-fade; present / dismiss drop a menu over the
// current one and lift it out again. Every operation changes the stack at once; the did-
// callbacks, the completion action and the deactivation of the leaving menu wait for the end of
// the animation, which runs on the tween manager.
//
// Choices where the rules leave it open:
// - pop, pop(type) and dismiss refuse, with a warning, to remove the last presentation: the
//   bottom menu stays and no callback runs, onComplete included (a refused operation never
//   reports completion).
// - pop(type) that finds the current presentation itself to be the one to return to (it has
//   that type, or it is the only one left) changes nothing and invokes onComplete at once.
// - push and present of a type whose canvas is not registered or no longer exists raise an
//   error like show's before any state changes.
// - A transition whose panel (or, for fades, canvas group) is missing still ends after `time`
//   seconds, so its callbacks and deactivation happen.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseSingleton.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/object/Ref.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/menu/UIBaseMenuCanvas.h"
#include "ui/menu/UIMenuType.h"

namespace Vexlo {

namespace menu_detail {

/// The menu type's name in messages: `toString(type)` where one exists, else its number.
template <class TMenu>
std::string menuTypeName(TMenu type) {
    if constexpr (requires { toString(type); })
        return toString(type);
    else
        return std::to_string(static_cast<long long>(type));
}

/// Replaces "{0}" in `format` with `value`.
std::string formatMessage(const std::string& format, const std::string& value);

extern const char* const kShowMissingType;
extern const char* const kHideMissingType;
extern const char* const kPushMissingType;
extern const char* const kPresentMissingType;
extern const char* const kNoCanvasComponent;
extern const char* const kMissingMenuCanvas;
extern const char* const kNoCanvasRegistered;
extern const char* const kNoContainer;
extern const char* const kPopLast;
extern const char* const kDismissLast;

}  // namespace menu_detail

template <class TMenu>
class BaseUIManager : public BaseSingleton<BaseUIManager<TMenu>> {
public:
    using Canvas = UIBaseMenuCanvas<TMenu>;
    using Callback = std::function<void()>;

    static constexpr float kDefaultTransitionTime = 0.35f;         ///< seconds
    static constexpr float kDefaultPresentTransitionTime = 0.35f;  ///< seconds
    static inline const std::string UITag = "UIParentTag";

    enum class PresentationType : int32_t { Pushed = 0, Presented = 1 };
    enum class TransitionType : int32_t { Slide = 0, FadeIn = 1 };
    enum class OperationType : int32_t { Push = 0, Pop = 1 };

    /// One entry of the stack. The manager owns presentations; the scene owns the canvases.
    class CanvasPresentation {
    public:
        CanvasPresentation(PresentationType kind, Canvas* menuCanvas) : presentationType(kind), canvas(menuCanvas) {}
        const PresentationType presentationType;
        /// Null once the canvas has been destroyed.
        const engine::Ref<Canvas> canvas;

        void activate() const {
            if (canvas) canvas->sceneObject().setActive(true);
        }
        void deactivate() const {
            if (canvas) canvas->sceneObject().setActive(false);
        }
    };
    using Presentation = std::shared_ptr<CanvasPresentation>;

    /// The creation step: singleton registration, then the container tagged UITag. Canvases of
    /// the same scene may have woken (and registered) first: the platform fixes no order among
    /// creation steps, so what they registered stays.
    void awake() override {
        BaseSingleton<BaseUIManager<TMenu>>::awake();
        if (!this->isAlive() || this->isDestroyPending()) return;
        findContainer();
    }

    /// Makes the first registered canvas the initial menu and sends its appear callbacks (the
    /// did-callback at the tween manager's next update).
    void initalize() {
        setInitialMenuElement();
        Canvas* canvas = _currentPresentation->canvas.get();
        if (!canvas)
            throw engine::EngineError(menu_detail::formatMessage(menu_detail::kMissingMenuCanvas, _uiNames.front()));
        canvas->menuWillAppear();
        scheduleDidAppear(*canvas);
    }

    /// Registers a canvas: re-parents it under the container, sets its sorting order to its
    /// registration index, maps it by type (replacing an earlier one) and activates it or not.
    void addUICanvas(Canvas* canvas, bool isActive) {
        engine::Canvas* component = canvas->sceneObject().template getComponent<engine::Canvas>();
        if (!component)
            throw engine::EngineError(menu_detail::formatMessage(menu_detail::kNoCanvasComponent, canvas->name()));
        const int order = static_cast<int>(_uiList.size());
        if (!_UIContainer) findContainer();  // a canvas that woke before this manager
        canvas->transform().setParent(_UIContainer.get(), true);
        component->sortingOrder = order;
        _uiDict[canvas->type()] = canvas;
        _uiList.emplace_back(canvas);
        _uiNames.push_back(canvas->name());
        canvas->sceneObject().setActive(isActive);
        if (isActive) show(canvas->type());
    }

    /// Activates a menu at once, outside the stack.
    void show(TMenu type) {
        Canvas* canvas = registered(type, menu_detail::kShowMissingType);
        if (!canvas) return;
        canvas->sceneObject().setActive(true);
        canvas->menuWillAppear();
        scheduleDidAppear(*canvas);
    }

    /// Deactivates a menu at once, outside the stack.
    void hide(TMenu type) {
        Canvas* canvas = registered(type, menu_detail::kHideMissingType);
        if (!canvas) return;
        canvas->sceneObject().setActive(false);
        canvas->menuWillDisappear();
        engine::Ref<Canvas> ref(canvas);
        engine::Tweens::delayedCall(0.0f, [ref] {
            if (ref) ref->menuDidDisappear();
        }).setIgnoreTimeScale();
    }

    /// Brings a menu over the current one and makes it current.
    void push(TMenu type, float time = kDefaultTransitionTime, TransitionType transitionType = TransitionType::Slide) {
        Canvas* arriving = existing(type, menu_detail::kPushMissingType);
        setSortingOrder(*arriving, static_cast<int>(_activeMenuStack.size()));
        arriving->sceneObject().setActive(true);
        Presentation leaving = _currentPresentation;
        engine::Ref<Canvas> leavingCanvas = leaving ? leaving->canvas : engine::Ref<Canvas>();
        arriving->menuWillAppear();
        if (leavingCanvas) leavingCanvas->menuWillDisappear();
        engine::Ref<Canvas> arrivingRef(arriving);
        transition(transitionType, OperationType::Push, arriving->menu(), time, leavingCanvas,
                   [arrivingRef, leavingCanvas, leaving] {
                       if (arrivingRef) arrivingRef->menuDidAppear();
                       if (leavingCanvas) leavingCanvas->menuDidDisappear();
                       if (leaving) leaving->deactivate();
                   });
        pushPresentation(std::make_shared<CanvasPresentation>(PresentationType::Pushed, arriving));
    }

    /// Returns to the presentation below the current one (a presented one is dismissed).
    void pop(float time = kDefaultTransitionTime, TransitionType transitionType = TransitionType::Slide,
             Callback onComplete = {}) {
        if (currentIsPresented()) return dismiss(time, std::move(onComplete));
        if (_activeMenuStack.size() < 2) {
            engine::Log::warning(menu_detail::kPopLast);
            return;
        }
        Presentation leaving = _activeMenuStack.back();
        _activeMenuStack.pop_back();
        popTo(leaving, _activeMenuStack.back(), time, transitionType, std::move(onComplete));
    }

    /// Returns to the most recent presentation of that type, or to the bottom one when there is
    /// none; the presentations unwound on the way get both disappear callbacks at once.
    void pop(TMenu type, float time = kDefaultTransitionTime, TransitionType transitionType = TransitionType::Slide,
             Callback onComplete = {}) {
        if (currentIsPresented()) return dismiss(time, std::move(onComplete));
        Presentation leaving = _currentPresentation;
        if (_activeMenuStack.size() < 2) {
            engine::Log::warning(menu_detail::kPopLast);
            return;
        }
        if (isOfType(_activeMenuStack.back(), type)) {
            if (onComplete) onComplete();
            return;
        }
        // Every presentation unwound on the way, the current one first, hears both disappear
        // callbacks at once; the current one hears them again from the pop's own animation.
        do {
            Presentation unwound = _activeMenuStack.back();
            _activeMenuStack.pop_back();
            if (Canvas* canvas = unwound->canvas.get()) {
                canvas->menuWillDisappear();
                canvas->menuDidDisappear();
            }
        } while (_activeMenuStack.size() >= 2 && !isOfType(_activeMenuStack.back(), type));
        popTo(leaving, _activeMenuStack.back(), time, transitionType, std::move(onComplete));
    }

    /// Drops a menu in from above over the current one, which stays visible; no callbacks.
    void present(TMenu type, float time = kDefaultPresentTransitionTime) {
        Canvas* canvas = existing(type, menu_detail::kPresentMissingType);
        setSortingOrder(*canvas, static_cast<int>(_activeMenuStack.size()));
        canvas->sceneObject().setActive(true);
        if (engine::RectTransform* panel = canvas->menu()) {
            panel->setAnchoredPosition({0.0f, panel->rect().height});
            engine::Tweens::moveLocalY(*panel, 0.0f, time).setEase(engine::Ease::OutBack);
        }
        pushPresentation(std::make_shared<CanvasPresentation>(PresentationType::Presented, canvas));
    }

    /// Lifts the top presentation out and returns to the one below; no callbacks. With a time
    /// of 0 or less it happens at once and onComplete runs before this returns.
    void dismiss(float time, Callback onComplete = {}) {
        if (_activeMenuStack.size() < 2) {
            engine::Log::warning(menu_detail::kDismissLast);
            return;
        }
        Presentation leaving = _activeMenuStack.back();
        _activeMenuStack.pop_back();
        _currentPresentation = _activeMenuStack.back();
        _currentPresentation->activate();
        engine::RectTransform* panel = leaving->canvas ? leaving->canvas->menu() : nullptr;
        const float height = panel ? panel->rect().height : 0.0f;
        if (time <= 0.0f || !panel) {
            if (panel) panel->setAnchoredPosition({0.0f, height});
            leaving->deactivate();
            if (onComplete) onComplete();
            return;
        }
        engine::Tweens::moveLocalY(*panel, height, time)
            .setEase(engine::Ease::InBack)
            .setOnComplete([leaving, onComplete = std::move(onComplete)] {
                leaving->deactivate();
                if (onComplete) onComplete();
            });
    }

    // Read access for the game and tests.
    [[nodiscard]] const Presentation& currentPresentation() const { return _currentPresentation; }
    [[nodiscard]] size_t stackCount() const { return _activeMenuStack.size(); }
    [[nodiscard]] const std::vector<Presentation>& activeMenuStack() const { return _activeMenuStack; }
    [[nodiscard]] const std::vector<engine::Ref<Canvas>>& uiList() const { return _uiList; }
    /// The registered canvas of a type, or null.
    [[nodiscard]] Canvas* canvasOf(TMenu type) const {
        auto it = _uiDict.find(type);
        return it == _uiDict.end() ? nullptr : it->second.get();
    }
    [[nodiscard]] engine::Transform* container() const { return _UIContainer.get(); }

private:
    void setInitialMenuElement() {
        if (_currentPresentation && _currentPresentation->canvas && _currentPresentation->canvas->menu()) return;
        if (_uiList.empty()) throw engine::EngineError(menu_detail::kNoCanvasRegistered);
        _currentPresentation = std::make_shared<CanvasPresentation>(PresentationType::Pushed, _uiList.front().get());
        _currentPresentation->activate();
        _activeMenuStack.clear();
        _activeMenuStack.push_back(_currentPresentation);
    }

    /// The registered canvas of `type` (null when it no longer exists); raises `missingFormat`
    /// when the type is not registered.
    Canvas* registered(TMenu type, const char* missingFormat) const {
        auto it = _uiDict.find(type);
        if (it == _uiDict.end())
            throw engine::EngineError(menu_detail::formatMessage(missingFormat, menu_detail::menuTypeName(type)));
        return it->second.get();
    }
    /// As `registered`, but a canvas that no longer exists raises the same error.
    Canvas* existing(TMenu type, const char* missingFormat) const {
        Canvas* canvas = registered(type, missingFormat);
        if (!canvas)
            throw engine::EngineError(menu_detail::formatMessage(missingFormat, menu_detail::menuTypeName(type)));
        return canvas;
    }

    static void setSortingOrder(Canvas& canvas, int order) {
        if (auto* component = canvas.sceneObject().template getComponent<engine::Canvas>())
            component->sortingOrder = order;
    }

    static void scheduleDidAppear(Canvas& canvas) {
        engine::Ref<Canvas> ref(canvas);
        engine::Tweens::delayedCall(0.0f, [ref] {
            if (ref) ref->menuDidAppear();
        }).setIgnoreTimeScale();
    }

    bool currentIsPresented() const {
        return _currentPresentation && _currentPresentation->presentationType == PresentationType::Presented;
    }
    static bool isOfType(const Presentation& presentation, TMenu type) {
        return presentation->canvas && presentation->canvas->type() == type;
    }

    void pushPresentation(Presentation presentation) {
        _currentPresentation = presentation;
        _activeMenuStack.push_back(std::move(presentation));
    }

    /// Steps 3 to 6 of a pop: callbacks, activation, transition and its end step.
    void popTo(Presentation leaving, Presentation arriving, float time, TransitionType transitionType,
               Callback onComplete) {
        engine::Ref<Canvas> arrivingCanvas = arriving->canvas;
        engine::Ref<Canvas> leavingCanvas = leaving ? leaving->canvas : engine::Ref<Canvas>();
        if (arrivingCanvas) arrivingCanvas->menuWillAppear();
        if (leavingCanvas) leavingCanvas->menuWillDisappear();
        arriving->activate();
        _currentPresentation = arriving;
        transition(transitionType, OperationType::Pop, arrivingCanvas ? arrivingCanvas->menu() : nullptr, time,
                   leavingCanvas, [arrivingCanvas, leavingCanvas, leaving, onComplete = std::move(onComplete)] {
                       if (arrivingCanvas) arrivingCanvas->menuDidAppear();
                       if (leavingCanvas) leavingCanvas->menuDidDisappear();
                       if (leaving) leaving->deactivate();
                       if (onComplete) onComplete();
                   });
    }

    /// Chooses the animation of the arriving panel `menu`; `onEnd` rides the arriving menu's tween.
    void transition(TransitionType transitionType, OperationType operation, engine::RectTransform* menu, float time,
                    const engine::Ref<Canvas>& leaving, Callback onEnd) {
        switch (transitionType) {
            case TransitionType::Slide:
                return operation == OperationType::Push ? transition_slideIn(menu, time, std::move(onEnd))
                                                        : transition_slideOut(menu, time, std::move(onEnd));
            case TransitionType::FadeIn:
                return operation == OperationType::Push ? transition_fadeIn(menu, time, leaving, std::move(onEnd))
                                                        : transition_fadeOut(menu, time, leaving, std::move(onEnd));
        }
        // Any other value animates nothing; nothing is deactivated and no callback runs.
    }

    static void endAfter(float time, Callback onEnd) { engine::Tweens::delayedCall(time, std::move(onEnd)); }

    static void transition_slideIn(engine::RectTransform* menu, float time, Callback onEnd) {
        if (!menu) return endAfter(time, std::move(onEnd));
        menu->setLocalPosition({menu->rect().width, 0.0f, 0.0f});
        engine::Tweens::moveLocalX(*menu, 0.0f, time).setEase(engine::Ease::OutExpo).setOnComplete(std::move(onEnd));
    }

    static void transition_slideOut(engine::RectTransform* menu, float time, Callback onEnd) {
        if (!menu) return endAfter(time, std::move(onEnd));
        engine::Tweens::moveLocalX(*menu, 0.0f, time).setEase(engine::Ease::OutExpo).setOnComplete(std::move(onEnd));
    }

    static void transition_fadeIn(engine::RectTransform* menu, float time, const engine::Ref<Canvas>& leaving,
                                  Callback onEnd) {
        engine::CanvasGroup* arrivingGroup =
            menu ? menu->sceneObject().template getComponent<engine::CanvasGroup>() : nullptr;
        engine::RectTransform* leavingMenu = leaving ? leaving->menu() : nullptr;
        engine::CanvasGroup* leavingGroup =
            leavingMenu ? leavingMenu->sceneObject().template getComponent<engine::CanvasGroup>() : nullptr;
        if (arrivingGroup) arrivingGroup->alpha = 0.0f;
        if (leavingGroup) leavingGroup->alpha = 1.0f;
        if (leavingGroup) engine::Tweens::fade(*leavingGroup, 0.0f, time);
        if (!arrivingGroup) return endAfter(time, std::move(onEnd));
        engine::Tweens::fade(*arrivingGroup, 1.0f, time).setOnComplete(std::move(onEnd));
    }

    static void transition_fadeOut(engine::RectTransform* menu, float time, const engine::Ref<Canvas>& leaving,
                                   Callback onEnd) {
        // The same cross-fade: the arriving menu fades in while the leaving one fades out.
        transition_fadeIn(menu, time, leaving, std::move(onEnd));
    }

    void findContainer() {
        engine::SceneObject* found = engine::World::current().findWithTag(UITag);
        if (!found) throw engine::EngineError(menu_detail::kNoContainer);
        _UIContainer = &found->transform();
    }

    std::vector<engine::Ref<Canvas>> _uiList;
    /// Names of the registered canvases' objects, for the message of a canvas that is gone.
    std::vector<std::string> _uiNames;
    std::vector<Presentation> _activeMenuStack;
    Presentation _currentPresentation;
    engine::Ref<engine::Transform> _UIContainer;

    std::map<TMenu, engine::Ref<Canvas>> _uiDict;
};

}  // namespace Vexlo
