#pragma once
// A template document ("*.prefab.json"): a tree of scene objects to instantiate.

#include <memory>
#include <string>

#include "engine/object/Object.h"
#include "engine/reflect/FieldBasics.h"

namespace engine {

class Prefab : public Object {
public:
    Prefab(std::string path, Json root);
    ~Prefab() override;
    /// The document path relative to the assets folder.
    [[nodiscard]] const std::string& path() const { return _path; }
    /// The root object's description (see docs/CONTENT.md).
    [[nodiscard]] const Json& root() const { return *_root; }

private:
    std::string _path;
    std::unique_ptr<const Json> _root;  // held by pointer, so includers need not see the JSON type
};

}  // namespace engine
