"""The pedestrian body for CityPedestrian: the cast's adult rig (tools/castgen/make_cast.py), so the
people of the street look like the characters, with the pieces their random looks switch between:
the three skin tones on every bare part, eyes with a female detail, twelve haircuts, beards by hair
colour, six outfits and three trouser sets. Also writes the pedestrian's stand, walk and sit clips
on that rig."""
import copy
import json
import os
import sys

from citygen_format import ROOT, dump, write_text

sys.path.insert(0, os.path.join(ROOT, 'tools', 'castgen'))
import make_cast as cast  # noqa: E402  (the cast's body numbers and mesh helpers)

KIND = cast.KINDS["adult"]
HEAD_R = KIND.head / 2
LIMB = KIND.limb
HAIR_MATERIAL = cast.hair(0)  # every hair piece is recoloured through its property block
BEARD_COLOURS = 7             # one variant per default hair colour
SKINS = [cast.skin(i) for i in range(3)]

# Outfits: the top's colour, who may wear it, long sleeves, trousers (else a skirt) and a detail.
OUTFITS = [
    {"name": "Tee", "colour": "tomato_red", "male": True, "female": True, "long": False, "pants": True},
    {"name": "Dress", "colour": "bubblegum_pink", "male": False, "female": True, "long": False, "pants": False},
    {"name": "Hoodie", "colour": "lavender", "male": True, "female": True, "long": True, "pants": True, "hood": True},
    {"name": "Work Vest", "colour": "tangerine", "male": True, "female": False, "long": True, "pants": True, "stripe": True},
    {"name": "Skirt Top", "colour": "teal", "male": False, "female": True, "long": True, "pants": False},
    {"name": "Sweater", "colour": "sky_blue", "male": True, "female": False, "long": True, "pants": True},
]
# The trouser sets: long, shorts, long in another colour.
PANTS = [("Pants1", "night_navy", True), ("Pants2", "teal", False), ("Pants3", "wood_brown", True)]


def pal(name):
    return cast.pal(name)


def find(node, name):
    for child in node.get("children", []):
        if child["name"] == name:
            return child
    raise KeyError(name)


def path(node, names):
    for name in names.split("/"):
        node = find(node, name)
    return node


def replace(node, name, new):
    """Puts the list new where the child called name was."""
    kids = node["children"]
    i = next(k for k, c in enumerate(kids) if c["name"] == name)
    node["children"] = kids[:i] + new + kids[i + 1:]


def drop(node, names):
    node["children"] = [c for c in node.get("children", []) if c["name"] not in names]


def capsule_of(mesh):
    kit = mesh["components"][0]["kit"]
    return kit["size"], mesh.get("transform", {}).get("position", [0, 0, 0])


def tones(name, shape, size, pos, radius=None):
    """A skin group: children 0-2 the part in the three skin tones, the first shown."""
    return cast.obj(name, pos, children=[cast.mesh("Skin%d" % i, shape, size, SKINS[i], radius=radius, active=i == 0)
                                         for i in range(3)])


def thinner(size, k):
    return [size[0] * k, size[1], size[2] * k]


def hidden(o):
    o["active"] = False
    return o


def without_hair_behaviour(o):
    """The cast's hair says how it shows under hats; pedestrians wear none."""
    o["components"] = [c for c in o.get("components", []) if c["type"] != "CharacterHair"]
    if not o["components"]:
        del o["components"]
    for child in o.get("children", []):
        without_hair_behaviour(child)
    return o


