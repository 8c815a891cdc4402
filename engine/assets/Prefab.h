#pragma once
// A template document ("*.prefab.json"): a tree of scene objects to instantiate.

#include <string>

#include "engine/object/Object.h"
#include "engine/reflect/FieldTraits.h"

namespace engine {

class Prefab : public Object {
public:
    Prefab(std::string path, Json root);
    /// The document path relative to the assets folder.
    [[nodiscard]] const std::string& path() const { return _path; }
    /// The root object's description (see docs/CONTENT.md).
    [[nodiscard]] const Json& root() const { return _root; }

private:
    std::string _path;
    Json _root;
};

}  // namespace engine
