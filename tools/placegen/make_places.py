#!/usr/bin/env python3
"""Writes the street and the home's rooms as templates, with their props and materials:

    python3 tools/placegen/make_places.py [build/debug/tools/scene-check/scene-check]

The street is a location at the world's origin (the traffic's lanes and the pedestrians' paths are in
world coordinates): the road runs along x, its near pavement and buildings on +z, the far ones on -z,
and the camera path runs a loop past both rows. The home's rooms sit far from it along x, each a
location the play scene places: the living room (the play room's location, "Home") at x = 200, the
kitchen at x = 228, the bedroom above the living room and the bathroom beside it, at y = 30."""

import math
import os
import sys

import kit
from kit import box, clip, instance, mat, obj, part, r, sound, stars, swing, tap
import props as P

HOME_X = 200.0
KITCHEN_X = 228.0  # far enough from the living room that neither is seen from the other
BATHROOM_X = 215.0
UPSTAIRS_Y = 30.0
CURTAIN = "Interface/Location Curtain"
SUN = "Sun"
INDOOR_LIGHT = "#D8D2E4"

# --- navigation pieces -------------------------------------------------------------------------


def step(kind, **settings):
    c = {"type": "NavigationStep" + kind}
    c.update({k: r(v) if isinstance(v, (list, tuple, float)) else v for k, v in settings.items()})
    return c


def transition(kind, **settings):
    c = {"type": kind}
    c.update({k: r(v) if isinstance(v, (list, tuple, float)) else v for k, v in settings.items()})
    return c


def entry(name, location, steps, pos=(0, 0, 0)):
    return obj(name, pos, comps=[{"type": "LocationEntryPoint", "location": location}] + steps)


def location_root(name, settings, children, comps=()):
    c = {"type": "LocationNavigationController"}
    c.update({k: r(v) if isinstance(v, (list, tuple, float)) else v for k, v in settings.items()})
    return obj(name, comps=[c, {"type": "LocationNavigationTouch"}, {"type": "RespawnFallenInteractables"}] + list(comps),
               children=[obj("Interactables")] + children)


def arrow_sign(name, pos, rot, button, steps, pointing=0, colour="tangerine", board_y=1.75):
    """A signpost with an arrow: a location button that plays steps when tapped near enough. board_y
    is the height of the board's middle."""
    post = board_y - 0.15
    top = board_y + 0.4  # a finger's width above the board, no higher: what stands behind keeps its taps
    return obj(name, pos, rot, comps=[box((1.3, top, 0.6), (0, top / 2, 0)), button] + steps, children=[
        part("Post", "RoundedCylinder", (0.12, post, 0.12), "wood_brown", (0, post / 2, 0.05), outline=True),
        part("Board", "RoundedBox", (1.2, 0.6, 0.1), colour, (0, board_y, 0.05), radius=0.1, outline=True),
        obj("Pointer", (0, board_y, -0.08), (0, 0, pointing), children=[P.arrow()]),
    ])


def carrier_button(name, destination, seconds=0.35):
    """A move started by code only (a held character carried through a door): a curtain, then the
    destination's arrival."""
    return obj(name, comps=[{"type": "NavigationButton", "buttonDestination": destination},
                            transition("NavigationButtonTransitionSetCurtainVisible", delayForNextTransition=seconds)])


def transfer_receiver(name, pos, size, button, back=False):
    c = {"type": "TransferCharacterToLocation", "navigationButton": button}
    if back:
        c["isBackMovement"] = True
    return obj(name, pos, layer=13, comps=[box(size, (0, size[1] / 2, 0), trigger=True), c])


# --- the street --------------------------------------------------------------------------------

# The camera runs along the outer edge of each pavement, above head height and looking down a little,
# so both lanes' traffic passes below and in front of it and the fronts across the road show whole.
ROW_NEAR_Z = -11.0  # the camera runs here looking +z at the near buildings ...
ROW_FAR_Z = 7.6     # ... and here looking -z at the far ones
CAMERA_Y = 7.2
CAMERA_PITCH = 19.0
CORNER_X = 62.0     # round the corners past the road's ends, high over the vehicles that turn back there
CORNER_Y = 8.0
ROW_XS = [-48, -36, -24, -12, 0, 12, 24, 36, 48]
HOME_PATH_INDEX = 2  # the point in front of the home's door
NEAR_FRONT_Z = 8.5
FAR_FRONT_Z = -12.0


def camera_path():
    points = [((x, CAMERA_Y, ROW_NEAR_Z), 0) for x in ROW_XS]
    points.append(((CORNER_X, CORNER_Y, -2.0), 90))
    points += [((x, CAMERA_Y, ROW_FAR_Z), 180) for x in reversed(ROW_XS)]
    points.append(((-CORNER_X, CORNER_Y, -2.0), 270))
    out = []
    n = len(points)
    for i, (p, yaw) in enumerate(points):
        prev, nxt = points[(i - 1) % n][0], points[(i + 1) % n][0]
        # Catmull-Rom tangents: the path is smooth through every point and even along the rows.
        t = [(nxt[k] - prev[k]) / 6.0 for k in range(3)]
        out.append({"position": r(list(p)), "rotation": r([CAMERA_PITCH, yaw, 0]), "handleprev": r([-v for v in t]),
                    "handlenext": r(t)})
    return obj("Camera Path", comps=[{"type": "CP_CameraPath", "points": out}])


WINDOW_SIGHT_Y = 11.0  # the height of a building front above which the street camera never looks
# A window that only decorates: out of sight, or behind curtains that answer the touch instead.
INERT_WINDOW = {".": {"components": {"TapReaction": {"enabled": False}, "BoxCollider": {"enabled": False}}}}


def night_light(i, j):
    """Most of the street's windows light up at night (templates/daynight); every third stays dark."""
    if (i + 2 * j) % 3 == 2:
        return None
    return [instance("daynight/lit_window", "Night Light", (0, 0, -0.118))]


def building(name, width, height, wall, windows, door_x=0.0, door="door", sign=None, extra=(), chimney=False,
             floors=None, extra_rows=()):
    """A building body whose front is its local z = 0 facing -z, with its windows and door."""
    parts = [
        part("Body", "RoundedBox", (width, height, 6), wall, (0, height / 2, 3), radius=0.3),
        part("Coping", "RoundedBox", (width + 0.4, 0.45, 6.4), "roof", (0, height + 0.1, 3), radius=0.15),
        part("Plinth", "RoundedBox", (width + 0.1, 0.5, 0.24), "kerb", (0, 0.25, -0.06), radius=0.08),
        obj("Solid", comps=[box((width, height, 6), (0, height / 2, 3))]),
    ]
    rows = floors or ([3.9, 6.4] if height >= 7.5 else [3.7])

    def window(name, x, y, children=None):
        # Windows above the street camera's view never come into sight: they are scenery only.
        return instance("props/window", name, (x, y, -0.1), overrides=None if y < WINDOW_SIGHT_Y else INERT_WINDOW,
                        children=children)
    for j, y in enumerate(rows):
        for i, x in enumerate(windows):
            if j == 0 and door is not None and abs(x - door_x) < 1.6:
                continue
            parts.append(window("Window %d-%d" % (j, i), x, y, night_light(i, j)))
    for j, (y, xs) in enumerate(extra_rows):
        for i, x in enumerate(xs):
            parts.append(window("Window %d-%d" % (len(rows) + j, i), x, y, night_light(i, len(rows) + j)))
    if door == "door":
        parts.append(instance("props/door", "Door", (door_x, 0, -0.1)))
    if sign is not None:
        parts.append(sign)
    if chimney:
        parts.append(part("Chimney", "RoundedBox", (0.9, 1.6, 0.9), "roof", (width / 2 - 2, height + 0.9, 3.5), radius=0.12))
        parts.append(part("Chimney Cap", "RoundedBox", (1.1, 0.2, 1.1), "kerb", (width / 2 - 2, height + 1.75, 3.5)))
    parts += list(extra)
    return obj(name, children=parts)


def sign_board(colour, icon, y, x=0.0, width=2.6):
    return obj("Sign", (x, y, -0.2), children=[
        part("Board", "RoundedBox", (width, 1.0, 0.16), colour, radius=0.2, outline=False),
        obj("Icon", (0, 0, -0.1), children=icon),
    ])


def heart_points(size=0.5):
    pts = []
    for k in range(24):
        t = 2 * math.pi * k / 24
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append([r(x / 34 * size * 2), r(y / 34 * size * 2)])
    return pts


