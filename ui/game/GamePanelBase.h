#pragma once
// A panel that can be shown and hidden (its own object's active flag).

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class GamePanelBase : public engine::Component {
public:
    void show() { sceneObject().setActive(true); }
    void hide() { sceneObject().setActive(false); }

    ENGINE_REFLECT(GamePanelBase, "GamePanelBase", engine::Component)
};