def haircuts():
    """Seven male cuts (0-6) and five female ones (7-11), from the cast's cuts and a few more made
    of the same pieces, in one material whose colour the look sets."""
    cuts = {c["name"]: c for c in cast.haircuts(HEAD_R, HAIR_MATERIAL, "Short")}
    d = HEAD_R * 2

    def cut(name, base, extra=()):
        o = copy.deepcopy(cuts[base]) if base else cast.obj(name)
        o["name"] = name
        o.pop("active", None)
        o["children"] = o.get("children", []) + list(extra)
        if not o["children"]:
            # A bald head keeps a band of hair low round the back.
            o["children"] = [cast.mesh("Band", "Capsule", [HEAD_R * 0.45, HEAD_R * 1.5, HEAD_R * 0.4], HAIR_MATERIAL,
                                       pos=(0, -HEAD_R * 0.05, HEAD_R * 0.8), rot=(0, 0, 90))]
        return without_hair_behaviour(o)

    quiff = cast.mesh("Quiff", "Capsule", [HEAD_R * 0.5, HEAD_R * 0.9, HEAD_R * 0.5], HAIR_MATERIAL,
                      pos=(0, HEAD_R * 0.95, -HEAD_R * 0.45), rot=(70, 0, 0))
    flat = cast.mesh("Top", "RoundedBox", [d * 0.92, HEAD_R * 0.5, d * 0.86], HAIR_MATERIAL,
                     pos=(0, HEAD_R * 0.8, 0.02), radius=HEAD_R * 0.16)
    side = cast.mesh("SideSweep", "Sphere", [HEAD_R * 0.9, HEAD_R * 0.5, HEAD_R * 0.7], HAIR_MATERIAL,
                     pos=(HEAD_R * 0.35, HEAD_R * 0.75, -HEAD_R * 0.5))
    tail = cast.mesh("Tail", "Capsule", [HEAD_R * 0.45, HEAD_R * 1.3, HEAD_R * 0.45], HAIR_MATERIAL,
                     pos=(0, -HEAD_R * 0.2, HEAD_R * 1.05), rot=(-20, 0, 0))
    curls = [cast.mesh("LongCurl%d" % i, "Sphere", [HEAD_R * 0.6] * 3, HAIR_MATERIAL, pos=p) for i, p in enumerate(
        [(-HEAD_R * 0.9, -HEAD_R * 0.4, HEAD_R * 0.35), (HEAD_R * 0.9, -HEAD_R * 0.4, HEAD_R * 0.35),
         (-HEAD_R * 0.55, -HEAD_R * 0.7, HEAD_R * 0.75), (HEAD_R * 0.55, -HEAD_R * 0.7, HEAD_R * 0.75)])]
    male = [cut("Short", "Short"), cut("Spiky", "Spiky"), cut("Curly", "Curly"), cut("Bald", None),
            cut("Quiff", "Short", [quiff]), cut("Flat Top", "Short", [flat]), cut("Side Sweep", "Short", [side])]
    female = [cut("Long", "Long"), cut("Bun", "Bun"), cut("Bob", "Bob"), cut("Ponytail", "Short", [tail]),
              cut("Long Curls", "Long", curls)]
    out = male + female
    for i, o in enumerate(out):
        if i:
            o["active"] = False
    return out


def beards():
    """Two clean-shaven styles and three beards, each with one variant per hair colour."""
    def style(name, shape, size, pos, rot=None):
        return cast.obj(name, children=[cast.mesh(str(c), shape, size, HAIR_MATERIAL, pos=pos, rot=rot, active=c == 0)
                                        for c in range(BEARD_COLOURS)], active=False)
    clean = [cast.obj(name, children=[cast.obj(str(c)) for c in range(BEARD_COLOURS)], active=False)
             for name in ("Clean Shaven", "Clean Shaven Too")]
    return clean + [
        style("Full Beard", "Hemisphere", [HEAD_R * 1.3, HEAD_R * 0.55, HEAD_R * 0.95],
              (0, -HEAD_R * 0.62, -HEAD_R * 0.42), rot=(180, 0, 0)),
        style("Moustache", "Capsule", [HEAD_R * 0.24, HEAD_R * 0.62, HEAD_R * 0.2],
              (0, -HEAD_R * 0.28, -HEAD_R * 0.97), rot=(0, 0, 90)),
        style("Goatee", "Sphere", [HEAD_R * 0.42, HEAD_R * 0.36, HEAD_R * 0.3], (0, -HEAD_R * 0.72, -HEAD_R * 0.8)),
    ]


