/*
 * Expands the reflection definition of GunSO once, outside its header.
 */
#include "game/weapons/GunSO.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(VexloCore::GunSO)
