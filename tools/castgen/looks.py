"""The looks of the cast that the dressing up needs, added to each rig make_cast.py builds: hair
fitted to the hats, a second beard, head extras that give way to hats, the coat and the skirt
under the default clothes, hand receivers on the hands, and a face touch area for animals.

make_cast.py calls dress() on every character before writing it; make_looks.py uses the same body
numbers to cut clothes and hats that fit every age.
"""
import math

# When each hair mesh shows under a hat (CharacterHairBehaviour), by the mesh's name.
HAIR_BEHAVIOUR = {
    "Cap": "ShowAlways", "Back": "ShowAlways", "Sides": "ShowAlways",
    "Knot": "HideWithAnyHat", "Spike": "HideWithAnyHat",
    "Curl": "HideWithClosedHat",
    "LowKnot": "ShowWithAnyHat", "Tuft": "ShowWithAnyHat",
    "SideCurl": "ShowWithClosedHat",
}
# Things baked onto a head that a hat would cut through.
HEAD_EXTRAS = {"PoliceCap": "HideWithAnyHat", "HeadMirror": "HideWithAnyHat", "Antenna": "HideWithAnyHat",
               "Headphones": "HideWithClosedHat"}


def mc():
    # make_cast runs as the main script and calls dress(); importing it here gives its helpers
    # without running it again.
    import make_cast
    return make_cast


def walk(node, fn, parent=None):
    fn(node, parent)
    for child in node.get("children", []):
        walk(child, fn, node)


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found is not None:
            return found
    return None


def find_path(node, path):
    for part in path.split("/"):
        node = next((c for c in node.get("children", []) if c.get("name") == part), None)
        if node is None:
            return None
    return node


def mesh_material(node):
    for comp in node.get("components", []):
        if comp.get("type") == "MeshRenderer":
            return comp["materials"][0]
    return None


# ---------------------------------------------------------------------------------------------
# Hair

def hat_hair(head_r, material, cut):
    """The hair that only shows under a hat: a bun worn low, tufts over the ears, curls at the sides."""
    m = mc()
    if cut == "Bun":
        return [m.mesh("LowKnot", "Sphere", [head_r * 0.62] * 3, material, pos=(0, -head_r * 0.35, head_r * 0.88))]
    if cut == "Spiky":
        return [m.mesh("Tuft%s" % s, "Sphere", [head_r * 0.42, head_r * 0.5, head_r * 0.52], material,
                       pos=(x * head_r * 0.86, head_r * 0.25, head_r * 0.15)) for s, x in (("L", 1), ("R", -1))]
    if cut == "Curly":
        return [m.mesh("SideCurl%s%d" % (s, i), "Sphere", [head_r * 0.42] * 3, material,
                       pos=(x * head_r * 0.92, head_r * (0.1 - i * 0.32), head_r * 0.18 + i * head_r * 0.12))
                for s, x in (("L", 1), ("R", -1)) for i in range(2)]
    return []


def behaviour_of(name):
    for prefix in sorted(HAIR_BEHAVIOUR, key=len, reverse=True):
        if name.startswith(prefix):
            return HAIR_BEHAVIOUR[prefix]
    return None


def set_hair(node, behaviour):
    """Gives a mesh the hat rule behaviour, replacing the one it has."""
    comps = [comp for comp in node.get("components", []) if comp.get("type") != "CharacterHair"]
    comps.append({"type": "CharacterHair", "hairBehaviour": behaviour})
    node["components"] = comps


def dress_hair(hair, head_r):
    """Each haircut's meshes follow the hats they meet (a cap of hair stays under every hat, a bun
    on top gives way to any), with the hair that only shows under a hat added."""
    for cut in hair["children"]:
        if not cut.get("children"):
            continue
        material = mesh_material(cut["children"][0])
        cut["children"] += hat_hair(head_r, material, cut["name"])
        for part in cut["children"]:
            set_hair(part, behaviour_of(part["name"]))


def moustache(head_r, colour):
    m = mc()
    colours = [m.mesh("Color%d" % i, "Capsule", [head_r * 0.24, head_r * 0.62, head_r * 0.2], m.hair(i),
                      rot=(0, 0, 90), active=(i == colour)) for i in range(len(m.HAIR))]
    return m.obj("Moustache", (0, -head_r * 0.28, -head_r * 0.97), children=colours, active=False)


