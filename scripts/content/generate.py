#!/usr/bin/env python3
"""Writes the game's authored content under assets/: the guns and their projectiles, pick-ups and
power-ups, the player and bot characters, five level templates of rising difficulty with their
level assets, the day and night looks, and the start scene.

Run from anywhere:  python3 scripts/content/generate.py [--out FOLDER]
(--out writes the documents under FOLDER instead of assets/; a test compares the two.)
Plain python3, no packages. The output is deterministic (same input, same bytes), so a diff of
assets/ after a run shows exactly what a change to this file did.

Component and asset types listed in PENDING (not built yet) are left out of the documents, and
so are the references to them: the content then loads with what exists and fills in as the
game's modules land. Take a type off PENDING once the game declares it (the script says when
that is the case). Tuning values sit in LEVELS, GUNS, BOT_KINDS and PICKUPS below.
"""

import json
import math
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Physics layers (numbers; the masks in game/shared/Layers.h are 1 << number).
DEFAULT, PLAYER, COLLECTABLE, HITBOX, ENEMY, BULLET, BUILDING, GRENADE, ZONE = 0, 7, 9, 10, 11, 12, 13, 14, 15
SHAPE = {"Sphere": 0, "Capsule": 1, "Cylinder": 2, "Cube": 3, "Plane": 4, "Quad": 5}
LIGHT_DIRECTIONAL, LIGHT_POINT = 1, 2  # engine.Light types: Spot 0, Directional 1, Point 2 (the default)
MIDDLE_CENTER = 4  # engine.TextAnchor: the middle of the box, both ways
# engine.Image: filled (type 1), horizontally (method 0) from the left (origin 0)
FILL_FROM_LEFT = {"type": 1, "fillMethod": 0, "fillOrigin": 0}

# ---- what the C++ sources declare ----------------------------------------------------------------

SOURCE_DIRS = ["engine", "core", "persistence", "game", "ui", "camera", "util", "app", "audio", "apps",
               "localization", "scheduling"]
REFLECT = re.compile(r'ENGINE_REFLECT\(\s*\w+\s*,\s*"([^"]+)"')
REGISTER = re.compile(r'registerType<[^>]+>\(\s*"([^"]+)"')


def declared_types():
    found = set()
    for top in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        text = re.sub(r"//[^\n]*", "", f.read())  # examples in comments do not count
                    found.update(REFLECT.findall(text))
                    found.update(REGISTER.findall(text))
    return found


# Types the documents name that the game does not declare yet.
PENDING = set()
SKIPPED = set()


def have(type_name):
    if type_name not in PENDING:
        return True
    SKIPPED.add(type_name)
    return False


# ---- document building ---------------------------------------------------------------------------


def vec(x=0.0, y=0.0, z=0.0):
    return {"x": x, "y": y, "z": z}


