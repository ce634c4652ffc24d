#!/usr/bin/env python3
"""Writes the dressing-up and grooming props: clothes cut for every body kind, hats, glasses, a
mask and a dummy that fit every head, things to hold, the wardrobe, the hat shelf, the changing
cubicle, the bathroom's grooming tools, and a scene of the cast dressed up. Run from the
repository root after make_cast.py:

    python3 tools/castgen/make_looks.py

Everything it writes is committed; nothing runs it at build time.
"""
import math

import make_cast as mc
from make_cast import obj, mesh, pal, r3, box

HEADER_NOTE = "made by tools/castgen/make_looks.py"
KINDS = mc.KINDS
ADULT_HEAD_R = KINDS["adult"].head / 2
ANIMAL_HEAD_R = 0.18
# Every head a hat, glasses, a mask or a dummy may sit on: the age variant's name, the head's
# radius and the turn of the face (animals look along -x of their head).
HEADS = [("Adult", KINDS["adult"].head / 2, None), ("Teen", KINDS["teen"].head / 2, None),
         ("Kid", KINDS["kid"].head / 2, None), ("Baby", KINDS["baby"].head / 2, None),
         ("NonHumanoid", ANIMAL_HEAD_R, (0, 90, 0))]
CLOTHES_KINDS = [("Adult", "adult"), ("Teen", "teen"), ("Kid", "kid")]


def write(path, data, comment):
    mc.write(path, data, comment)


def with_id(o, id_):
    o["id"] = id_
    return o


# ---------------------------------------------------------------------------------------------
# Interactable items

def item(name, view, size, center, components, tap_clip, mass=0.3, extra=None, squash=True):
    """A draggable thing: its view, colliders fitted to size and center, its components, and a squash
    with a sound when tapped."""
    vid = name[0].lower() + name[1:] + "View"
    comps = [{"type": "Rigidbody", "mass": mass, "constraints": 112},
             {"type": "Interactable", "scaleOnDrag": [1.1, 1.1, 1.1]}] + components
    if squash:
        comps.append({"type": "SquashOnTouchTap", "target": "#" + vid, "clip": tap_clip})
    touch = [max(0.45, s * 1.3) for s in size]
    children = [with_id(obj("View", children=view), vid),
                obj("SurfaceCollider", components=[{"type": "BoxCollider", "size": r3(size), "center": r3(center)}]),
                obj("BetweenInteractablesCollider",
                    components=[{"type": "BoxCollider", "size": r3([s * 0.9 for s in size]), "center": r3(center)}]),
                obj("TouchDetector", layer=8, components=[{"type": "BoxCollider", "size": r3(touch), "center": r3(center),
                                                           "isTrigger": True}])]
    return obj(name, components=comps, children=children + (extra or []))


def wearing_sounds(on, off):
    return {"type": "PlayClipOnWearableEvent", "onWearedClip": "sounds/props/%s.wav" % on,
            "onReleasedClip": "sounds/props/%s.wav" % off}


def head_variants(name, build, free="Kid"):
    """The object's look for every head: build(r) makes it around a head of radius r (its centre at
    the origin, the face towards -z); the free object shows the free variant."""
    kids = []
    for age, r, turn in HEADS:
        variant = obj(age, rot=turn, children=build(r), active=(age == free))
        kids.append(variant)
    return with_id(obj("Fit", children=kids), name + "Fit")


def free_box(build, free="Kid"):
    """Size and centre of a box around the free variant, from its parts' sizes and places (rough)."""
    r = dict((a, rr) for a, rr, _ in HEADS)[free]
    lo, hi = [1e9] * 3, [-1e9] * 3
    for part in build(r):
        kit = part["components"][0]["kit"]
        p = part.get("transform", {}).get("position", [0, 0, 0])
        s = kit["size"]
        for i in range(3):
            half = (s[i] if s[i] > 0 else 0.05) / 2
            lo[i] = min(lo[i], p[i] - half)
            hi[i] = max(hi[i], p[i] + half)
    return [hi[i] - lo[i] for i in range(3)], [(hi[i] + lo[i]) / 2 for i in range(3)]


def head_wearable(name, parts, build, on, off, hat=None):
    """A hat (hat = open or not), glasses, a mask or a dummy: worn at the head's centre, fitted by age."""
    size, center = free_box(build)
    comps = [{"type": "WearableProperty", "allowedBodyPart": parts},
             {"type": "ShowVariantForCharacterAge", "variants": "#" + name[0].lower() + name[1:] + "Fit",
              "variantWhenFree": "Kid"},
             wearing_sounds(on, off)]
    if hat is not None:
        comps.insert(1, {"type": "HideHairOnWeared", "isOpenHat": hat})
    return item(name, [head_variants(name[0].lower() + name[1:], build)], size, center, comps, "sounds/props/%s.wav" % on)


# Hats, each made around a head of radius r (the hair reaches about 1.1 r above the centre).

def beanie(r):
    return [mesh("Dome", "Hemisphere", [r * 2.3, r * 1.3, r * 2.3], pal("tangerine"), pos=(0, r * 0.95, r * 0.05)),
            mesh("Brim", "Torus", [r * 2.28, r * 0.32, r * 2.28], pal("tomato_red"), pos=(0, r * 0.4, r * 0.05)),
            mesh("Pompom", "Sphere", [r * 0.5] * 3, pal("cream"), pos=(0, r * 1.62, r * 0.05))]


def top_hat(r):
    return [mesh("Brim", "RoundedCylinder", [r * 2.5, r * 0.12, r * 2.5], pal("night_navy"), pos=(0, r * 0.8, 0),
                 radius=r * 0.05),
            mesh("Crown", "RoundedCylinder", [r * 1.75, r * 1.4, r * 1.75], pal("night_navy"), pos=(0, r * 1.5, 0),
                 radius=r * 0.12),
            mesh("Band", "RoundedCylinder", [r * 1.8, r * 0.26, r * 1.8], pal("tomato_red"), pos=(0, r * 0.98, 0),
                 radius=r * 0.06)]


def chef_hat(r):
    return [mesh("Band", "RoundedCylinder", [r * 2.15, r * 0.5, r * 2.15], pal("cream"), pos=(0, r * 0.78, 0),
                 radius=r * 0.12),
            mesh("Puff", "Sphere", [r * 2.5, r * 1.3, r * 2.5], pal("cream"), pos=(0, r * 1.5, 0)),
            mesh("PuffTop", "Sphere", [r * 1.5, r * 0.8, r * 1.5], pal("cream"), pos=(0, r * 2.05, 0))]


def cap(r):
    return [mesh("Dome", "Hemisphere", [r * 2.2, r * 0.95, r * 2.2], pal("grass_green"), pos=(0, r * 1.1, r * 0.05)),
            mesh("Visor", "RoundedBox", [r * 1.3, r * 0.1, r * 0.95], pal("sunflower_yellow"), pos=(0, r * 0.68, -r * 1.25),
                 radius=r * 0.04),
            mesh("Button", "Sphere", [r * 0.22] * 3, pal("sunflower_yellow"), pos=(0, r * 1.56, r * 0.05))]


