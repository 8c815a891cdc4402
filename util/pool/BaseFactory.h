#pragma once
// A base for singletons that make pooled objects by key from authored templates.

#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/BaseSingleton.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

/// One authored entry: the template to copy and the key it is made for.
template <class TKey>
struct FactoryOutcome {
    engine::Ref<engine::SceneObject> prefab;
    TKey key{};
};

/// `TFactory` is the concrete factory (a scene singleton), `TKey` an enumeration, `TEntry` the
/// entry type: a FactoryOutcome or a type with the same `prefab` and `key` fields.
template <class TFactory, class TKey, class TEntry = FactoryOutcome<TKey>>
class BaseFactory : public BaseSingleton<TFactory> {
public:
    /// The authored entries; a later entry with the same key replaces an earlier one.
    std::vector<TEntry> outcomes;

    /// The singleton's creation step, then the map from key to template.
    void awake() override {
        BaseSingleton<TFactory>::awake();
        if (!this->isAlive() || this->isDestroyPending()) return;
        _prefabs.clear();
        for (const TEntry& entry : outcomes) _prefabs[entry.key] = entry.prefab;
    }

    virtual engine::SceneObject* getEntity(TKey type) = 0;
    virtual void releaseEntity(engine::SceneObject* entity) = 0;
    /// The pool category of this factory's objects.
    [[nodiscard]] virtual int getCategory() const = 0;

protected:
    /// The template of a key; raises std::out_of_range for a key without one.
    [[nodiscard]] engine::Ref<engine::SceneObject> getFromDictionary(TKey type) const {
        const auto found = _prefabs.find(type);
        if (found == _prefabs.end())
            throw std::out_of_range("[BaseFactory::getFromDictionary] The factory has no prefab coupled with the key " +
                                    keyText(type));
        return found->second;
    }

private:
    static std::string keyText(TKey key) {
        if constexpr (std::is_enum_v<TKey>)
            return std::to_string(static_cast<long long>(key));
        else if constexpr (std::is_arithmetic_v<TKey>)
            return std::to_string(key);
        else
            return std::string(key);
    }

    std::map<TKey, engine::Ref<engine::SceneObject>> _prefabs;
};

}  // namespace Vexlo
