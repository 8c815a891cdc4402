#pragma once
// Base of the framework's data assets: three overridable operations and field access by name.

#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/reflect/Reflect.h"

namespace Vexlo {

class BaseScriptableObject : public engine::DataAsset {
public:
    /// Reads and writes one field of the concrete class by its exact name (`so["version"]`).
    class FieldAccess {
    public:
        FieldAccess(BaseScriptableObject& owner, std::string fieldName) : _owner(owner), _fieldName(std::move(fieldName)) {}
        operator engine::Value() const { return engine::getField(_owner, _fieldName); }
        FieldAccess& operator=(const engine::Value& value) {
            engine::setField(_owner, _fieldName, value);
            return *this;
        }

    private:
        BaseScriptableObject& _owner;
        std::string _fieldName;
    };

    virtual void load() {}
    virtual void save() {}
    /// Puts the fields back to their start values; nothing here.
    virtual void reset() {}

    /// A name that is not a reflected field of the concrete class raises engine::FieldError, as
    /// does a value of the wrong kind.
    FieldAccess operator[](const std::string& fieldName) { return {*this, fieldName}; }
    engine::Value operator[](const std::string& fieldName) const { return engine::getField(*this, fieldName); }

    ENGINE_REFLECT(BaseScriptableObject, "Vexlo.BaseScriptableObject", engine::DataAsset)
};

}  // namespace Vexlo