def crown(r):
    parts = [mesh("Band", "Cone", [r * 1.9, r * 0.55, r * 1.9], pal("sunflower_yellow"), pos=(0, r * 1.15, 0),
                  top=1.15, radius=r * 0.06)]
    for i in range(5):
        a = math.radians(90 + i * 72)
        parts.append(mesh("Point%d" % i, "Cone", [r * 0.4, r * 0.45, r * 0.4], pal("sunflower_yellow"),
                          pos=(math.cos(a) * r * 1.0, r * 1.6, -math.sin(a) * r * 1.0), top=0.0))
        parts.append(mesh("Jewel%d" % i, "Sphere", [r * 0.2] * 3, pal("tomato_red" if i % 2 else "teal"),
                          pos=(math.cos(a) * r * 1.06, r * 1.15, -math.sin(a) * r * 1.06)))
    return parts


def party_hat(r):
    return [mesh("Cone", "Cone", [r * 1.15, r * 1.6, r * 1.15], pal("bubblegum_pink"), pos=(0, r * 1.7, 0), top=0.0),
            mesh("Rim", "Torus", [r * 1.15, r * 0.16, r * 1.15], pal("lavender"), pos=(0, r * 0.92, 0)),
            mesh("Pompom", "Sphere", [r * 0.42] * 3, pal("sunflower_yellow"), pos=(0, r * 2.5, 0))]


def glasses(r):
    y, z, x = r * 0.08, -r * 1.2, r * 0.36
    return [mesh("RimL", "Torus", [r * 0.58, r * 0.1, r * 0.58], pal("night_navy"), pos=(x, y, z), rot=(90, 0, 0)),
            mesh("RimR", "Torus", [r * 0.58, r * 0.1, r * 0.58], pal("night_navy"), pos=(-x, y, z), rot=(90, 0, 0)),
            mesh("Bridge", "Capsule", [r * 0.07, r * 0.3, r * 0.07], pal("night_navy"), pos=(0, y + r * 0.05, z), rot=(0, 0, 90)),
            mesh("ArmL", "Capsule", [r * 0.07, r * 1.1, r * 0.07], pal("night_navy"), pos=(r * 0.66, y, z + r * 0.55),
                 rot=(90, 0, 0)),
            mesh("ArmR", "Capsule", [r * 0.07, r * 1.1, r * 0.07], pal("night_navy"), pos=(-r * 0.66, y, z + r * 0.55),
                 rot=(90, 0, 0))]


def face_mask(r):
    return [mesh("Cover", "RoundedBox", [r * 1.05, r * 0.62, r * 0.2], pal("sky_blue"), pos=(0, -r * 0.3, -r * 1.02),
                 radius=r * 0.09),
            mesh("Fold", "RoundedBox", [r * 0.95, r * 0.06, r * 0.22], pal("cream"), pos=(0, -r * 0.28, -r * 1.08),
                 radius=r * 0.02, outline=False),
            mesh("StrapL", "Capsule", [r * 0.06, r * 0.9, r * 0.06], pal("cream"), pos=(r * 0.7, -r * 0.2, -r * 0.55),
                 rot=(90, -35, 0), outline=False),
            mesh("StrapR", "Capsule", [r * 0.06, r * 0.9, r * 0.06], pal("cream"), pos=(-r * 0.7, -r * 0.2, -r * 0.55),
                 rot=(90, 35, 0), outline=False)]


def dummy(r):
    return [mesh("Shield", "RoundedCylinder", [r * 0.62, r * 0.12, r * 0.45], pal("sky_blue"), pos=(0, -r * 0.4, -r * 1.02),
                 rot=(90, 0, 0), radius=r * 0.05),
            mesh("Ring", "Torus", [r * 0.42, r * 0.1, r * 0.42], pal("bubblegum_pink"), pos=(0, -r * 0.4, -r * 1.12),
                 rot=(90, 0, 0))]


# ---------------------------------------------------------------------------------------------
# Clothes: each piece is cut for every body kind (its age variants) and sits in the container of
# its body part, which the rig's own clothes fill a little less.

def piece_shapes(piece, k, colour, trim):
    limb = k.limb
    upper, lower = k.arm * 0.5, k.arm * 0.5 - limb * 0.3
    thigh, shin = k.leg * 0.5, k.leg * 0.5 - limb * 0.35
    th = k.torso_h
    if piece == "bodyUp":
        return [mesh("Shape", "RoundedBox", [k.torso_w * 1.08, th + limb * 0.38, k.torso_d * 1.14], colour,
                     pos=(0, th / 2 + limb * 0.02, 0), radius=box([k.torso_w, th, k.torso_d], 0.45))]
    if piece in ("sleeveLeft", "sleeveRight"):
        return [mesh("Shape", "Capsule", [limb * 1.16, upper + limb * 0.5, limb * 1.16], colour, pos=(0, -upper / 2, 0))]
    if piece in ("sleeveLeftDw", "sleeveRightDw"):
        return [mesh("Shape", "Capsule", [limb * 1.04, lower + limb * 0.34, limb * 1.04], colour, pos=(0, -lower / 2, 0)),
                mesh("Cuff", "Capsule", [limb * 1.12, limb * 0.5, limb * 1.12], trim, pos=(0, -lower + limb * 0.12, 0))]
    if piece == "pelvis":
        return [mesh("Shape", "RoundedBox", [k.torso_w * 1.03, k.hip_h * 1.4, k.torso_d * 1.06], colour,
                     pos=(0, k.hip_h * 0.1, 0), radius=k.hip_h * 0.45)]
    if piece in ("legUpLeft", "legUpRight"):
        return [mesh("Shape", "Capsule", [limb * 1.26, thigh + limb * 0.56, limb * 1.26], colour, pos=(0, -thigh / 2, 0))]
    if piece in ("legDownLeft", "legDownRight"):
        return [mesh("Shape", "Capsule", [limb * 1.14, shin + limb * 0.44, limb * 1.14], colour, pos=(0, -shin / 2, 0))]
    if piece in ("footLeft", "footRight"):
        return [mesh("Shape", "RoundedBox", [limb * 1.38, limb * 0.88, limb * 2.04], colour, pos=(0, -limb * 0.08, -limb * 0.36),
                     radius=limb * 0.32),
                mesh("Sole", "RoundedBox", [limb * 1.42, limb * 0.24, limb * 2.08], trim, pos=(0, -limb * 0.46, -limb * 0.36),
                     radius=limb * 0.1)]
    if piece in ("bootLeft", "bootRight"):
        return piece_shapes("footLeft", k, colour, trim) + [
            mesh("Shaft", "RoundedCylinder", [limb * 1.22, limb * 1.5, limb * 1.22], colour, pos=(0, limb * 0.6, 0),
                 radius=limb * 0.2)]
    if piece == "skirt":
        return [mesh("Shape", "Cone", [k.torso_w * 1.62, k.leg * 0.52, k.torso_d * 1.7], colour, pos=(0, -k.leg * 0.2, 0),
                     top=0.62, radius=k.leg * 0.03),
                mesh("Hem", "Torus", [k.torso_w * 1.62, limb * 0.16, k.torso_d * 1.7], trim, pos=(0, -k.leg * 0.45, 0))]
    if piece == "cape":
        return [mesh("Cape", "RoundedBox", [k.torso_w * 1.2, th * 1.5, limb * 0.12], trim,
                     pos=(0, th * 0.25, k.torso_d * 0.62), rot=(-6, 0, 0), radius=limb * 0.05)]
    if piece == "star":
        return [mesh("Star", "Sphere", [k.torso_w * 0.3, k.torso_w * 0.3, limb * 0.16], trim,
                     pos=(0, th * 0.62, -k.torso_d * 0.58))]
    if piece == "hood":
        return [mesh("Hood", "Sphere", [k.torso_w * 0.9, th * 0.5, k.torso_d * 0.7], colour, pos=(0, th * 0.95, k.torso_d * 0.5))]
    if piece == "bib":
        return [mesh("Bib", "RoundedBox", [k.torso_w * 0.8, th * 0.72, k.torso_d * 1.18], colour,
                     pos=(0, th * 0.36, 0), radius=limb * 0.12),
                mesh("StrapL", "RoundedBox", [k.torso_w * 0.16, th * 0.5, k.torso_d * 1.2], colour,
                     pos=(k.torso_w * 0.3, th * 0.82, 0), radius=limb * 0.05),
                mesh("StrapR", "RoundedBox", [k.torso_w * 0.16, th * 0.5, k.torso_d * 1.2], colour,
                     pos=(-k.torso_w * 0.3, th * 0.82, 0), radius=limb * 0.05),
                mesh("ButtonL", "Sphere", [limb * 0.3] * 3, trim, pos=(k.torso_w * 0.3, th * 0.62, -k.torso_d * 0.6)),
                mesh("ButtonR", "Sphere", [limb * 0.3] * 3, trim, pos=(-k.torso_w * 0.3, th * 0.62, -k.torso_d * 0.6))]
    raise KeyError(piece)


