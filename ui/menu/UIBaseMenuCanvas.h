#pragma once
// The base of every menu canvas: a canvas object whose first child is the panel that the menu
// manager's transitions move or fade. It registers itself, inactive, with the manager when it is
// created.

#include <string>

#include "core/TypeNames.h"
#include "engine/base/Errors.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Vexlo {

template <class TMenu>
class BaseUIManager;

namespace menu_detail {
extern const char* const kNoManager;
std::string formatMessage(const std::string& format, const std::string& value);
}  // namespace menu_detail

template <class TMenu>
class UIBaseMenuCanvas : public engine::Component {
public:
    [[nodiscard]] TMenu type() const { return _type; }
    /// The rect transform of the first child (the panel), or null when there is none.
    [[nodiscard]] engine::RectTransform* menu() const {
        engine::SceneObject* panel = sceneObject().childAt(0);
        return panel ? dynamic_cast<engine::RectTransform*>(&panel->transform()) : nullptr;
    }

    /// The creation hook: registers with the manager, inactive.
    void awake() override { addItselfToManager(false); }
    void start() override {}
    /// Overrides call the base first.
    /// Raises EngineError when no menu manager is alive (none in the scenes, or after quit).
    virtual void addItselfToManager(bool isActive) {
        BaseUIManager<TMenu>* manager = BaseUIManager<TMenu>::instance();
        if (!manager) throw engine::EngineError(menu_detail::formatMessage(menu_detail::kNoManager, sceneObject().name()));
        manager->addUICanvas(this, isActive);
    }

    virtual void menuWillAppear() = 0;
    virtual void menuDidAppear() = 0;
    virtual void menuWillDisappear() = 0;
    virtual void menuDidDisappear() = 0;

protected:
    TMenu _type{};

public:
    /// "Vexlo.UIBaseMenuCanvas<Vexlo.UIMenuType>" for the game's menus.
    static const char* reflectedName() {
        static const std::string name = "Vexlo.UIBaseMenuCanvas<" + fullClassName<TMenu>() + ">";
        return name.c_str();
    }
    ENGINE_REFLECT(UIBaseMenuCanvas, reflectedName(), engine::Component, _type)
};

}  // namespace Vexlo
