#pragma once
// Data assets and templates by path, loaded once per path from the assets folder.
//
// The assets folder is the one the application sets, else the environment variable
// VEXLO_ASSETS_DIR (CTest sets it for tests), else the source tree's assets folder when it exists
// (development builds), else "assets" in the working folder. Paths are
// relative to it, with "/" separators: "data/DataSO.asset.json", "templates/Bot.prefab.json".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/assets/DocumentError.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/FieldBasics.h"

namespace engine {

class AssetDatabase {
public:
    static constexpr const char* kEnvironmentVariable = "VEXLO_ASSETS_DIR";
    static constexpr const char* kAssetSuffix = ".asset.json";
    static constexpr const char* kPrefabSuffix = ".prefab.json";
    static constexpr const char* kSceneSuffix = ".scene.json";

    [[nodiscard]] static std::filesystem::path root();
    /// Sets or clears the application's choice of assets folder.
    static void setRoot(std::optional<std::filesystem::path> folder);

    /// The data asset of a "*.asset.json" document, loaded on first use. Every call with the same
    /// path returns the same object, owned by the database. DocumentError for a bad document
    /// (nothing of it stays loaded).
    static DataAsset& loadAsset(const std::string& path);
    /// The same, checked to be a T; DocumentError when it is not.
    template <class T>
    static T& load(const std::string& path) {
        DataAsset& asset = loadAsset(path);
        if (auto* typed = dynamic_cast<T*>(&asset)) return *typed;
        throw DocumentError(normalize(path), asset.name(), "type", "the asset is not a " + shortTypeName<T>());
    }
    /// The text file at `path` as an asset, loaded on first use and owned by the database like
    /// data assets. DocumentError when the file does not exist.
    static TextAsset& loadText(const std::string& path);
    /// The template of a "*.prefab.json" document, loaded on first use.
    static Prefab& loadPrefab(const std::string& path);
    [[nodiscard]] static bool isLoaded(const std::string& path);

    /// Unloads every data asset (calling onDisable) and template. References to them read null.
    /// The application calls it when the run ends; tests call it between cases.
    static void unloadAll();

    /// JSON nesting beyond this is refused while parsing (documents are a few levels deep; a
    /// hostile one could otherwise exhaust the stack of whatever walks it).
    static constexpr int kMaxJsonDepth = 1024;
    /// Scene objects nested deeper than this (children of children ...) are refused.
    static constexpr int kMaxObjectDepth = 256;
    /// A document larger than this is refused before it is read (the game's are well below 1 MB).
    static constexpr uint64_t kMaxDocumentBytes = uint64_t{64} << 20;
    /// The longest name, tag or id of an object (every object's path repeats its parents' names).
    static constexpr size_t kMaxNameBytes = 1024;

    /// Reads and parses a document; DocumentError when it is missing, larger than
    /// kMaxDocumentBytes, not JSON (the parser's place and reason given), or nested deeper than
    /// kMaxJsonDepth.
    [[nodiscard]] static Json readDocument(const std::string& path);
    /// Parses the text of `file` with the same rules as readDocument.
    [[nodiscard]] static Json parseDocument(const std::string& file, const std::string& text);
    /// The canonical form of a path ("./a//b.json" is "a/b.json").
    [[nodiscard]] static std::string normalize(const std::string& path);
};

/// Resolves the references a document may hold to assets and templates:
/// {"asset": "path"} (with "part": "name" for an object the asset holds, such as an atlas's
/// sprite), {"text": "path"} and {"prefab": "path"}. Other forms are left to `next`.
class AssetReferenceResolver : public ReferenceResolver {
public:
    explicit AssetReferenceResolver(ReferenceResolver* next = nullptr) : _next(next) {}
    Object* resolve(const Json& reference, const ObjectFilter& accepts) override;

private:
    ReferenceResolver* _next;
};

}  // namespace engine