def extruded(name, points, colour, pos=(0, 0, 0), depth=0.1, outline=False):
    c = {"type": "MeshRenderer", "kit": {"shape": "Extrusion", "size": [1, 1, depth], "radius": 0.02, "points": points},
         "materials": [mat(colour)]}
    if outline:
        c["outline"] = True
    return obj(name, pos, comps=[c])


def home_front():
    """The home's building, with its door into the living room."""
    leaf = obj("Leaf", (-0.6, 0, -0.04), children=[
        part("Panel", "RoundedBox", (1.2, 2.25, 0.12), "sunflower_yellow", (0.6, 1.13, 0), radius=0.05, outline=True),
        extruded("Heart", heart_points(0.28), "tomato_red", (0.6, 1.7, -0.07), 0.05),
        part("Knob", "Sphere", (0.15, 0.15, 0.12), "tomato_red", (1.02, 1.05, -0.1), outline=True),
    ])
    door = obj("Home Door", (0, 0, -0.1), comps=[
        box((1.5, 2.5, 0.5), (0, 1.25, -0.1)),
        {"type": "LocationNavigationButton", "locationEntryPoint": "Home/LivingRoom/From Street",
         "arrowSprite": "Near Side/Home/Home Door/Arrow Above/Arrow", "maxCameraDistance": 27},
        step("RotateTarget", target="Near Side/Home/Home Door/Leaf", targetRotationOnTransition=[0, -85, 0],
             duration=0.4, easingMethod="OutQuad"),
        step("PlayClip", stepAudioClip=clip("places/doorCreak")),
        step("EnterLocationFromOutdoors", pathIndexGoal=float(HOME_PATH_INDEX)),
    ], children=[
        part("Frame", "RoundedBox", (1.6, 2.5, 0.2), "cream", (0, 1.25, 0.05), radius=0.05),
        part("Inside", "RoundedBox", (1.2, 2.25, 0.05), "shade", (0, 1.13, 0.1), shadows=False),
        leaf,
        part("Step", "RoundedBox", (1.9, 0.14, 0.6), "kerb", (0, 0.07, -0.3), radius=0.04),
        obj("Arrow Above", (0, 3.1, -0.3), (0, 0, -90), children=[P.arrow()]),
    ])
    boxes = [instance("props/flower_box", "Flower Box %d" % i, (x, 2.9, -0.35)) for i, x in enumerate((-4.5, 4.5))]
    sign = obj("Heart Sign", (0, 6.9, -0.15), children=[extruded("Heart", heart_points(0.7), "bubblegum_pink", depth=0.14,
                                                                  outline=False)])
    return building("Home", 13, 8.2, "rose_wall", [-4.5, 0, 4.5], door=None, extra=[door, sign] + boxes, chimney=True,
                    floors=[3.9], extra_rows=[(6.4, [-4.5, 4.5])])


def bank_front():
    coin = [part("Coin", "RoundedCylinder", (0.7, 0.1, 0.7), "sunflower_yellow", rot=(90, 0, 0)),
            part("Mark", "RoundedBox", (0.14, 0.4, 0.04), "tangerine", (0, 0, -0.06))]
    columns = [part("Column %d" % i, "RoundedCylinder", (0.55, 4.2, 0.55), "cream", (x, 2.35, -0.5)) for i, x in
               enumerate((-5.8, 1.2, 5.8))]
    return building("Bank", 13, 9.0, "sky_wall", [-4.2, 0, 4.2], door_x=3.6,
                    sign=sign_board("cream", coin, 5.9, 3.6, 2.0),
                    extra=columns + [part("Pediment", "RoundedBox", (13.2, 0.5, 1.2), "cream", (0, 4.6, -0.4)),
                                     instance("props/atm", "Cash Machine", (-0.5, 0, -0.25))])


def shop_front():
    goods = [part("Goods %d" % i, kind, size, c, (x, 0.92 + size[1] / 2, -0.4), outline=True) for i, (kind, size, c, x) in enumerate([
        ("RoundedBox", (0.6, 0.6, 0.4), "tomato_red", -4.0), ("Sphere", (0.5, 0.5, 0.5), "sunflower_yellow", -3.1),
        ("RoundedBox", (0.5, 0.8, 0.4), "lavender", -2.2), ("Sphere", (0.45, 0.45, 0.45), "grass_green", -1.3),
        ("RoundedBox", (0.6, 0.5, 0.4), "sky_blue", -0.4)])]
    bag = [part("Bag", "RoundedBox", (0.6, 0.55, 0.1), "tangerine"), part("Handle", "Torus", (0.34, 0.06, 0.34),
                                                                           "tangerine", (0, 0.3, 0), rot=(90, 0, 0))]
    shop_door = instance("props/door", "Door", (4.2, 0, -0.1), overrides={
        ".": {"components": {"FeedbackActionPlayAudioClip": {"clips": [clip("props/doorbell")]}}},
        "Leaf/Panel": {"components": {"MeshRenderer": {"materials": [mat("grass_green")]}}}})
    return building("Shop", 13, 7.6, "mint_wall", [-4.2, 4.2], door=None, floors=[5.6],
                    sign=sign_board("cream", bag, 6.6, 0, 3.0),
                    extra=[part("Shop Window", "RoundedBox", (6.0, 2.4, 0.12), "sky_blue", (-2.2, 1.6, -0.08), radius=0.1),
                           part("Window Frame", "RoundedBox", (6.3, 2.7, 0.1), "cream", (-2.2, 1.6, -0.02), radius=0.12),
                           part("Display", "RoundedBox", (6.0, 0.9, 0.5), "wood_brown", (-2.2, 0.45, -0.35), radius=0.08),
                           instance("props/awning", "Awning", (-0.5, 3.55, -0.9)), shop_door] + goods)


def tower_front():
    flag = obj("Flag", (0, 16.4, 3), children=[
        part("Mast", "RoundedCylinder", (0.1, 2.4, 0.1), "warm_grey", (0, 1.2, 0)),
        part("Cloth", "RoundedBox", (1.2, 0.7, 0.05), "tomato_red", (0.65, 2.0, 0), radius=0.05)])
    return building("Tower", 14, 16.0, "lilac_wall", [-4.5, -1.5, 1.5, 4.5], floors=[3.9, 6.6, 9.3, 12.0, 14.6],
                    extra=[flag])


def club_front():
    star = [[0.0, 0.5], [0.12, 0.16], [0.48, 0.15], [0.2, -0.06], [0.3, -0.4], [0.0, -0.19], [-0.3, -0.4],
            [-0.2, -0.06], [-0.48, 0.15], [-0.12, 0.16]]
    lights = [part("Bulb %d" % i, "Sphere", (0.26, 0.26, 0.26), ["bubblegum_pink", "sunflower_yellow", "teal"][i % 3],
                   (-6 + i * 1.0, 7.4, -0.2)) for i in range(13)]
    club_door = instance("props/door", "Door", (0, 0, -0.1), overrides={
        "Leaf/Panel": {"components": {"MeshRenderer": {"materials": [mat("night_navy")]}}}})
    return building("Club", 14, 8.0, "lavender", [-4.5, 4.5], door=None, floors=[4.2],
                    sign=obj("Star Sign", (0, 5.8, -0.25), children=[extruded("Star", [[x * 2.4, y * 2.4] for x, y in star],
                                                                              "sunflower_yellow", depth=0.16)]),
                    extra=[club_door, instance("props/club_speaker", "Speaker", (-2.6, 0, -0.6)),
                           instance("props/club_speaker", "Speaker 2", (2.6, 0, -0.6))] + lights)


def kiosk_front():
    cups = [part("Cup %d" % i, "RoundedCylinder", (0.3, 0.34, 0.3), c, (-1.2 + i * 0.8, 1.3, -0.45), outline=True)
            for i, c in enumerate(["tomato_red", "sky_blue", "sunflower_yellow", "grass_green"])]
    return building("Kiosk", 10, 5.5, "butter_wall", [-3, 3], door_x=3.0, floors=[3.4],
                    extra=[part("Counter", "RoundedBox", (4.0, 1.0, 0.8), "wood_brown", (-1.0, 0.5, -0.4), radius=0.1),
                           part("Hatch", "RoundedBox", (4.2, 1.3, 0.1), "shade", (-1.0, 1.8, -0.02), shadows=False),
                           instance("props/awning", "Awning", (-1.0, 3.1, -0.8), overrides={
                               "Canvas/Stripe 0": {"components": {"MeshRenderer": {"materials": [mat("teal")]}}}})] + cups)


