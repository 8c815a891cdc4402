#pragma once
// A configuration of looks (character, skybox, follow camera). Nothing in the match reads it;
// it is kept so content can carry it and tools can look entries up.

#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "persistence/BaseScriptableObject.h"

enum class CharacterType { CharacterBrown = 0, CharacterBlue = 1 };
enum class SkyboxType { SkyboxPurple = 0, SkyboxBlue = 1 };
enum class FollowCameraType { Default = 0, CrossLook = 1, FarAway = 2 };

struct CharacterInfo {
    CharacterType type = CharacterType::CharacterBrown;
    /// A character template.
    engine::Ref<engine::Prefab> characterPrefab;

    ENGINE_REFLECT_STRUCT(CharacterInfo, "CharacterInfo", type, characterPrefab)
};

struct SkyboxInfo {
    SkyboxType type = SkyboxType::SkyboxPurple;
    engine::Ref<engine::Material> skyboxMaterial;
    engine::Color fogColor{0, 0, 0, 0};
    engine::Color cloudColor{0, 0, 0, 0};

    ENGINE_REFLECT_STRUCT(SkyboxInfo, "SkyboxInfo", type, skyboxMaterial, fogColor, cloudColor)
};

class ConfigSO : public Vexlo::BaseScriptableObject {
public:
    CharacterType type = CharacterType::CharacterBrown;
    SkyboxType skyboxType = SkyboxType::SkyboxPurple;
    FollowCameraType followCameraType = FollowCameraType::Default;
    std::vector<CharacterInfo> infos;
    std::vector<SkyboxInfo> skyboxInfos;

    /// The first entry of `infos` of the configured `type`; null when none matches.
    [[nodiscard]] const CharacterInfo* bringCharacter() const { return bringCharacter(type); }
    /// The first entry of `infos` of `characterType`; null when none matches.
    [[nodiscard]] const CharacterInfo* bringCharacter(CharacterType characterType) const;
    /// The first entry of `skyboxInfos` of the configured `skyboxType`; null when none matches.
    [[nodiscard]] const SkyboxInfo* bringSkyboxInfo() const;

    ENGINE_REFLECT(ConfigSO, "ConfigSO", Vexlo::BaseScriptableObject, type, skyboxType, followCameraType, infos,
                   skyboxInfos)
};