def head_parts(head):
    # The skin tones of the head, each with the male brows as its first child.
    for tone in path(head, "Skin")["children"]:
        brows = cast.obj("Brows", (0, HEAD_R * 0.42, -HEAD_R * 0.86), children=[
            cast.mesh("Brow" + s, "RoundedBox", [HEAD_R * 0.42, HEAD_R * 0.11, HEAD_R * 0.1], pal("night_navy"),
                      pos=(x * HEAD_R * 0.36, 0, 0), rot=(0, 0, -x * 8), radius=HEAD_R * 0.05, outline=False)
            for s, x in (("L", 1), ("R", -1))])
        tone["children"].insert(0, brows)
    # The eye colours, then the female lashes.
    eyes = path(head, "EyesNormal")
    eye_r = HEAD_R * 0.2
    eyes["children"].append(cast.obj("Lashes", active=False, children=[
        cast.mesh("Lash" + s, "RoundedBox", [eye_r * 1.8, eye_r * 0.28, eye_r * 0.3], pal("night_navy"),
                  pos=(x * HEAD_R * 0.36 + x * eye_r * 0.3, eye_r * 1.2, -eye_r * 0.5), rot=(0, 0, -x * 10),
                  radius=eye_r * 0.12, outline=False)
        for s, x in (("L", 1), ("R", -1))]))
    path(head, "Hair")["children"] = haircuts()
    path(head, "Beard")["children"] = beards()
    drop(head, {"HeadTouch", "FaceTouch", "MouthTouch"})


def arm_parts(body, side):
    up = find(body, "ArmUp" + side)
    size, pos = capsule_of(find(up, "Character_Shirt_Default_Sleeve_" + side))
    sleeves = [hidden(cast.mesh("Sleeve%d" % i, "Capsule", size, pal(o["colour"]), pos=pos)) for i, o in enumerate(OUTFITS)]
    replace(up, "Character_Shirt_Default_Sleeve_" + side, [tones("Skin", "Capsule", thinner(size, 0.82), pos)] + sleeves)
    dw = find(up, "ArmDw" + side)
    size, pos = capsule_of(find(dw, "Sleeve"))
    lower = [hidden(cast.mesh("Sleeve%d" % i, "Capsule", size, pal(o["colour"]), pos=pos))
             for i, o in enumerate(OUTFITS) if o["long"]]
    replace(dw, "Sleeve", [tones("Skin", "Capsule", thinner(size, 0.86), pos)] + lower)
    hand = find(dw, "Hand" + side)
    drop(hand, {"Touch"})


def leg_parts(hip, side):
    up = find(hip, "LegUp" + side)
    size, pos = capsule_of(find(up, "Trouser"))
    replace(up, "Trouser", [tones("Skin", "Capsule", thinner(size, 0.86), pos)] +
            [hidden(cast.mesh(name, "Capsule", size, pal(colour), pos=pos)) for name, colour, _ in PANTS])
    dw = find(up, "LegDw" + side)
    shin = find(dw, "Trouser")
    size, pos = capsule_of(shin)
    replace(dw, "Trouser", [tones("Skin", "Capsule", thinner(size, 0.9), pos)] +
            [hidden(cast.mesh(name, "Capsule", size, pal(colour), pos=pos)) for name, colour, long in PANTS if long])


def outfit_parts(hip, body):
    torso = find(body, "Character_Shirt_Default")
    kit = torso["components"][0]["kit"]
    size, pos = kit["size"], torso["transform"]["position"]
    tops = []
    for i, o in enumerate(OUTFITS):
        details = []
        if o.get("hood"):
            details.append(cast.mesh("Hood", "Torus", [KIND.torso_w * 0.9, LIMB * 0.9, KIND.torso_d * 1.1], pal(o["colour"]),
                                     pos=(0, size[1] * 0.5, KIND.torso_d * 0.45), rot=(70, 0, 0)))
        if o.get("stripe"):
            details.append(cast.mesh("Stripe", "RoundedBox", [size[0] * 1.03, size[1] * 0.12, size[2] * 1.05], pal("cream"),
                                     pos=(0, size[1] * 0.1, 0), radius=size[1] * 0.05, outline=False))
        tops.append(hidden(cast.mesh("Outfit%d" % i, "RoundedBox", size, pal(o["colour"]), pos=pos, radius=kit.get("radius"),
                                     children=details or None)))
    replace(body, "Character_Shirt_Default", tops)
    skirt = find(hip, "Skirt")
    shape = find(skirt, "Shape")
    skirt_kit = shape["components"][0]["kit"]
    skirts = [hidden(cast.mesh("Skirt%d" % i, "Cone", skirt_kit["size"], pal(o["colour"]),
                               pos=shape["transform"]["position"], top=skirt_kit.get("top")))
              for i, o in enumerate(OUTFITS) if not o["pants"]]
    replace(hip, "Skirt", skirts)


