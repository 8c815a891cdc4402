#pragma once
// Position, rotation and scale of a scene object, relative to its parent.

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;

    // Local placement (relative to the parent).
    [[nodiscard]] const Vector3& localPosition() const { return _localPosition; }
    void setLocalPosition(const Vector3& p) { _localPosition = p; }
    [[nodiscard]] const Quaternion& localRotation() const { return _localRotation; }
    void setLocalRotation(const Quaternion& q) { _localRotation = glm::normalize(q); }
    [[nodiscard]] const Vector3& localScale() const { return _localScale; }
    void setLocalScale(const Vector3& s) { _localScale = s; }
    /// Degrees, each in [0, 360).
    [[nodiscard]] Vector3 localEulerAngles() const { return math::eulerAngles(_localRotation); }
    void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(math::euler(degrees)); }

    // World placement.
    [[nodiscard]] Vector3 position() const;
    void setPosition(const Vector3& p);
    [[nodiscard]] Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    [[nodiscard]] Vector3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(const Vector3& degrees) { setRotation(math::euler(degrees)); }
    /// The world scale, exact when no ancestor is rotated and non-uniformly scaled.
    [[nodiscard]] Vector3 lossyScale() const;
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);

    [[nodiscard]] Vector3 forward() const { return rotation() * Vectors::forward; }
    [[nodiscard]] Vector3 right() const { return rotation() * Vectors::right; }
    [[nodiscard]] Vector3 up() const { return rotation() * Vectors::up; }
    /// Turns the object so that forward points along `direction` (ignored when zero).
    void setForward(const Vector3& direction) { setRotation(math::lookRotation(direction, Vectors::up)); }

    void translate(const Vector3& offset, Space relativeTo = Space::Self);
    void rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void rotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void lookAt(const Vector3& worldTarget, const Vector3& worldUp = Vectors::up);
    void lookAt(const Transform& target, const Vector3& worldUp = Vectors::up) { lookAt(target.position(), worldUp); }

    [[nodiscard]] Matrix4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4 worldToLocalMatrix() const;
    [[nodiscard]] Vector3 transformPoint(const Vector3& localPoint) const;
    [[nodiscard]] Vector3 inverseTransformPoint(const Vector3& worldPoint) const;
    /// Rotation only (no scale).
    [[nodiscard]] Vector3 transformDirection(const Vector3& localDirection) const;
    [[nodiscard]] Vector3 inverseTransformDirection(const Vector3& worldDirection) const;
    /// Rotation and scale (no translation).
    [[nodiscard]] Vector3 transformVector(const Vector3& localVector) const;

    // Hierarchy.
    [[nodiscard]] Transform* parent() const { return _parent; }
    /// Moves this object under `parent` (null: to the root of its scene). With
    /// `worldPositionStays` the world placement is kept, else the local values are.
    /// Refused (logged) when `parent` is this object or one of its descendants.
    void setParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] Transform& root();
    [[nodiscard]] size_t childCount() const;
    /// Null when out of range.
    [[nodiscard]] Transform* getChild(size_t index) const;
    [[nodiscard]] std::vector<Transform*> children() const;
    /// Finds a descendant by a "/"-separated path of names, e.g. "Arm/Hand".
    [[nodiscard]] Transform* find(const std::string& path) const;
    [[nodiscard]] bool isChildOf(const Transform& ancestor) const;
    [[nodiscard]] size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    /// Moves every child to the scene root, keeping world placements.
    void detachChildren();

protected:
    void destroyNow() override;

private:
    friend class SceneObject;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
};

}  // namespace engine