def color(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def ref(target):
    return {"ref": target}


def prefab(path):
    return {"prefab": path}


def asset(path):
    return {"asset": path}


def comp(type_name, fields=None, cid=None, enabled=None):
    c = {"type": type_name}
    if cid:
        c["id"] = cid
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=(), children=(), oid=None, tag=None, layer=None, active=None, position=None,
        rotation=None, scale=None, rect=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    transform = {}
    if rect is not None:
        transform = {"type": "engine.RectTransform", "fields": rect}
    if position is not None:
        transform["position"] = position
    if rotation is not None:
        transform["rotation"] = rotation
    if scale is not None:
        transform["scale"] = scale
    if transform:
        o["transform"] = transform
    kept = [c for c in components if c is not None and have(c["type"])]
    if kept:
        o["components"] = kept
    kids = [c for c in children if c is not None]
    if kids:
        o["children"] = kids
    return o


def shape(kind, rgba, name="Shape", position=None, scale=None, rotation=None, oid=None, active=None):
    return obj(name, [comp("engine.PrimitiveShape", {"shape": SHAPE[kind], "color": rgba})], oid=oid,
               position=position, scale=scale, rotation=rotation, active=active)


def drop_dangling(document):
    """Removes references to ids that no kept object or component carries (their type was left
    out), so a document never points at something that is not in it."""
    ids = set()

    def collect(o):
        if "id" in o:
            ids.add(o["id"])
        for c in o.get("components", []):
            if "id" in c:
                ids.add(c["id"])
        for child in o.get("children", []):
            collect(child)

    roots = [document["root"]] if "root" in document else document.get("objects", [])
    for r in roots:
        collect(r)

    def clean(value):
        if isinstance(value, dict):
            if set(value) == {"ref"}:
                return value if value["ref"] in ids else None
            return {k: clean(v) for k, v in value.items()}
        if isinstance(value, list):
            cleaned = [clean(v) for v in value]
            return [v for v in cleaned if v is not None] if any(isinstance(v, dict) for v in value) else cleaned
        return value

    def walk(o):
        for c in o.get("components", []):
            if "fields" in c:
                c["fields"] = {k: v for k, v in clean(c["fields"]).items()}
        for child in o.get("children", []):
            walk(child)

    for r in roots:
        walk(r)
    return document


WRITTEN = []
# Folders that hold only generated documents; they are emptied first, so nothing stale stays.
OWNED_FOLDERS = ["data/bench", "data/guns", "data/levels", "data/look", "templates/bench", "templates/bots", "templates/guns", "templates/levels",
                 "templates/pickups", "templates/projectiles"]


def write(relative, document):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(document, indent=2) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    WRITTEN.append(relative)


def template(relative, root):
    write(relative, drop_dangling({"root": root}))


def data_asset(relative, type_name, fields):
    if have(type_name):
        write(relative, {"type": type_name, "fields": fields})


# ---- guns and projectiles ------------------------------------------------------------------------

# type: shotgun 0, pistol 1, ar 2, louncher 3. Bullets and pellets get an impulse of
# projectileSpeed x (muzzle to target), so their speed grows with the distance; grenades fly at
# projectileSpeed x 0.5 x distance per second.
GUNS = [
    {"name": "Shotgun", "type": 0, "projectile": "Pellet", "speed": 4.0, "life": 0.5, "delay": 1.1, "base": 0,
     "color": color(0.55, 0.35, 0.2)},
    {"name": "Pistol", "type": 1, "projectile": "Bullet", "speed": 5.0, "life": 0.8, "delay": 0.7, "base": -3,
     "color": color(0.25, 0.25, 0.3)},
    {"name": "AssaultRifle", "type": 2, "projectile": "Bullet", "speed": 6.0, "life": 0.8, "delay": 0.3, "base": -2,
     "color": color(0.15, 0.3, 0.15)},
    {"name": "GrenadeLauncher", "type": 3, "projectile": "Grenade", "speed": 3.0, "life": 0.0, "delay": 1.8,
     "base": 0, "color": color(0.35, 0.3, 0.1)},
]
PROJECTILES = {
    # name: (kind 0 bullet / 1 grenade, damage, radius, colour)
    "Bullet": (0, 8, 0.1, color(1.0, 0.9, 0.35)),
    "Pellet": (0, 7, 0.08, color(1.0, 0.7, 0.3)),
    "Grenade": (1, 20, 0.18, color(0.25, 0.3, 0.18)),
}


def projectile_template(name):
    kind, damage, radius, rgba = PROJECTILES[name]
    grenade = kind == 1
    size = radius * 2
    components = [
        comp("engine.SphereCollider", {"_radius": radius, "_isTrigger": True}),
        # Contacts need a body on one side; bullets fly on their impulse without gravity, the
        # grenade is carried by its throw.
        comp("engine.Rigidbody", {"_mass": 0.05, "_useGravity": False, "_isKinematic": grenade}),
        comp("Projectile", {"_type": kind, "damage": damage, "_destroyParticle": ref("impact")}),
        comp("Louncher") if grenade else None,
        comp("engine.PrimitiveShape", {"shape": SHAPE["Sphere"], "color": rgba}),
    ]
    # The impact: sparks and a white flash where it strikes (a blast for the grenade).
    impact = comp("engine.ParticleEffect", {"duration": 0.45 if grenade else 0.22, "radius": 2.2 if grenade else 0.6,
                                            "color": color(1.0, 0.75, 0.3) if grenade else color(1.0, 0.97, 0.85),
                                            "flashRadius": 1.8 if grenade else 0.9,
                                            "flashSeconds": 0.12 if grenade else 0.08},
                  cid="impact")
    children = []
    if not grenade:
        # A bright streak behind the bullet (it flies along its forward axis), seen by night too.
        children.append(shape("Cube", color(rgba["r"], rgba["g"], rgba["b"], 0.55), "Trail",
                              position=vec(0, 0, -2.6), scale=vec(0.45, 0.45, 5.0)))
    template("templates/projectiles/%s.prefab.json" % name,
             obj(name, components + [impact], children, layer=GRENADE if grenade else BULLET,
                 scale=vec(size, size, size)))


def gun_model(gun, oid=None, active=None):
    """A gun as a character holds it: the muzzle must be the first child."""
    muzzle = (oid + "Muzzle") if oid else "muzzle"
    return obj(gun["name"], [comp("Gun", {"gunSO": asset("data/guns/%s.asset.json" % gun["name"]),
                                          "muzzle": ref(muzzle), "particle": ref(muzzle + "Flash")})],
               children=[obj("Muzzle", [comp("engine.ParticleEffect", {"duration": 0.06, "radius": 0.45,
                                                                      "color": color(1.0, 0.9, 0.45)},
                                             cid=muzzle + "Flash")], oid=muzzle, position=vec(0, 0, 0.55)),
                         shape("Cube", gun["color"], "Body", position=vec(0, 0, 0.2), scale=vec(0.14, 0.14, 0.6))],
               oid=oid, active=active)


def guns():
    for name in PROJECTILES:
        projectile_template(name)
    for gun in GUNS:
        data_asset("data/guns/%s.asset.json" % gun["name"], "VexloCore.GunSO", {
            "type": gun["type"],
            "projectilePrefab": prefab("templates/projectiles/%s.prefab.json" % gun["projectile"]),
            "projectileSpeed": gun["speed"], "projectileLifeTime": gun["life"], "fireDelay": gun["delay"],
            "gunBaseDamage": gun["base"]})
        template("templates/guns/%s.prefab.json" % gun["name"], gun_model(gun))


# ---- pick-ups ------------------------------------------------------------------------------------

PICKUPS = {
    # name: (gun name or None, plusDamage, plusHealth, power-up, shape, colour)
    "DamageBoost": (None, 4, 0, False, "Cube", color(0.9, 0.2, 0.2)),
    "HealthBoost": (None, 0, 20, False, "Cube", color(0.2, 0.85, 0.3)),
    "PowerDamage": (None, 6, 0, True, "Sphere", color(1.0, 0.3, 0.1)),
    "PowerHealth": (None, 0, 30, True, "Sphere", color(0.3, 1.0, 0.5)),
}
for _gun in GUNS:
    PICKUPS[_gun["name"] + "PickUp"] = (_gun["name"], 0, 0, False, "Cube", _gun["color"])


def pickup_icon(name, gun, power, rgba):
    """What a pick-up shows, so a glance tells what it gives: the gun itself, a cross for health,
    a double arrow for damage; power-ups are larger and sit in a faint halo."""
    if gun:
        body = next(g for g in GUNS if g["name"] == gun)["color"]
        parts = [shape("Cube", body, "Gun", position=vec(0, 0, 0), scale=vec(0.22, 0.22, 0.9)),
                 shape("Cube", shade(body, 0.7), "Grip", position=vec(0, -0.2, -0.2), scale=vec(0.16, 0.3, 0.16))]
    elif "Health" in name:
        parts = [shape("Cube", rgba, "Bar", scale=vec(0.6, 0.2, 0.2)), shape("Cube", rgba, "Post", scale=vec(0.2, 0.6, 0.2))]
    else:
        parts = [shape("Cube", rgba, "Head%d" % i, position=vec(0, 0.22 * i - 0.1, 0), rotation=vec(0, 0, 45),
                       scale=vec(0.32, 0.32, 0.2)) for i in range(2)]
    scale = 1.35 if power else 1.0
    if power:
        parts.append(shape("Sphere", color(rgba["r"], rgba["g"], rgba["b"], 0.28), "Halo", scale=vec(1.0, 1.0, 1.0)))
    return obj("Model", [comp("Hover", {"_height": 0.12, "_rate": 0.7, "_turnSpeed": 100.0})], children=parts,
               position=vec(0, 0.45, 0), scale=vec(scale, scale, scale))


def pickups():
    for name, (gun, damage, health, power, kind, rgba) in PICKUPS.items():
        fields = {"plusDamage": damage, "plusHealth": health, "_powerUp": power}
        if gun:
            fields["gun"] = prefab("templates/guns/%s.prefab.json" % gun)
        template("templates/pickups/%s.prefab.json" % name, obj(name, [
            comp("engine.SphereCollider", {"_radius": 0.7, "_isTrigger": True}),
            comp("Collectable", fields),
        ], children=[pickup_icon(name, gun, power, rgba),
                     shape("Cylinder", color(0, 0, 0, 0.25), "Spot", position=vec(0, 0.02 - 0.5, 0),
                           scale=vec(0.8, 0.01, 0.8))], layer=COLLECTABLE))


def pickup_path(name):
    return prefab("templates/pickups/%s.prefab.json" % name)


# ---- characters ----------------------------------------------------------------------------------

STARTING_GUN = "Pistol"


def world_label(name, oid, height, component):
    """A world-space canvas above the head with one element (the health bar or the name)."""
    return obj(name, [comp("engine.Canvas", {"renderMode": 1})], children=[component], oid=oid,
               position=vec(0, height, 0), rect={"_sizeDelta": {"x": 1.2, "y": 0.25}})


SKIN = color(1.0, 0.82, 0.66)
PLAYER_BLUE = color(0x2F / 255, 0x80 / 255, 0xED / 255)


def shade(rgba, factor):
    return color(round(rgba["r"] * factor, 4), round(rgba["g"] * factor, 4), round(rgba["b"] * factor, 4), rgba["a"])


def limb(name, oid, pivot, part_rgba, length, width, rotation=None, hand=False):
    """A leg or an arm: a pivot at the hip or shoulder with the limb hanging below it."""
    parts = [shape("Cube", part_rgba, "Part", oid=oid + "Part", position=vec(0, -length / 2, 0),
                   scale=vec(width, length, width * 1.1))]
    if hand:
        parts.append(shape("Sphere", SKIN, "Fist", position=vec(0, -length, 0), scale=vec(0.13, 0.13, 0.13)))
    return obj(name, children=parts, oid=oid, position=pivot, rotation=rotation)


def figure(body_rgba, is_player):
    """The character's model (hidden at death, with everything in it): a low-poly figure of about
    1.8 m with hips, legs, a chest, a head and two arms, the right one reaching the gun in the
    hand; the pose component swings the limbs while it walks. The player stands on a white ring."""
    dark = shade(body_rgba, 0.55)
    torso = obj("Torso", oid="torso", children=[
        shape("Cube", body_rgba, "Chest", oid="chest", position=vec(0, 1.16, 0), scale=vec(0.52, 0.56, 0.32)),
        shape("Cube", shade(body_rgba, 0.8), "Belt", oid="belt", position=vec(0, 0.86, 0), scale=vec(0.48, 0.1, 0.3)),
        shape("Sphere", SKIN, "Head", position=vec(0, 1.62, 0.02), scale=vec(0.36, 0.38, 0.36)),
        # A cap in the character's colour reads from above, where the camera is.
        shape("Sphere", body_rgba, "Cap", oid="cap", position=vec(0, 1.72, 0.0), scale=vec(0.38, 0.2, 0.38)),
        limb("LeftArm", "leftArm", vec(-0.33, 1.38, 0), body_rgba, 0.5, 0.14, hand=True),
        # The gun hand: the arm reaches forward to where the guns are held.
        limb("RightArm", "rightArm", vec(0.33, 1.38, 0), body_rgba, 0.38, 0.14, rotation=vec(-42, 0, 0), hand=True),
    ])
    children = [
        torso,
        limb("LeftLeg", "leftLeg", vec(-0.13, 0.8, 0), dark, 0.78, 0.19),
        limb("RightLeg", "rightLeg", vec(0.13, 0.8, 0), dark, 0.78, 0.19),
    ]
    if is_player:
        # A dashed white ring on the ground marks the player.
        children.append(obj("Ring", children=[
            shape("Cube", color(1, 1, 1), "Dash", position=vec(round(0.7 * math.sin(a), 3), 0.03, round(0.7 * math.cos(a), 3)),
                  rotation=vec(0, round(math.degrees(a), 2), 0), scale=vec(0.2, 0.02, 0.08))
            for a in [2 * math.pi * i / 14 for i in range(14)]]))
    components = [comp("CharacterPose", {"_leftLeg": ref("leftLeg"), "_rightLeg": ref("rightLeg"),
                                         "_freeArm": ref("leftArm"), "_body": ref("torso"),
                                         "_fullSpeed": 4.0, "_strideLength": 1.6, "_swing": 35.0}),
                  comp("DeathPuff", {"_puff": ref("puff")}),
                  # A white flash of the whole figure when it is hit.
                  comp("HitFlash", {"_seconds": 0.1, "_whiteness": 0.85, "_boost": 2.5})]
    if not is_player:
        components.append(comp("CharacterPaint", {
            "_main": [ref(i) for i in ("chest", "cap", "leftArmPart", "rightArmPart")],
            "_dark": [ref(i) for i in ("leftLegPart", "rightLegPart", "belt")]}))
    return obj("Model", components, children, oid="model")


def with_shadow(model):
    model.setdefault("children", []).append(shape("Cylinder", color(0, 0, 0, 0.35), "Shadow", oid="shadow",
                                                  position=vec(0, 0.01, 0), scale=vec(1.0, 0.01, 1.0)))
    return model


def character(name, tag, layer, body_rgba, controller, is_player):
    gun_ids = ["gun%d" % i for i in range(len(GUNS))]
    mounts = [gun_model(g, oid=gun_ids[i], active=(g["name"] == STARTING_GUN)) for i, g in enumerate(GUNS)]
    active_gun = gun_ids[[g["name"] for g in GUNS].index(STARTING_GUN)]
    fields = dict(controller)
    fields.update({
        "_guns": [ref(i) for i in gun_ids],
        "_gunPrefabs": [prefab("templates/guns/%s.prefab.json" % g["name"]) for g in GUNS],
        "_activeGun": ref(active_gun),
        "_shadow": ref("shadow"),
        "_grave": ref("grave"),
        "_graveHead": ref("graveHead"),
    })
    if is_player:
        fields.update({"_healthBar": ref("healthBar"), "_gunController": ref("gunController"),
                       "_playerModel": ref("model")})
        controller_type = "PlayerController"
    else:
        fields.update({"_hitbox": ref("hitbox"), "_enemyModel": ref("model"), "_emoji": ref("emoji"),
                       "name": ref("nameText")})
        controller_type = "EnemyController"
    agent_speed = controller.get("_playerSpeed", 3.5)
    children = [
        # The shadow lies under Model with the rest of the body, the part hidden at death, so a
        # fallen character leaves nothing but its grave.
        with_shadow(figure(body_rgba, is_player)),
        # The puff where the character falls (played when the model is hidden).
        obj("Puff", [comp("engine.ParticleEffect", {"duration": 0.5, "radius": 1.3, "color": color(0.92, 0.92, 0.95, 0.9)},
                          cid="puff")], position=vec(0, 0.9, 0)),
        obj("HitBox", [comp("engine.CapsuleCollider", {"_center": vec(0, 1, 0), "_radius": 0.5, "_height": 2.0,
                                                        "_isTrigger": True}),
                       comp("HitBox")], oid="hitbox", layer=HITBOX),
        obj("Hand", children=mounts, position=vec(0.35, 1.1, 0.25)),
        world_label("HealthBar", "healthBarCanvas", 2.5,
                    # Turned round like the name (the camera sees the canvas's back), so the bar
                    # fills from the left as the player looks at it.
                    obj("Fill", [comp("engine.Image", {"color": color(0.3, 0.9, 0.2), "_fillAmount": 1.0,
                                                       **FILL_FROM_LEFT})],
                        oid="healthFill", rect={"_sizeDelta": {"x": 1.2, "y": 0.25}}, rotation=vec(0, 180, 0))),
        # The grave rises from below the character at death: holders at the character's feet,
        # the parts hidden under the ground until then.
        obj("GraveHolder", children=[shape("Cube", color(0.5, 0.5, 0.55), "Grave", oid="grave",
                                           position=vec(0, -3, 0), scale=vec(0.8, 1.0, 0.25))]),
        obj("GraveHeadHolder", children=[shape("Cylinder", color(0.55, 0.55, 0.6), "GraveHead", oid="graveHead",
                                               position=vec(0, -3, 0), scale=vec(0.8, 0.12, 0.8),
                                               rotation=vec(90, 0, 0))]),
    ]
    if is_player:
        # The light around the player; the level's lighting turns it up at night.
        children.append(obj("Glow", [comp("engine.Light", {"type": LIGHT_POINT, "color": color(1.0, 0.92, 0.8),
                                                           "intensity": 0.0, "range": 7.0}, cid="glow")],
                            position=vec(0, 2.2, 0)))
    if not is_player:
        children.append(shape("Sphere", color(1.0, 0.9, 0.1), "Emoji", oid="emoji", position=vec(0, 2.6, 0),
                              scale=vec(0.35, 0.35, 0.35)))
        # The name has a canvas of its own that turns toward the camera as the bar does (its
        # back side: the name is turned round to read), so it shows by day, when the emblem
        # stands in for the bar, as well as at night. Text sizes count in the canvas's units
        # (metres), so it is drawn at 24 px and scaled to about 0.4 m.
        children.append(obj("NameTag", [comp("engine.Canvas", {"renderMode": 1}), comp("CameraFacing")],
                            position=vec(0, 2.95, 0), rect={"_sizeDelta": {"x": 1.2, "y": 0.25}}, children=[
            obj("Name", [comp("engine.Text", {"text": "", "fontSize": 24, "alignment": MIDDLE_CENTER,
                                               "color": color(1, 1, 1), "fontStyle": FONT_BOLD,
                                               "outlineWidth": 1.5, "outlineColor": color(0.08, 0.1, 0.16, 0.9)},
                             cid="nameText")],
                rect={"_sizeDelta": {"x": 200.0, "y": 40.0}}, rotation=vec(0, 180, 0),
                scale=vec(0.016, 0.016, 0.016))]))
    # The bar's image: HealthBar sits on the bar, a child of the character.
    for child in children:
        if child["name"] == "HealthBar" and have("HealthBar"):
            child.setdefault("components", []).append(comp("HealthBar", {"health": ref("healthFill")},
                                                          cid="healthBar"))
    components = [
        comp("engine.CapsuleCollider", {"_center": vec(0, 1, 0), "_radius": 0.4, "_height": 2.0}),
        # Moved by its agent: a kinematic body so that triggers (pick-ups, the activity zone) see it.
        comp("engine.Rigidbody", {"_isKinematic": True, "_useGravity": False}),
        comp("engine.NavAgent", {"_speed": agent_speed, "_angularSpeed": 720.0, "_acceleration": 30.0,
                                 "_radius": 0.4, "_height": 2.0}),
        comp("GunController", cid="gunController"),
        comp(controller_type, fields),
    ]
    return obj(name, components, children, tag=tag, layer=layer)


def player_object(level, position):
    return character("Player", "Player", PLAYER, PLAYER_BLUE, {
        "_playerSpeed": 5.0, "_shootRange": level.get("playerShootRange", 6.0), "_playerMaxHealth": level["playerHealth"], "_currentDamage": 0,
    }, True) | {"id": "player", "transform": {"position": position}}


BOT_COLORS = [color(0.9, 0.35, 0.3), color(0.95, 0.6, 0.2), color(0.6, 0.35, 0.85)]


def bots(level_tables):
    """One set of bot templates per difficulty (health, damage, reach differ)."""
    for difficulty in sorted({lv["botKind"] for lv in level_tables}):
        kind = BOT_KINDS[difficulty]
        for i, rgba in enumerate(BOT_COLORS):
            template("templates/bots/%s%d.prefab.json" % (difficulty, i + 1),
                     character("Bot", "Enemy", ENEMY, rgba, {
                         "_walkRadius": 5.0, "_minOrbit": kind["minOrbit"], "_maxOrbit": kind["maxOrbit"],
                         "_lootRange": kind["lootRange"], "_enemyMaxHealth": kind["health"],
                         "_damageIncrease": kind["damage"], "_shootRange": kind["shootRange"]}, False))


BOT_KINDS = {
    "Bench": {"health": 1000000000, "damage": 0, "shootRange": 5.0, "minOrbit": 2.5, "maxOrbit": 4.5,
              "lootRange": 6.0},
    # Nobody in range of anybody: the night's frames without shots (and so without spawns).
    "BenchCalm": {"health": 1000000000, "damage": 0, "shootRange": 0.0, "minOrbit": 2.5, "maxOrbit": 4.5,
                  "lootRange": 0.0},
    "Rookie": {"health": 90, "damage": 7, "shootRange": 6.5, "minOrbit": 3.0, "maxOrbit": 5.0, "lootRange": 4.0},
    "Regular": {"health": 100, "damage": 7, "shootRange": 6.5, "minOrbit": 2.5, "maxOrbit": 4.5, "lootRange": 6.0},
    "Veteran": {"health": 100, "damage": 8, "shootRange": 7.0, "minOrbit": 2.0, "maxOrbit": 4.0, "lootRange": 8.0},
    "Elite": {"health": 120, "damage": 10, "shootRange": 7.0, "minOrbit": 2.0, "maxOrbit": 4.0, "lootRange": 10.0},
    "Champion": {"health": 130, "damage": 12, "shootRange": 7.5, "minOrbit": 2.0, "maxOrbit": 3.5, "lootRange": 12.0},
}

NAMES = ["Ace", "Blaze", "Cobra", "Dash", "Echo", "Fang", "Ghost", "Hawk", "Iris", "Jinx", "Kilo", "Lynx",
         "Moss", "Nova", "Onyx", "Pike", "Quill", "Rex", "Sable", "Tango", "Umber", "Vex", "Wren", "Xeno",
         "Yuki", "Zed", "Blitz", "Crow", "Dune", "Ember"]

def names(count):
    """The name pool: the list above, then numbered ones for crowds larger than it."""
    return (NAMES + ["Bot%d" % i for i in range(len(NAMES) + 1, count + 1)])[:count]


# ---- levels --------------------------------------------------------------------------------------

LEVELS = [
    {"number": 1, "size": 40, "bots": 6, "wantedMin": 3, "day": 30.0, "night": 30.0, "botKind": "Rookie",
     "playerHealth": 100, "buildings": 4, "pickupPoints": 3, "powerUps": 2, "zone": 40.0, "spread": 1.5},
    {"number": 2, "size": 44, "bots": 8, "wantedMin": 4, "day": 30.0, "night": 30.0, "botKind": "Regular",
     "playerHealth": 120, "buildings": 5, "pickupPoints": 3, "powerUps": 2, "zone": 44.0, "spread": 1.5},
    {"number": 3, "size": 48, "bots": 10, "wantedMin": 4, "day": 30.0, "night": 30.0, "botKind": "Veteran",
     "playerHealth": 100, "buildings": 6, "pickupPoints": 4, "powerUps": 3, "zone": 32.0, "spread": 2.0},
    {"number": 4, "size": 52, "bots": 12, "wantedMin": 4, "day": 30.0, "night": 34.0, "botKind": "Elite",
     "playerHealth": 90, "buildings": 7, "pickupPoints": 4, "powerUps": 3, "zone": 34.0, "spread": 2.0},
    {"number": 5, "size": 56, "bots": 16, "wantedMin": 5, "day": 30.0, "night": 36.0, "botKind": "Champion",
     "playerHealth": 90, "buildings": 8, "pickupPoints": 5, "powerUps": 4, "zone": 36.0, "spread": 2.5},
]


def ring(count, radius, phase=0.0):
    """Points evenly on a circle in the XZ plane, rounded to centimetres."""
    import math
    return [(round(radius * math.cos(phase + 2 * math.pi * i / count), 2),
             round(radius * math.sin(phase + 2 * math.pi * i / count), 2)) for i in range(count)]


def building_layout(level):
    """Blocks on a ring between the centre and the edge, alternating sizes; none at the centre,
    where the player starts."""
    half = level["size"] / 2
    result = []
    for i, (x, z) in enumerate(ring(level["buildings"], half * 0.5, phase=0.4)):
        w, d, h = (4.0, 3.0, 4.0) if i % 2 == 0 else (3.0, 5.0, 6.0)
        result.append((x, z, w, d, h))
    return result


# ---- the 2D look: the sprite atlas (scripts/art/make-atlas.py), palette and label styles ------------

ATLAS = "ui/Atlas.asset.json"
IMAGE_SIMPLE, IMAGE_FILLED, IMAGE_SLICED = 0, 1, 2
FILL_HORIZONTAL, FILL_VERTICAL, FILL_RADIAL = 0, 1, 2
FONT_NORMAL, FONT_BOLD = 0, 1


def hexcolor(h, a=1.0):
    return color(int(h[1:3], 16) / 255.0, int(h[3:5], 16) / 255.0, int(h[5:7], 16) / 255.0, a)


INK = hexcolor("#1F2430")
PRIMARY, PRIMARY_TEXT = hexcolor("#FFB020"), hexcolor("#3A2A00")
SUCCESS, FAILURE = hexcolor("#27AE60"), hexcolor("#EB5757")
PANEL = color(1, 1, 1, 0.94)


def sprite(name):
    return {"asset": ATLAS, "part": name}


def sprite_image(name, rgba, raycast=False):
    return comp("engine.Image", {"_sprite": sprite(name), "color": rgba, "raycastTarget": raycast})


def sliced_image(name, rgba, raycast=False, multiplier=1.0):
    fields = {"_sprite": sprite(name), "type": IMAGE_SLICED, "color": rgba, "raycastTarget": raycast}
    if multiplier != 1.0:
        fields["pixelsPerUnitMultiplier"] = multiplier
    return comp("engine.Image", fields)


def scene_label(text, size, alignment=4, rgba=None, bold=True):
    """A label over the scene: white, bold, with a dark rim that reads on grass and at night."""
    return {"text": text, "fontSize": size, "alignment": alignment, "color": rgba or color(1, 1, 1),
            "fontStyle": FONT_BOLD if bold else FONT_NORMAL, "outlineWidth": 3.0,
            "outlineColor": color(0.08, 0.1, 0.16, 0.85), "raycastTarget": False}


def card_label(text, size, rgba=None, bold=False, alignment=4):
    """A label on a panel: dark ink, no rim."""
    return {"text": text, "fontSize": size, "alignment": alignment, "color": rgba or INK,
            "fontStyle": FONT_BOLD if bold else FONT_NORMAL, "raycastTarget": False}


def state_canvas(level):
    """The day and night emblems with their phase timers, the players-left display and the
    elimination banner of the "State" object."""
    def timer(name, oid, fill_id, rgba, icon):
        # A dark disc, the timer ring filling clockwise from the top, the sun or moon on top.
        return obj(name, [sprite_image("disc", color(0.1, 0.12, 0.2, 0.45))], children=[
            obj("Fill", [comp("engine.Image", {"_sprite": sprite("timer_ring"), "color": rgba, "_fillAmount": 0.0,
                                               "type": IMAGE_FILLED, "fillMethod": FILL_RADIAL, "fillOrigin": 2},
                              cid=fill_id)],
                rect={"_anchorMin": {"x": 0, "y": 0}, "_anchorMax": {"x": 1, "y": 1}, "_sizeDelta": {"x": 0, "y": 0}}),
            obj("Icon", [sprite_image(icon, color(1, 1, 1))], oid=oid + "Icon", rect={"_sizeDelta": {"x": 130, "y": 130}}),
        ], oid=oid, active=False, rect={"_anchorMin": {"x": 0.5, "y": 1}, "_anchorMax": {"x": 0.5, "y": 1},
                                        "_sizeDelta": {"x": 180, "y": 180}},
            position=vec(0, -265, 0))
    corner = {"_anchorMin": {"x": 1, "y": 1}, "_anchorMax": {"x": 1, "y": 1}, "_pivot": {"x": 1, "y": 1}}
    return obj("StateCanvas", [comp("engine.Canvas", {"sortingOrder": 5}),
                               comp("engine.CanvasScaler", {"uiScaleMode": 1,
                                                            "referenceResolution": {"x": 1080, "y": 1920}}),
                               comp("EliminationBanner", {"_nightController": ref("nightController"),
                                                          "_banner": ref("eliminationBanner"),
                                                          "_text": ref("eliminationText")})],
               children=[
                   timer("DayTimeUI", "dayTimeUI", "dayTimerFill", color(1.0, 0.78, 0.24), "sun"),
                   timer("NightTimeUI", "nightTimeUI", "nightTimerFill", color(0.55, 0.65, 1.0), "moon"),
                   # Shown by day only (the state controller hides the object): the pill, the count
                   # and the icon beside them go together.
                   obj("PlayersLeft", [sliced_image("pill", color(0.1, 0.12, 0.2, 0.45)),
                                       comp("engine.Text", scene_label("Players\n", 34, alignment=4),
                                            cid="playerCountText")],
                       rect=dict(corner, _sizeDelta={"x": 250, "y": 150}), position=vec(-40, -165, 0), children=[
                           obj("Icon", [sprite_image("players", color(1, 1, 1))],
                               rect={"_sizeDelta": {"x": 70, "y": 70}}, position=vec(-290, -75, 0))]),
                   obj("EliminationBanner", [sliced_image("pill", hexcolor("#EB5757", 0.95))],
                       rect={"_anchorMin": {"x": 0.5, "y": 1}, "_anchorMax": {"x": 0.5, "y": 1},
                             "_sizeDelta": {"x": 820, "y": 150}}, position=vec(0, -460, 0), oid="eliminationBanner",
                       active=False, children=[
                           obj("Skull", [sprite_image("skull", color(1, 1, 1))],
                               rect={"_sizeDelta": {"x": 110, "y": 110}}, position=vec(-320, 0, 0)),
                           obj("Text", [comp("engine.Text", scene_label("3 eliminated", 64, alignment=4),
                                             cid="eliminationText")],
                               rect={"_sizeDelta": {"x": 600, "y": 130}}, position=vec(50, 0, 0))]),
               ], rect={})


def hex_color(text, a=1.0):
    return color(round(int(text[0:2], 16) / 255, 4), round(int(text[2:4], 16) / 255, 4),
                 round(int(text[4:6], 16) / 255, 4), a)


# One look per level: the arena floor (checker of two shades), the land around it, the walls,
# the buildings' bodies (their roofs a fifth darker) and the props outside the walls.
PALETTES = {
    1: {"ground": "8BD36B", "tile": "7FC85F", "land": "6DB55A", "wall": "F2E6D0",
        "buildings": ["F6B26B", "6FA8DC", "E06666", "93C47D", "FFD966"], "prop": "tree", "leaves": "4E9A3E"},
    2: {"ground": "E9D7A5", "tile": "E0CB93", "land": "D8C08A", "wall": "F7EEDC",
        "buildings": ["E69A5C", "D9746A", "F2C66D", "A8C686", "8FB8DE"], "prop": "cactus", "leaves": "5E9E4A"},
    3: {"ground": "D5DEE8", "tile": "C9D3DF", "land": "BCC8D6", "wall": "F4F7FA",
        "buildings": ["6FA8DC", "E06666", "8E7CC3", "76A5AF", "F6B26B"], "prop": "pine", "leaves": "3E7A5A"},
    4: {"ground": "C9B27C", "tile": "BDA46D", "land": "A98F5A", "wall": "F2E6D0",
        "buildings": ["E69138", "CC4125", "F1C232", "6AA84F", "A64D79"], "prop": "tree", "leaves": "D9822B"},
    5: {"ground": "9FA8B8", "tile": "949DAE", "land": "6E7585", "wall": "D9DDE6",
        "buildings": ["8E7CC3", "6FA8DC", "E06666", "76A5AF", "FFD966"], "prop": "lamp", "leaves": "FFE9A8"},
}


def prop(kind, leaves, name, x, z, size):
    """A prop outside the walls: no collider, it only fills the view beyond the arena."""
    trunk = hex_color("8B5A3C")
    if kind == "tree":
        parts = [shape("Cylinder", trunk, "Trunk", position=vec(0, 0.8 * size, 0), scale=vec(0.35 * size, 0.8 * size, 0.35 * size)),
                 shape("Sphere", hex_color(leaves), "Crown", position=vec(0, 2.2 * size, 0), scale=vec(2.0 * size, 1.8 * size, 2.0 * size))]
    elif kind == "pine":
        parts = [shape("Cylinder", trunk, "Trunk", position=vec(0, 0.5 * size, 0), scale=vec(0.3 * size, 0.5 * size, 0.3 * size))]
        parts += [shape("Cube", hex_color(leaves), "Tier%d" % i, position=vec(0, (1.2 + 0.8 * i) * size, 0),
                        rotation=vec(0, 45 * i, 0), scale=vec((1.8 - 0.45 * i) * size, 0.7 * size, (1.8 - 0.45 * i) * size))
                  for i in range(3)]
    elif kind == "cactus":
        green = hex_color(leaves)
        parts = [shape("Capsule", green, "Stem", position=vec(0, 1.2 * size, 0), scale=vec(0.6 * size, 1.2 * size, 0.6 * size)),
                 shape("Capsule", green, "Arm", position=vec(0.45 * size, 1.3 * size, 0), scale=vec(0.35 * size, 0.5 * size, 0.35 * size))]
    else:  # lamp
        parts = [shape("Cylinder", hex_color("3C4150"), "Post", position=vec(0, 1.6, 0), scale=vec(0.18, 1.6, 0.18)),
                 shape("Sphere", hex_color(leaves), "Lamp", position=vec(0, 3.3, 0), scale=vec(0.6, 0.6, 0.6)),
                 shape("Cube", hex_color("5A6070"), "Bench", position=vec(0.9, 0.25, 0), scale=vec(0.5, 0.5, 1.6))]
    return obj(name, children=parts, position=vec(x, 0, z))


def surroundings(level, palette):
    """The land around the arena and a ring of props on it, so the view near a wall shows more
    world instead of empty space."""
    import random
    size = level["size"]
    half = size / 2
    rng = random.Random(level["number"])  # the same props on every run of the generator
    children = [shape("Cube", hex_color(palette["land"]), "Land", position=vec(0, -0.56, 0), scale=vec(size * 4, 1, size * 4))]
    count = int(size * 0.9)
    for i in range(count):
        angle = 2 * math.pi * i / count + rng.uniform(-0.05, 0.05)
        reach = half + 3.0 + rng.uniform(0.0, 9.0)
        # Out to the square around the arena, not a circle: props stand near every wall.
        x, z = math.cos(angle), math.sin(angle)
        edge = reach / max(abs(x), abs(z))
        children.append(prop(palette["prop"], palette["leaves"], "Prop%d" % (i + 1), round(x * edge, 2), round(z * edge, 2),
                             round(rng.uniform(0.8, 1.3), 2)))
    return obj("Surroundings", children=children)


# The night: a dark blue ambient and moonlight, and a near-white rim light on upright faces (the
# characters' sides) with the glow around the player, so characters keep their own colours.
NIGHT_AMBIENT = (0.09, 0.12, 0.28)
NIGHT_MOON = (0.62, 0.72, 1.0)


def night_lighting(palette):
    """The level's night light. The ambient and moonlight are tinted against the level's ground
    colour (each channel by (grey / ground) to the power 0.9), so every floor reads as about the
    same dark blue at night whatever its day colour: a green or sand floor does not turn teal or
    grey, a blue-grey one not a bright blue."""
    ground = hex_color(palette["ground"])
    tint = [(0.7 / max(ground[c], 0.05)) ** 0.9 for c in ("r", "g", "b")]
    ambient = color(*[round(NIGHT_AMBIENT[i] * tint[i], 4) for i in range(3)])
    moon = color(*[round(min(1.0, NIGHT_MOON[i] * tint[i]), 4) for i in range(3)])
    return {"ambient": ambient, "sun": moon, "sunIntensity": 0.26, "rim": color(0.86, 0.82, 0.8),
            "glowIntensity": 1.2}


def level_template(level, name=None, template_folder="templates/levels", asset_folder="data/levels"):
    n = level["number"]
    name = name or "Level%d" % n
    size = level["size"]
    half = size / 2
    children = []
    palette = PALETTES[n] if n in PALETTES else PALETTES[1]
    # Ground: a thin box, walkable, tiled in two-metre squares, with low walls around it on the
    # building layer.
    children.append(obj("Ground", [comp("engine.BoxCollider", {"_size": vec(1, 1, 1)}),
                                   comp("engine.PrimitiveShape", {"shape": SHAPE["Cube"],
                                                                  "color": hex_color(palette["ground"]),
                                                                  "pattern": 1, "patternColor": hex_color(palette["tile"]),
                                                                  "patternTiles": size / 2})],
                        position=vec(0, -0.5, 0), scale=vec(size, 1, size)))
    children.append(surroundings(level, palette))
    for i, (x, z, w, d) in enumerate([(0, half, size + 1, 1), (0, -half, size + 1, 1), (half, 0, 1, size + 1),
                                      (-half, 0, 1, size + 1)]):
        children.append(obj("Wall%d" % (i + 1), [comp("engine.BoxCollider", {"_size": vec(1, 1, 1)}),
                                                 comp("engine.PrimitiveShape", {"shape": SHAPE["Cube"],
                                                                                "color": hex_color(palette["wall"])})],
                            layer=BUILDING, position=vec(x, 0.6, z), scale=vec(w, 1.2, d),
                            children=[shape("Cube", color(1, 1, 1), "Top", position=vec(0, 0.55, 0),
                                            scale=vec(1.02, 0.12, 1.3))]))
    for i, (x, z, w, d, h) in enumerate(building_layout(level)):
        body = hex_color(palette["buildings"][i % len(palette["buildings"])])
        roof = shade(body, 0.8)
        # Windows a shade lighter than the body; the roof a flat slab with an eave, a fifth darker.
        children.append(obj("Building%d" % (i + 1), [
            comp("engine.BoxCollider", {"_size": vec(1, 1, 1)}),
            comp("engine.PrimitiveShape", {"shape": SHAPE["Cube"], "color": body, "pattern": 2,
                                           "patternColor": color(0.93, 0.96, 1.0), "patternTiles": 2})],
            layer=BUILDING, position=vec(x, h / 2, z), scale=vec(w, h, d),
            children=[shape("Cube", roof, "Roof", position=vec(0, 0.5 + 0.25 / h, 0),
                            scale=vec(1 + 0.3 / w, 0.5 / h, 1 + 0.3 / d)),
                      shape("Cube", shade(body, 0.65), "RoofTop", position=vec(0, 0.5 + 0.55 / h, 0),
                            scale=vec(0.6, 0.2 / h, 0.6))]))
    children.append(obj("NavMesh", [comp("engine.NavMeshSurface", {"agentRadius": 0.4, "agentHeight": 2.0,
                                                                     "obstacleLayers": 1 << BUILDING})]))

    # Pick-ups: a set around each point every day, one where a bot falls.
    points = ring(level["pickupPoints"], half * 0.3, phase=1.1)
    containers = [obj("Container%d" % (i + 1), [comp("engine.TweenComponent", {
        "property": 2, "from": {"x": 0.2, "y": 0.2, "z": 0.2, "w": 0}, "useFrom": True,
        "to": {"x": 1, "y": 1, "z": 1, "w": 0}, "duration": 0.35, "ease": 0})]) for i in range(12)]
    spawn_points = [obj("PickUpPoint%d" % (i + 1), oid="pickUpPoint%d" % i, position=vec(x, 0, z))
                    for i, (x, z) in enumerate(points)]
    children.append(obj("CollectableSpawner", [comp("CollectableSpawner", {
        "_spawnPoints": [ref("pickUpPoint%d" % i) for i in range(len(points))],
        "_collectablePrefabs": [pickup_path(GUNS[1]["name"] + "PickUp"), pickup_path("DamageBoost"),
                                pickup_path("HealthBoost")],
        "_guns": [pickup_path(g["name"] + "PickUp") for g in GUNS],
        "_offsetY": 0.5,
        # At night a container goes away with its pick-ups, and the next day fills the next one:
        # a hidden container would keep every later day's pick-ups out of sight.
        "destroyCollactable": True,
    })], children=containers + spawn_points))

    # Bots: one point each, spread over the outer ring.
    bot_points = ring(level["bots"], half * 0.72, phase=0.2)
    kinds = ["templates/bots/%s%d.prefab.json" % (level["botKind"], i + 1) for i in range(len(BOT_COLORS))]
    children.append(obj("EnemySpawner", [comp("EnemySpawner", {
        "_enemyPrefabs": [prefab(p) for p in kinds],
        "_spawnPoints": [ref("botPoint%d" % i) for i in range(len(bot_points))],
        "_spawnRangeOnPoint": level["spread"],
        "_spawnPosYOffset": 0.0,
        # More names than points: every bot gets one.
        "_names": names(len(bot_points) + 4),
    })], children=[obj("BotPoint%d" % (i + 1), oid="botPoint%d" % i, position=vec(x, 0, z))
                   for i, (x, z) in enumerate(bot_points)]))

    # Power-ups at night.
    for i, (x, z) in enumerate(ring(level["powerUps"], half * 0.45, phase=0.0)):
        children.append(obj("PowerUpSpawner%d" % (i + 1), [comp("PowerUpSpawner", {
            "_powerUps": [pickup_path("PowerDamage"), pickup_path("PowerHealth")], "respawnTimer": 10.0})],
            position=vec(x, 0.5, z)))

    children.append(player_object(level, vec(0, 0, 0)))
    # Light by day and night: a soft day with shadows that stay light, a blue night in which
    # outlines and the glow around the player keep the characters readable.
    children.append(obj("Lighting", [comp("LightingLook", {
        "_day": {"ambient": color(0.44, 0.46, 0.5), "sun": color(1.0, 0.97, 0.9), "sunIntensity": 0.5,
                 "rim": color(0.12, 0.12, 0.12), "glowIntensity": 0.0},
        "_night": night_lighting(palette),
        "_glow": ref("glow"), "_blendSeconds": 1.5})]))
    # The bots' activity zone follows the player; only bots inside it act.
    children.append(obj("ActivityZone", [
        comp("engine.BoxCollider", {"_size": vec(level["zone"], 4, level["zone"]), "_isTrigger": True}),
        comp("engine.Rigidbody", {"_isKinematic": True, "_useGravity": False}),
        comp("EnemyChecker", {"_player": ref("player")})], layer=ZONE))

    # The day and night cycle lives in the level, so every load (a retry too) starts from the
    # authored bot count.
    children.append(obj("State", [
        comp("StateController", {
            "_nightController": ref("nightController"), "_dayDuration": level["day"],
            "_nightDuration": level["night"], "_dayTimerImage": ref("dayTimerFill"),
            "_nightTimerImage": ref("nightTimerFill"), "_playerCountText": ref("playerCountText"),
            "_dayTimeUI": ref("dayTimeUI"), "_nightTimeUI": ref("nightTimeUI"),
            "_dayTimeUITransform": ref("dayTimeUIIcon"), "_nightTimeUITransform": ref("nightTimeUIIcon"),
            "_fromScaleVector": vec(0.2, 0.2, 0.2), "_weatherController": ref("weather")}),
        comp("NightController", {"totalEnemy": level["bots"], "wantedMinEnemy": level["wantedMin"]},
             cid="nightController"),
        comp("WeatherController", {
            "_dayColor": asset("data/look/DayColor.asset.json"), "_nightColor": asset("data/look/NightColor.asset.json"),
            "_dayMixer": asset("data/look/DayMixer.asset.json"), "_nightMixer": asset("data/look/NightMixer.asset.json"),
            "_dayVignette": asset("data/look/DayVignette.asset.json"),
            "_nightVignette": asset("data/look/NightVignette.asset.json"),
            "_postProcessing": ref("volume")}, cid="weather"),
    ], children=[state_canvas(level)], tag="State"))
    children.append(obj("PostProcessing", [comp("engine.PostProcessVolume", {"profile": {
        "hasColorAdjustments": True, "hasChannelMixer": True, "hasVignette": True}}, cid="volume")]))

    template_path = "%s/%s.prefab.json" % (template_folder, name)
    template(template_path, obj(name, [comp("Level", {"_wantedMinEnemy": level["wantedMin"]})], children))
    data_asset("%s/%s.asset.json" % (asset_folder, name), "LevelSO", {"levelPrefab": prefab(template_path)})


# ---- day and night looks -------------------------------------------------------------------------


def looks():
    data_asset("data/look/DayColor.asset.json", "ColorAdjustmentSO", {
        "postExposureEnable": True, "contrastEnable": True, "colorFilterEnabled": True, "hueShiftEnable": False,
        "saturationEnable": True, "postProcessingExposure": 0.0, "color": color(1.0, 0.98, 0.94),
        "contrast": 6, "hueShift": 0, "saturation": 0})
    data_asset("data/look/NightColor.asset.json", "ColorAdjustmentSO", {
        "postExposureEnable": True, "contrastEnable": True, "colorFilterEnabled": True, "hueShiftEnable": True,
        "saturationEnable": True, "postProcessingExposure": -0.05, "color": color(0.9, 0.93, 1.0),
        "contrast": 10, "hueShift": 0, "saturation": 0})
    identity = {"r_Red": 100, "r_Green": 0, "r_Blue": 0, "g_Red": 0, "g_Green": 100, "g_Blue": 0, "b_Red": 0,
                "b_Green": 0, "b_Blue": 100}
    flags = ["r_redEnable", "r_greenEnabled", "r_blueEnabled", "g_redEnable", "g_greenEnabled", "g_blueEnabled",
             "b_redEnable", "b_greenEnabled", "b_blueEnabled"]
    day_mixer = dict(identity, **{f: False for f in flags})
    night_mixer = dict(identity, **{f: True for f in flags})
    # Red and green lowered alike, so yellows stay yellow; a little more blue.
    night_mixer.update({"r_Red": 95, "g_Green": 95, "b_Red": 3, "b_Blue": 104})
    data_asset("data/look/DayMixer.asset.json", "ChannelMixerSO", day_mixer)
    data_asset("data/look/NightMixer.asset.json", "ChannelMixerSO", night_mixer)
    data_asset("data/look/DayVignette.asset.json", "VignetteSO", {
        "intensityEnable": True, "colorEnable": True, "centerEnable": False, "smoothnessEnable": True,
        "roundedEnable": False, "color": color(0, 0, 0), "center": {"x": 0.5, "y": 0.5}, "intensity": 0.15,
        "smoothness": 0.4, "rounded": False})
    data_asset("data/look/NightVignette.asset.json", "VignetteSO", {
        "intensityEnable": True, "colorEnable": True, "centerEnable": False, "smoothnessEnable": True,
        "roundedEnable": True, "color": color(0.02, 0.02, 0.1), "center": {"x": 0.5, "y": 0.5},
        "intensity": 0.35, "smoothness": 0.5, "rounded": True})


# ---- the start scene -----------------------------------------------------------------------------

FULL = {"_anchorMin": {"x": 0, "y": 0}, "_anchorMax": {"x": 1, "y": 1}, "_sizeDelta": {"x": 0, "y": 0}}


def ui_rect(anchor_x, anchor_y, width, height, y=0.0):
    return {"_anchorMin": {"x": anchor_x, "y": anchor_y}, "_anchorMax": {"x": anchor_x, "y": anchor_y},
            "_sizeDelta": {"x": width, "y": height}}, vec(0, y, 0)


def centred_text(text, size, **fields):
    """A label in the middle of its box that lets touches through to what lies below it."""
    return comp("engine.Text", {"text": text, "fontSize": size, "alignment": MIDDLE_CENTER, "raycastTarget": False,
                                **fields})


def ui(name, components, rect_and_position, oid=None, active=None, children=()):
    rect, position = rect_and_position
    return obj(name, components, children, oid=oid, active=active, rect=rect, position=position)


def centred(width, height, x=0.0, y=0.0):
    """A child placed from its parent's centre: documents store the local position, which is
    measured from the parent's pivot (the centre) whatever the anchors."""
    return {"_sizeDelta": {"x": width, "y": height}}, vec(x, y, 0)


def anchored(anchor_x, anchor_y, width, height, x=0.0, y=0.0, pivot=None):
    rect = {"_anchorMin": {"x": anchor_x, "y": anchor_y}, "_anchorMax": {"x": anchor_x, "y": anchor_y},
            "_sizeDelta": {"x": width, "y": height}}
    if pivot:
        rect["_pivot"] = {"x": pivot[0], "y": pivot[1]}
    return rect, vec(x, y, 0)


def result_card(name, oid, title, title_rgba, icon, level_id, detail_id=None):
    """A centred white card: a coloured ribbon with the title, a big icon, the level and (after a
    loss) how far the player got. Its button lies below it, on the canvas."""
    children = [
        ui("Ribbon", [sliced_image("button", title_rgba)], centred(760, 170, y=255), children=[
            ui("Title", [comp("engine.Text", scene_label(title, 84))], centred(720, 140, y=6))]),
        ui("Icon", [sprite_image(icon, color(1, 1, 1))], centred(220, 220, y=40)),
        ui("Level", [comp("engine.Text", card_label("", 60, bold=True), cid=level_id)],
           centred(760, 90, y=-200 if detail_id else -250)),
    ]
    if detail_id:
        children.append(ui("Place", [comp("engine.Text", card_label("", 48, rgba=hexcolor("#5B6475")),
                                          cid=detail_id)], centred(760, 80, y=-290)))
    return ui(name, [sliced_image("panel", PANEL)], ui_rect(0.5, 0.5, 860, 720, 160), oid=oid, active=False,
              children=children)


def big_button(name, label, rgba, text_rgba, cid, rect_and_position, width=640, size=64):
    return ui(name, [sliced_image("button", rgba, raycast=True), comp("engine.Button", cid=cid)], rect_and_position,
              active=False, children=[ui("Text", [comp("engine.Text", card_label(label, size, rgba=text_rgba, bold=True))],
                                         anchored(0.5, 0.5, width - 60, 130, y=6))])


def settings_switch(name, icon, cid):
    """A round button with an icon; SettingsSwitches dims it while it is off."""
    return ui(name, [sprite_image("disc", color(0.1, 0.12, 0.2, 0.55), raycast=True),
                     comp("engine.Toggle", cid=cid)], anchored(0, 1, 130, 130, x=250 if icon == "vibration" else 100,
                                                              y=-220), children=[
        ui("Icon", [sprite_image(icon, color(1, 1, 1))], anchored(0.5, 0.5, 84, 84))])


# The dots behind the tutorial hand's fingertip, nearest first: sizes (reference pixels) and alpha.
TRAIL_DOTS = [(40, 0.75), (34, 0.6), (29, 0.48), (24, 0.36), (20, 0.26), (16, 0.18)]


def game_menu():
    return obj("GameMenu", [
        comp("engine.Canvas", {"sortingOrder": 10}),
        comp("engine.CanvasScaler", {"uiScaleMode": 1, "referenceResolution": {"x": 1080, "y": 1920}}),
        comp("UIGameMenuCanvas", {
            "_type": 1,  # UIMenuType Game
            "_levelText": ref("levelText"), "_levelFailure": ref("levelFailure"), "_levelSuccess": ref("levelSuccess"),
            "_retryBtn": ref("retryButton"), "_nextBtn": ref("nextButton"), "_tutorial": ref("tutorial"),
            "_joystick": ref("joystick"), "_map": ref("map")}),
        comp("ResultCard", {"_failureLevelText": ref("failureLevel"), "_successLevelText": ref("successLevel"),
                            "_placeText": ref("failurePlace")}),
    ], children=[
        # A menu canvas's first child is its panel (what menu transitions move).
        ui("Panel", [], (FULL, vec())),
        ui("LevelLabel", [comp("engine.Text", scene_label("Level 1", 56), cid="levelText")],
           ui_rect(0.5, 1, 600, 90, -62)),
        # The map: a round minimap frame in the upper left.
        ui("Map", [sprite_image("disc", color(0.1, 0.12, 0.2, 0.35))], anchored(0, 1, 230, 230, x=150, y=-190),
           oid="map", active=False, children=[
               ui("Ring", [sprite_image("timer_ring", color(1, 1, 1, 0.8))], (FULL, vec())),
               ui("You", [sprite_image("disc", hexcolor("#2F80ED"))], anchored(0.5, 0.5, 30, 30))]),
        # The whole screen is the joystick's touch area; its base appears where the thumb lands.
        # A base of 260 reference pixels gives the full range at 130 pixels from its centre.
        ui("Joystick", [comp("engine.Image", {"color": color(0, 0, 0, 0)}),
                        comp("engine.FloatingJoystick", {"background": ref("joystickBase"),
                                                         "handle": ref("joystickHandle"), "handleRange": 1.0,
                                                         "deadZone": 0.1}),
                        comp("JoystickGameStartReset")],
           (FULL, vec()), oid="joystick", active=False, children=[
               ui("Base", [sprite_image("joystick_ring", color(1, 1, 1, 0.6))], ui_rect(0, 0, 260, 260),
                  oid="joystickBase", children=[
                      ui("Handle", [sprite_image("joystick_knob", color(1, 1, 1, 0.95))], ui_rect(0.5, 0.5, 110, 110),
                         oid="joystickHandle")])]),
        # The tutorial listens to the pointer itself; it takes no UI touches, so the buttons and the
        # joystick below it stay reachable once it has faded. It is the title screen too.
        ui("Tutorial", [comp("engine.CanvasGroup", {"alpha": 1.0, "blocksRaycasts": False}, cid="tutorialGroup"),
                        comp("engine.Image", {"color": color(0, 0, 0, 0.0), "raycastTarget": False}),
                        comp("UITutorial", {"_canvasGroup": ref("tutorialGroup"), "_handImage": ref("hand"),
                                            "_arrowImage": ref("handPath"), "_speed": 2.0,
                                            "_joystick": ref("joystick"), "_map": ref("map")},
                             cid="tutorial"),
                        comp("SwipeTrail", {"_target": ref("hand"),
                                            "_dots": [ref("handTrail%d" % i) for i in range(len(TRAIL_DOTS))],
                                            "_spacing": 0.045, "_lean": 14.0, "_leanSpeed": 800.0})],
           (FULL, vec()), children=[
               ui("Title", [comp("engine.Text", dict(scene_label("VEXLO\nARENA", 150, rgba=hexcolor("#FFC83D")),
                                                     outlineWidth=6.0))],
                  ui_rect(0.5, 0.74, 1000, 380)),
               ui("HintBack", [sliced_image("pill", color(0.1, 0.12, 0.2, 0.45))], ui_rect(0.5, 0.36, 760, 120)),
               ui("Hint", [comp("engine.Text", scene_label("Touch to play", 60))], ui_rect(0.5, 0.36, 740, 110)),
               # The path the hand swings along (four fifths of the width, as far as it goes),
               # with an arrowhead at each end, and dots where its fingertip just was.
               ui("Path", [sliced_image("pill", color(1, 1, 1, 0.35), multiplier=4.0)],
                  ({"_anchorMin": {"x": 0.1, "y": 0.22}, "_anchorMax": {"x": 0.9, "y": 0.22},
                    "_sizeDelta": {"x": 0, "y": 14}}, vec()), oid="handPath", children=[
                      obj("Left", [sprite_image("arrow", color(1, 1, 1, 0.8))], rect=anchored(0, 0.5, 64, 64)[0],
                          position=vec(-26, 0, 0), rotation=vec(0, 0, 180)),
                      ui("Right", [sprite_image("arrow", color(1, 1, 1, 0.8))], anchored(1, 0.5, 64, 64, x=26))]),
               *[ui("Trail%d" % (i + 1), [sprite_image("disc", color(1, 1, 1, alpha))], anchored(0.5, 0.22, size, size),
                    oid="handTrail%d" % i) for i, (size, alpha) in enumerate(TRAIL_DOTS)],
               # The fingertip (the sprite's top middle) follows the path the thumb should take.
               ui("Hand", [sprite_image("hand", color(1, 1, 1))], anchored(0.5, 0.22, 170, 170, pivot=(0.45, 0.88)),
                  oid="hand"),
           ]),
        # Cards and buttons come last: they show above the joystick and the tutorial.
        result_card("LevelFailed", "levelFailure", "Eliminated", FAILURE, "skull", "failureLevel", "failurePlace"),
        result_card("LevelCompleted", "levelSuccess", "Winner", SUCCESS, "trophy", "successLevel"),
        big_button("RetryButton", "Retry", PRIMARY, PRIMARY_TEXT, "retryButton", ui_rect(0.5, 0.5, 640, 170, -330)),
        big_button("NextButton", "Next", SUCCESS, color(1, 1, 1), "nextButton", ui_rect(0.5, 0.5, 640, 170, -330)),
    ], rect={})


def start_switches():
    """The title screen's sound and vibration switches, on their own canvas above the game menu:
    they hide as the match starts and come back with the next title screen."""
    return obj("StartSwitches", [
        comp("engine.Canvas", {"sortingOrder": 12}),
        comp("engine.CanvasScaler", {"uiScaleMode": 1, "referenceResolution": {"x": 1080, "y": 1920}}),
        comp("SettingsSwitches", {"_record": asset("data/DataSO.asset.json"), "_soundToggle": ref("soundToggle"),
                                  "_vibrationToggle": ref("vibrationToggle")}),
    ], children=[settings_switch("Sound", "sound", "soundToggle"),
                 settings_switch("Vibration", "vibration", "vibrationToggle")], rect={})


# ---- application flow: start-up, scene changes, localization, scheduled actions, developer panel --

# Device-name fragments that run at 30 frames a second (arena --device weakphone tries it).
WEAK_DEVICES = ["weakphone", "lowram"]
# The hint popup shows once, at the end of the third level (or the first level end after it).
HINT_LEVEL = 3


def localize_labels(o):
    """Puts a TextLocalization beside every text label of `o` and its children (the label's
    authored text is its key)."""
    if any(c["type"] == "engine.Text" for c in o.get("components", [])):
        o["components"].append(comp("Vexlo.TextLocalization"))
    for child in o.get("children", []):
        localize_labels(child)
    return o


def app_start_objects():
    """Objects that must start before the others: the initialiser chooses the language before the
    labels localize themselves."""
    return [obj("GameInitializer", [
        comp("GameInitializer", {"_localizationData": asset("data/Localization.asset.json"),
                                 "_deviceManager": ref("deviceManager")}),
        comp("Vexlo.DeviceManager", {"_halfTextureQualityDeviceList": WEAK_DEVICES}, cid="deviceManager"),
    ])]


def localization_data():
    write("data/Localization.asset.json", {"type": "Vexlo.LocalizationData", "fields": {
        "keys": {"text": "localization/Keys.csv"},
        "csvFiles": [{"text": "localization/%s.csv" % code} for code in ("en", "de-DE", "fr-FR", "es-ES")]}})


def text_label(name, text, size, rect, oid=None):
    return ui(name, [centred_text(text, size)], rect, oid=oid)


def button(name, label, rect, oid, rgba=None, text_rgba=None):
    width = rect[0]["_sizeDelta"]["x"]
    return ui(name, [sliced_image("button", rgba or PRIMARY, raycast=True), comp("engine.Button")], rect, oid=oid,
              children=[ui("Text", [comp("engine.Text", card_label(label, 52, rgba=text_rgba or PRIMARY_TEXT, bold=True))],
                           anchored(0.5, 0.5, width - 40, 110, y=5))])


def transition_agent():
    return obj("Transition", [
        comp("engine.Canvas", {"sortingOrder": 100}),
        comp("engine.CanvasScaler", {"uiScaleMode": 1, "referenceResolution": {"x": 1080, "y": 1920}}),
        comp("Vexlo.TransitionAgent", {"_transitionImage": ref("cover"), "_loadingBar": ref("loadingBar"),
                                       "_loadingBarBG": ref("loadingBarBG"), "_progressText": ref("progressText")},
             cid="transitionAgent"),
    ], children=[
        ui("Cover", [comp("engine.Image", {"color": color(0.05, 0.05, 0.08, 1.0)})], (FULL, vec()), oid="cover"),
        ui("LoadingBarBG", [sliced_image("pill", color(1, 1, 1, 0.2), multiplier=2.0)], ui_rect(0.5, 0.2, 700, 44),
           oid="loadingBarBG"),
        ui("LoadingBar", [comp("engine.Image", {"_sprite": sprite("pill"), "color": PRIMARY, "_fillAmount": 0.0,
                                                "type": IMAGE_FILLED, "fillMethod": FILL_HORIZONTAL})],
           ui_rect(0.5, 0.2, 700, 44), oid="loadingBar"),
        progress_text(),
    ], rect={})


def progress_text():
    """The loading bar's label: hidden until a transition shows the bar (the agent hides only the
    cover, the bar and its background when it wakes)."""
    label = localize_labels(ui("ProgressText", [comp("engine.Text", scene_label("Loading", 48))],
                               ui_rect(0.5, 0.25, 600, 80), oid="progressText"))
    label["components"][0]["enabled"] = False
    return label


def hint_popup():
    return obj("Popups", [
        comp("engine.Canvas", {"sortingOrder": 50}),
        comp("engine.CanvasScaler", {"uiScaleMode": 1, "referenceResolution": {"x": 1080, "y": 1920}}),
        comp("Vexlo.PopupManager", {"popupInfos": [{"popupId": "hint", "popup": ref("hintPopup")}]}),
    ], children=[
        # A modal popup: its backdrop takes the touches meant for the result buttons below it, so
        # the tip is closed before the next match starts, never left open over it.
        ui("HintPopup", [comp("engine.Image", {"color": color(0, 0, 0, 0.45)}),
                         comp("Vexlo.Popup", {"animContainer": ref("hintContainer")}),
                         comp("HintPopupJob", {"_popupId": "hint", "_closeButton": ref("hintOk"),
                                               "_popup": ref("hintPopup")}, cid="hintJob")],
           (FULL, vec()), oid="hintPopup", children=[
               ui("Container", [sliced_image("panel", PANEL)],
                  ui_rect(0.5, 0.5, 900, 640), oid="hintContainer", children=[
                      ui("Icon", [sprite_image("boost_power", color(1, 1, 1))], centred(140, 140, y=220)),
                      localize_labels(ui("Tip", [comp("engine.Text", dict(card_label(
                          "Tip: collect pick-ups by day to be stronger at night.", 48), wordWrap=True))], centred(800, 240, y=30))),
                      localize_labels(button("OkButton", "OK", centred(500, 150, y=-210), "hintOk")),
                  ]),
           ]),
    ], rect={})


def scheduled_actions():
    hint = {"condition": {"conditionType": 1, "oneTimeCondition": 1, "frequencyCondition": 0}, "jobScene": 2,
            "jobKey": "hint_after_level_3", "minLevel": HINT_LEVEL, "onJobComplete": {"listeners": [ref("hintJob")]}}
    return obj("TimeBasedActions", [
        comp("Vexlo.TimeBasedActionManager", {"jobs": [hint]}, cid="timeBasedActions"),
        comp("ScreenAnnouncer", {"_dataSO": asset("data/DataSO.asset.json"), "_actions": ref("timeBasedActions")}),
    ])


def developer_panel():
    return obj("ControlPanel", [
        comp("engine.Canvas", {"sortingOrder": 200}),
        comp("engine.CanvasScaler", {"uiScaleMode": 1, "referenceResolution": {"x": 1080, "y": 1920}}),
        comp("Vexlo.ControlPanelController", {"data": asset("data/DataSO.asset.json"), "levelText": ref("panelLevel"),
                                              "skipAdstoggle": ref("panelSkipAds"), "panel": ref("devPanel")},
             cid="controlPanel"),
        comp("DevPanelButtons", {"_controller": ref("controlPanel"), "_levelUp": ref("panelLevelUp"),
                                 "_resetSave": ref("panelReset"), "_reload": ref("panelReload"),
                                 "_skipAds": ref("panelSkipAds")}),
    ], children=[
        ui("Panel", [comp("engine.Image", {"color": color(0.06, 0.07, 0.12, 0.88)})], (FULL, vec()), oid="devPanel",
           children=[
               ui("Card", [sliced_image("panel", PANEL)], ui_rect(0.5, 0.52, 820, 1240)),
               ui("LevelText", [comp("engine.Text", card_label("Level: 1", 60, bold=True))],
                  ui_rect(0.5, 0.75, 700, 90), oid="panelLevel"),
               ui("SkipAds", [sliced_image("button", SUCCESS, raycast=True), comp("engine.Toggle")],
                  ui_rect(0.5, 0.69, 140, 140), oid="panelSkipAds"),
               ui("SkipAdsText", [comp("engine.Text", card_label("Skip ads", 44))], ui_rect(0.5, 0.63, 500, 70)),
               button("LevelUp", "Level +1", ui_rect(0.5, 0.53, 600, 150), "panelLevelUp"),
               button("ResetSave", "Reset save", ui_rect(0.5, 0.43, 600, 150), "panelReset", FAILURE, color(1, 1, 1)),
               button("Reload", "Reload scene", ui_rect(0.5, 0.33, 600, 150), "panelReload", color(1, 1, 1), INK),
           ]),
    ], rect={})


def app_flow_objects():
    """The scene manager with its transition agent (persistent together), the scheduled actions
    with the hint popup, and the developer panel."""
    return [
        obj("SceneManager", [comp("Vexlo.SceneManager", {"_transitionAgent": ref("transitionAgent")})],
            children=[transition_agent()]),
        scheduled_actions(),
        hint_popup(),
        developer_panel(),
    ]


# The camera's place behind and above the player, looking down at 55 degrees: the player sits
# about 60 % down the screen with the arena ahead of it.
CAMERA_OFFSET = vec(0, 14, -7.6)


def start_scene():
    objects = [
        obj("Dispatcher", [comp("Vexlo.Dispatcher")]),
        obj("Database", [comp("Database", {"_saveData": [asset("data/DataSO.asset.json")],
                                           "_migrationManager": ref("migrationManager")})]),
        obj("DBMigrationManager", [comp("Vexlo.DBMigrationManager",
                                        {"_versionPrefab": prefab("templates/DBMigrations.prefab.json")},
                                        cid="migrationManager")]),
        # The menu manager refuses to start without a menu canvas: it joins with the game menu.
        obj("GameManager", [comp("GameManager", {"_uiManager": ref("uiManager") if have("UIGameMenuCanvas") else None,
                                                 "_levelManager": ref("levelManager"),
                                                 "_levelGenerator": ref("levelGenerator")})]),
        obj("LevelManager", [comp("LevelManager", {
            "_levels": [asset("data/levels/Level%d.asset.json" % lv["number"]) for lv in LEVELS],
            "_dataSO": asset("data/DataSO.asset.json")}, cid="levelManager")]),
        obj("LevelGenerator", [comp("LevelGenerator", cid="levelGenerator")]),
        obj("UIParentTag", [comp("Vexlo.UIManager", cid="uiManager")], [localize_labels(game_menu())], tag="UIParentTag"),
        start_switches(),
        obj("GraveParent", tag="GraveParent"),
        # The camera manager's rigs; the follow rig (below) gives the main camera its pose from
        # the player, high above and behind, looking down at the arena in portrait.
        obj("CameraParentTag", children=[
            obj("MainCamera", [comp("engine.Camera", {"_fieldOfView": 60.0}), comp("MainCamera", {
                "_type": 1, "_updateMethod": 2, "_positionOffset": CAMERA_OFFSET, "_rotationOffset": vec(55, 0, 0),
                "_followX": True, "_followY": True, "_followZ": True, "_useSmooth": True, "_smoothTime": 0.15,
                "_rotationTime": 0.5}), comp("FOVController")],
                oid="mainCamera", tag="MainCamera", position=CAMERA_OFFSET, rotation=vec(55, 0, 0)),
            obj("TransitionCamera", [comp("engine.Camera", {"_fieldOfView": 60.0}, enabled=False),
                                     comp("TransitionCamera", {"_type": 0, "_isTransitionCamera": True})],
                position=CAMERA_OFFSET, rotation=vec(55, 0, 0)),
        ], tag="CameraParentTag"),
        obj("CameraManager", [comp("CameraManager", {"_vCam": ref("followRig")}, cid="cameraManager"),
                              comp("HitShake", {"_rig": ref("followRig"), "_amplitude": 0.12, "_seconds": 0.18}),
                              comp("MakeCharacterVisible", {"_camera": ref("mainCamera"), "_wantedAlpha": 0.25,
                                                              "_vCAm": ref("followRig")})], children=[
            obj("FollowRig", [comp("engine.FollowCameraRig", {
                "followOffset": CAMERA_OFFSET, "offsetSpace": 1, "rotationOffset": vec(55, 0, 0),
                "positionSmoothTime": 0.15, "rotationSmoothTime": 0.2, "priority": 10}, cid="followRig")],
                position=CAMERA_OFFSET, rotation=vec(55, 0, 0))]),
        # High enough that shadows stay short and ground the characters.
        obj("Sun", [comp("engine.Light", {"type": LIGHT_DIRECTIONAL})], rotation=vec(68, -30, 0)),
    ]
    objects = app_start_objects() + objects + app_flow_objects()
    write("scenes/Main.scene.json", drop_dangling({"name": "Main", "objects": objects}))


# Fixtures for bench/bench_match: a long night with N bots that neither die nor get eliminated
# (huge health, the wanted minimum at N), everyone inside the activity zone.
BENCH_BOTS = [10, 50, 200]


def bench_levels():
    for bots_count in BENCH_BOTS:
        size = 60 if bots_count <= 50 else 100
        level = dict(LEVELS[0], number=0, size=size, bots=bots_count, wantedMin=bots_count, day=0.5,
                     night=100000.0, botKind="Bench", playerHealth=1000000000, buildings=6, zone=size * 2.0,
                     spread=1.0)
        level_template(level, "Bench%d" % bots_count, "templates/bench", "data/bench")
        calm = dict(level, botKind="BenchCalm", playerShootRange=0.0)
        level_template(calm, "BenchCalm%d" % bots_count, "templates/bench", "data/bench")


def main():
    global ASSETS
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        ASSETS = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit("usage: generate.py [--out FOLDER]")
    import shutil
    for folder in OWNED_FOLDERS:
        shutil.rmtree(os.path.join(ASSETS, folder), ignore_errors=True)
    guns()
    pickups()
    bots(LEVELS + [{"botKind": "Bench"}, {"botKind": "BenchCalm"}])
    looks()
    for level in LEVELS:
        level_template(level)
    bench_levels()
    localization_data()
    start_scene()
    declared = declared_types()
    for name in sorted(SKIPPED & declared):
        print("generate.py: '%s' is declared now: take it off PENDING" % name, file=sys.stderr)
    for name in sorted(PENDING - declared):
        print("generate.py: left out '%s' (not declared yet)" % name, file=sys.stderr)
    print("generate.py: wrote %d documents under assets/" % len(WRITTEN))


if __name__ == "__main__":
    main()
