/*
 * Composes the message of a document error, leaving out an empty object or field.
 */
#include "engine/assets/DocumentError.h"

namespace engine {

namespace {

// With every part given: "a.json: object 'Bot', field 'tag': reason".
std::string describe(const std::string& file, const std::string& object, const std::string& field,
                     const std::string& reason) {
    std::string text = file;
    if (!object.empty()) text += ": object '" + object + "'";
    if (!field.empty()) text += (object.empty() ? ": field '" : ", field '") + field + "'";
    return text + ": " + reason;
}

}  // namespace

// The base class is initialised first, so describe() reads the strings before they are moved.
DocumentError::DocumentError(std::string file, std::string object, std::string field, std::string reason)
    : EngineError(describe(file, object, field, reason)),
      _file(std::move(file)),
      _object(std::move(object)),
      _field(std::move(field)),
      _reason(std::move(reason)) {}

}  // namespace engine
