"""The pedestrian body: skin groups, eyes, haircuts, beards and outfits for CityPedestrian."""
from citygen_format import C, P, dump, r, write_text

SKINS = [C + 'skin_light.json', C + 'skin_medium.json', C + 'skin_dark.json']
EYES = [C + 'eye_brown.json', C + 'eye_blue.json', C + 'eye_green.json']
HAIR = C + 'hair.json'


def mesh(shape, size, mat, radius=None, outline=True, extra=None):
    kit = {"shape": shape, "size": r(size)}
    if radius is not None: kit["radius"] = radius
    if extra: kit.update(extra)
    m = mat if mat.startswith('materials/') else P + mat + '.json'
    c = {"type": "MeshRenderer", "kit": kit, "materials": [m]}
    if outline: c["outline"] = True
    return c

def obj(name, pos=(0, 0, 0), comps=None, children=None, rot=None, active=None, id_=None):
    o = {"name": name}
    if id_: o["id"] = id_
    if active is False: o["active"] = False
    t = {}
    if any(pos): t["position"] = r(pos)
    if rot: t["rotation"] = rot
    if t: o["transform"] = t
    if comps: o["components"] = comps
    if children is not None: o["children"] = children
    return o

def tones(name, id_, shape, size, pos, radius=None, first_children=None):
    """A skin group: children 0-2 the three skin tones of the part."""
    kids = []
    for i, skin in enumerate(SKINS):
        k = obj(str(i), comps=[mesh(shape, size, skin, radius)], active=i == 0)
        if first_children: k["children"] = first_children(i)
        kids.append(k)
    return obj(name, pos, children=kids, id_=id_)

def limb(side, x):
    """A leg on its hip pivot: thigh and shin skin groups, the foot, and the three trouser sets."""
    s = 'left' if x < 0 else 'right'
    S = 'Left' if x < 0 else 'Right'
    legs = [
        tones(f"{S}LegUp", f"{s}LegsUp", "Capsule", (0.2, 0.34, 0.2), (0, -0.14, 0)),
        tones(f"{S}LegDown", f"{s}LegsDw", "Capsule", (0.17, 0.32, 0.17), (0, -0.4, 0)),
        obj(f"{S}Foot", (0, -0.56, 0.05), [mesh("RoundedBox", (0.19, 0.1, 0.3), 'night_navy', 0.05)], id_=f"{s}Foot"),
        # trousers: long, shorts, long in another colour
        obj("Pants1", (0, -0.27, 0), [mesh("Capsule", (0.23, 0.62, 0.23), 'night_navy')], active=False, id_=f"{s}Pants1"),
        obj("Pants2", (0, -0.12, 0), [mesh("Capsule", (0.23, 0.34, 0.23), 'teal')], active=False, id_=f"{s}Pants2"),
        obj("Pants3", (0, -0.27, 0), [mesh("Capsule", (0.23, 0.62, 0.23), 'wood_brown')], active=False, id_=f"{s}Pants3"),
    ]
    return obj(f"{S}Leg", (x, 0.64, 0), children=legs)

def arm(x, outfits):
    s = 'left' if x < 0 else 'right'
    S = 'Left' if x < 0 else 'Right'
    kids = [
        tones(f"{S}UpperArm", f"{s}Arm", "Capsule", (0.14, 0.26, 0.14), (0, -0.12, 0)),
        tones(f"{S}Forearm", f"{s}Forearm", "Capsule", (0.12, 0.24, 0.12), (0, -0.32, 0)),
        tones(f"{S}Hand", f"{s}Hands", "Sphere", (0.15, 0.15, 0.15), (0, -0.46, 0.01)),
    ]
    for i, o in enumerate(outfits):
        kids.append(obj(f"Sleeve{i}", (0, -0.08, 0), [mesh("Capsule", (0.17, 0.2, 0.17), o["colour"])], active=False, id_=f"{s}Sleeve{i}"))
    return obj(f"{S}Arm", (x, 1.06, 0), children=kids)

