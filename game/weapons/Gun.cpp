/*
 * Registers Gun for reflection; the component holds references and no logic.
 */
#include "game/weapons/Gun.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(Gun)
