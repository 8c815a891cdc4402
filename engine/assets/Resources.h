#pragma once
// Resources by path under "Resources/" of the assets folder, the path given without extension:
// "Sounds/Click" finds Resources/Sounds/Click.asset.json (a data asset), Click.prefab.json (a
// template) or, for text, the first other file named Click.* in that folder.

#include <optional>
#include <string>

#include "engine/assets/AssetDatabase.h"

namespace engine {

class Resources {
public:
    static constexpr const char* kFolder = "Resources";

    /// The data asset, or null when there is none at that path or it is not a T. A bad document
    /// raises DocumentError.
    template <class T = DataAsset>
    static T* load(const std::string& path) {
        DataAsset* asset = loadAsset(path);
        return asset ? dynamic_cast<T*>(asset) : nullptr;
    }
    static DataAsset* loadAsset(const std::string& path);
    /// The template, or null when there is none at that path.
    static Prefab* loadPrefab(const std::string& path);
    /// The text of a text resource ("Localization/Keys" finds Keys.csv), or nothing.
    static std::optional<std::string> loadText(const std::string& path);
};

}  // namespace engine