def police_front():
    badge = [extruded("Star", [[x * 1.3, y * 1.3] for x, y in [[0.0, 0.5], [0.12, 0.16], [0.48, 0.15], [0.2, -0.06],
                                                                 [0.3, -0.4], [0.0, -0.19], [-0.3, -0.4], [-0.2, -0.06],
                                                                 [-0.48, 0.15], [-0.12, 0.16]]], "sunflower_yellow", depth=0.06)]
    police_door = instance("props/door", "Door", (0, 0, -0.1), overrides={
        "Leaf/Panel": {"components": {"MeshRenderer": {"materials": [mat("sky_blue")]}}}})
    return building("Police Office", 12, 8.0, "sky_wall", [-3.8, 3.8], door=None,
                    sign=sign_board("night_navy", badge, 5.3, 0, 2.2),
                    extra=[police_door, instance("props/beacon", "Beacon", (0, 8.3, 2.0))])


def metro_front():
    m = [[-0.5, -0.45], [-0.3, -0.45], [-0.3, 0.1], [0.0, -0.2], [0.3, 0.1], [0.3, -0.45], [0.5, -0.45], [0.5, 0.45],
         [0.3, 0.45], [0.0, 0.12], [-0.3, 0.45], [-0.5, 0.45]]
    return obj("Metro", children=[
        part("Roof", "RoundedBox", (8.0, 0.3, 4.0), "teal", (0, 3.4, 1.5), radius=0.1),
        part("Post L", "RoundedCylinder", (0.25, 3.3, 0.25), "teal", (-3.6, 1.65, 0.0)),
        part("Post R", "RoundedCylinder", (0.25, 3.3, 0.25), "teal", (3.6, 1.65, 0.0)),
        part("Back", "RoundedBox", (8.0, 3.4, 0.3), "kerb", (0, 1.7, 3.4), radius=0.1),
        part("Stairwell", "RoundedBox", (6.0, 0.05, 3.0), "shade", (0, 0.03, 1.6), shadows=False),
        part("Rail L", "RoundedBox", (0.1, 1.0, 3.0), "warm_grey", (-3.05, 0.5, 1.6)),
        part("Rail R", "RoundedBox", (0.1, 1.0, 3.0), "warm_grey", (3.05, 0.5, 1.6)),
        obj("Sign", (0, 4.5, 0.5), children=[
            part("Disc", "RoundedCylinder", (1.6, 0.14, 1.6), "tomato_red", rot=(90, 0, 0)),
            extruded("M", [[x * 1.6, y * 1.6] for x, y in m], "cream", (0, 0, -0.1), 0.06)]),
        part("Pole", "RoundedCylinder", (0.14, 1.4, 0.14), "warm_grey", (0, 3.8, 0.5)),
        obj("Solid", comps=[box((8, 3.4, 0.3), (0, 1.7, 3.4))]),
    ])


def works_site():
    fence = [part("Panel %d" % i, "RoundedBox", (2.2, 1.2, 0.1), "tangerine" if i % 2 == 0 else "cream",
                  (-5.5 + i * 2.2, 0.7, 0), radius=0.05, outline=True) for i in range(6)]
    cones = [part("Cone %d" % i, "Cone", (0.45, 0.7, 0.45), "tangerine", (x, 0.35, -1.0), extra={"top": 0.15}, outline=True)
             for i, x in enumerate((-4.0, -1.5, 1.0, 3.5))]
    return obj("Works", children=fence + cones + [
        part("Sand", "Hemisphere", (3.5, 1.6, 3.0), "butter_wall", (-2.0, 0, 3.0)),
        part("Crane Mast", "RoundedBox", (0.5, 9.0, 0.5), "sunflower_yellow", (3.0, 4.5, 4.0), outline=False),
        part("Crane Jib", "RoundedBox", (7.0, 0.45, 0.45), "sunflower_yellow", (1.2, 9.0, 4.0)),
        part("Crane Hook", "RoundedBox", (0.3, 0.4, 0.3), "night_navy", (-1.5, 7.4, 4.0)),
        part("Crane Cable", "RoundedCylinder", (0.04, 1.4, 0.04), "warm_grey", (-1.5, 8.2, 4.0)),
        obj("Solid", comps=[box((13.2, 1.3, 0.2), (0, 0.65, 0))]),
    ])


def car_park():
    fence = [part("Rail %d" % i, "RoundedBox", (0.12, 1.0, 0.12), "warm_grey", (x, 0.5, 0)) for i, x in
             enumerate((-11, -8, 8, 11))]
    return obj("Car Park", children=fence + [
        # Behind the fence, away from the road (the far side is turned half round).
        part("Lot", "RoundedBox", (22, 0.03, 34), "asphalt", (0, -0.02, 17), radius=0.0, shadows=False),
        obj("Sign", (-12.5, 0, -0.5), children=[
            part("Pole", "RoundedCylinder", (0.12, 2.4, 0.12), "warm_grey", (0, 1.2, 0)),
            part("Plate", "RoundedBox", (1.0, 1.0, 0.1), "sky_blue", (0, 2.6, 0), radius=0.15),
            extruded("P", [[-0.2, -0.35], [-0.05, -0.35], [-0.05, -0.05], [0.12, -0.05], [0.25, 0.1], [0.25, 0.22],
                           [0.12, 0.35], [-0.2, 0.35]], "cream", (0, 2.6, -0.08), 0.04)]),
    ])


def ground():
    # The road and its pavements run on under the hills at both ends, so the view round a corner
    # follows the road out of sight; the traffic's lanes still end at x = -75 and 75.
    lines = []
    return obj("Ground", layer=14, comps=[box((220, 1, 140), (0, -0.5, -10))], children=[
        part("Grass", "RoundedPlane", (220, 0, 140), "grass_green", (0, -0.02, -10), shadows=False),
        part("Road", "RoundedBox", (220, 0.04, 8.4), "asphalt", (0, 0.0, -2.0), radius=0.0, shadows=False),
        part("Near Pavement", "RoundedBox", (220, 0.06, 6.1), "pavement", (0, 0.01, 5.45), radius=0.0, shadows=False),
        part("Far Pavement", "RoundedBox", (220, 0.06, 5.6), "pavement", (0, 0.01, -9.0), radius=0.0, shadows=False),
        part("Near Kerb", "RoundedBox", (220, 0.1, 0.3), "kerb", (0, 0.03, 2.35), radius=0.03, shadows=False),
        part("Far Kerb", "RoundedBox", (220, 0.1, 0.3), "kerb", (0, 0.03, -6.35), radius=0.03, shadows=False),
    ] + lines)


def backdrop():
    hills = [part("Hill %d" % i, "Hemisphere", size, c, pos, shadows=False) for i, (size, c, pos) in enumerate([
        ((40, 14, 30), "leaf_dark", (92, 0, -8)), ((34, 10, 26), "grass_green", (88, 0, 14)),
        ((40, 14, 30), "leaf_dark", (-92, 0, -6)), ((34, 11, 26), "grass_green", (-88, 0, 16)),
        ((60, 16, 30), "leaf_dark", (18, 0, -64)), ((50, 12, 30), "grass_green", (-30, 0, -58)),
        ((60, 18, 30), "grass_green", (0, 0, 40)), ((70, 20, 30), "leaf_dark", (50, 0, 44))])]
    trees = [instance("props/tree_round" if i % 2 else "props/tree_pine", "Far Tree %d" % i, p) for i, p in enumerate([
        (78, 0, -4), (80, 0, 4), (76, 0, 10), (-78, 0, -3), (-80, 0, 5), (-76, 0, 11),
        (4, 0, -40), (12, 0, -48), (24, 0, -44), (30, 0, -36)])]
    return obj("Backdrop", children=hills + trees)


