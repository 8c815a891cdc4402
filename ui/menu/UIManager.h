/*
 * Binds the generic menu manager to UIMenuType and gives the result its own reflected class; awake
 * passes straight to the base.
 */
#pragma once
// The game's menu manager.

#include "engine/reflect/Reflect.h"
#include "ui/menu/BaseUIManager.h"
#include "ui/menu/UIMenuType.h"

namespace Vexlo {

class UIManager : public BaseUIManager<UIMenuType> {
public:
    void awake() override { BaseUIManager<UIMenuType>::awake(); }

    ENGINE_REFLECT(UIManager, "Vexlo.UIManager", BaseUIManager<UIMenuType>)
};

}  // namespace Vexlo
