/*
 * Only the local position, rotation and scale are stored; world values are worked out on each call
 * by recursing up the parent chain, so moving an ancestor needs no invalidation but deep
 * hierarchies cost more to read. World setters convert into the parent's space and store the local
 * result. Children are owned by the scene object's list, or by the scene's root list, and
 * setParent keeps that ownership in step with the parent pointer.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

Vector3 Transform::position() const {
    return _parent ? _parent->transformPoint(_localPosition) : _localPosition;
}

void Transform::setPosition(const Vector3& p) {
    _localPosition = _parent ? _parent->inverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return _parent ? glm::normalize(_parent->rotation() * _localRotation) : _localRotation;
}

void Transform::setRotation(const Quaternion& q) {
    const Quaternion world = glm::normalize(q);
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // again keeps rounding errors from building up over repeated updates.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->rotation()) * world) : world;
}

Vector3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::translate(const Vector3& offset, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? transformDirection(offset) : offset));
}

void Transform::rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion delta = math::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (relativeTo == Space::Self) setLocalRotation(_localRotation * delta);
    else setRotation(delta * rotation());
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = math::angleAxis(degrees, axis);
    // Swings the offset from the pivot: with the pivot at x = 1 and the object at x = 3, 180
    // degrees about the y axis gives x = -1. The object then turns by the same rotation.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 direction = worldTarget - position();
    // A target at nearly the same position gives no direction, so the rotation is left alone.
    // Squared lengths are compared to avoid a square root.
    if (glm::dot(direction, direction) < math::kEpsilon * math::kEpsilon) return;
    setRotation(math::lookRotation(direction, worldUp));
}

Matrix4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, rotate, translate, the same order as transformPoint.
    Matrix4 local = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(Matrix4(1.0f), _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::transformPoint(const Vector3& localPoint) const {
    const Vector3 inParent = _localPosition + _localRotation * (_localScale * localPoint);
    return _parent ? _parent->transformPoint(inParent) : inParent;
}

Vector3 Transform::inverseTransformPoint(const Vector3& worldPoint) const {
    // Undoes transformPoint from the outermost ancestor inwards. With local x position 1 and scale
    // 2, local x = 3 maps to 7, and back as (7 - 1) / 2 = 3. An axis with zero scale cannot be
    // inverted and yields 0.
    const Vector3 inParent = _parent ? _parent->inverseTransformPoint(worldPoint) : worldPoint;
    const Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    return {_localScale.x != 0 ? unrotated.x / _localScale.x : 0.0f,
            _localScale.y != 0 ? unrotated.y / _localScale.y : 0.0f,
            _localScale.z != 0 ? unrotated.z / _localScale.z : 0.0f};
}

Vector3 Transform::transformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }

Vector3 Transform::inverseTransformDirection(const Vector3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

Vector3 Transform::transformVector(const Vector3& localVector) const {
    const Vector3 inParent = _localRotation * (_localScale * localVector);
    return _parent ? _parent->transformVector(inParent) : inParent;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

size_t Transform::childCount() const { return sceneObject()._children.size(); }

Transform* Transform::getChild(size_t index) const {
    auto& children = sceneObject()._children;
    return index < children.size() ? &children[index]->transform() : nullptr;
}

std::vector<Transform*> Transform::children() const {
    std::vector<Transform*> result;
    for (auto& child : sceneObject()._children) result.push_back(&child->transform());
    return result;
}

Transform* Transform::find(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (auto& child : sceneObject()._children) {
        if (child->name() != head) continue;
        if (slash == std::string::npos) return &child->transform();
        // Sibling names may repeat: if the first "Arm" has no "Hand", the search goes on to the
        // next "Arm".
        if (Transform* found = child->transform().find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A transform counts as a child of itself here; setParent relies on that to refuse itself as
// parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::siblingIndex() const {
    const auto& siblings = _parent ? _parent->sceneObject()._children : sceneObject().scene()->_roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &sceneObject()) return i;
    return 0;
}

void Transform::setSiblingIndex(size_t index) {
    auto& siblings = _parent ? _parent->sceneObject()._children : sceneObject().scene()->_roots;
    const size_t from = siblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
    // C, A, D. The list holds at least this object, so size - 1 cannot wrap.
    index = std::min(index, siblings.size() - 1);
    auto moved = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<ptrdiff_t>(index), std::move(moved));
}

void Transform::setAsLastSibling() {
    const auto& siblings = _parent ? _parent->sceneObject()._children : sceneObject().scene()->_roots;
    setSiblingIndex(siblings.size() - 1);
}

// Each setParent call takes the first child out of the list, so the loop ends and the children
// keep their order.
void Transform::detachChildren() {
    while (childCount() > 0) getChild(0)->setParent(nullptr, true);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->isChildOf(*this)) {
        Log::error("[Transform::setParent] '" + name() + "' cannot become a child of itself or of its descendant.");
        return;
    }
    // World values are read while the old parent is still linked, since they are derived through
    // it.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    SceneObject& self = sceneObject();
    Scene* scene = self.scene();
    // Must run before _parent changes, because the owning list is looked up through the current
    // parent.
    std::unique_ptr<SceneObject> owned = self.releaseFromOwner();
    if (parent) {
        parent->sceneObject()._children.push_back(std::move(owned));
        self._rootScene = nullptr;
    } else {
        scene->_roots.push_back(std::move(owned));
        self._rootScene = scene;
    }
    _parent = parent;

    // The setters convert through _parent, so it must already be the new one. Scale is divided per
    // axis: world scale 6 under a parent scale of 2 becomes local 3; a zero parent axis takes the
    // world scale as it is.
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        _localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
    }
    // The new parent may differ in active state. Any hooks this triggers run last, so they see the
    // final parent and placement.
    self.refreshActiveState();
}

void Transform::destroyNow() { Component::destroyNow(); }

}  // namespace engine
