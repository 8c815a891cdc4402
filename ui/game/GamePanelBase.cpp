/*
 * Supplies the reflection definition for the panel, whose methods are inline.
 */
#include "ui/game/GamePanelBase.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(GamePanelBase)
