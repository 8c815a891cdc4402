/*
 * Raises the head, then the body, to their holders' origins, and moves the holders out of the
 * character.
 */
#include "game/player/Grave.h"

#include "engine/tween/Tweens.h"

using namespace engine;

void Grave::raise(Transform* body, Transform* head, Transform* graveParent) {
    if (head) Tweens::moveLocal(*head, Vector3(0.0f), kRiseTime);
    // The delay equals the head's rise time: the head moves from 0 to 0.5 s, the body from 0.5 to
    // 1 s.
    if (body) Tweens::moveLocal(*body, Vector3(0.0f), kRiseTime).setDelay(kRiseTime);
    Transform* bodyHolder = body ? body->parent() : nullptr;
    if (!bodyHolder) return;
    bodyHolder->setParent(graveParent, true);
    if (Transform* headHolder = head ? head->parent() : nullptr) headHolder->setParent(bodyHolder, true);
    // Turned last, so the head's holder, by now a child, turns with it.
    bodyHolder->setEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
}