def near_side():
    return obj("Near Side", (0, 0, NEAR_FRONT_Z), children=[
        instance_at(tower_front(), (-52, 0, 0)),
        instance_at(home_front(), (-24, 0, 0)),
        instance_at(bank_front(), (-5, 0, 0)),
        instance_at(shop_front(), (22, 0, 0)),
        obj("Alley", (33, 0, 0), children=[
            part("Arch L", "RoundedBox", (0.8, 6.0, 2.0), "roof", (-1.8, 3.0, 0.5), radius=0.1),
            part("Arch R", "RoundedBox", (0.8, 6.0, 2.0), "roof", (1.8, 3.0, 0.5), radius=0.1),
            part("Arch Top", "RoundedBox", (4.4, 0.8, 2.0), "roof", (0, 6.2, 0.5), radius=0.1),
            part("Passage", "RoundedBox", (2.8, 5.8, 0.1), "shade", (0, 2.9, 3.0), shadows=False),
            part("Back Wall", "RoundedBox", (5, 7, 0.4), "peach_wall", (0, 3.5, 6.0), radius=0.1),
        ]),
        obj("Garden Hedge", children=[
            part("Hedge West", "RoundedBox", (11, 1.2, 1.0), "leaf_dark", (-38, 0.6, 5.0), radius=0.4),
            part("Hedge Square", "RoundedBox", (9, 1.2, 1.0), "leaf_dark", (8.5, 0.6, 5.0), radius=0.4),
            part("Hedge East", "RoundedBox", (20, 1.2, 1.0), "leaf_dark", (46, 0.6, 5.0), radius=0.4),
            part("Wall West", "RoundedBox", (12, 5.0, 0.6), "peach_wall", (-38, 2.5, 9.0), radius=0.15),
            part("Wall Square", "RoundedBox", (12, 5.0, 0.6), "butter_wall", (8.5, 2.5, 9.0), radius=0.15),
        ]),
    ])


def instance_at(o, pos, rot=None):
    if any(abs(x) > 1e-9 for x in pos):
        o.setdefault("transform", {})["position"] = r(list(pos))
    if rot is not None:
        o.setdefault("transform", {})["rotation"] = r(list(rot))
    return o


def far_side():
    # Built like the near side, then turned half round: its fronts face +z, across the road.
    return obj("Far Side", (0, 0, FAR_FRONT_Z), (0, 180, 0), children=[
        instance_at(metro_front(), (56, 0, 0)),
        instance_at(club_front(), (30, 0, 0)),
        instance_at(kiosk_front(), (8, 0, 0)),
        instance_at(car_park(), (-17, 0, 0)),
        instance_at(police_front(), (-38, 0, 0)),
        instance_at(works_site(), (-55, 0, 0)),
    ])


def pavement_props():
    near = [
        instance("props/street_lamp", "Lamp 1", (-40, 0, 7.9), (0, 90, 0)),
        instance("props/street_lamp", "Lamp 2", (-12.8, 0, 7.9), (0, 90, 0)),
        instance("props/street_lamp", "Lamp 3", (14.5, 0, 7.9), (0, 90, 0)),
        instance("props/street_lamp", "Lamp 4", (42, 0, 7.9), (0, 90, 0)),
        instance("props/tree_round", "Tree 1", (-41, 0, 11)), instance("props/tree_pine", "Tree 2", (-35, 0, 12)),
        instance("props/tree_round", "Tree 3", (8, 0, 11.5)), instance("props/tree_round", "Tree 4", (40, 0, 11)),
        instance("props/tree_pine", "Tree 5", (47, 0, 12.5)), instance("props/tree_round", "Tree 6", (54, 0, 11)),
        instance("props/bench", "Bench 1", (-38, 0, 7.6)), instance("props/bench", "Bench 2", (8.5, 0, 7.6)),
        instance("props/mailbox", "Mailbox", (-30.5, 0, 7.4)),
        instance("props/postbox", "Postbox", (4.5, 0, 7.6)),
        instance("props/hydrant", "Hydrant", (-14.5, 0, 6.6)),
        obj("Balloons By Day", (12.5, 0, 7.6),
            comps=[{"type": "AmbientLightDisable", "target": "Street/Pavement Props/Balloons By Day/Balloons"}],
            children=[instance("props/balloons", "Balloons")]),
        instance("daynight/sunshade", "Sunshade 1", (-35.2, 0, 7.2)),
        instance("daynight/sunshade", "Sunshade 2", (11.2, 0, 5.4)),
        instance("props/potted_plant", "Plant By The Bank", (-12.2, 0, 7.7)),
    ]
    far = [
        instance("props/street_lamp", "Lamp 5", (-44, 0, -11.4), (0, -90, 0)),
        instance("props/street_lamp", "Lamp 6", (-15, 0, -11.4), (0, -90, 0)),
        instance("props/street_lamp", "Lamp 7", (45.5, 0, -11.4), (0, -90, 0)),
        instance("props/bus_stop", "Bus Stop", (-4, 0, -9.6), (0, 180, 0)),
        instance("props/tree_round", "Tree 7", (-46, 0, -11)), instance("props/tree_pine", "Tree 8", (-18, 0, -11.5)),
        instance("props/tree_round", "Tree 9", (46.5, 0, -11.2)),
        instance("props/bench", "Bench 3", (-43, 0, -10.6), (0, 180, 0)),
    ]
    return obj("Pavement Props", children=near + far)


def street():
    home_door_z = NEAR_FRONT_Z - 0.1
    navigation = obj("Navigation", children=[
        entry("From Home", ".", [step("EntryPointOutdoors", location=".", pathIndexGoal=float(HOME_PATH_INDEX),
                                           light=SUN)]),
        transfer_receiver("Into Home", (-24, 0, home_door_z - 1.6), (3.0, 3.0, 2.4), "Navigation/Carry Into Home"),
        carrier_button("Carry Into Home", "Home/LivingRoom/From Street"),
        # Round the corners: fade across at the east end, glide round at the west end.
        arrow_sign("East Corner", (52.5, 0, 3.2), (0, 0, 0),
                   {"type": "LocationNavigationButton", "locationEntryPoint": "Navigation/Around East",
                    "arrowSprite": "Navigation/East Corner/Pointer/Arrow", "maxCameraDistance": 24},
                   [step("FadeCurtain", target=CURTAIN, alphaValue=1.0, duration=0.3, easingMethod="InQuad",
                         delayForNextStep=0.35)]),
        entry("Around East", ".", [step("SetCameraPositionInPath", pathIndexGoal=10.0),
                                         step("FadeCurtain", target=CURTAIN, alphaValue=0.0, duration=0.4,
                                              easingMethod="OutQuad", delayForNextStep=0.4)]),
        arrow_sign("West Corner", (-52.5, 0, -10.2), (0, 180, 0),
                   {"type": "LocationNavigationButton", "locationEntryPoint": "Navigation/Around West",
                    "arrowSprite": "Navigation/West Corner/Pointer/Arrow", "maxCameraDistance": 24},
                   [step("CameraHorizontalPathMovement", pathIndexGoal=0.0, transitionEasing="InOutSine")]),
        entry("Around West", ".", []),
    ])
    # The traffic and the crowd (tools/citygen): lanes, lights, the car park, the fleet and the
    # pedestrians, who swing the bank's, the shop's and the police office's doors.
    traffic = instance("city/traffic", "Traffic", overrides={"Pedestrians": {"components": {"PedestriansController": {
        "doorBuilding1": "Near Side/Bank/Door/Leaf", "doorBuilding2": "Near Side/Shop/Door/Leaf",
        "doorBuilding3": "Far Side/Police Office/Door/Leaf"}}}})
    # Sunbeams down the sunlight, faded by the day/night light (the play scene's Lighting names them).
    sunbeams = obj("Sunbeams", children=[instance("daynight/sunbeams", "Sunbeams %d" % (i + 1), (x, 10, 2))
                                         for i, x in enumerate((-34, -4, 26))])
    children = [ground(), near_side(), far_side(), pavement_props(), backdrop(), sunbeams, navigation, camera_path(),
                traffic]
    return location_root("Street", {"followPath": True}, children)


# --- the home ----------------------------------------------------------------------------------

