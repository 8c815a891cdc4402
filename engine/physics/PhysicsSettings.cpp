/*
 * Keeps layer names, one 32-bit collision mask per layer and gravity, and fills them from JSON.
 * Loading builds a separate settings object and assigns it only at the end, so a document that
 * fails leaves the current settings untouched. Lookups answer a layer out of range with a neutral
 * value, while setters check it and change nothing.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Errors.h"

namespace engine {

PhysicsSettings::PhysicsSettings() : _gravity(0.0f, -9.81f, 0.0f) { _collisionMasks.fill(0xFFFFFFFFu); }

const std::string& PhysicsSettings::layerToName(int layer) const {
    // Static, because the returned reference must outlive the call.
    static const std::string kNone;
    return layer >= 0 && layer < kLayerCount ? _layerNames[layer] : kNone;
}

int PhysicsSettings::nameToLayer(const std::string& name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    // When two layers share a name, the lowest number wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (_layerNames[i] == name) return i;
    return -1;
}

void PhysicsSettings::setLayerName(int layer, std::string name) {
    if (!ENGINE_CHECK(layer >= 0 && layer < kLayerCount)) return;
    _layerNames[layer] = std::move(name);
}

bool PhysicsSettings::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (_collisionMasks[a] >> b) & 1u;
}

void PhysicsSettings::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!ENGINE_CHECK(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount)) return;
    if (ignore) {
        // Both masks change together, which keeps the matrix symmetric. From the defaults,
        // ignoring layers 7 and 9 makes mask 7 0xFFFFFDFF (bit 9 off) and mask 9 0xFFFFFF7F (bit 7
        // off).
        _collisionMasks[a] &= ~(1u << b);
        _collisionMasks[b] &= ~(1u << a);
    } else {
        _collisionMasks[a] |= 1u << b;
        _collisionMasks[b] |= 1u << a;
    }
}

uint32_t PhysicsSettings::collisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? _collisionMasks[layer] : 0u;
}

void PhysicsSettings::loadJson(const std::string& text, const std::string& source) {
    auto fail = [&](const std::string& what) { throw EngineError(source + ": " + what); };
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        fail(e.what());
    }
    if (!doc.is_object()) fail("the document is not an object");

    // Starts from the defaults, so a key absent from the document resets its setting instead of
    // keeping the present one.
    PhysicsSettings loaded;
    try {
        if (doc.contains("gravity")) {
            const auto& g = doc.at("gravity");
            if (!g.is_array() || g.size() != 3) fail("\"gravity\" must be an array of three numbers");
            loaded._gravity = Vector3(g[0].get<float>(), g[1].get<float>(), g[2].get<float>());
        }
        if (doc.contains("layers"))
            for (const auto& [key, value] : doc.at("layers").items()) {
                // Stays -1 when the key is not a number, so the range check below reports both
                // faults.
                int layer = -1;
                try {
                    layer = std::stoi(key);
                } catch (const std::exception&) {
                }
                if (layer < 0 || layer >= kLayerCount) fail("layer \"" + key + "\" is not a number from 0 to 31");
                loaded._layerNames[layer] = value.get<std::string>();
            }
        // Accepts a number or a name. Names resolve against `loaded`, so "layers" must be read
        // before this runs. A value of another type throws a JSON exception, which the catch below
        // turns into an EngineError.
        auto layerOf = [&](const nlohmann::json& v) {
            const int layer = v.is_number_integer() ? v.get<int>() : loaded.nameToLayer(v.get<std::string>());
            if (layer < 0 || layer >= kLayerCount) fail("unknown layer " + v.dump() + " in \"ignoredCollisions\"");
            return layer;
        };
        if (doc.contains("ignoredCollisions"))
            for (const auto& pair : doc.at("ignoredCollisions")) {
                if (!pair.is_array() || pair.size() != 2) fail("each of \"ignoredCollisions\" must be a pair of layers");
                loaded.ignoreLayerCollision(layerOf(pair[0]), layerOf(pair[1]));
            }
    } catch (const nlohmann::json::exception& e) {
        fail(e.what());
    }
    *this = loaded;
}

void PhysicsSettings::loadFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw EngineError(path + ": cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    loadJson(text.str(), path);
}

}  // namespace engine