def pieces(name, layout, kinds):
    """The pieces group: one object per piece setting, each with its age variants."""
    kids = []
    refs = {}
    for setting, parts in layout.items():
        variants = []
        for age, kind in kinds:
            k = KINDS[kind]
            shapes = []
            for part, colour, trim in parts:
                shapes += [dict(s, name="%s%s" % (s["name"], i) if i else s["name"]) for i, s in
                           enumerate(piece_shapes(part, k, colour, trim))]
            # Names stay unique within a variant.
            seen = {}
            for s in shapes:
                n = s["name"]
                seen[n] = seen.get(n, 0) + 1
                if seen[n] > 1:
                    s["name"] = "%s%d" % (n, seen[n])
            variants.append(obj(age, children=shapes, active=(age == kinds[0][0])))
        pid = name[0].lower() + name[1:] + setting[0].upper() + setting[1:]
        kids.append(with_id(obj(setting, components=[{"type": "ShowVariantForCharacterAge", "variantWhenFree": kinds[0][0]}],
                                children=variants), pid))
        refs[setting] = "#" + pid
    gid = name[0].lower() + name[1:] + "Parts"
    return with_id(obj("Parts", children=kids), gid), refs, "#" + gid


def folded(colour, trim, kind):
    """The look of a piece of clothing while it is not worn."""
    if kind == "shoes":
        return [mesh("ShoeL", "RoundedBox", [0.13, 0.1, 0.26], colour, pos=(0.08, 0.05, 0), radius=0.04),
                mesh("ShoeR", "RoundedBox", [0.13, 0.1, 0.26], colour, pos=(-0.08, 0.05, 0.02), rot=(0, 8, 0), radius=0.04),
                mesh("SoleL", "RoundedBox", [0.14, 0.03, 0.27], trim, pos=(0.08, 0.0, 0), radius=0.012),
                mesh("SoleR", "RoundedBox", [0.14, 0.03, 0.27], trim, pos=(-0.08, 0.0, 0.02), rot=(0, 8, 0), radius=0.012)]
    if kind == "boots":
        return folded(colour, trim, "shoes") + [
            mesh("ShaftL", "RoundedCylinder", [0.12, 0.16, 0.12], colour, pos=(0.08, 0.16, 0.05), radius=0.03),
            mesh("ShaftR", "RoundedCylinder", [0.12, 0.16, 0.12], colour, pos=(-0.08, 0.16, 0.07), radius=0.03)]
    if kind == "skirt":
        return [mesh("Skirt", "Cone", [0.4, 0.12, 0.34], colour, pos=(0, 0.06, 0), top=0.7, radius=0.02),
                mesh("Hem", "Torus", [0.4, 0.03, 0.34], trim, pos=(0, 0.01, 0))]
    stack = [mesh("Fold", "RoundedBox", [0.42, 0.1, 0.32], colour, pos=(0, 0.05, 0), radius=0.035),
             mesh("Top", "RoundedBox", [0.38, 0.06, 0.28], colour, pos=(0, 0.12, 0.005), radius=0.025)]
    if kind == "top":
        stack.append(mesh("Collar", "Torus", [0.14, 0.035, 0.09], trim, pos=(0, 0.155, -0.06)))
    elif kind == "bottom":
        stack.append(mesh("Seam", "RoundedBox", [0.03, 0.02, 0.26], trim, pos=(0, 0.155, 0), radius=0.008, outline=False))
    elif kind == "whole":
        stack.append(mesh("Badge", "Sphere", [0.1, 0.03, 0.1], trim, pos=(0, 0.16, -0.04)))
    return stack


def clothes(name, body_part, kind, layout, colour, trim, baby=False):
    kinds = [("Baby", "baby")] if baby else CLOTHES_KINDS
    group, refs, gid = pieces(name, layout, kinds)
    settings = {"type": "OutfitProperty", "bodyPart": body_part, "outfitPartsGroup": gid}
    if baby:
        settings["restrictCharacterAge"] = "Baby"
    settings.update(refs)
    view = folded(colour, trim, kind)
    height = 0.3 if kind == "boots" else 0.2
    tap = "shoeTap" if kind in ("shoes", "boots") else "clothesFold"
    return item(name, view, [0.44, height, 0.34], [0, height / 2, 0], [settings], "sounds/props/%s.wav" % tap,
                extra=[group])


