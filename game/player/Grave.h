#pragma once
// The tombstone a character leaves: raised out of the ground and handed to the grave container, so
// it stays in the level after the character is gone.
#include "engine/scene/Transform.h"

struct Grave {
    /// Seconds each part takes to rise; the body starts after the head.
    static constexpr float kRiseTime = 0.5f;

    /// `body` and `head` sit inside holder objects (their parents) within the character;
    /// `graveParent` is the object tagged "GraveParent" (null puts the grave at the scene root).
    static void raise(engine::Transform* body, engine::Transform* head, engine::Transform* graveParent);
};
