// The window's device events as the game's input: built from SDL events, no window needed.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/window/SdlInputSource.h"

using namespace engine;

namespace {

// Positions are in window points from the top left, as SDL reports them. Passing SDL_TOUCH_MOUSEID
// as which marks the event as one SDL made from a touch.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, measured from the top left,
// unlike the mouse's points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in, so the source has to tell keys apart by their place on the
// keyboard, not by the layout's symbol.
SDL_Event key(bool down, SDL_Scancode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

}  // namespace

TEST(SdlInputSourceTest, TheMouseIsFingerZeroInScreenPixelsFromTheBottomLeft) {
    SdlInputSource source;
    source.setDrawableSize(200, 400, 100, 200);  // a high-density display: two pixels a point
    source.handle(mouseMotion(10, 20));
    RawInputState state = source.poll();
    EXPECT_TRUE(state.touches.empty());
    // Scaled by two and flipped: x is 10 * 2 = 20, y is 400 - 20 * 2 = 360. Without a pressed
    // button the position is known but there is no touch.
    EXPECT_EQ(state.mousePosition, Vector2(20.0f, 360.0f));

    source.handle(mouseButton(true, 10, 20));
    source.handle(mouseMotion(30, 50));
    state = source.poll();
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].fingerId, 0);
    // The touch follows the motion made after the press: (30 * 2, 400 - 50 * 2).
    EXPECT_EQ(state.touches[0].position, Vector2(60.0f, 300.0f));
    EXPECT_TRUE(state.mouseButtons.count(MouseButton::Left));

    source.handle(mouseButton(false, 30, 50));
    EXPECT_TRUE(source.poll().touches.empty());
}

TEST(SdlInputSourceTest, TouchFingersGetTheirOwnIdsAndTheMouseCopiesOfThemAreIgnored) {
    SdlInputSource source;
    source.setDrawableSize(100, 200, 100, 200);
    source.handle(finger(SDL_FINGERDOWN, 11, 0.5f, 0.25f));
    source.handle(finger(SDL_FINGERDOWN, 12, 0.1f, 0.9f));
    source.handle(mouseButton(true, 50, 50, SDL_TOUCH_MOUSEID));  // SDL's copy of the first finger
    RawInputState state = source.poll();
    ASSERT_EQ(state.touches.size(), 2u);
    // Id 0 belongs to the mouse, so fingers count from 1 in the order they land, whatever SDL's
    // own ids are: 11 becomes 1 and 12 becomes 2.
    EXPECT_EQ(state.touches[0].fingerId, 1);
    // x is 0.5 * 100 = 50, and y is flipped: (1 - 0.25) * 200 = 150.
    EXPECT_EQ(state.touches[0].position, Vector2(50.0f, 150.0f));
    EXPECT_EQ(state.touches[1].fingerId, 2);

    source.handle(finger(SDL_FINGERUP, 11, 0.5f, 0.25f));
    source.handle(finger(SDL_FINGERMOTION, 12, 0.2f, 0.5f));
    state = source.poll();
    ASSERT_EQ(state.touches.size(), 1u);
    // The remaining finger keeps its id when an earlier one lifts; renumbering it would look like
    // a different finger to the game.
    EXPECT_EQ(state.touches[0].fingerId, 2);
    EXPECT_EQ(state.touches[0].position, Vector2(20.0f, 100.0f));

    // With every finger up the ids start again from 1.
    source.handle(finger(SDL_FINGERUP, 12, 0.2f, 0.5f));
    source.handle(finger(SDL_FINGERDOWN, 13, 0.2f, 0.5f));
    EXPECT_EQ(source.poll().touches.at(0).fingerId, 1);
}

TEST(SdlInputSourceTest, KeysStickAndTheBButtonFeedTheGame) {
    SdlInputSource source;
    source.handle(key(true, SDL_SCANCODE_W));
    source.handle(key(true, SDL_SCANCODE_LEFT));
    source.handle(key(true, SDL_SCANCODE_F5));  // not a key the game reads
    RawInputState state = source.poll();
    EXPECT_EQ(state.keys, (std::set<KeyCode>{KeyCode::W, KeyCode::Left}));
    source.handle(key(false, SDL_SCANCODE_W));
    EXPECT_EQ(source.poll().keys, (std::set<KeyCode>{KeyCode::Left}));

    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    stick.caxis.value = 16384;  // half way down
    source.handle(stick);
    // SDL counts down as positive and the game counts up as positive, so the sign turns: 16384 of
    // about 32767 gives -0.5.
    EXPECT_NEAR(source.poll().axes.at(GamepadAxis::LeftY), -0.5f, 1e-3f);
    stick.caxis.value = 3000;  // inside the dead zone
    source.handle(stick);
    // 3000 is about 0.09 of the full range, and the result must be exactly zero, not just small.
    EXPECT_EQ(source.poll().axes.at(GamepadAxis::LeftY), 0.0f);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    source.handle(button);
    // The B button is reported as the Escape key for as long as it is held.
    EXPECT_TRUE(source.poll().keys.count(KeyCode::Escape));
    button.type = SDL_CONTROLLERBUTTONUP;
    source.handle(button);
    EXPECT_FALSE(source.poll().keys.count(KeyCode::Escape));
}

// An event that would undo a press made in the same poll waits for the next one, and the events
// behind it wait too, so their order is kept. Without this a quick click would be over before a
// frame could see it.
TEST(SdlInputSourceTest, APressAndItsReleaseInOneBatchOfEventsAreSeenInTwoFrames) {
    SdlInputSource source;
    source.setDrawableSize(100, 200, 100, 200);
    // A click, a finger's tap and a quick Ctrl+Shift+D, all read in one pump of events.
    source.handle(mouseButton(true, 10, 20));
    source.handle(mouseButton(false, 10, 20));
    source.handle(finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
    source.handle(finger(SDL_FINGERUP, 11, 0.5f, 0.5f));
    source.handle(key(true, SDL_SCANCODE_LCTRL));
    source.handle(key(true, SDL_SCANCODE_LSHIFT));
    source.handle(key(true, SDL_SCANCODE_D));
    source.handle(key(false, SDL_SCANCODE_D));
    source.handle(key(false, SDL_SCANCODE_LSHIFT));
    source.handle(key(false, SDL_SCANCODE_LCTRL));

    RawInputState state = source.poll();
    ASSERT_EQ(state.touches.size(), 1u);  // the mouse, pressed
    EXPECT_EQ(state.touches[0].fingerId, 0);
    EXPECT_TRUE(state.mouseButtons.count(MouseButton::Left));

    state = source.poll();  // the mouse let go, the finger lands
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].fingerId, 1);
    EXPECT_TRUE(state.mouseButtons.empty());
    // The keys came after the finger's release in the queue, so they are still waiting behind it.
    EXPECT_TRUE(state.keys.empty());

    state = source.poll();  // the finger lifted, the whole chord held
    EXPECT_TRUE(state.touches.empty());
    EXPECT_EQ(state.keys, (std::set<KeyCode>{KeyCode::LeftControl, KeyCode::LeftShift, KeyCode::D}));

    // The three releases undo nothing pressed in this poll, so they are all applied together.
    EXPECT_TRUE(source.poll().keys.empty());
}
