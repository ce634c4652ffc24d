"""Building blocks for the place templates: objects, shape-kit parts, colliders, tap reactions and
the files they are written to. make_places.py uses them to describe the street and the home."""

import json
import os
import subprocess

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

PALETTE = ["sky_blue", "grass_green", "sunflower_yellow", "tomato_red", "tangerine", "bubblegum_pink",
           "lavender", "teal", "cream", "warm_grey", "wood_brown", "night_navy"]

# Tints between two palette colours (LOOK.md): name -> (colour, what it is for).
TINTS = {
    "asphalt": ("#8A8494", "the road: warm grey deepened towards night navy"),
    "pavement": ("#E9DFCD", "pavements: cream greyed a little"),
    "kerb": ("#CFC4B4", "kerbs and steps: cream towards warm grey"),
    "rose_wall": ("#FFD2DC", "a facade: cream with bubblegum pink"),
    "mint_wall": ("#C4EDE4", "a facade: cream with teal"),
    "butter_wall": ("#FFE8A6", "a facade: cream with sunflower yellow"),
    "lilac_wall": ("#DDD2F5", "a facade: cream with lavender"),
    "peach_wall": ("#FFD6A8", "a facade: cream with tangerine"),
    "sky_wall": ("#CFE9F8", "a facade: cream with sky blue"),
    "leaf_dark": ("#5FAE5A", "the darker leaves: grass green towards teal"),
    "roof": ("#C98B6B", "roofs and copings: wood brown towards tangerine"),
    "tile": ("#EAF6F3", "bathroom tiles: cream towards teal"),
    "wallpaper": ("#FCE3C8", "the living room walls: cream towards tangerine"),
    "night_wall": ("#DCD7F2", "the bedroom walls: cream towards lavender"),
    "floorboard": ("#C08A5C", "wooden floors: wood brown towards cream"),
}
UNLIT = {
    "glow": ("#FFE58A", "a lit lamp: unlit, so it glows in any light", "Opaque"),
    "screen": ("#9FE6FF", "a lit screen", "Opaque"),
    "screen_pink": ("#FFB3CF", "a lit screen showing pink", "Opaque"),
    "screen_green": ("#A8F0A0", "a lit screen showing green", "Opaque"),
    "arrow": ("#FFD23F", "the arrows that lead to another place; faded by distance", "Transparent"),
    "shade": ("#2B3A6740", "a soft dark patch (a doorway, an alley): unlit and see-through", "Transparent"),
}


def mat(name):
    if name in PALETTE:
        return "materials/palette/%s.json" % name
    return "materials/places/%s.json" % name


def write_materials():
    folder = os.path.join(ASSETS, "materials", "places")
    os.makedirs(folder, exist_ok=True)
    for name, (colour, use) in TINTS.items():
        with open(os.path.join(folder, name + ".json"), "w") as f:
            f.write("// %s.\n{ \"shader\": \"Standard\", \"color\": \"%s\" }\n" % (use[0].upper() + use[1:], colour))
    for name, (colour, use, blend) in UNLIT.items():
        extra = ', "blend": "%s"' % blend if blend != "Opaque" else ""
        with open(os.path.join(folder, name + ".json"), "w") as f:
            f.write("// %s.\n{ \"shader\": \"Unlit\"%s, \"color\": \"%s\" }\n" % (use[0].upper() + use[1:], extra, colour))


def r(v):
    """Rounds numbers for the files (and keeps lists of them tidy)."""
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    if isinstance(v, float):
        v = round(v, 3)
        return int(v) if v == int(v) else v
    return v


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, layer=None, active=None, id=None):
    o = {"name": name}
    if id is not None:
        o["id"] = id
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None and any(abs(x) > 1e-9 for x in pos):
        t["position"] = r(list(pos))
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        t["rotation"] = r(list(rot))
    if scale is not None and any(abs(x - 1) > 1e-9 for x in scale):
        t["scale"] = r(list(scale))
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(shape, size, material, radius=None, outline=False, shadows=True, extra=None):
    k = {"shape": shape, "size": r(list(size))}
    if radius:
        k["radius"] = r(radius)
    if extra:
        k.update(extra)
    c = {"type": "MeshRenderer", "kit": k, "materials": [mat(material)]}
    if outline:
        c["outline"] = True
    if not shadows:
        c["castShadows"] = False
    return c


