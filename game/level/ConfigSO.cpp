/*
 * Looks entries up by a linear search and hands back a pointer into the configuration's own list,
 * so the result holds only until that list changes; a later entry of the same type is never
 * reached.
 */
#include "game/level/ConfigSO.h"

#include "engine/reflect/ReflectDefine.h"

#include <algorithm>

const CharacterInfo* ConfigSO::bringCharacter(CharacterType characterType) const {
    const auto it = std::find_if(infos.begin(), infos.end(), [&](const CharacterInfo& i) { return i.type == characterType; });
    return it == infos.end() ? nullptr : &*it;
}

const SkyboxInfo* ConfigSO::bringSkyboxInfo() const {
    const auto it =
        std::find_if(skyboxInfos.begin(), skyboxInfos.end(), [&](const SkyboxInfo& i) { return i.type == skyboxType; });
    return it == skyboxInfos.end() ? nullptr : &*it;
}

ENGINE_REFLECT_DEFINE(CharacterInfo)
ENGINE_REFLECT_DEFINE(SkyboxInfo)
ENGINE_REFLECT_DEFINE(ConfigSO)
