/*
 * Checks that a level configuration read from JSON finds its character and skybox entries by type,
 * taking the first match and giving null when there is none.
 */
#include <gtest/gtest.h>

#include "engine/reflect/Json.h"
#include "game/level/ConfigSO.h"

namespace {

TEST(ConfigSOTest, LookupsTakeTheFirstMatchingEntryOrNone) {
    ConfigSO config;
    EXPECT_EQ(config.bringCharacter(), nullptr);
    EXPECT_EQ(config.bringSkyboxInfo(), nullptr);

    // Types 1 and 1 are listed twice on purpose: the fog red of 0.5 against 0.25 shows which
    // duplicate was taken.
    engine::overwriteFromJsonText(config, R"({"type": 1, "skyboxType": 1, "followCameraType": 2,
        "infos": [{"type": 0}, {"type": 1}, {"type": 1}],
        "skyboxInfos": [{"type": 0, "fogColor": {"r": 1}}, {"type": 1, "fogColor": {"r": 0.5}},
                        {"type": 1, "fogColor": {"r": 0.25}}]})");
    EXPECT_EQ(config.followCameraType, FollowCameraType::FarAway);
    EXPECT_EQ(config.bringCharacter(), &config.infos[1]);
    // The argument replaces the configured type for this lookup.
    EXPECT_EQ(config.bringCharacter(CharacterType::CharacterBrown), &config.infos[0]);
    ASSERT_NE(config.bringSkyboxInfo(), nullptr);
    EXPECT_FLOAT_EQ(config.bringSkyboxInfo()->fogColor.r, 0.5f);

    config.skyboxType = SkyboxType::SkyboxPurple;
    EXPECT_EQ(config.bringSkyboxInfo(), &config.skyboxInfos[0]);
    // Removes the sole entry of that type.
    config.infos.erase(config.infos.begin());
    EXPECT_EQ(config.bringCharacter(CharacterType::CharacterBrown), nullptr);
}

}  // namespace