def sleeves(colour, trim):
    return {"sleeveLeft": [("sleeveLeft", colour, trim)], "sleeveRight": [("sleeveRight", colour, trim)],
            "sleeveLeftDw": [("sleeveLeftDw", colour, trim)], "sleeveRightDw": [("sleeveRightDw", colour, trim)]}


def legs(colour, trim, down=True):
    out = {"legUpLeft": [("legUpLeft", colour, trim)], "legUpRight": [("legUpRight", colour, trim)]}
    if down:
        out.update({"legDownLeft": [("legDownLeft", colour, trim)], "legDownRight": [("legDownRight", colour, trim)]})
    return out


def wardrobe_clothes():
    """The clothes, by shelf from the bottom: shoes, bottoms, tops, whole-body outfits."""
    red, yellow, teal, navy = pal("tomato_red"), pal("sunflower_yellow"), pal("teal"), pal("night_navy")
    cream, pink, lav, sky = pal("cream"), pal("bubblegum_pink"), pal("lavender"), pal("sky_blue")
    wood, green, orange = pal("wood_brown"), pal("grass_green"), pal("tangerine")
    return [
        [clothes("Sneakers", "Feet", "shoes", {"footLeft": [("footLeft", red, cream)], "footRight": [("footRight", red, cream)]},
                 red, cream),
         clothes("Boots", "Feet", "boots", {"footLeft": [("bootLeft", wood, navy)], "footRight": [("bootRight", wood, navy)]},
                 wood, navy),
         clothes("Booties", "Feet", "shoes", {"footLeft": [("footLeft", pink, cream)], "footRight": [("footRight", pink, cream)]},
                 pink, cream, baby=True)],
        [clothes("Trousers", "BodyBottom", "bottom", dict({"pelvis": [("pelvis", green, navy)]}, **legs(green, navy)), green, navy),
         clothes("Shorts", "BodyBottom", "bottom", dict({"pelvis": [("pelvis", orange, cream)]}, **legs(orange, cream, False)),
                 orange, cream),
         clothes("Skirt", "BodyBottom", "skirt", {"pelvis": [("pelvis", pink, lav)], "skirt": [("skirt", pink, lav)]}, pink, lav)],
        [clothes("Sweater", "BodyTop", "top", dict({"bodyUp": [("bodyUp", red, yellow), ("star", red, yellow)]},
                                                   **sleeves(red, yellow)), red, yellow),
         clothes("Hoodie", "BodyTop", "top", dict({"bodyUp": [("bodyUp", teal, cream), ("hood", teal, cream)]},
                                                  **sleeves(teal, cream)), teal, cream),
         clothes("Romper", "WholeBody", "whole", dict({"bodyUp": [("bodyUp", sky, yellow), ("star", sky, yellow)],
                                                       "pelvis": [("pelvis", sky, yellow)]},
                                                      **sleeves(sky, yellow), **legs(sky, yellow)), sky, yellow, baby=True)],
        [clothes("Overalls", "WholeBody", "whole", dict({"bodyUp": [("bodyUp", cream, sky), ("bib", sky, yellow)],
                                                         "pelvis": [("pelvis", sky, yellow)]},
                                                        **sleeves(cream, sky), **legs(sky, yellow)), sky, yellow),
         clothes("Dress", "WholeBody", "whole", dict({"bodyUp": [("bodyUp", lav, pink)], "pelvis": [("pelvis", lav, pink)],
                                                      "skirt": [("skirt", lav, pink)]}, **sleeves(lav, pink)), lav, pink),
         clothes("HeroSuit", "WholeBody", "whole", dict({"bodyUp": [("bodyUp", red, yellow), ("cape", red, yellow),
                                                                    ("star", red, yellow)],
                                                         "pelvis": [("pelvis", red, yellow)]},
                                                        **sleeves(red, yellow), **legs(red, yellow)), red, yellow)],
    ]


# ---------------------------------------------------------------------------------------------
# Things to hold, at the hand's centre

def held(name, view, size, center, on, off, age=None, rotation=None, position=(0, 0, 0)):
    settings = {"type": "WearableProperty", "allowedBodyPart": ["RightArm", "LeftArm"], "positionOnWearing": r3(position)}
    if age:
        settings["allowedCharacterAge"] = age
    if rotation:
        settings["rotationOnWearing"] = r3(rotation)
    return item(name, view, size, center, [settings, wearing_sounds(on, off)], "sounds/props/%s.wav" % on)


def things_to_hold():
    # Long enough to float above the head of whoever holds it.
    balloon = [mesh("String", "Capsule", [0.012, 1.02, 0.012], pal("cream"), pos=(0, 0.51, 0), outline=False),
               mesh("Knot", "Cone", [0.06, 0.05, 0.06], pal("tomato_red"), pos=(0, 1.04, 0), top=0.3),
               mesh("Balloon", "Sphere", [0.34, 0.4, 0.34], pal("tomato_red"), pos=(0, 1.25, 0)),
               mesh("Shine", "Sphere", [0.07, 0.1, 0.04], pal("cream"), pos=(-0.07, 1.33, -0.15), outline=False)]
    rattle = [mesh("Handle", "Capsule", [0.05, 0.2, 0.05], pal("sunflower_yellow"), pos=(0, 0.1, 0)),
              mesh("Ball", "Sphere", [0.16] * 3, pal("bubblegum_pink"), pos=(0, 0.26, 0)),
              mesh("Ring", "Torus", [0.2, 0.03, 0.2], pal("teal"), pos=(0, 0.26, 0), rot=(90, 0, 0)),
              mesh("End", "Sphere", [0.08] * 3, pal("teal"), pos=(0, 0.0, 0))]
    phone = [mesh("Case", "RoundedBox", [0.1, 0.19, 0.025], pal("night_navy"), pos=(0, 0.1, 0), radius=0.012),
             mesh("Screen", "RoundedBox", [0.082, 0.14, 0.01], pal("teal"), pos=(0, 0.108, -0.012), radius=0.006, outline=False),
             mesh("Button", "Sphere", [0.02, 0.02, 0.01], pal("cream"), pos=(0, 0.025, -0.013), outline=False)]
    book = [mesh("Cover", "RoundedBox", [0.24, 0.3, 0.06], pal("grass_green"), pos=(0, 0.15, 0), radius=0.015),
            mesh("Pages", "RoundedBox", [0.22, 0.28, 0.045], pal("cream"), pos=(0.012, 0.15, 0), radius=0.008, outline=False),
            mesh("Heart", "Sphere", [0.09, 0.08, 0.02], pal("tomato_red"), pos=(0, 0.18, -0.032), outline=False)]
    return [held("Balloon", balloon, [0.36, 1.46, 0.36], [0, 0.73, 0], "balloonSqueak", "balloonSqueak"),
            held("Rattle", rattle, [0.22, 0.34, 0.22], [0, 0.15, 0], "toyRattle", "toyRattle", age="Baby"),
            held("Phone", phone, [0.12, 0.2, 0.04], [0, 0.1, 0], "phoneRing", "phoneRing", age="Teen", position=(0, -0.05, -0.05)),
            held("Book", book, [0.26, 0.32, 0.07], [0, 0.15, 0], "bookPage", "bookPage", position=(0, -0.1, -0.06),
                 rotation=(10, 0, 0))]


