#pragma once
// What reading and writing fields needs to name: the JSON type (declared only), the errors of a
// conversion and the options of a read. Cheap to include; the conversions themselves are in
// FieldTraits.h, which only the sources that define reflected classes include.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Value.h"

namespace engine {

/// JSON values with members kept in insertion (declaration) order.
using Json = nlohmann::ordered_json;

class TypeInfo;
class Object;

/// Raised when a JSON member or boxed value does not fit its field; `field()` names it.
class FieldError : public EngineError {
public:
    FieldError(std::string field, std::string reason)
        : EngineError("Field '" + field + "': " + reason), _field(std::move(field)), _reason(std::move(reason)) {}
    [[nodiscard]] const std::string& field() const { return _field; }
    [[nodiscard]] const std::string& reason() const { return _reason; }

private:
    std::string _field;
    std::string _reason;
};

/// Thrown by the conversions below; TypeInfo adds the field's name.
class ConversionError : public EngineError {
public:
    using EngineError::EngineError;
};

/// Tells whether an object fits the field being read (a dynamic_cast to the field's target).
using ObjectFilter = std::function<bool(Object*)>;
/// Maps an object to its replacement (clones map references inside the copy to the copy).
using ReferenceRemap = std::function<Object*(Object*)>;

/// Turns the JSON form of a reference into an object (documents supply one).
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// Never called with null JSON. Returns an object that `accepts` takes; throws
    /// ConversionError when the reference cannot be resolved.
    virtual Object* resolve(const Json& reference, const ObjectFilter& accepts) = 0;
};

struct ReadOptions {
    /// Documents treat a member that names no field as an error; save files ignore it.
    bool unknownMembersAreErrors = false;
    /// Needed to read non-null references; without one they are an error.
    ReferenceResolver* resolver = nullptr;
};

}  // namespace engine