def with_ids(rig):
    """The ids the CityPedestrian's groups and the outfits name."""
    hip = find(rig, "Hip")
    body = find(hip, "Body")
    head = find(body, "Head")
    ids = {"head": path(head, "Skin"), "eyes": path(head, "EyesNormal"), "hair": path(head, "Hair"),
           "beard": path(head, "Beard"), "neck": find(body, "Neck")}
    for side, s in (("L", "left"), ("R", "right")):
        up = find(body, "ArmUp" + side)
        dw = find(up, "ArmDw" + side)
        ids[s + "Arm"] = find(up, "Skin")
        ids[s + "Forearm"] = find(dw, "Skin")
        ids[s + "Hands"] = path(dw, "Hand%s/Skin" % side)
        leg = find(hip, "LegUp" + side)
        shin = find(leg, "LegDw" + side)
        ids[s + "LegsUp"] = find(leg, "Skin")
        ids[s + "LegsDw"] = find(shin, "Skin")
        ids[s + "Foot"] = find(shin, "Foot" + side)
        for name, _, long in PANTS:
            find(leg, name)["id"] = "%s%sUp" % (s, name)
            if long:
                find(shin, name)["id"] = "%s%sDw" % (s, name)
        for i, o in enumerate(OUTFITS):
            find(up, "Sleeve%d" % i)["id"] = "%sSleeve%d" % (s, i)
            if o["long"]:
                find(dw, "Sleeve%d" % i)["id"] = "%sLowerSleeve%d" % (s, i)
    for i, o in enumerate(OUTFITS):
        find(body, "Outfit%d" % i)["id"] = "outfit%d" % i
        if not o["pants"]:
            find(hip, "Skirt%d" % i)["id"] = "skirt%d" % i
    for key, node in ids.items():
        node["id"] = key


def body_rig():
    c = dict(kind="adult", gender="Male", skin=0, eyes=0, haircut="Short", hairColor=0,
             shirt=pal("tomato_red"), pants=pal("night_navy"), shoes=pal("night_navy"))
    rig = cast.humanoid(c)
    hip = find(rig, "Hip")
    body = find(hip, "Body")
    head_parts(find(body, "Head"))
    arm_parts(body, "L")
    arm_parts(body, "R")
    leg_parts(hip, "L")
    leg_parts(hip, "R")
    outfit_parts(hip, body)
    with_ids(rig)
    # The cast faces -z; a pedestrian walks along its +z.
    rig.setdefault("transform", {})["rotation"] = [0, 180, 0]
    return rig


def clothes_components():
    out = []
    for i, o in enumerate(OUTFITS):
        pieces = ["#outfit%d" % i, "#leftSleeve%d" % i, "#rightSleeve%d" % i]
        if o["long"]:
            pieces += ["#leftLowerSleeve%d" % i, "#rightLowerSleeve%d" % i]
        if not o["pants"]:
            pieces.append("#skirt%d" % i)
        c = {"type": "IntroClothes", "name": o["name"], "clothesObjects": pieces,
             "isMaleClothes": o["male"], "isFemaleClothes": o["female"]}
        if o["pants"]:
            for k, (name, _, long) in enumerate(PANTS):
                c["randomPants%d" % (k + 1)] = ["#left%sUp" % name, "#right%sUp" % name] + (
                    ["#left%sDw" % name, "#right%sDw" % name] if long else [])
            c["useRandomPants"] = True
        out.append(c)
    return out


# --- the clips --------------------------------------------------------------------------------