def make():
    # Haircuts 0-6 male, 7-11 female: rounded pieces on top of a 0.56 head centred at y 1.44.
    HEAD_Y = 1.44
    def hair_piece(name, shape, size, pos, radius=None):
        return obj(name, pos, [mesh(shape, size, HAIR, radius)])

    haircuts = [
        ("Short", [hair_piece("Cap", "Hemisphere", (0.6, 0.3, 0.58), (0, 0.22, -0.01))]),
        ("Spiky", [hair_piece("Cap", "Hemisphere", (0.6, 0.28, 0.58), (0, 0.21, -0.01))] +
                  [hair_piece(f"Spike{i}", "Cone", (0.14, 0.18, 0.14), (-0.16 + 0.16 * i, 0.4, 0.0)) for i in range(3)]),
        ("Side Part", [hair_piece("Cap", "Hemisphere", (0.61, 0.3, 0.6), (0, 0.22, -0.02)),
                       hair_piece("Fringe", "RoundedBox", (0.36, 0.1, 0.16), (0.1, 0.2, 0.22), 0.05)]),
        ("Buzz", [hair_piece("Cap", "Hemisphere", (0.58, 0.24, 0.56), (0, 0.2, 0))]),
        ("Curly", [hair_piece(f"Curl{i}", "Sphere", (0.2, 0.2, 0.2), p) for i, p in
                   enumerate([(-0.18, 0.2, 0.05), (0, 0.26, 0.08), (0.18, 0.2, 0.05), (-0.12, 0.22, -0.14), (0.12, 0.22, -0.14)])]),
        ("Quiff", [hair_piece("Cap", "Hemisphere", (0.6, 0.26, 0.58), (0, 0.21, -0.02)),
                   hair_piece("Quiff", "Capsule", (0.2, 0.34, 0.2), (0, 0.36, 0.14))]),
        ("Flat Top", [hair_piece("Top", "RoundedBox", (0.56, 0.2, 0.5), (0, 0.26, -0.02), 0.08)]),
        ("Bob", [hair_piece("Cap", "Hemisphere", (0.64, 0.34, 0.62), (0, 0.22, -0.02)),
                 hair_piece("Sides", "RoundedBox", (0.66, 0.34, 0.46), (0, -0.06, -0.06), 0.16)]),
        ("Ponytail", [hair_piece("Cap", "Hemisphere", (0.62, 0.32, 0.6), (0, 0.22, -0.02)),
                      hair_piece("Tail", "Capsule", (0.16, 0.4, 0.16), (0, -0.02, -0.33))]),
        ("Buns", [hair_piece("Cap", "Hemisphere", (0.62, 0.32, 0.6), (0, 0.22, -0.02)),
                  hair_piece("BunLeft", "Sphere", (0.2, 0.2, 0.2), (-0.24, 0.24, -0.04)),
                  hair_piece("BunRight", "Sphere", (0.2, 0.2, 0.2), (0.24, 0.24, -0.04))]),
        ("Long", [hair_piece("Cap", "Hemisphere", (0.64, 0.32, 0.62), (0, 0.22, -0.02)),
                  hair_piece("Back", "RoundedBox", (0.6, 0.62, 0.24), (0, -0.18, -0.2), 0.11)]),
        ("Long Curls", [hair_piece("Cap", "Hemisphere", (0.64, 0.32, 0.62), (0, 0.22, -0.02))] +
                       [hair_piece(f"Curl{i}", "Sphere", (0.2, 0.24, 0.2), p) for i, p in
                        enumerate([(-0.28, -0.12, -0.1), (0.28, -0.12, -0.1), (-0.16, -0.22, -0.24), (0.16, -0.22, -0.24)])]),
    ]
    hair_children = []
    for i, (name, pieces) in enumerate(haircuts):
        # The haircut's own object carries the first piece's renderer; the rest are its children.
        first, rest = pieces[0], pieces[1:]
        h = obj(name, first["transform"]["position"], first["components"], active=i == 0)
        base = first.get("transform", {}).get("position", [0, 0, 0])
        for p in rest:
            q = p.get("transform", {}).get("position", [0, 0, 0])
            p["transform"] = {"position": r([q[k] - base[k] for k in range(3)])}
        if rest: h["children"] = rest
        hair_children.append(h)
    hair = obj("Hair", (0, HEAD_Y, 0), children=hair_children, id_="hair")

    # Beards: style 0 and 1 are clean-shaven; each style has one variant per hair colour.
    def beard_style(name, shape, size, pos, radius=None, rot=None):
        return obj(name, children=[obj(str(c), pos, [mesh(shape, size, HAIR, radius)], rot=rot, active=c == 0) for c in range(7)])
    beards = obj("Beard", (0, HEAD_Y, 0), children=[
        obj("Clean Shaven", children=[obj(str(c)) for c in range(7)]),
        obj("Clean Shaven Too", children=[obj(str(c)) for c in range(7)]),
        beard_style("Moustache", "Capsule", (0.1, 0.26, 0.1), (0, -0.1, 0.27), rot=[0, 0, 90]),
        beard_style("Full Beard", "Sphere", (0.44, 0.22, 0.26), (0, -0.18, 0.15)),
        beard_style("Goatee", "Sphere", (0.16, 0.14, 0.12), (0, -0.24, 0.24)),
    ], id_="beard")
    beards["children"][2]["active"] = True

    def eye_pair(mat):
        return [obj("Left", (-0.12, 0, 0), [mesh("Sphere", (0.13, 0.15, 0.06), 'cream', outline=False)],
                    children=[obj("Iris", (0, -0.005, 0.025), [mesh("Sphere", (0.08, 0.09, 0.03), mat, outline=False)],
                                  children=[obj("Shine", (0.018, 0.022, 0.014), [mesh("Sphere", (0.025, 0.025, 0.01), 'cream', outline=False)])])]),
                obj("Right", (0.12, 0, 0), [mesh("Sphere", (0.13, 0.15, 0.06), 'cream', outline=False)],
                    children=[obj("Iris", (0, -0.005, 0.025), [mesh("Sphere", (0.08, 0.09, 0.03), mat, outline=False)],
                                  children=[obj("Shine", (0.018, 0.022, 0.014), [mesh("Sphere", (0.025, 0.025, 0.01), 'cream', outline=False)])])])]
    eyes = obj("Eyes", (0, HEAD_Y + 0.03, 0.25), id_="eyes", children=[
        obj("Brown", children=eye_pair(EYES[0])),
        obj("Blue", children=eye_pair(EYES[1]), active=False),
        obj("Green", children=eye_pair(EYES[2]), active=False),
        obj("Lashes", active=False, children=[
            obj("Left", (-0.12, 0.085, 0.01), [mesh("RoundedBox", (0.14, 0.03, 0.03), 'night_navy', 0.012, outline=False)], rot=[0, 0, 12]),
            obj("Right", (0.12, 0.085, 0.01), [mesh("RoundedBox", (0.14, 0.03, 0.03), 'night_navy', 0.012, outline=False)], rot=[0, 0, -12])]),
    ])

    def head_detail(i):
        # Shown on males: thicker brows.
        return [obj("Brows", (0, 0.12, 0.255), children=[
            obj("Left", (-0.12, 0, 0), [mesh("RoundedBox", (0.13, 0.035, 0.03), 'night_navy', 0.015, outline=False)]),
            obj("Right", (0.12, 0, 0), [mesh("RoundedBox", (0.13, 0.035, 0.03), 'night_navy', 0.015, outline=False)])])]
    head = tones("Head", "head", "Sphere", (0.56, 0.56, 0.52), (0, HEAD_Y, 0), first_children=head_detail)
    for k in head["children"]:
        k["children"].append(obj("Mouth", (0, -0.13, 0.245), [mesh("Capsule", (0.04, 0.12, 0.03), 'tomato_red', outline=False)], rot=[0, 0, 90]))

    # Outfits: (label, colour of the top, male, female, trousers, a skirt or not)
    outfits = [
        {"name": "Tee", "colour": 'tomato_red', "male": True, "female": True, "pants": True},
        {"name": "Dress", "colour": 'bubblegum_pink', "male": False, "female": True, "pants": False, "skirt": True},
        {"name": "Hoodie", "colour": 'lavender', "male": True, "female": True, "pants": True, "hood": True},
        {"name": "Work Vest", "colour": 'tangerine', "male": True, "female": False, "pants": True, "vest": True},
        {"name": "Skirt Top", "colour": 'teal', "male": False, "female": True, "pants": False, "skirt": True},
        {"name": "Sweater", "colour": 'sky_blue', "male": True, "female": False, "pants": True},
    ]
    clothes = []
    for i, o in enumerate(outfits):
        pieces = [obj("Top", (0, 0.86, 0), [mesh("RoundedBox", (0.52, 0.52, 0.34), o["colour"], 0.14)])]
        if o.get("skirt"):
            pieces.append(obj("Skirt", (0, 0.58, 0), [mesh("Cone", (0.62, 0.36, 0.46), o["colour"], 0.04, extra={"top": 0.8})]))
        if o.get("hood"):
            pieces.append(obj("Hood", (0, 1.13, -0.16), [mesh("Torus", (0.42, 0.12, 0.3), o["colour"])], rot=[70, 0, 0]))
        if o.get("vest"):
            pieces.append(obj("Stripe", (0, 0.9, 0.0), [mesh("RoundedBox", (0.54, 0.07, 0.36), 'cream', 0.03)]))
        clothes.append(obj(f"Outfit{i}", children=pieces, id_=f"outfit{i}"))
    # Each outfit's objects: its own node and the sleeves on both arms.
    torso_parts = [
        obj("Hips", (0, 0.64, 0), [mesh("RoundedBox", (0.46, 0.18, 0.3), 'night_navy', 0.08)]),
        tones("Neck", "neck", "RoundedCylinder", (0.16, 0.1, 0.16), (0, 1.14, 0), 0.03),
    ]
    body = obj("Body", children=torso_parts + [limb('l', -0.13), limb('r', 0.13), arm(-0.32, outfits), arm(0.32, outfits)] + clothes + [head, eyes, hair, beards])

    components = [
        {"type": "CityPedestrianAI"},
        {"type": "CityPedestrian", "hairGroup": "#hair", "eyesGroup": "#eyes", "beardGroup": "#beard", "neckGroup": "#neck", "headGroup": "#head",
         "leftForearmGroup": "#leftForearm", "leftArmGroup": "#leftArm", "leftHandsGroup": "#leftHands",
         "rightForearmGroup": "#rightForearm", "rightArmGroup": "#rightArm", "rightHandsGroup": "#rightHands",
         "leftLegsUpGroup": "#leftLegsUp", "leftLegsDwGroup": "#leftLegsDw", "rightLegsUpGroup": "#rightLegsUp", "rightLegsDwGroup": "#rightLegsDw",
         "leftFootGroup": "#leftFoot", "rightFootGroup": "#rightFoot"},
    ]
    for i, o in enumerate(outfits):
        c = {"type": "IntroClothes", "name": o["name"], "clothesObjects": [f"#outfit{i}", f"#leftSleeve{i}", f"#rightSleeve{i}"],
             "isMaleClothes": o["male"], "isFemaleClothes": o["female"]}
        if o["pants"]:
            c.update({"randomPants1": ["#lPants1_", "#rPants1_"], "randomPants2": ["#lPants2_", "#rPants2_"],
                      "randomPants3": ["#lPants3_", "#rPants3_"], "useRandomPants": True})
        components.append(c)
    # A tap: the pedestrian squashes and springs back with the tap sound and stars.
    components += [
        {"type": "BoxCollider", "isTrigger": True, "size": [0.8, 1.8, 0.6], "center": [0, 0.9, 0]},
        {"type": "TapReaction"},
        {"type": "FeedbackActionBounce", "target": "#view", "scaleBounce": [1.12, 0.86, 1.12], "duration": 0.5},
        {"type": "FeedbackActionDefault"},
    ]
    view = obj("View", comps=[{"type": "Animator", "controller": "animation/pedestrian.controller.json"}], children=[body], id_="view")
    root = obj("Pedestrian", comps=components, children=[view])
    text = dump(root)
    # trouser ids: the legs' pieces were named by side
    text = text.replace('"#lPants', '"#leftPants').replace('"#rPants', '"#rightPants').replace('_"', '"')
    HEADER = """// A pedestrian of the street: a toy person 1.7 tall with a big head, whose looks the
    // CityPedestrian draws anew (skin tones, eyes, hair colour, beard, haircut 0-6 male and 7-11
    // female, one of six outfits and one of three trouser sets). The legs and arms swing on their
    // pivots while it walks; a tap makes it squash and spring back. An instance sets its
    // CityPedestrianAI's controller and starting place.
    """
    write_text("templates/city/pedestrian.json", HEADER, text)
