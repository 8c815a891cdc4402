/*
 * Checks a flipbook that shows a list of sprites on an image, either by the clock or by hand. The
 * fixture owns four sprites and registers them with a small resolver; makeAnimator() then fills
 * the component from JSON in which objects appear as instance ids. The object stays inactive until
 * the test activates it, so the animation begins with its fields in place. Results are read as the
 * index of the sprite the image currently shows.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/reflect/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "ui/helpers/UIAnimator.h"

namespace {

using Vexlo::UIAnimator;

/// Resolves {"instanceID": n} to the objects a test registered, as a document would.
class TestResolver : public engine::ReferenceResolver {
public:
    void add(engine::Object& object) { _objects[object.instanceId()] = &object; }
    engine::Object* resolve(const engine::Json& reference, const engine::ObjectFilter& accepts) override {
        // An id that was not registered makes at() throw, so every object named in the JSON has to
        // be added first.
        engine::Object* found = _objects.at(reference.at("instanceID").get<int>());
        if (!accepts(found)) throw engine::ConversionError("wrong type");
        return found;
    }

private:
    std::map<int, engine::Object*> _objects;
};

class UIAnimatorTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (int i = 0; i < 4; ++i) {
            sprites.push_back(std::make_unique<engine::Sprite>("Frame" + std::to_string(i), engine::Rect{0, 0, 8, 8}));
            resolver.add(*sprites.back());
        }
    }

    /// An inactive object with an image and an animator whose fields come from JSON.
    UIAnimator& makeAnimator(bool loop, bool controlManually, float completeTime = 0.4f) {
        auto& object = engine::SceneObject::create<engine::RectTransform>("Flipbook");
        // Deactivated before the components are added, so that enabling, which shows the first
        // sprite, waits for the JSON below.
        object.setActive(false);
        image = &object.addComponent<engine::Image>();
        // Has to precede the overwrite, which looks the image up by its id.
        resolver.add(*image);
        auto& animator = object.addComponent<UIAnimator>();
        engine::Json fields = {{"_image", {{"instanceID", image->instanceId()}}},
                               {"_sprites", engine::Json::array()},
                               {"_animationCompleteTime", completeTime},
                               {"_loop", loop},
                               {"_controlManually", controlManually}};
        // The order of this array is the playing order, so a sprite's index in the fixture equals
        // its frame number.
        for (auto& s : sprites) fields["_sprites"].push_back({{"instanceID", s->instanceId()}});
        engine::overwriteFromJson(animator.reflectedType(), animator.reflectedInstance(), fields, {false, &resolver});
        return animator;
    }

    // Compares sprite addresses; -1 means the image shows none of the fixture's sprites.
    int shownFrame() const {
        for (size_t i = 0; i < sprites.size(); ++i)
            if (image->sprite() == sprites[i].get()) return static_cast<int>(i);
        return -1;
    }

    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    TestResolver resolver;
    engine::Image* image = nullptr;
};

TEST_F(UIAnimatorTest, ALoopShowsEachSpriteForItsShareOfThePassAndWraps) {
    auto& animator = makeAnimator(true, false);
    animator.sceneObject().setActive(true);
    // The first entry is read before any step: activation alone already shows sprite 0. After that
    // 0.4 s over four sprites gives 0.1 s each, and sprite 0 returns on the fourth step.
    std::vector<int> frames{shownFrame()};
    for (int i = 0; i < 6; ++i) {
        step(1, 0.1f);
        frames.push_back(shownFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
}

TEST_F(UIAnimatorTest, ASinglePassKeepsTheLastSpriteAndStaysFinishedWhenEnabledAgain) {
    auto& animator = makeAnimator(false, false);
    animator.sceneObject().setActive(true);
    // One second is well past the 0.4 s pass, so a wrap would have shown by now.
    step(10, 0.1f);
    EXPECT_EQ(shownFrame(), 3);
    animator.sceneObject().setActive(false);
    animator.sceneObject().setActive(true);
    step(5, 0.1f);
    EXPECT_EQ(shownFrame(), 3);
}

TEST_F(UIAnimatorTest, DisablingStopsTheAnimation) {
    auto& animator = makeAnimator(true, false);
    animator.sceneObject().setActive(true);
    step(1, 0.1f);
    animator.setEnabled(false);
    step(5, 0.1f);
    // Sprite 1 came up in the one step before disabling, and half a second more does not move it
    // on.
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(UIAnimatorTest, ManualControlStepsAndRejectsIndicesOutsideTheSprites) {
    auto& animator = makeAnimator(true, true);
    animator.sceneObject().setActive(true);
    EXPECT_EQ(shownFrame(), 0);
    step(5, 0.1f);
    EXPECT_EQ(shownFrame(), 0);  // no animation of its own
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        animator.nextFrame();
        frames.push_back(shownFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1}));
    animator.setFrame(3);
    EXPECT_EQ(shownFrame(), 3);
    // The values just outside the valid range 0 to 3, one at each end.
    for (int index : {4, -1}) {
        try {
            animator.setFrame(index);
            FAIL() << index;
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "[UIAnimator::setFrame(int _)] index:" + std::to_string(index) + " is out of bounds.");
        }
    }
    // A rejected index must leave the shown sprite as it was.
    EXPECT_EQ(shownFrame(), 3);
}

}  // namespace
