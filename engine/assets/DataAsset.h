#pragma once
// Base of data assets: named records loaded from documents and owned by the asset database for
// the whole run. Every holder of the same path gets the same object.

#include <string>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class DataAsset : public Object {
public:
    /// The document path relative to the assets folder; empty for assets made in code.
    [[nodiscard]] const std::string& assetPath() const { return _assetPath; }

    /// List fields whose entries may name a text file the assets folder lacks: the loader leaves
    /// such an entry out with a warning naming the file, and the rest of the document loads.
    [[nodiscard]] virtual std::vector<std::string> listsOfOptionalTexts() const { return {}; }

    /// Called once the asset is loaded and its fields are set.
    virtual void onEnable() {}
    /// Called when the asset is unloaded (AssetDatabase::unloadAll, at the end of the run).
    virtual void onDisable() {}

private:
    friend class AssetDatabase;
    std::string _assetPath;
};

}  // namespace engine
