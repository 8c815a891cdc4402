#pragma once
// The root component of every level template: hands the level's bot floor to the night
// controller and clears the last match's graves.

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class Level : public engine::Component {
public:
    void initialize();

    [[nodiscard]] int wantedMinEnemy() const { return _wantedMinEnemy; }

    static constexpr const char* kStateTag = "State";
    static constexpr const char* kGraveParentTag = "GraveParent";

private:
    int _wantedMinEnemy = 5;

public:
    ENGINE_REFLECT(Level, "Level", engine::Component, _wantedMinEnemy)
};