def walls(width, depth, height, colour, left_door=None, right_door=None, left=True, right=True, skirting="cream", zc=0.0):
    """The back and side walls of a room on the floor's plane, centred on z = zc; doors are (z centre,
    width) gaps. Walls cast no shadows over the room."""
    hw, hd = width / 2, depth / 2
    back = zc + hd
    out = [part("Back Wall", "RoundedBox", (width + 0.6, height, 0.3), colour, (0, height / 2, back + 0.15), radius=0.05,
                shadows=False),
           part("Back Skirting", "RoundedBox", (width, 0.22, 0.08), skirting, (0, 0.11, back - 0.02), radius=0.02),
           obj("Back Solid", comps=[box((width + 0.6, height, 0.3), (0, height / 2, back + 0.15))])]

    def side(name, x, door):
        pieces = []
        lo, hi = zc - hd, zc + hd
        spans = [(lo, hi)] if door is None else [(lo, door[0] - door[1] / 2), (door[0] + door[1] / 2, hi)]
        for i, (z0, z1) in enumerate(spans):
            if z1 - z0 < 0.05:
                continue
            pieces.append(part("%s %d" % (name, i), "RoundedBox", (0.3, height, z1 - z0), colour, (x, height / 2, (z0 + z1) / 2),
                               radius=0.05, shadows=False, comps=[box((0.3, height, z1 - z0))]))
        if door is not None:
            pieces.append(part(name + " Lintel", "RoundedBox", (0.3, height - 2.6, door[1]), colour,
                               (x, 2.6 + (height - 2.6) / 2, door[0]), radius=0.05, shadows=False))
        return pieces
    if left:
        out += side("Left Wall", -hw - 0.15, left_door)
    if right:
        out += side("Right Wall", hw + 0.15, right_door)
    return out


def floor(width, depth, material, zc=0.0, tiles=None):
    """The floor: solid over the room, and reaching on towards the camera so no gap shows below it;
    tiles (a second material) lays a checkerboard of 1.2-unit squares over the room."""
    children = [part("Boards", "RoundedBox", (width, 0.1, depth + 4), material, (0, -0.05, zc - 2), radius=0.0,
                     shadows=False)]
    if tiles:
        n, m = int(width / 1.2), int(depth / 1.2)
        for i in range(n):
            for j in range(m):
                if (i + j) % 2 == 0:
                    children.append(part("Tile %d-%d" % (i, j), "RoundedBox", (1.16, 0.02, 1.16), tiles,
                                         (-width / 2 + 0.6 + i * 1.2 + (width - n * 1.2) / 2, 0.005,
                                          zc - depth / 2 + 0.6 + j * 1.2 + (depth - m * 1.2) / 2), radius=0.0, shadows=False))
    return obj("Floor", layer=14, comps=[box((width, 1, depth), (0, -0.5, zc))], children=children)


def rug(pos, size, colour, inner):
    return obj("Rug", pos, children=[
        part("Edge", "RoundedBox", (size[0], 0.03, size[1]), colour, (0, 0.015, 0), radius=0.01, shadows=False),
        part("Middle", "RoundedBox", (size[0] - 0.5, 0.035, size[1] - 0.5), inner, (0, 0.02, 0), radius=0.01,
             shadows=False)])


def doorway_button(name, pos, size, destination, transitions, pre=()):
    return obj(name, pos, comps=[box(size, (0, size[1] / 2, 0)), {"type": "NavigationButton", "buttonDestination": destination}]
               + list(pre) + transitions)


def living_room():
    """What the home's main room adds to the play room, which is its floor and walls: the front door
    on the left wall, the kitchen doorway and the stairs on the right one, and the room's things.
    Instanced under the "Home" location; the play room's side walls have their inner faces at
    x = -6 and x = 6."""
    wall = 6.0
    front_leaf = obj("Leaf", (-0.6, 0, -0.1), children=[
        part("Panel", "RoundedBox", (1.2, 2.25, 0.1), "sunflower_yellow", (0.6, 1.13, 0), radius=0.05, outline=True),
        extruded("Heart", heart_points(0.25), "tomato_red", (0.6, 1.7, -0.06), 0.04),
        part("Knob", "Sphere", (0.14, 0.14, 0.1), "tomato_red", (1.02, 1.05, -0.08), outline=True)])
    front_door = obj("Front Door", (-wall, 0, -0.7), (0, -90, 0), comps=[
        box((1.5, 2.5, 0.4), (0, 1.25, -0.2)),
        {"type": "LocationNavigationButton", "locationEntryPoint": "Street/Navigation/From Home", "maxCameraDistance": 30},
        step("PlayClip", stepAudioClip=clip("places/doorCreak")),
        step("ExitToOutdoors"),
    ], children=[part("Frame", "RoundedBox", (1.6, 2.5, 0.16), "cream", (0, 1.25, -0.05), radius=0.05), front_leaf,
                 obj("Arrow Above", (0, 2.95, -0.12), (0, 0, -90), (0.6, 0.6, 1), children=[P.arrow()])])
    stairs = obj("Stairs", (wall, 0, 2.3), (0, 90, 0), comps=[
        box((1.7, 2.6, 0.4), (0, 1.3, -0.2)),
        {"type": "NavigationButton", "buttonDestination": "Bedroom/Navigation/From Stairs"},
        transition("NavigationButtonTransitionSetCurtainVisible", delayForNextTransition=0.35),
        transition("NavigationButtonPlayClip", audioClip=clip("places/stairsSteps"), delayToPlayClip=0.05),
    ], children=[
        part("Arch", "RoundedBox", (1.7, 2.7, 0.1), "cream", (0, 1.35, -0.03), radius=0.3),
        part("Opening", "RoundedBox", (1.3, 2.35, 0.05), "shade", (0, 1.2, -0.09), shadows=False),
    ] + [part("Stair %d" % i, "RoundedBox", (1.2, 0.2, 0.3 - 0.08 * i), "floorboard", (0, 0.1 + 0.25 * i, -0.26 + 0.08 * i),
              radius=0.05, outline=True) for i in range(3)] + [
        obj("Arrow Above", (0, 3.02, -0.12), (0, 0, 90), (0.6, 0.6, 1), children=[P.arrow()])])
    beads = ["bubblegum_pink", "teal", "sunflower_yellow"]
    kitchen_door = obj("Kitchen Doorway", (wall, 0, -0.9), (0, 90, 0), comps=[
        box((1.8, 2.6, 0.4), (0, 1.3, -0.2)),
        {"type": "NavigationButton", "buttonDestination": "Kitchen/Navigation/From Living Room"},
        transition("NavigationButtonTransitionPlayAudioClip", clip=clip("places/stairsSteps")),
        transition("NavigationButtonTransitionSetNextLocationVisible"),
        transition("NavigationButtonTransitionHorizontalMovement", delayForNextTransition=0.55),
    ], children=[
        part("Arch", "RoundedBox", (1.8, 2.7, 0.1), "cream", (0, 1.35, -0.03), radius=0.3),
        part("Opening", "RoundedBox", (1.4, 2.35, 0.05), "shade", (0, 1.2, -0.09), shadows=False),
    ] + [part("Strand %d" % i, "RoundedCylinder", (0.06, 2.2, 0.06), beads[i % 3], (-0.6 + i * 0.2, 1.25, -0.16))
         for i in range(7)] + [
        obj("Arrow Above", (0, 2.98, -0.12), (0, 0, -90), (0.6, 0.6, 1), children=[P.arrow()])])
    back_group = obj("Back Group", children=[transfer_receiver("Back To Street", (0, 0, 0), (2.4, 2.4, 2.4),
                                                               "Carry Out", back=True)])
    return obj("LivingRoom", children=[
        front_door, stairs, kitchen_door, back_group,
        carrier_button("Carry Out", "Street/Navigation/From Home"),
        entry("From Street", "Home", [step("EntryPointIndoors", location="Home", lightColor=INDOOR_LIGHT, light=SUN,
                                           allowShadows=True)]),
        entry("From Kitchen", "Home", [step("SetLocationVisible", locations=["Home"])]),
        entry("From Stairs", "Home", [
            step("SetLocationVisible", locations=["Home"]),
            step("SetCameraPosition", cameraTargetPosition=[HOME_X, 4.5, -11.0], isLocalPosition=False),
            step("SetCameraRotation", cameraTargetRotation=[16, 0, 0]),
            step("SetLightShadows", light=SUN, allowShadows=True),
            step("FadeCurtain", target=CURTAIN, alphaValue=0.0, duration=0.45, delayForNextStep=0.45)]),
        instance("props/wall_clock", "Wall Clock", (-wall + 0.12, 2.6, 1.6), (0, -90, 0)),
        instance("props/radio", "Radio", (-4.2, 2.4, 4.45), (0, 15, 0)),
        instance("props/potted_plant", "Potted Plant", (5.35, 0, -4.5)),
    ])


BACK = 3.0  # the back wall's inner face in the kitchen, the bedroom and the bathroom
ROOM_DEPTH, ROOM_ZC = 8.0, -1.0
# The sign back out in the kitchen, the bedroom and the bathroom stands near the front on the left, its
# x (given by each room, whose starting view differs) far enough in that the view a child arrives at
# shows it whole on a 4:3 screen too.
SIGN_OUT_Z = -3.0