def head_things():
    return [
        head_wearable("Beanie", ["Head"], beanie, "hatOn", "hatOff", hat=False),
        head_wearable("TopHat", ["Head"], top_hat, "hatOn", "hatOff", hat=False),
        head_wearable("ChefHat", ["Head"], chef_hat, "hatOn", "hatOff", hat=False),
        head_wearable("Cap", ["Head"], cap, "hatOn", "hatOff", hat=True),
        head_wearable("Crown", ["Head"], crown, "hatOn", "hatOff", hat=True),
        head_wearable("PartyHat", ["Head"], party_hat, "hatOn", "hatOff", hat=True),
        head_wearable("Glasses", ["Face"], glasses, "glassesOn", "hatOff"),
        head_wearable("FaceMask", ["Face"], face_mask, "maskOn", "hatOff"),
        head_wearable("Dummy", ["Mouth"], dummy, "dummyOn", "hatOff"),
    ]


ITEM_FOLDERS = {}


def write_items():
    """Every item as a template of its own, so the wardrobe, the shelf and the dressed-up scene share them."""
    for shelf in wardrobe_clothes():
        for c in shelf:
            ITEM_FOLDERS[c["name"]] = "clothes"
            write("templates/looks/clothes/%s.json" % snake(c["name"]), c, "%s, cut for every body (%s)" % (c["name"], HEADER_NOTE))
    for t in head_things():
        ITEM_FOLDERS[t["name"]] = "wear"
        write("templates/looks/wear/%s.json" % snake(t["name"]), t, "%s, fitted to every head (%s)" % (t["name"], HEADER_NOTE))
    for t in things_to_hold():
        ITEM_FOLDERS[t["name"]] = "hold"
        write("templates/looks/hold/%s.json" % snake(t["name"]), t, "%s, to hold in a hand (%s)" % (t["name"], HEADER_NOTE))


def snake(name):
    return "".join("_" + ch.lower() if ch.isupper() and i else ch.lower() for i, ch in enumerate(name))


def instance(name, pos, rot=None, id_=None):
    o = {"template": "templates/looks/%s/%s.json" % (ITEM_FOLDERS[name], snake(name)), "name": name,
         "transform": {"position": r3(pos)}}
    if rot:
        o["transform"]["rotation"] = r3(rot)
    if id_:
        o["id"] = id_
    return o


# ---------------------------------------------------------------------------------------------
# Furniture

def shelf_collider(name, pos, size):
    return obj(name, pos, layer=14, components=[{"type": "BoxCollider", "size": r3(size)}])


def door(name, x, width, height, depth, side):
    """A wardrobe door swung open on its hinge; a tap swings it a little further and back, with a creak."""
    did = "wardrobeDoor" + name
    panel = with_id(obj("Panel", children=[
        mesh("Leaf", "RoundedBox", [width, height, depth], pal("wood_brown"), pos=(side * width / 2, 0, 0), radius=0.03),
        mesh("Inset", "RoundedBox", [width * 0.7, height * 0.78, depth * 0.4], pal("tangerine"),
             pos=(side * width / 2, 0, -depth * 0.5), radius=0.03, outline=False),
        mesh("Knob", "Sphere", [0.07] * 3, pal("sunflower_yellow"), pos=(side * width * 0.86, 0, -depth * 0.9))]), did)
    return obj(name, (x, height / 2 + 0.1, -0.32), rot=(0, side * 115, 0), children=[panel], components=[
        {"type": "BoxCollider", "size": r3([width, height, 0.12]), "center": r3([side * width / 2, 0, 0]), "isTrigger": True},
        {"type": "TapReaction", "cooldownTime": 0.6},
        {"type": "FeedbackActionSwing", "target": "#" + did, "rotation": [0, side * 15, 0], "duration": 0.5, "delay": 0.15},
        {"type": "FeedbackActionPlayAudioClip", "clips": ["sounds/props/wardrobeDoor.wav"]}], layer=8)


def write_wardrobe():
    w, h, d = 1.56, 2.2, 0.62
    wood, light = pal("wood_brown"), pal("cream")
    rows = [0.12, 0.62, 1.12, 1.62]
    parts = [mesh("Back", "RoundedBox", [w, h, 0.06], wood, pos=(0, h / 2, d / 2 - 0.03), radius=0.02),
             mesh("Inside", "RoundedBox", [w - 0.12, h - 0.14, 0.02], light, pos=(0, h / 2, d / 2 - 0.07), radius=0.0,
                  outline=False),
             mesh("SideL", "RoundedBox", [0.06, h, d], wood, pos=(-w / 2 + 0.03, h / 2, 0), radius=0.02),
             mesh("SideR", "RoundedBox", [0.06, h, d], wood, pos=(w / 2 - 0.03, h / 2, 0), radius=0.02),
             mesh("Top", "RoundedBox", [w + 0.08, 0.08, d + 0.06], wood, pos=(0, h + 0.04, 0), radius=0.03),
             mesh("Crest", "RoundedBox", [w * 0.5, 0.16, 0.05], pal("tangerine"), pos=(0, h + 0.14, d / 2 - 0.04), radius=0.05)]
    for i, y in enumerate(rows):
        parts.append(mesh("Shelf%d" % i, "RoundedBox", [w - 0.1, 0.05, d - 0.06], wood, pos=(0, y, 0), radius=0.015))
    for i, x in enumerate((-0.5, 0.5)):
        parts.append(mesh("Foot%d" % i, "Sphere", [0.12, 0.08, 0.12], pal("wood_brown"), pos=(x * (w - 0.2), 0.04, -d * 0.3)))
    solids = [shelf_collider("Shelf%dCollider" % i, (0, y, 0), [w - 0.1, 0.05, d - 0.06]) for i, y in enumerate(rows)]
    solids += [obj("Walls", components=[
        {"type": "BoxCollider", "size": [w, h, 0.06], "center": r3([0, h / 2, d / 2 - 0.03])},
        {"type": "BoxCollider", "size": [0.06, h, d], "center": r3([-w / 2 + 0.03, h / 2, 0])},
        {"type": "BoxCollider", "size": [0.06, h, d], "center": r3([w / 2 - 0.03, h / 2, 0])}])]
    doors = [door("DoorL", -w / 2, w / 2, h - 0.2, 0.05, 1), door("DoorR", w / 2, w / 2, h - 0.2, 0.05, -1)]
    items = []
    for row, shelf in zip(rows, wardrobe_clothes()):
        for i, c in enumerate(shelf):
            items.append(instance(c["name"], ((i - 1) * 0.46, row + 0.03, -0.02)))
    write("templates/home/wardrobe.json", obj("Wardrobe", children=[obj("Mesh", children=parts)] + solids + doors +
                                              [obj("Clothes", children=items)]),
          "a wardrobe of clothes for every body, its doors open; shoes below, whole-body outfits on top (%s)" % HEADER_NOTE)