def clips():
    rest = cast.human_rest(KIND)
    sit = cast.human_sit(KIND)
    w = cast.with_
    breath = w(rest, Body_x=-2.0, Head_x=-3.0, ArmUpL_z=10.0, ArmUpR_z=-10.0)
    # A stride: the legs swing from the hip and the trailing shin bends, the arms swing against the
    # legs, and the hip rises twice a stride.
    def stride(k):
        return w(rest, LegUpL_x=-26.0 * k, LegUpR_x=26.0 * k, LegDwL_x=-18.0 * max(k, 0), LegDwR_x=-18.0 * max(-k, 0),
                 ArmUpL_x=24.0 * k, ArmUpR_x=-24.0 * k, Body_y=4.0 * k, Hip_y=-4.0 * k)
    up = KIND.leg + 0.04
    walk = [(0.0, stride(0)), (0.2, w(stride(1), Hip_py=up)), (0.4, stride(0)), (0.6, w(stride(-1), Hip_py=up)),
            (0.8, stride(0))]
    return {
        "pedestrian_stand": ("a pedestrian standing: a slow breath, the arms at rest",
                             [(0, rest), (1.2, breath), (2.4, rest)], 2.4),
        "pedestrian_walk": ("a pedestrian walking: legs and arms swing in turn, the hip bobs twice a stride",
                            walk, 0.8),
        "pedestrian_sit": ("a pedestrian sitting on a bench: legs forward, the body lowered onto the seat",
                           [(0, sit), (1.2, w(sit, Body_x=3.0, Head_x=-4.0)), (2.4, sit)], 2.4),
    }


def make():
    rig = body_rig()
    components = [
        {"type": "CityPedestrianAI"},
        {"type": "CityPedestrian", "hairGroup": "#hair", "eyesGroup": "#eyes", "beardGroup": "#beard", "neckGroup": "#neck",
         "headGroup": "#head",
         "leftForearmGroup": "#leftForearm", "leftArmGroup": "#leftArm", "leftHandsGroup": "#leftHands",
         "rightForearmGroup": "#rightForearm", "rightArmGroup": "#rightArm", "rightHandsGroup": "#rightHands",
         "leftLegsUpGroup": "#leftLegsUp", "leftLegsDwGroup": "#leftLegsDw", "rightLegsUpGroup": "#rightLegsUp",
         "rightLegsDwGroup": "#rightLegsDw", "leftFootGroup": "#leftFoot", "rightFootGroup": "#rightFoot"},
    ] + clothes_components() + [
        # A tap: the pedestrian squashes and springs back with the tap sound and stars.
        {"type": "BoxCollider", "isTrigger": True, "size": [0.8, 1.8, 0.6], "center": [0, 0.9, 0]},
        {"type": "TapReaction"},
        {"type": "FeedbackActionBounce", "target": "#view", "scaleBounce": [1.12, 0.86, 1.12], "duration": 0.5},
        {"type": "FeedbackActionDefault"},
    ]
    shadow = cast.obj("Shadow", (0, 0.012, 0), components=[
        cast.renderer("Sphere", [0.7, 0.01, 0.55], cast.cmat("blob_shadow"), outline=False)])
    view = cast.obj("View", components=[{"type": "Animator", "controller": "animation/pedestrian.controller.json"}],
                    children=[rig])
    view["id"] = "view"
    root = cast.obj("Pedestrian", components=components, children=[view, shadow])
    header = """// A pedestrian of the street: the cast's adult body, whose looks the CityPedestrian draws anew
    // (skin tones, eyes, hair colour, beard, haircut 0-6 male and 7-11 female, one of six outfits
    // and one of three trouser sets). The legs and arms swing on the cast's joints while it walks; a
    // tap makes it squash and spring back. An instance sets its CityPedestrianAI's controller and
    // starting place.
    """
    write_text("templates/city/pedestrian.json", header, dump(root))
    # The rig's own node keeps its half turn: the clips move the joints below it.
    channels = [c for c in cast.HUMAN_CHANNELS if c[0] != "Rig"]
    for name, (comment, keys, length) in clips().items():
        clip = cast.clip_from(channels, cast.SHORT, keys, length, True)
        write_text("animation/clips/%s.json" % name, "// %s\n" % comment, json.dumps(clip, indent=1))