def chair(name, path, pos, turn, colour):
    """A kitchen chair (its seat a surface for toys) that rocks on its legs when tapped."""
    return obj(name, pos, (0, turn, 0), comps=[box((0.5, 0.5, 0.5), (0, 0.25, 0)), tap(0.6),
                                               swing(path + "/Body", (8, 0, 0), 0.7, 0.1), sound("places/benchCreak"),
                                               stars()], children=[
        obj("Body", children=[
            part("Seat", "RoundedBox", (0.5, 0.08, 0.5), colour, (0, 0.48, 0), radius=0.04, outline=True),
            part("Back", "RoundedBox", (0.5, 0.55, 0.07), colour, (0, 0.78, 0.22), radius=0.04, outline=True)] +
            [part("Leg %d" % i, "RoundedCylinder", (0.06, 0.46, 0.06), "wood_brown",
                  ((i % 2 - 0.5) * 0.4, 0.23, (i // 2 - 0.5) * 0.4)) for i in range(4)])])


def kitchen():
    w = 15.6
    z = BACK - 0.45
    base = [instance("props/drawers", "Drawers 0", (-6.4, 0, z)), instance("props/cupboard", "Base Cupboard 0", (-5.45, 0, z)),
            instance("props/cupboard", "Base Cupboard 1", (-4.55, 0, z)), instance("props/drawers", "Drawers 1", (-3.6, 0, z)),
            instance("props/cupboard", "Base Cupboard 2", (-2.65, 0, z)), instance("props/drawers", "Drawers 2", (-0.2, 0, z))]
    sink_unit = obj("Sink Unit", (-1.45, 0, z), children=[
        part("Cabinet", "RoundedBox", (1.4, 0.84, 0.5), "sky_wall", (0, 0.42, 0.02), radius=0.05),
        part("Basin", "RoundedBox", (0.9, 0.1, 0.4), "warm_grey", (0, 0.88, 0), radius=0.03),
        obj("Tap", (0, 0.92, 0.2), comps=[box((0.4, 0.5, 0.4), (0, 0.2, -0.1)), tap(0.6),
                                          {"type": "FeedbackActionToggleParticles", "particles": "Sink Unit/Tap/Water"},
                                          swing("Sink Unit/Tap/Spout", (0, 30, 0), 0.6), sound("props/faucet"),
                                          stars()], children=[
            part("Spout", "RoundedBox", (0.08, 0.3, 0.08), "warm_grey", (0, 0.15, 0), outline=True),
            part("Lip", "RoundedBox", (0.08, 0.06, 0.24), "warm_grey", (0, 0.3, -0.1)),
            kit.particles("Water", "#7EC8F0", (0, 0.27, -0.21), rot=(90, 0, 0), looping=True, burst=0, rate=30, speed=1.2,
                          size=0.06, life=0.4, gravity=0.8, shape="Cone", radius=0.02, cone=6)])])
    worktop = part("Worktop", "RoundedBox", (7.6, 0.1, 0.62), "wood_brown", (-3.2, 0.87, z), radius=0.04,
                   comps=[box((7.6, 0.1, 0.62))])
    on_top = [instance("props/kettle", "Kettle", (-6.3, 0.92, z - 0.05)),
              instance("props/toaster", "Toaster", (-5.2, 0.92, z)),
              instance("props/blender", "Blender", (-3.9, 0.92, z + 0.05)),
              instance("props/salt_and_pepper", "Salt And Pepper", (-2.6, 0.92, z - 0.05)),
              part("Fruit Bowl", "Hemisphere", (0.5, 0.2, 0.5), "sunflower_yellow", (0.2, 1.1, z), rot=(180, 0, 0), outline=True),
              part("Pear", "Sphere", (0.18, 0.24, 0.18), "grass_green", (0.1, 1.1, z)),
              part("Plum", "Sphere", (0.16, 0.16, 0.16), "lavender", (0.32, 1.06, z - 0.05))]
    splash = part("Splashback", "RoundedBox", (7.6, 1.1, 0.05), "teal", (-3.2, 1.47, BACK - 0.03), radius=0.02, shadows=False)
    wall_cupboards = [instance("props/cupboard", "Wall Cupboard %d" % i, (x, 2.15, BACK - 0.22)) for i, x in
                      enumerate((-6.4, -5.5, -4.6, -1.0, -0.1))]
    shelf = obj("Spice Shelf", (-2.75, 2.6, BACK - 0.15), children=[
        part("Board", "RoundedBox", (1.4, 0.06, 0.26), "wood_brown", radius=0.02)] + [
        part("Jar %d" % i, "RoundedCylinder", (0.18, 0.26, 0.18), c, (-0.5 + i * 0.33, 0.16, 0), outline=True)
        for i, c in enumerate(["tomato_red", "sunflower_yellow", "grass_green", "tangerine"])])
    # A knock on the table makes what stands on it hop.
    table = obj("Table", (2.2, 0, -1.4), comps=[tap(0.6), P.jump("Table/Things", (0, 0.18, 0), 0.5),
                                                sound("places/doorKnock"), stars()], children=[
        part("Top", "RoundedBox", (2.0, 0.1, 1.2), "cream", (0, 0.8, 0), radius=0.05, comps=[box((2.0, 0.1, 1.2))]),
        part("Cloth", "RoundedBox", (1.3, 0.02, 1.22), "tomato_red", (0, 0.86, 0), radius=0.01),
        obj("Things", children=[
            part("Bowl", "Hemisphere", (0.46, 0.2, 0.46), "sky_blue", (0.35, 1.06, 0.1), rot=(180, 0, 0), outline=True),
            part("Orange", "Sphere", (0.2, 0.2, 0.2), "tangerine", (0.3, 0.98, 0.1)),
            part("Cup", "RoundedCylinder", (0.16, 0.18, 0.16), "bubblegum_pink", (-0.4, 0.96, -0.2), outline=True)]),
    ] + [part("Leg %d" % i, "RoundedCylinder", (0.1, 0.78, 0.1), "wood_brown", ((i % 2 - 0.5) * 1.7, 0.39, (i // 2 - 0.5) * 0.9))
         for i in range(4)] + [chair("Chair L", "Table/Chair L", (-1.3, 0, 0), 90, "sunflower_yellow"),
                               chair("Chair R", "Table/Chair R", (1.3, 0, 0), -90, "grass_green"),
                               chair("Chair B", "Table/Chair B", (0, 0, 0.95), 180, "sky_blue")])
    arrow = arrow_sign("To Living Room", (-4.4, 0, SIGN_OUT_Z), (0, 20, 0),
                       {"type": "LocationNavigationButton", "locationEntryPoint": "Home/LivingRoom/From Kitchen",
                        "maxCameraDistance": 30},
                       [step("MoveCamera", cameraTargetPosition=[HOME_X - KITCHEN_X, 0, 0], isRelative=True, duration=0.5,
                             easingMethod="InOutSine", delayForNextStep=0.55),
                        step("MoveTarget", target="Bead Curtain", targetPositionOnStartTransition=[-7.9, 2.6, 2.0],
                             targetPositionOnTransition=[-7.9, 2.6, 2.6], duration=0.4, easingMethod="OutBack"),
                        step("PlayClip", stepAudioClip=clip("places/curtainSwish"))], pointing=180)
    # The doorway to the living room: the bead curtain hangs in it before a dark passage.
    passage = part("Passage", "RoundedBox", (0.05, 3.0, 2.0), "shade", (-w / 2 - 0.27, 1.1, 2.0), shadows=False)
    beads = obj("Bead Curtain", (-7.9, 2.6, 2.0), children=[
        part("Strand %d" % i, "RoundedCylinder", (0.06, 2.4, 0.06), ["bubblegum_pink", "teal", "sunflower_yellow"][i % 3],
             (0, -1.2, -0.8 + i * 0.2)) for i in range(9)])
    children = [floor(w, ROOM_DEPTH, "butter_wall", ROOM_ZC, tiles="cream")] + \
        walls(w, ROOM_DEPTH, 7.0, "mint_wall", left_door=(2.0, 2.0), zc=ROOM_ZC) + [passage] + base + [sink_unit, worktop, splash] + on_top + \
        wall_cupboards + [
            shelf,
            instance("props/cooker", "Cooker", (1.5, 0, z)),
            instance("props/fridge", "Fridge", (3.3, 0, z - 0.1)),
            instance("props/window", "Window", (5.7, 2.3, BACK - 0.05)),
            instance("props/potted_plant", "Potted Plant", (5.7, 0, z - 0.2)),
            instance("props/wall_clock", "Wall Clock", (1.5, 3.4, BACK - 0.02)),
            table, beads,
            # The polished tiles shine back the room (templates/mirrors).
            instance("mirrors/shiny_floor", "Shiny Floor", (0, 0, ROOM_ZC)),
            obj("Navigation", children=[entry("From Living Room", ".", []), arrow]),
        ]
    return location_root("Kitchen", {"locationMinCameraDistance": KITCHEN_X - 2, "locationMaxCameraDistance": KITCHEN_X + 2,
                                     "allowScroll": True, "locationCameraPosition": [KITCHEN_X, 0, 0],
                                     "visibleLocations": ["Home"], "backLocationNavigationButton": "Navigation/To Living Room"},
                         children)


def bedroom():
    w = 14.0
    bed = obj("Bed", (-3.2, 0, BACK - 1.7), comps=[box((2.6, 0.8, 3.4), (0, 0.4, 0)), tap(0.6),
                                                    kit_bounce("Bed/Mattress"), sound("places/benchCreak"), stars()], children=[
        part("Frame", "RoundedBox", (2.6, 0.45, 3.3), "wood_brown", (0, 0.25, 0), radius=0.12, outline=True),
        part("Headboard", "RoundedBox", (2.6, 1.4, 0.16), "wood_brown", (0, 0.9, 1.6), radius=0.1, outline=True),
        obj("Mattress", (0, 0.5, 0), children=[
            part("Sheet", "RoundedBox", (2.4, 0.25, 3.1), "cream", radius=0.1, outline=True),
            part("Blanket", "RoundedBox", (2.44, 0.1, 1.9), "sky_blue", (0, 0.13, -0.55), radius=0.05, outline=True),
            part("Stars", "RoundedBox", (2.46, 0.1, 0.3), "sunflower_yellow", (0, 0.14, -0.2), radius=0.04),
            part("Pillow", "RoundedBox", (1.2, 0.22, 0.6), "cream", (0, 0.2, 1.1), radius=0.1, outline=True)]),
        instance("props/teddy", "Teddy", (0.6, 0.76, 0.9), (0, 200, 0)),
    ])
    bedside = obj("Bedside", (-1.1, 0, BACK - 0.4), children=[
        part("Cabinet", "RoundedBox", (0.9, 0.7, 0.6), "lavender", (0, 0.35, 0), radius=0.1, comps=[box((0.9, 0.7, 0.6))]),
        instance("props/table_lamp", "Table Lamp", (-0.2, 0.7, 0)),
        instance("props/music_box", "Music Box", (0.25, 0.7, -0.05), (0, -20, 0)),
    ])
    books = obj("Bookcase", (1.2, 0, BACK - 0.3), children=[
        part("Back", "RoundedBox", (1.4, 1.8, 0.06), "wood_brown", (0, 0.9, 0.2), radius=0.03, comps=[box((1.4, 1.8, 0.45), (0, 0, -0.2))]),
        part("Side L", "RoundedBox", (0.08, 1.8, 0.45), "wood_brown", (-0.66, 0.9, 0), radius=0.03, outline=True),
        part("Side R", "RoundedBox", (0.08, 1.8, 0.45), "wood_brown", (0.66, 0.9, 0), radius=0.03, outline=True),
        part("Top", "RoundedBox", (1.44, 0.08, 0.47), "wood_brown", (0, 1.8, 0), radius=0.03, outline=True),
        part("Bottom", "RoundedBox", (1.3, 0.08, 0.45), "wood_brown", (0, 0.04, 0), radius=0.02),
        part("Board", "RoundedBox", (1.3, 0.05, 0.4), "floorboard", (0, 0.95, 0))] + [
        part("Book %d" % i, "RoundedBox", (0.16, 0.5 - (i % 3) * 0.06, 0.32), c, (-0.5 + i * 0.2, 1.23 - (i % 3) * 0.03, 0.0),
             outline=True) for i, c in enumerate(["tomato_red", "teal", "sunflower_yellow", "lavender", "bubblegum_pink", "sky_blue"])] + [
        instance("props/night_light", "Night Light", (0.1, 0.5, -0.1), overrides={".": {"transform": {"scale": [0.8, 0.8, 0.8]}}})])
    bathroom_leaf = obj("Bathroom Door Leaf", (7.0, 0, 0.0), children=[
        part("Panel", "RoundedBox", (0.1, 2.25, 1.8), "lavender", (0, 1.13, 0.9), radius=0.05, outline=True),
        part("Knob", "Sphere", (0.1, 0.14, 0.14), "sunflower_yellow", (-0.08, 1.05, 1.6), outline=True),
        part("Duck", "Sphere", (0.04, 0.3, 0.3), "sunflower_yellow", (-0.06, 1.7, 0.9))])
    bathroom_door = doorway_button("Bathroom Door", (6.85, 0, 1.0), (0.5, 2.5, 2.0), "Bathroom/Navigation/From Bedroom", [
        transition("NavigationButtonTransitionRotateTarget", target="Bathroom Door Leaf",
                   targetRotationOnTransition=[0, -100, 0], duration=0.35, easingMethod="OutBack"),
        transition("NavigationButtonPlayClip", audioClip=clip("places/doorCreak")),
        transition("NavigationButtonTransitionSetLocationVisible", locations=["Bathroom"]),
        transition("NavigationButtonTransitionHorizontalMovement", delayForNextTransition=0.55),
    ])
    stairs_down = arrow_sign("Stairs Down", (-3.6, 0, -4.0), (0, 20, 0),
                             {"type": "LocationNavigationButton", "locationEntryPoint": "Home/LivingRoom/From Stairs",
                              "maxCameraDistance": 30},
                             [step("RotateCamera", cameraTargetRotation=[34, 0, 0], time=0.35, easingMethod="InQuad"),
                              step("MoveForwardCamera", cameraForwardMovement=2.0, duration=0.4, easingMethod="InQuad"),
                              step("PlayClip", stepAudioClip=clip("places/stairsSteps")),
                              step("FadeCurtain", target=CURTAIN, alphaValue=1.0, duration=0.3, delayForNextStep=0.4)],
                             pointing=-90, colour="sky_blue", board_y=1.15)  # low, below the dressing-up wardrobe
    children = [floor(w, ROOM_DEPTH, "floorboard", ROOM_ZC)] + \
        walls(w, ROOM_DEPTH, 7.0, "night_wall", right_door=(1.0, 2.0), zc=ROOM_ZC) + [
        bed, bedside, books, bathroom_leaf, bathroom_door,
        instance("props/wardrobe", "Wardrobe", (4.4, 0, BACK - 0.45)),
        instance("props/toy_box", "Toy Box", (-3.3, 0, -1.3), (0, 15, 0)),
        instance("props/mobile", "Mobile", (-3.2, 3.5, 1.4)),
        instance("props/window", "Window", (-0.4, 3.0, BACK - 0.05), overrides=INERT_WINDOW),
        instance("props/curtains", "Curtains", (-0.4, 1.9, BACK - 0.18), overrides={
            "Left/Cloth": {"components": {"MeshRenderer": {"materials": [mat("lavender")]}}},
            "Right/Cloth": {"components": {"MeshRenderer": {"materials": [mat("lavender")]}}}}),
        instance("props/picture", "Picture", (2.6, 3.2, BACK - 0.02)),
        part("Chest", "RoundedBox", (1.5, 0.6, 0.7), "bubblegum_pink", (5.4, 0.3, -1.8), radius=0.12, outline=True,
             comps=[box((1.5, 0.6, 0.7))]),
        # Its live channel films the rug from high up at the room's open side (templates/tv).
        instance("props/television", "Television", (5.4, 0.6, -1.8), (0, -25, 0), overrides={
            "Stand": {"active": False},
            "Set/Screens/Live/Camera": {"transform": {"position": [-4.89, 1.63, -1.08], "rotation": [30, -1.6, 0]}}}),
        rug((0, 0, -1.4), (5.0, 3.2), "bubblegum_pink", "cream"),
        obj("Navigation", children=[
            entry("From Stairs", ".", [
                step("SetLocationVisible", locations=["."]),
                step("SetCameraPosition", cameraTargetPosition=[HOME_X, UPSTAIRS_Y + 4.9, -10.0], isLocalPosition=False),
                step("SetCameraRotation", cameraTargetRotation=[20, 0, 0]),
                step("SetCameraForwardPosition", cameraForwardMovement=-1.5),
                step("MoveForwardCamera", cameraForwardMovement=1.5, duration=0.6, easingMethod="OutQuint"),
                step("FadeCurtain", target=CURTAIN, alphaValue=0.0, duration=0.5, delayForNextStep=0.5)]),
            entry("From Bathroom", ".", []),
            stairs_down,
        ]),
    ]
    return location_root("Bedroom", {"locationMinCameraDistance": HOME_X - 2, "locationMaxCameraDistance": HOME_X + 2,
                                     "allowScroll": True, "locationCameraPosition": [HOME_X, 0, 0],
                                     "visibleLocations": ["Bathroom"], "backLocationNavigationButton": "Navigation/Stairs Down"},
                         children)


def kit_bounce(target):
    return {"type": "FeedbackActionBounce", "target": target, "scaleBounce": [1.04, 0.85, 1.04], "duration": 0.5}


def bathroom():
    w = 15.6
    leave = doorway_button("Leave Bathroom", (-7.75, 0, 1.0), (0.5, 2.5, 2.0), "Bedroom/Navigation/From Bathroom", [
        transition("NavigationButtonTransitionMoveTarget", target="Towel Rail/Towel",
                   targetPositionOnStartTransition=[0, 0, 0], targetPositionOnTransition=[0, 0, -0.15], duration=0.3),
        transition("NavigationButtonTransitionPlayAudioClip", clip=clip("places/doorCreak")),
        transition("NavigationButtonTransitionHorizontalMovement", delayForNextTransition=0.55),
    ], pre=[{"type": "NavigationButtonPreTransitionCloseWC", "wcDoorTapReaction": "Cubicle/Door",
             "wcDoorMoveTransform": "Cubicle/Door", "wcGroup": "Cubicle/Inside", "locationNavigationController": "."}])
    to_bedroom = arrow_sign("To Bedroom", (-3.8, 0, SIGN_OUT_Z), (0, 20, 0),
                            {"type": "LocationNavigationButton", "locationEntryPoint": "Bedroom/Navigation/From Bathroom",
                             "maxCameraDistance": 30},
                            [step("MoveCamera", cameraTargetPosition=[HOME_X - BATHROOM_X, 0, 0], isRelative=True,
                                  duration=0.5, easingMethod="InOutSine", delayForNextStep=0.55),
                             step("PlayClip", stepAudioClip=clip("places/doorCreak"))], pointing=180, colour="teal")
    shelf = obj("Shelf", (-0.9, 1.55, BACK - 0.15), children=[
        part("Board", "RoundedBox", (1.4, 0.08, 0.3), "cream", radius=0.03, comps=[box((1.4, 0.08, 0.3))]),
        instance("props/toothbrush_cup", "Toothbrushes", (-0.4, 0.04, 0)),
        part("Soap", "RoundedBox", (0.22, 0.12, 0.14), "bubblegum_pink", (0.3, 0.1, 0), radius=0.05, outline=True)])
    basket = obj("Laundry Basket", (2.3, 0, BACK - 0.5), comps=[
        box((0.7, 0.9, 0.7), (0, 0.45, 0)), tap(0.6), P.jump("Laundry Basket/Sock", (0, 0.35, 0), 0.6),
        sound("places/towelFlap"), stars()], children=[
        part("Basket", "RoundedCylinder", (0.7, 0.8, 0.7), "wood_brown", (0, 0.4, 0), radius=0.1, outline=True),
        obj("Sock", children=[
            part("Cloth", "RoundedBox", (0.4, 0.14, 0.2), "tomato_red", (0.05, 0.82, 0), rot=(0, 30, 20), radius=0.06)])])
    toys = obj("Bath Toys", (2.6, 0, -1.6), children=[
        part("Boat", "RoundedBox", (0.5, 0.18, 0.26), "tomato_red", (0, 0.09, 0), radius=0.08, outline=True),
        part("Sail", "Cone", (0.26, 0.36, 0.05), "cream", (0.02, 0.36, 0), extra={"top": 0.05}),
        part("Fish", "Sphere", (0.3, 0.2, 0.16), "tangerine", (0.6, 0.1, 0.25), outline=True)])
    stool = obj("Stool", (-2.6, 0, -1.0), children=[
        part("Seat", "RoundedCylinder", (0.6, 0.1, 0.6), "sunflower_yellow", (0, 0.5, 0), outline=True,
             comps=[box((0.6, 0.1, 0.6))])] + [
        part("Leg %d" % i, "RoundedCylinder", (0.07, 0.46, 0.07), "wood_brown",
             (0.2 * math.cos(i * 2.1), 0.23, 0.2 * math.sin(i * 2.1))) for i in range(3)])
    children = [floor(w, ROOM_DEPTH, "sky_wall", ROOM_ZC, tiles="cream")] + \
        walls(w, ROOM_DEPTH, 7.0, "butter_wall", left=False, skirting="teal", zc=ROOM_ZC) + [
        instance("props/window", "Window", (2.9, 3.2, BACK - 0.05)),
        toys, stool, instance("props/rubber_duck", "Duck On The Stool", (-2.6, 0.55, -1.0), (0, 30, 0)),
        part("Tile Band", "RoundedBox", (w, 1.4, 0.04), "mint_wall", (0, 0.9, BACK - 0.03), radius=0.01, shadows=False),
        instance("props/bathtub", "Bathtub", (4.8, 0, BACK - 0.6)),
        instance("props/rubber_duck", "Rubber Duck", (4.1, 0.75, BACK - 0.95)),
        instance("props/sink", "Sink", (-0.9, 0, BACK - 0.4)),
        # Tipped forward a little, so whoever stands at the sink sees themselves in it.
        instance("props/mirror", "Mirror", (-0.9, 2.5, BACK - 0.16), (-16, 0, 0)),
        shelf, basket,
        instance("props/wc_cubicle", "Cubicle", (-4.8, 0, BACK - 1.0)),
        instance("props/towel_rail", "Towel Rail", (1.1, 2.2, BACK - 0.02)),
        instance("props/potted_plant", "Potted Plant", (7.0, 0, 0.2)),
        rug((1.2, 0, -0.6), (3.0, 1.8), "teal", "sky_blue"),
        obj("Navigation", children=[
            entry("From Bedroom", ".", [step("SetBackButton", location=".", newBackButton="Navigation/To Bedroom")]),
            leave, to_bedroom]),
    ]
    return location_root("Bathroom", {"locationMinCameraDistance": BATHROOM_X - 2, "locationMaxCameraDistance": BATHROOM_X + 2,
                                      "allowScroll": True, "locationCameraPosition": [BATHROOM_X, 0, 0],
                                      "visibleLocations": ["Bedroom"]}, children)


def main():
    scene_check = sys.argv[1] if len(sys.argv) > 1 else os.path.join(kit.ROOT, "build/debug/tools/scene-check/scene-check")
    kit.write_materials()
    written = []
    for name, (make, comment) in P.PROPS.items():
        written.append(kit.write_template("props/%s.json" % name, make(), comment))
    places = [
        ("places/street.json", street(), "The street: road, pavements, the buildings of both sides, the pavements' props,\n"
                                         "the hills around, its entry points and arrows, and the camera path along both rows."),
        ("places/living_room.json", living_room(),
         "The living room around the play room: walls, the front door to the street, the stairs,\n"
         "the kitchen doorway and the room's things. Instanced under the \"Home\" location."),
        ("places/kitchen.json", kitchen(), "The kitchen, beside the living room: the counter and its machines, the fridge,\n"
                                           "the table, and the way back."),
        ("places/bedroom.json", bedroom(), "The bedroom upstairs: the bed, the wardrobe, the toys, the stairs down and the\n"
                                           "door to the bathroom."),
        ("places/bathroom.json", bathroom(), "The bathroom, beside the bedroom: the bath, the sink, the toilet's cubicle\n"
                                             "and the way back."),
    ]
    for path, root, comment in places:
        written.append(kit.write_template(path, root, comment))
    kit.format_files(written, scene_check)
    print("placegen: wrote %d templates" % len(written))


if __name__ == "__main__":
    main()