def write_hat_shelf():
    w, h, d = 1.7, 1.7, 0.5
    wood = pal("wood_brown")
    rows = [0.1, 0.7, 1.3]
    parts = [mesh("Back", "RoundedBox", [w, h, 0.05], pal("lavender"), pos=(0, h / 2, d / 2), radius=0.02),
             mesh("SideL", "RoundedBox", [0.06, h, d], wood, pos=(-w / 2, h / 2, 0), radius=0.02),
             mesh("SideR", "RoundedBox", [0.06, h, d], wood, pos=(w / 2, h / 2, 0), radius=0.02)]
    for i, y in enumerate(rows):
        parts.append(mesh("Board%d" % i, "RoundedBox", [w, 0.05, d], wood, pos=(0, y, 0), radius=0.015))
    parts.append(mesh("Mirror", "RoundedCylinder", [0.5, 0.03, 0.62], pal("sky_blue"), pos=(0, h + 0.36, d / 2),
                      rot=(90, 0, 0), radius=0.01))
    parts.append(mesh("Frame", "Torus", [0.56, 0.05, 0.68], pal("sunflower_yellow"), pos=(0, h + 0.36, d / 2 - 0.01),
                      rot=(90, 0, 0)))
    solids = [shelf_collider("Board%dCollider" % i, (0, y, 0), [w, 0.05, d]) for i, y in enumerate(rows)]
    items = []
    layout = [["Glasses", "FaceMask", "Dummy", "Phone", "Book", "Rattle"], ["Cap", "Crown", "PartyHat"],
              ["Beanie", "TopHat", "ChefHat"]]
    for row, names in zip(rows, layout):
        gap = w / (len(names) + 0.3)
        for i, name in enumerate(names):
            items.append(instance(name, ((i - (len(names) - 1) / 2) * gap, row + 0.03, -0.02)))
    items.append(instance("Balloon", (w / 2 + 0.35, 0.0, -0.1)))
    write("templates/home/hat_shelf.json", obj("HatShelf", children=[obj("Mesh", children=parts)] + solids +
                                               [obj("Things", children=items)]),
          "a shelf of hats, glasses, a face mask, a dummy and things to hold, with a mirror (%s)" % HEADER_NOTE)


def write_cubicle():
    w, h, d = 1.15, 2.05, 0.95
    wood, pink = pal("wood_brown"), pal("bubblegum_pink")
    parts = [mesh("Floor", "RoundedBox", [w, 0.06, d], pal("teal"), pos=(0, 0.03, 0), radius=0.02),
             mesh("Back", "RoundedBox", [w, h, 0.06], pal("cream"), pos=(0, h / 2, d / 2), radius=0.02),
             mesh("SideL", "RoundedBox", [0.06, h, d], pal("sky_blue"), pos=(-w / 2, h / 2, 0), radius=0.02),
             mesh("SideR", "RoundedBox", [0.06, h, d], pal("sky_blue"), pos=(w / 2, h / 2, 0), radius=0.02),
             mesh("Rail", "Capsule", [0.05, w, 0.05], wood, pos=(0, h, -d / 2), rot=(0, 0, 90)),
             mesh("Roof", "RoundedBox", [w + 0.1, 0.08, d + 0.1], pal("sky_blue"), pos=(0, h + 0.04, 0), radius=0.03),
             mesh("Mirror", "RoundedBox", [0.4, 0.9, 0.02], pal("sky_blue"), pos=(0, 1.2, d / 2 - 0.04), radius=0.01,
                  outline=False),
             mesh("MirrorFrame", "RoundedBox", [0.46, 0.96, 0.02], pal("sunflower_yellow"), pos=(0, 1.2, d / 2 - 0.03),
                  radius=0.02),
             mesh("Hook", "Capsule", [0.04, 0.14, 0.04], wood, pos=(w / 2 - 0.04, 1.5, 0.2), rot=(0, 0, 90))]
    for i in range(4):
        parts.append(mesh("Fold%d" % i, "Capsule", [0.12, h - 0.3, 0.12], pink, pos=(-w / 2 + 0.1 + i * 0.09, h / 2 + 0.05, -d / 2 + 0.02)))
    lamp_base = mesh("LampBase", "RoundedCylinder", [0.22, 0.06, 0.22], pal("warm_grey"), pos=(0, h + 0.1, -d / 2 + 0.1),
                     radius=0.02)
    busy = mesh("Busy", "Sphere", [0.2] * 3, pal("tomato_red"), pos=(0, h + 0.22, -d / 2 + 0.1), active=False)
    free = mesh("Free", "Sphere", [0.2] * 3, pal("grass_green"), pos=(0, h + 0.22, -d / 2 + 0.1))
    pose = with_id(obj("Pose", (0, 0.06, 0.05)), "cubiclePose")
    touch = with_id(obj("TouchArea", layer=8, components=[
        {"type": "BoxCollider", "size": [w - 0.1, h - 0.3, d - 0.1], "center": r3([0, (h - 0.3) / 2 + 0.1, 0]), "isTrigger": True},
        {"type": "LogicLockerCollider", "targetCollider": "#cubicleTouch"},
        {"type": "CharacterCaptorTouchDetector"}]), "cubicleTouch")
    captor = obj("Captor", layer=13, components=[
        {"type": "BoxCollider", "size": [w, h, d + 0.4], "center": r3([0, h / 2, -0.1]), "isTrigger": True},
        {"type": "CharacterCaptor", "capturedCharacterState": "Idle", "transformParentWhenCaptured": "#cubiclePose",
         "capturedCharacterRotation": [0, 0, 0], "allowGrabInteractables": True, "showCharacterShadow": True,
         "characterAges": ["Adult", "Teen", "Kid", "Baby"], "deltaOnReleasing": [0, 0, -0.9]},
        {"type": "DressingRoomCharacterReceiver", "busyLightView": "#cubicleBusy", "emptyLightView": "#cubicleFree"},
        {"type": "PlayClipOnCharacterCaptured", "onCharacterCapturedClip": "sounds/props/curtainSwish.wav",
         "onCharacterReleasedClip": "sounds/props/seatLeave.wav"}], children=[pose, touch])
    busy["id"], free["id"] = "cubicleBusy", "cubicleFree"
    solids = [obj("Walls", components=[
        {"type": "BoxCollider", "size": [w, h, 0.06], "center": r3([0, h / 2, d / 2])},
        {"type": "BoxCollider", "size": [0.06, h, d], "center": r3([-w / 2, h / 2, 0])},
        {"type": "BoxCollider", "size": [0.06, h, d], "center": r3([w / 2, h / 2, 0])}])]
    write("templates/home/changing_cubicle.json",
          obj("ChangingCubicle", children=[obj("Mesh", children=parts + [lamp_base, busy, free])] + solids + [captor]),
          "a changing cubicle: a character put in it is dressed there; its lamp is red while someone is inside (%s)" % HEADER_NOTE)