# ---------------------------------------------------------------------------------------------
# The default clothes

def default_clothes(rig):
    """Hangs the baked-on extras that a new top or bottom must cover (a coat, a skirt) under the
    default pieces, so they go and come back with them; the skirt container stays for skirts worn."""
    hip = find(rig, "Hip")
    body = find_path(hip, "Body")
    shirt = find_path(body, "Character_Shirt_Default")
    coat = find_path(body, "Coat")
    if coat is not None:
        body["children"].remove(coat)
        shirt_y = shirt["transform"]["position"][1]
        coat["transform"]["position"][1] = round(coat["transform"]["position"][1] - shirt_y, 4)
        shirt.setdefault("children", []).append(coat)
    briefs = find_path(hip, "Character_Brief")
    skirt = find_path(hip, "Skirt")
    if skirt.get("active", True):
        briefs.setdefault("children", []).extend(skirt.get("children", []))
    skirt.pop("children", None)
    skirt.pop("active", None)


# ---------------------------------------------------------------------------------------------
# Body parts as drop targets

# Where the state controller puts the left arm receiver of a standing character, by age; the
# collider is offset from there to the rig's own hand.
ARM_RECEIVER = {"adult": (0.6, 0.76, -0.16), "teen": (0.5, 0.48, -0.1), "kid": (0.45, 0.29, -0.1),
                "baby": (0.45, 0.13, -0.03)}


def hand_position(k):
    upper = k.arm * 0.5
    lower = k.arm * 0.5 - k.limb * 0.3
    reach = upper + lower
    tilt = math.radians(8)
    x = k.torso_w / 2 + k.limb * 0.35 + reach * math.sin(tilt)
    y = k.leg + k.hip_h * 0.5 + k.torso_h - k.limb * 0.55 - reach * math.cos(tilt)
    return x, y, 0.0


def hands_on_hands(root, k):
    """Moves the hand receivers' colliders from where the state controller puts the receiver onto
    the rig's hands."""
    hx, hy, hz = hand_position(k)
    ax, ay, az = ARM_RECEIVER[k.name]
    for child in root["children"]:
        for name, x, a in (("LeftArmReceiver", hx, ax), ("RightArmReceiver", -hx, -ax)):
            if child["name"] == name:
                collider = child["components"][0]
                collider["center"] = mc().r3((x - a, hy - ay, hz - az))


def animal_face_touch(root):
    """Animals wear things on their faces too: a touch area there takes them off again."""
    m = mc()
    face = find(root, "Face")
    head = find(root, "Head")
    if face is None or head is None:
        return
    hd = head["children"][0]["components"][0]["kit"]["size"][1]
    face["children"].append(m.touch("FaceTouch", (0, 0, -hd * 0.55), hd * 0.25, "Face"))
    for comp in root["components"]:
        if comp["type"] == "CharacterProperty":
            comp["touchDetectorFace"] = "View/Rig/Body/Head/Face/FaceTouch"


# ---------------------------------------------------------------------------------------------
# The whole character

def dress(root, c):
    """Adds the looks to one generated character (in place) and returns it."""
    m = mc()
    if c["kind"] == "animal":
        animal_face_touch(root)
        return root
    k = m.KINDS[c["kind"]]
    head_r = k.head / 2
    rig = find(root, "Rig")
    head = find(rig, "Head")
    dress_hair(find_path(head, "Hair"), head_r)
    find_path(head, "Beard")["children"].append(moustache(head_r, c.get("hairColor", 0)))
    for extra, behaviour in HEAD_EXTRAS.items():
        baked = find_path(head, extra)
        if baked is not None:
            walk(baked, lambda node, parent: set_hair(node, behaviour)
                 if any(comp.get("type") == "MeshRenderer" for comp in node.get("components", [])) else None)
    # The baby's dummy is a thing of its own, to be given and taken.
    pacifier = find_path(head, "Pacifier")
    if pacifier is not None:
        head["children"].remove(pacifier)
    default_clothes(rig)
    hands_on_hands(root, k)
    return root