def part(name, shape, size, material, pos=(0, 0, 0), rot=None, radius=None, outline=False, shadows=True,
         extra=None, children=None, comps=None, active=None, id=None):
    """One visible part: a shape-kit mesh of the given size (in units) and palette material."""
    if radius is None and shape in ("RoundedBox", "RoundedCylinder", "Cone", "RoundedPlane", "Extrusion"):
        radius = 0.18 * min(x for x in size if x > 0) if shape != "Extrusion" else 0.02
    c = [renderer(shape, size, material, radius, outline, shadows, extra)] + (comps or [])
    return obj(name, pos, rot, comps=c, children=children, active=active, id=id)


def box(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": r(list(size))}
    if center is not None and any(abs(x) > 1e-9 for x in center):
        c["center"] = r(list(center))
    if trigger:
        c["isTrigger"] = True
    return c


def clip(name):
    """A sound clip by short name: places/x, props/x or a scene sound."""
    return "sounds/%s.wav" % name


def tap(cooldown=None):
    c = {"type": "TapReaction"}
    if cooldown is not None:
        c["cooldownTime"] = cooldown
    return c


def sound(*names, delay=None):
    c = {"type": "FeedbackActionPlayAudioClip", "clips": [clip(n) for n in names]}
    if delay:
        c["delay"] = delay
    return c


def stars():
    """Tap stars at the finger without the generic tap sound (the prop has its own)."""
    return {"type": "FeedbackActionDefault", "playFeedbackSound": False}


def bounce(target, scale=(1.12, 0.88, 1.12), duration=0.5):
    return {"type": "FeedbackActionBounce", "target": target, "scaleBounce": r(list(scale)), "duration": duration}


def swing(target, rotation, duration=1.0, delay=0.12):
    return {"type": "FeedbackActionSwing", "target": target, "rotation": r(list(rotation)), "duration": duration,
            "delay": delay, "easeAnim": [{"time": 0, "value": 0, "outTangent": 4.5}, {"time": 0.4, "value": 1.15},
                                         {"time": 0.7, "value": 0.96}, {"time": 1, "value": 1}]}


def instance(template, name, pos=None, rot=None, overrides=None, id=None, children=None, comps=None):
    o = {"template": "templates/%s.json" % template, "name": name}
    if id is not None:
        o["id"] = id
    t = {}
    if pos is not None and any(abs(x) > 1e-9 for x in pos):
        t["position"] = r(list(pos))
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        t["rotation"] = r(list(rot))
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    if overrides:
        o["overrides"] = overrides
    return o


def particles(name, colour, pos=(0, 0, 0), rot=None, looping=False, burst=12, rate=0, speed=2.0, size=0.14,
              life=0.6, gravity=0.0, shape="Sphere", radius=0.15, cone=25, active=None):
    c = {"type": "ParticleSystem", "playOnAwake": False, "duration": 1.0, "startColor": colour,
         "startLifetime": life, "startSpeed": speed, "startSize": size, "gravityModifier": gravity,
         "rateOverTime": rate, "maxParticles": 48, "shape": shape, "shapeRadius": radius}
    if looping:
        c["looping"] = True
    if burst:
        c["bursts"] = [{"time": 0, "count": burst}]
    if shape == "Cone":
        c["coneAngle"] = cone
    return obj(name, pos, rot, comps=[c], active=active)


def write_template(path, root, comment):
    full = os.path.join(ASSETS, "templates", path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write("// Generated by tools/placegen/make_places.py; change it there and regenerate.\n")
        for line in comment.strip().split("\n"):
            f.write("// %s\n" % line)
        f.write(json.dumps(root, indent=1))
        f.write("\n")
    return full


def format_files(paths, scene_check):
    subprocess.run([scene_check, "--format"] + paths, check=True, stdout=subprocess.DEVNULL)