# ---------------------------------------------------------------------------------------------
# The grooming tools: each with the node that moves while it works (the Tool) under its view

def tool(name, meshes, size, center, component, tap, particles=None):
    tid = name[0].lower() + name[1:] + "Tool"
    tool_node = with_id(obj("Tool", children=meshes + ([particles] if particles else [])), tid)
    component = dict(component, target="#" + tid)
    return item(name, [tool_node], size, center, [component], "sounds/props/%s.wav" % tap, mass=0.2)


def mist(name, colour, at, rate=40, speed=1.2, size=0.07, gravity=0.0, cone=18, turn=(0, 180, 0)):
    o = obj(name, at, rot=turn, components=[{"type": "ParticleSystem", "playOnAwake": False, "looping": True, "duration": 1.0,
                                             "startColor": colour, "startLifetime": 0.55, "startSpeed": speed,
                                             "startSize": size, "gravityModifier": gravity, "rateOverTime": rate,
                                             "maxParticles": 60, "shape": "Cone", "coneAngle": cone, "shapeRadius": 0.02,
                                             "worldSpace": True}])
    o["id"] = name[0].lower() + name[1:]
    return o


def grooming_tools():
    brush = tool("Hairbrush", [
        mesh("Handle", "Capsule", [0.06, 0.26, 0.06], pal("bubblegum_pink"), pos=(0, 0.13, 0)),
        mesh("Head", "RoundedBox", [0.15, 0.2, 0.06], pal("bubblegum_pink"), pos=(0, 0.36, 0), radius=0.025),
        mesh("Bristles", "RoundedBox", [0.12, 0.17, 0.05], pal("cream"), pos=(0, 0.36, -0.045), radius=0.015)],
        [0.16, 0.48, 0.12], [0, 0.24, 0], {"type": "HairBrushCharacterInteraction", "stepAudioClip": "sounds/props/brushStep.wav"},
        "brushStep")
    spray = tool("HairColourSpray", [
        mesh("Can", "RoundedCylinder", [0.14, 0.3, 0.14], pal("lavender"), pos=(0, 0.15, 0), radius=0.03),
        mesh("BandA", "RoundedCylinder", [0.145, 0.04, 0.145], pal("teal"), pos=(0, 0.12, 0), radius=0.01, outline=False),
        mesh("BandB", "RoundedCylinder", [0.145, 0.04, 0.145], pal("sunflower_yellow"), pos=(0, 0.17, 0), radius=0.01,
             outline=False),
        mesh("BandC", "RoundedCylinder", [0.145, 0.04, 0.145], pal("bubblegum_pink"), pos=(0, 0.22, 0), radius=0.01,
             outline=False),
        mesh("Cap", "RoundedCylinder", [0.1, 0.07, 0.1], pal("tomato_red"), pos=(0, 0.335, 0), radius=0.02),
        mesh("Nozzle", "RoundedBox", [0.04, 0.03, 0.05], pal("cream"), pos=(0, 0.34, -0.06), radius=0.01)],
        [0.16, 0.38, 0.16], [0, 0.19, 0], {"type": "ChangeHairColorOnDrag", "particles": "#hairColourMist",
                                           "clip": "sounds/props/sprayHiss.wav"},
        "spray", mist("HairColourMist", "#FF8FB8", (0, 0.34, -0.09)))
    sunscreen = tool("Sunscreen", [
        mesh("Bottle", "RoundedBox", [0.15, 0.26, 0.08], pal("sunflower_yellow"), pos=(0, 0.13, 0), radius=0.03),
        mesh("Cap", "RoundedCylinder", [0.07, 0.06, 0.07], pal("tangerine"), pos=(0, 0.29, 0), radius=0.015),
        mesh("Sun", "Sphere", [0.07, 0.07, 0.02], pal("tangerine"), pos=(0, 0.15, -0.042), outline=False)],
        [0.17, 0.34, 0.1], [0, 0.16, 0], {"type": "SunscreenCharacterInteraction", "particles": "#sunscreenCream"},
        "creamSquirt", mist("SunscreenCream", "#FFF3D6", (0, 0.33, 0), rate=18, speed=0.8, size=0.09, gravity=0.6,
                            turn=(-90, 0, 0)))
    shaver = tool("Shaver", [
        mesh("Body", "Capsule", [0.09, 0.26, 0.07], pal("night_navy"), pos=(0, 0.13, 0)),
        mesh("Head", "RoundedBox", [0.12, 0.05, 0.07], pal("warm_grey"), pos=(0, 0.28, 0), radius=0.02),
        mesh("Button", "Sphere", [0.035, 0.035, 0.02], pal("teal"), pos=(0, 0.15, -0.036), outline=False)],
        [0.13, 0.32, 0.09], [0, 0.16, 0], {"type": "ShaverCharacterInteraction", "clip": "sounds/props/shaverBuzz.wav"},
        "shaverBuzz")
    toothbrush = tool("Toothbrush", [
        mesh("Handle", "Capsule", [0.035, 0.3, 0.035], pal("teal"), pos=(0, 0.15, 0)),
        mesh("Head", "RoundedBox", [0.04, 0.07, 0.03], pal("teal"), pos=(0, 0.33, 0), radius=0.01),
        mesh("Bristles", "RoundedBox", [0.035, 0.06, 0.03], pal("cream"), pos=(0, 0.33, -0.025), radius=0.008),
        mesh("Paste", "Capsule", [0.025, 0.06, 0.025], pal("sky_blue"), pos=(0, 0.33, -0.045), rot=(0, 0, 0), outline=False)],
        [0.08, 0.38, 0.06], [0, 0.19, 0], {"type": "Toothbrush", "particles": "#toothbrushFoam",
                                           "startPosition": [-0.05, 0, 0], "endPosition": [0.05, 0, 0]},
        "toothbrushTap", mist("ToothbrushFoam", "#B5E8FF", (0, 0.33, -0.05), rate=24, speed=0.5, size=0.06, gravity=-0.2,
                              cone=60))
    return [brush, spray, sunscreen, shaver, toothbrush]


