/*
 * References each weapon, pick-up, player and bot class once, so that a program meeting them only
 * by name in documents can create them. The includes matter as much as the calls, since a class
 * registers where its header is included.
 */
#include "game/bots/CombatTypes.h"

#include "game/bots/EnemyChecker.h"
#include "game/bots/EnemyController.h"
#include "game/bots/EnemySpawner.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/CollectableSpawner.h"
#include "game/player/CameraFacing.h"
#include "game/player/HealthBar.h"
#include "game/player/HitBox.h"
#include "game/player/PlayerController.h"
#include "game/weapons/Gun.h"
#include "game/weapons/GunController.h"
#include "game/weapons/GunSO.h"
#include "game/weapons/Louncher.h"
#include "game/weapons/Projectile.h"

// The results are dropped on purpose. A new class used in documents needs its include and a line
// here.
void CombatTypes::registerAll() {
    // Naming each type keeps its registration in the program.
    (void)VexloCore::GunSO::staticType();
    (void)Gun::staticType();
    (void)GunController::staticType();
    (void)Projectile::staticType();
    (void)Louncher::staticType();
    (void)Collectable::staticType();
    (void)CollectableSpawner::staticType();
    (void)HealthBar::staticType();
    (void)CameraFacing::staticType();
    (void)HitBox::staticType();
    (void)PlayerController::staticType();
    (void)EnemyController::staticType();
    (void)EnemyChecker::staticType();
    (void)EnemySpawner::staticType();
}
