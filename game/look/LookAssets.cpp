/*
 * Defines the reflection of the look assets, which are plain data.
 */
#include "game/look/LookAssets.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(ColorAdjustmentSO)
ENGINE_REFLECT_DEFINE(ChannelMixerSO)
ENGINE_REFLECT_DEFINE(VignetteSO)
