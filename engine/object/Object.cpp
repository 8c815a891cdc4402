/*
 * Destroying an object clears its shared liveness record and counts it; nothing here frees memory.
 * destroy() queues the object in ObjectLifetime, destroyImmediate() calls the virtual destroyNow()
 * directly, and the destructor marks whatever was not marked before.
 */
#include "engine/object/Object.h"

#include <stdexcept>

#include "engine/base/TypeName.h"
#include "engine/object/ObjectLifetime.h"

namespace engine {

namespace {
int nextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace

const TypeInfo& Object::reflectedType() const {
    throw std::logic_error(toString() + " declares no reflected fields");
}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(nextInstanceId()), _liveness(std::make_shared<ObjectLiveness>()) {
    _liveness->object = this;
}

Object::~Object() { markDestroyed(); }

std::string Object::toString() const { return name() + " (" + shortTypeName(typeid(*this)) + ")"; }

void Object::markDestroyed() {
    if (!_liveness->object) return;  // the destructor marks again what was destroyed before
    _liveness->object = nullptr;
    ++s_destructions;
}

void Object::destroyNow() { markDestroyed(); }

void Object::destroy(Object* object, float delay) {
    if (!object || !object->isAlive()) return;
    // A second call queues the object again; once the first entry has destroyed it, the later one
    // finds the record cleared and is skipped.
    object->_destroyPending = true;
    ObjectLifetime::enqueue(*object, delay);
}

void Object::destroyImmediate(Object* object) {
    if (!object || !object->isAlive()) return;
    object->_destroyPending = true;
    object->destroyNow();
}

}  // namespace engine
