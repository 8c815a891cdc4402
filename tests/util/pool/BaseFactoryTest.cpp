/*
 * Checks how a factory turns its authored list of template and key pairs into a lookup by key. The
 * small factory passes getEntity straight to getFromDictionary, so the test sees the base class's
 * result and its error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/EngineFixture.h"
#include "util/pool/BaseFactory.h"

namespace {

enum class GunKind { Pistol = 0, Shotgun = 1, Rifle = 2 };

class GunFactory : public Vexlo::BaseFactory<GunFactory, GunKind> {
public:
    engine::SceneObject* getEntity(GunKind type) override { return getFromDictionary(type).get(); }
    void releaseEntity(engine::SceneObject*) override {}
    int getCategory() const override { return 4; }
};

class BaseFactoryTest : public testing_support::EngineFixture {};

TEST_F(BaseFactoryTest, KeysMapToTheirLastAuthoredTemplate) {
    auto& pistol = makeObject("Pistol");
    auto& oldShotgun = makeObject("OldShotgun");
    auto& shotgun = makeObject("Shotgun");

    auto& holder = makeObject("Factory");
    holder.setActive(false);  // author the entries before the creation step runs
    auto& factory = holder.addComponent<GunFactory>();
    // Shotgun is listed twice: the later entry must win, so its lookup below expects shotgun and
    // not oldShotgun.
    factory.outcomes = {{&pistol, GunKind::Pistol}, {&oldShotgun, GunKind::Shotgun}, {&shotgun, GunKind::Shotgun}};
    holder.setActive(true);

    EXPECT_EQ(GunFactory::instance(), &factory);
    EXPECT_EQ(factory.getEntity(GunKind::Pistol), &pistol);
    EXPECT_EQ(factory.getEntity(GunKind::Shotgun), &shotgun);
    try {
        // Rifle has no entry, so this must throw; its enum value 2 is the key quoted in the
        // message.
        factory.getEntity(GunKind::Rifle);
        ADD_FAILURE() << "no error for a key without a template";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "[BaseFactory::getFromDictionary] The factory has no prefab coupled with the key 2");
    }
}

}  // namespace
