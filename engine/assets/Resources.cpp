/*
 * Turns an extensionless resource path into a file under the assets root and gives null or nothing
 * when there is none. Assets and templates have one fixed suffix each and are handed to
 * AssetDatabase, while text is found by searching the folder for a matching stem and is read
 * afresh on each call.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string resourcePath(const std::string& path, const char* suffix) {
    return std::string(Resources::kFolder) + "/" + path + suffix;
}

bool existsUnderRoot(const std::string& relative) {
    return std::filesystem::is_regular_file(AssetDatabase::root() / relative);
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

DataAsset* Resources::loadAsset(const std::string& path) {
    const std::string file = resourcePath(path, AssetDatabase::kAssetSuffix);
    // Testing for the file first makes a missing one a null result; one already loaded needs no
    // disk lookup.
    if (!AssetDatabase::isLoaded(file) && !existsUnderRoot(file)) return nullptr;
    return &AssetDatabase::loadAsset(file);
}

Prefab* Resources::loadPrefab(const std::string& path) {
    const std::string file = resourcePath(path, AssetDatabase::kPrefabSuffix);
    if (!AssetDatabase::isLoaded(file) && !existsUnderRoot(file)) return nullptr;
    return &AssetDatabase::loadPrefab(file);
}

std::optional<std::string> Resources::loadText(const std::string& path) {
    const std::filesystem::path wanted = AssetDatabase::root() / kFolder / path;
    const std::filesystem::path folder = wanted.parent_path();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    std::vector<std::filesystem::path> candidates;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // stem() drops only the last extension: "Keys.csv" matches "Keys", but "Keys.de.csv" has
        // the stem "Keys.de" and does not.
        if (!entry.is_regular_file() || entry.path().stem() != wanted.filename()) continue;
        // Matters when the wanted name itself ends in ".asset" or ".prefab", because the stems of
        // such documents then match.
        if (endsWith(name, AssetDatabase::kAssetSuffix) || endsWith(name, AssetDatabase::kPrefabSuffix)) continue;
        candidates.push_back(entry.path());
    }
    if (candidates.empty()) return std::nullopt;
    std::sort(candidates.begin(), candidates.end());  // a stable choice when several match
    std::ifstream in(candidates.front(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
