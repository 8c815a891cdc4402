#pragma once
// The error of a bad document: names the file, the object and the field.

#include <string>

#include "engine/base/Errors.h"

namespace engine {

class DocumentError : public EngineError {
public:
    /// `object` and `field` may be empty when the fault is in the document as a whole.
    DocumentError(std::string file, std::string object, std::string field, std::string reason);

    [[nodiscard]] const std::string& file() const { return _file; }
    [[nodiscard]] const std::string& object() const { return _object; }
    [[nodiscard]] const std::string& field() const { return _field; }
    [[nodiscard]] const std::string& reason() const { return _reason; }

private:
    std::string _file, _object, _field, _reason;
};

}  // namespace engine
