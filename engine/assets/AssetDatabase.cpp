/*
 * Turns paths under a root folder into shared, cached objects: data assets built by reflection
 * from JSON, plain texts and prefabs. A load normalises the path, looks in the cache, then reads,
 * checks and builds the object, and the cache owns the result until unloadAll. Filling an asset's
 * fields goes through AssetReferenceResolver, which calls back into the load functions, so loading
 * one asset recursively loads what it refers to. Failures in a document surface as DocumentError;
 * the resolver turns those of a referenced file into ConversionError for the field being filled.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <new>
#include <sstream>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

std::string tooLarge(uint64_t bytes) {
    return "the document holds " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(AssetDatabase::kMaxDocumentBytes) + " a document may hold";
}

/// How deep arrays and objects nest in a JSON text (strings skipped), counted up to `limit` + 1.
int nestingDepth(std::string_view text, int limit) {
    // Counts brackets without parsing: {"a":[1]} gives 2. The scan ends as soon as the limit is
    // passed, so a hostile depth costs no more than limit + 1 levels. Unbalanced brackets are left
    // for the parser to reject.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

/// The parser's message without its library prefix, shortened: it quotes the text it last read.
std::string parseErrorText(const Json::parse_error& e) {
    std::string text = e.what();
    // The prefix ends at the first "] ", so "[json.exception.parse_error.101] parse error" becomes
    // "parse error". Text without that prefix stays whole.
    if (const size_t end = text.find("] "); text.rfind("[json.exception", 0) == 0 && end != std::string::npos)
        text.erase(0, end + 2);
    constexpr size_t kLongest = 300;
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// The cache behind the static functions. Keys are normalised paths; texts and data assets share
// one map, prefabs have their own.
struct State {
    std::optional<std::filesystem::path> root;
    std::map<std::string, std::unique_ptr<DataAsset>> assets;
    std::map<std::string, std::unique_ptr<Prefab>> prefabs;
    std::vector<std::string> loadOrder;  // assets, for unloading in reverse
    std::set<std::string> loading;       // guards against reference cycles
};

State& state() {
    // Built on first use, so a load made during static initialisation finds it ready.
    static State s;
    return s;
}

/// "data/DataSO.asset.json" gives "DataSO".
std::string stemOf(const std::string& path, const std::string& suffix) {
    std::string file = std::filesystem::path(path).filename().string();
    // The suffix is cut only when something remains before it; a file named exactly like the
    // suffix keeps its full name.
    if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
        file.resize(file.size() - suffix.size());
    return file;
}

std::string referencedPath(const Json& reference, const char* key) {
    const Json& value = reference.at(key);
    if (!value.is_string()) throw ConversionError(std::string("'") + key + "' must be a path string");
    return value.get<std::string>();
}

/// Takes out of `asset`'s optional text lists the entries whose file does not exist.
void leaveOutMissingTexts(const DataAsset& asset, const std::string& file, Json& fields) {
    // Only the lists that the asset itself names as optional are filtered; a missing text anywhere
    // else still fails the load when its reference is resolved.
    for (const std::string& field : asset.listsOfOptionalTexts()) {
        auto list = fields.find(field);
        if (list == fields.end() || !list->is_array()) continue;
        Json kept = Json::array();
        for (Json& entry : *list) {
            // An entry that is not an object gets its own end iterator, which fails the next test,
            // so it is kept and judged later by the field conversion.
            const auto path = entry.is_object() ? entry.find("text") : entry.end();
            if (path != entry.end() && path->is_string()) {
                const std::string text = AssetDatabase::normalize(path->get<std::string>());
                // A text already in the cache counts as present even if its file is gone, because
                // loadText would return it without touching the disk.
                if (!state().assets.count(text) && !std::filesystem::is_regular_file(AssetDatabase::root() / text)) {
                    Log::warning("[AssetDatabase::loadAsset] '" + file + "': the text file '" + text + "' of " + field +
                                 " does not exist; it is left out.");
                    continue;
                }
            }
            kept.push_back(std::move(entry));
        }
        *list = std::move(kept);
    }
}

}  // namespace

std::filesystem::path AssetDatabase::root() {
    // First match wins: the folder given to setRoot, a non-empty environment variable, the
    // built-in default if that folder exists, then "assets" relative to the working directory. It
    // is worked out anew on each call, so a change affects later reads but not what is cached.
    if (state().root) return *state().root;
    if (const char* dir = std::getenv(kEnvironmentVariable); dir && *dir) return dir;
#ifdef VEXLO_DEFAULT_ASSETS_DIR
    if (std::filesystem::is_directory(VEXLO_DEFAULT_ASSETS_DIR)) return VEXLO_DEFAULT_ASSETS_DIR;
#endif
    return "assets";
}

void AssetDatabase::setRoot(std::optional<std::filesystem::path> folder) { state().root = std::move(folder); }

std::string AssetDatabase::normalize(const std::string& path) {
    // Makes one cache key out of different spellings: "data/./x/../A.json" becomes "data/A.json".
    // The work is purely on the text, so the file need not exist and symbolic links are not
    // followed.
    return std::filesystem::path(path).lexically_normal().generic_string();
}

Json AssetDatabase::readDocument(const std::string& path) {
    const std::string file = normalize(path);
    const std::filesystem::path location = root() / file;
    std::ifstream in(location, std::ios::binary);
    if (!in) throw DocumentError(file, "", "", "the document does not exist under " + root().string());
    std::error_code error;
    const auto size = std::filesystem::file_size(location, error);
    // Refuses an oversized file before reading it into memory. If the size can't be found out,
    // parseDocument still checks the text that was read.
    if (!error && size > kMaxDocumentBytes) throw DocumentError(file, "", "", tooLarge(size));
    std::stringstream text;
    text << in.rdbuf();
    return parseDocument(file, text.str());
}

Json AssetDatabase::parseDocument(const std::string& file, const std::string& text) {
    if (text.size() > kMaxDocumentBytes) throw DocumentError(file, "", "", tooLarge(text.size()));
    // Checked before parsing: the parser itself keeps no recursion, but everything that walks
    // the tree later does.
    if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth)
        throw DocumentError(file, "", "", "the document nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw DocumentError(file, "", "", "the document is not valid JSON: " + parseErrorText(e));
    } catch (const std::bad_alloc&) {
        throw DocumentError(file, "", "", "the document does not fit in memory");
    }
    // Callers go on to use find for members, so arrays and bare values are turned away here.
    if (!json.is_object()) throw DocumentError(file, "", "", "the document is not a JSON object");
    return json;
}

DataAsset& AssetDatabase::loadAsset(const std::string& path) {
    State& s = state();
    const std::string file = normalize(path);
    // The cache is asked before the cycle guard: a finished asset may be referred to many times,
    // and only one still being filled is a cycle.
    if (auto it = s.assets.find(file); it != s.assets.end()) return *it->second;
    const std::string name = stemOf(file, kAssetSuffix);
    if (s.loading.count(file)) throw DocumentError(file, name, "", "the asset refers to itself through other assets");

    const Json document = readDocument(file);
    auto typeMember = document.find("type");
    if (typeMember == document.end() || !typeMember->is_string())
        throw DocumentError(file, name, "type", "a data asset names its class in \"type\"");
    const std::string typeName = typeMember->get<std::string>();
    const TypeInfo* type = TypeRegistry::find(typeName);
    if (!type) throw DocumentError(file, name, "type", "unknown class '" + typeName + "'");
    std::unique_ptr<Object> made = type->create();
    // Ownership stays with `made` until the cast has succeeded, so an object of the wrong class is
    // destroyed when the error is thrown.
    auto* asset = dynamic_cast<DataAsset*>(made.get());
    if (!asset) throw DocumentError(file, name, "type", "class '" + typeName + "' is not a data asset");
    made.release();
    std::unique_ptr<DataAsset> owned(asset);
    owned->setName(name);
    owned->_assetPath = file;

    // Strict on purpose of the format: a misspelt member such as "feilds" is an error rather than
    // an asset left silently at its defaults.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            throw DocumentError(file, name, it.key(), "unknown member of a data asset document");
    if (auto fields = document.find("fields"); fields != document.end()) {
        // Marks the file as in progress while its references load. If A refers to B and B to A,
        // the inner load of A finds the mark and throws instead of recursing without end. Both
        // handlers below remove the mark, so a later call can try again.
        s.loading.insert(file);
        try {
            AssetReferenceResolver resolver;
            // A copy, since the document is const and the missing texts are removed from it.
            Json present = *fields;
            leaveOutMissingTexts(*owned, file, present);
            overwriteFromJson(*type, type->instanceOf(owned.get()), present,
                              {.unknownMembersAreErrors = true, .resolver = &resolver});
        } catch (const FieldError& e) {
            s.loading.erase(file);
            throw DocumentError(file, name, e.field(), e.reason());
        } catch (const EngineError& e) {
            s.loading.erase(file);
            throw DocumentError(file, name, "fields", e.what());
        }
        s.loading.erase(file);
    }
    // The reference stays good after the move below, because only the pointer changes hands, not
    // the object.
    DataAsset& result = *owned;
    s.assets.emplace(file, std::move(owned));
    // Reached only after the fields are filled, so assets loaded through references stand earlier
    // in the list than the asset that refers to them. unloadAll relies on this order.
    s.loadOrder.push_back(file);
    // Runs once per load, with the asset already cached, so an onEnable that loads the same path
    // gets this object back.
    result.onEnable();
    return result;
}

TextAsset& AssetDatabase::loadText(const std::string& path) {
    State& s = state();
    const std::string file = normalize(path);
    // Texts share the map with data assets, so a hit may be of the other kind and has to be
    // checked.
    if (auto it = s.assets.find(file); it != s.assets.end()) {
        if (auto* text = dynamic_cast<TextAsset*>(it->second.get())) return *text;
        throw DocumentError(file, it->second->name(), "", "the path holds a data asset, not a text file");
    }
    std::ifstream in(root() / file, std::ios::binary);
    if (!in) throw DocumentError(file, "", "", "the text file does not exist under " + root().string());
    std::stringstream content;
    content << in.rdbuf();
    // Only the last extension is dropped: "notes.en.txt" is named "notes.en".
    auto asset = std::make_unique<TextAsset>(std::filesystem::path(file).stem().string(), content.str());
    asset->_assetPath = file;
    TextAsset& result = *asset;
    s.assets.emplace(file, std::move(asset));
    s.loadOrder.push_back(file);
    return result;
}

Prefab& AssetDatabase::loadPrefab(const std::string& path) {
    State& s = state();
    const std::string file = normalize(path);
    if (auto it = s.prefabs.find(file); it != s.prefabs.end()) return *it->second;
    Json document = readDocument(file);
    auto rootMember = document.find("root");
    if (rootMember == document.end() || !rootMember->is_object())
        throw DocumentError(file, "", "root", "a template holds its root object in \"root\"");
    // The root object is kept as JSON, moved out of the document rather than built into objects
    // here.
    auto prefab = std::make_unique<Prefab>(file, std::move(*rootMember));
    prefab->setName(stemOf(file, kPrefabSuffix));
    Prefab& result = *prefab;
    s.prefabs.emplace(file, std::move(prefab));
    return result;
}

bool AssetDatabase::isLoaded(const std::string& path) {
    const std::string file = normalize(path);
    return state().assets.count(file) || state().prefabs.count(file);
}

void AssetDatabase::unloadAll() {
    State& s = state();
    // Goes from last loaded to first, so an asset is disabled before the ones it refers to.
    // Destruction waits until every onDisable has run, which lets those calls still use other
    // assets. References handed out by earlier loads dangle afterwards.
    for (auto it = s.loadOrder.rbegin(); it != s.loadOrder.rend(); ++it)
        if (auto found = s.assets.find(*it); found != s.assets.end()) found->second->onDisable();
    s.assets.clear();
    s.prefabs.clear();
    s.loadOrder.clear();
}

Object* AssetReferenceResolver::resolve(const Json& reference, const ObjectFilter& accepts) {
    // The keys are tried in the order asset, text, prefab, and the first one present decides, so
    // the others are then ignored.
    if (reference.is_object() && reference.contains("asset")) {
        try {
            DataAsset& loaded = AssetDatabase::loadAsset(referencedPath(reference, "asset"));
            Object* asset = &loaded;
            if (reference.contains("part")) {
                const std::string part = referencedPath(reference, "part");
                // A part belongs to its asset, so the whole asset is loaded first. The filter is
                // applied to the part alone, since the containing asset need not fit the field.
                asset = loaded.part(part);
                if (!asset) throw ConversionError("asset '" + loaded.assetPath() + "' has no part '" + part + "'");
                if (!accepts(asset)) throw ConversionError("part '" + part + "' of '" + loaded.assetPath() + "' does not fit the field");
                return asset;
            }
            if (!accepts(asset)) throw ConversionError("asset '" + reference.at("asset").get<std::string>() + "' is of the wrong class");
            return asset;
        } catch (const DocumentError& e) {
            // Keeps the inner message, so a failure several references deep names each document on
            // the way.
            throw ConversionError(std::string("referenced asset does not load: ") + e.what());
        }
    }
    if (reference.is_object() && reference.contains("text")) {
        try {
            Object* text = &AssetDatabase::loadText(referencedPath(reference, "text"));
            if (!accepts(text)) throw ConversionError("text '" + reference.at("text").get<std::string>() + "' does not fit the field");
            return text;
        } catch (const DocumentError& e) {
            throw ConversionError(std::string("referenced text does not load: ") + e.what());
        }
    }
    if (reference.is_object() && reference.contains("prefab")) {
        try {
            return &AssetDatabase::loadPrefab(referencedPath(reference, "prefab"));
        } catch (const DocumentError& e) {
            throw ConversionError(std::string("referenced template does not load: ") + e.what());
        }
    }
    // Reference forms not known here go to the next resolver, if there is one; only the last in
    // the chain reports them as unknown.
    if (_next) return _next->resolve(reference, accepts);
    throw ConversionError("unknown reference " + reference.dump() + " (expected {\"asset\": path}, {\"text\": path} or {\"prefab\": path})");
}

}  // namespace engine