def write_grooming():
    w, h, d = 1.3, 0.86, 0.5
    parts = [mesh("Cabinet", "RoundedBox", [w, h, d], pal("cream"), pos=(0, h / 2, 0), radius=0.05),
             mesh("DoorL", "RoundedBox", [w / 2 - 0.06, h - 0.16, 0.03], pal("sky_blue"), pos=(-w / 4, h / 2, -d / 2),
                  radius=0.02),
             mesh("DoorR", "RoundedBox", [w / 2 - 0.06, h - 0.16, 0.03], pal("sky_blue"), pos=(w / 4, h / 2, -d / 2),
                  radius=0.02),
             mesh("KnobL", "Sphere", [0.05] * 3, pal("sunflower_yellow"), pos=(-0.06, h / 2, -d / 2 - 0.02)),
             mesh("KnobR", "Sphere", [0.05] * 3, pal("sunflower_yellow"), pos=(0.06, h / 2, -d / 2 - 0.02)),
             mesh("Top", "RoundedBox", [w + 0.06, 0.05, d + 0.04], pal("teal"), pos=(0, h + 0.025, 0), radius=0.02),
             mesh("Cup", "RoundedCylinder", [0.12, 0.14, 0.12], pal("bubblegum_pink"), pos=(w / 2 - 0.12, h + 0.12, 0.12),
                  radius=0.02),
             mesh("Mirror", "RoundedBox", [0.9, 0.8, 0.03], pal("sky_blue"), pos=(0, h + 0.75, d / 2 - 0.02), radius=0.08,
                  outline=False),
             mesh("MirrorFrame", "RoundedBox", [0.98, 0.88, 0.03], pal("bubblegum_pink"), pos=(0, h + 0.75, d / 2 - 0.01),
                  radius=0.1),
             mesh("Shine", "RoundedBox", [0.12, 0.4, 0.01], pal("cream"), pos=(-0.25, h + 0.85, d / 2 - 0.04), rot=(0, 0, -20),
                  radius=0.02, outline=False)]
    solid = obj("Solid", components=[{"type": "BoxCollider", "size": r3([w, h + 0.05, d]), "center": r3([0, (h + 0.05) / 2, 0])}],
                layer=14)
    tools = grooming_tools()
    placed = []
    for i, t in enumerate(tools):
        write("templates/looks/grooming/%s.json" % snake(t["name"]), t, "%s, a grooming tool (%s)" % (t["name"], HEADER_NOTE))
        placed.append({"template": "templates/looks/grooming/%s.json" % snake(t["name"]), "name": t["name"],
                       "transform": {"position": r3([(i - 2) * 0.24, h + 0.06, -0.05])}})
    write("templates/home/grooming_tools.json", obj("GroomingTools", children=[obj("Mesh", children=parts), solid,
                                                                               obj("Tools", children=placed)]),
          "the bathroom's grooming tools on a vanity: hairbrush, hair-colour spray, sunscreen, shaver, toothbrush (%s)"
          % HEADER_NOTE)


# ---------------------------------------------------------------------------------------------
# The cast dressed up, for looking at the looks (dovrel --scene DressUp)

DRESSED = [
    # name, starting outfit items, starting wearables
    ("Mara", ["Dress"], ["Crown", "Balloon"]),
    ("Tobin", ["Overalls", "Boots"], ["Cap"]),
    ("Rosa", ["Sweater", "Skirt"], ["Glasses", "Book"]),
    ("Dag", ["HeroSuit"], ["TopHat"]),
    ("Ilse", ["Hoodie", "Trousers", "Sneakers"], ["FaceMask"]),
    ("Bolt", [], ["ChefHat"]),
    ("Juna", ["Hoodie", "Shorts"], ["Phone"]),
    ("Kofi", ["Sweater", "Trousers"], ["Beanie"]),
    ("Pip", ["Overalls", "Sneakers"], ["PartyHat"]),
    ("Nell", ["Dress"], ["Crown"]),
    ("Bibi", ["Romper", "Booties"], ["Dummy", "Rattle"]),
    ("Miso", [], ["PartyHat"]),
    ("Waffles", [], ["Cap"]),
    ("Truffle", [], ["Crown"]),
]


def write_dress_up():
    back = ["Mara", "Tobin", "Rosa", "Dag", "Ilse", "Bolt", "Juna", "Kofi"]
    front = ["Pip", "Nell", "Bibi", "Miso", "Waffles", "Truffle"]
    looks_of = {name: (outfit, wear) for name, outfit, wear in DRESSED}
    people, things = [], []
    for names, z, gap in ((back, 1.2, 1.15), (front, -0.6, 1.25)):
        for i, name in enumerate(names):
            x = (i - (len(names) - 1) / 2) * gap
            outfit, wear = looks_of[name]
            ids = []
            for n, thing in enumerate(outfit + wear):
                id_ = "%s%s" % (name.lower(), thing)
                ids.append("#" + id_)
                things.append(instance(thing, (x + 0.3 * n, 0.0, z - 3.0), id_=id_))
            settings = {}
            if outfit:
                settings["startingOutfit"] = ids[:len(outfit)]
            if wear:
                settings["startingWearables"] = ids[len(outfit):]
            person = {"template": "templates/characters/%s.json" % name.lower(), "name": name,
                      "transform": {"position": r3([x, 0, z])}}
            if name in ("Miso", "Waffles", "Truffle"):
                # Animals have no wardrobe: their hats are handed over once they are up.
                person["components"] = [{"type": "CharacterOutfit", "isAllowedToChangeOutfit": False,
                                         "startingWearables": settings["startingWearables"]}]
            else:
                person["overrides"] = {".": {"components": {"CharacterOutfit": settings}}}
            people.append(person)
    scene = {"objects": [
        {"name": "Manager", "components": [{"type": "GameManager", "soundKit": "Kit"}]},
        {"name": "Kit", "components": [{"type": "SoundKit"}]},
        {"name": "Lighting", "components": [{"type": "LightingSettings", "ambientColor": "#8C96A8",
                                             "skyMaterial": "materials/sky.json"}]},
        {"name": "Sun", "transform": {"rotation": [50, -35, 0]},
         "components": [{"type": "Light", "color": "#FFF2DD", "intensity": 0.65, "shadows": "Hard"}]},
        {"name": "Camera", "transform": {"position": [0, 2.2, -7.4], "rotation": [11, 0, 0]},
         "components": [{"type": "Camera", "fieldOfView": 40}, {"type": "CameraRendering", "clear": "Sky"}]},
        obj("Floor", layer=14, components=[{"type": "BoxCollider", "size": [20, 1, 12], "center": [0, -0.5, 0]}],
            children=[mesh("Mesh", "RoundedBox", [20, 1, 12], pal("cream"), pos=(0, -0.5, 0), radius=0.0, outline=False)]),
        obj("Wall", (0, 2, 3.5), children=[mesh("Mesh", "RoundedBox", [20, 4, 0.3], pal("sky_blue"), radius=0.0,
                                                outline=False)]),
        obj("Things", children=things),
    ] + people}
    write("scenes/dress_up.json", scene, "the cast dressed up, in two rows: dovrel --scene DressUp (%s)" % HEADER_NOTE)


if __name__ == "__main__":
    write_items()
    write_wardrobe()
    write_hat_shelf()
    write_cubicle()
    write_grooming()
    write_dress_up()
