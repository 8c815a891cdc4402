#pragma once
// Moves a character's rigid limbs from how fast the character goes: a two-beat walk (legs and
// the free arm swing in opposite pairs, the body bobs twice a stride) that grows with speed, and
// a slow idle sway when it stands. The stride follows the distance walked, so the feet keep pace
// with the ground at any speed. The limbs are pivots at the hips and the shoulder; their rest
// poses are what the document gives them.

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class CharacterPose : public engine::Component {
public:
    engine::Ref<engine::Transform> _leftLeg;
    engine::Ref<engine::Transform> _rightLeg;
    /// The arm that swings; the other holds the gun and stays.
    engine::Ref<engine::Transform> _freeArm;
    engine::Ref<engine::Transform> _body;
    /// Degrees a leg swings to each side at full speed.
    float _swing = 35.0f;
    /// Metres a full stride (both steps) covers.
    float _strideLength = 1.6f;
    /// Speed, metres a second, at which the swing is full.
    float _fullSpeed = 4.0f;

    void start() override;
    void update() override;

    /// The walk's phase in turns (0 to 1), and the swing's share of full (0 standing).
    [[nodiscard]] float phase() const { return _phase; }
    [[nodiscard]] float swingShare() const { return _share; }

private:
    engine::Vector3 _lastPosition{0.0f};
    engine::Vector3 _bodyRest{0.0f};
    engine::Vector3 _leftRest{0.0f}, _rightRest{0.0f}, _armRest{0.0f};
    float _phase = 0.0f;
    float _share = 0.0f;
    float _idleTime = 0.0f;
    bool _started = false;

public:
    ENGINE_REFLECT(CharacterPose, "CharacterPose", engine::Component, _leftLeg, _rightLeg, _freeArm, _body, _swing,
                   _strideLength, _fullSpeed)
};
