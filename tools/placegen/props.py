"""The props of the street and the home, one template each. Every prop faces -z (the camera's side),
stands on its local origin and answers a tap with a motion and a sound."""

from kit import (bounce, box, clip, instance, obj, part, particles, r, sound, stars, swing, tap)


def toggle_audio(open_clip, close_clip, loop=False):
    c = {"type": "FeedbackActionToggleAudioClip", "activeClip": clip(open_clip)}
    if close_clip:
        c["inactiveClip"] = clip(close_clip)
    if loop:
        c["playInLoop"] = True
    return c


def toggle_object(target, on=False):
    c = {"type": "FeedbackActionToggleGameObject", "target": target}
    if on:
        c["activeOnStart"] = True
    return c


def toggle_position(target, enabled, disabled=(0, 0, 0), seconds=0.45, on=False):
    c = {"type": "FeedbackActionTogglePosition", "target": target, "positionOnEnabled": r(list(enabled)),
         "tweenerEaseOnEnabled": "OutBack", "tweenerTimeOnEnabled": seconds,
         "tweenerEaseOnDisabled": "InOutQuad", "tweenerTimeOnDisabled": seconds}
    if any(abs(x) > 1e-9 for x in disabled):
        c["positionOnDisabled"] = r(list(disabled))
    if on:
        c["isEnabledOnStart"] = True
    return c


def toggle_rotation(target, enabled, seconds=0.5):
    return {"type": "FeedbackActionToggleRotation", "target": target, "rotationOnEnabled": r(list(enabled)),
            "useQuaternion": True, "tweenerEaseOnEnabled": "OutBack", "tweenerTimeOnEnabled": seconds,
            "tweenerEaseOnDisabled": "InOutQuad", "tweenerTimeOnDisabled": seconds}


def toggle_particles(target, on=False):
    c = {"type": "FeedbackActionToggleParticles", "particles": target}
    if on:
        c["isEnabledOnStart"] = True
    return c


def play_particles(target):
    return {"type": "FeedbackActionPlayParticles", "particles": target}


def rotate_loop(target, rotation, duration=0.5, loops=2, ease="InOutSine"):
    return {"type": "FeedbackActionRotateLoop", "target": target, "finalRotation": r(list(rotation)),
            "duration": duration, "loops": loops, "easeFunction": ease}


def jump(target, height, duration=0.6):
    return {"type": "FeedbackActionJump", "target": target, "jumpHeight": r(list(height)), "duration": duration}


def lamp_light(name="Light", pos=(0, 0, 0), intensity=0.9, range_=6.0, on=True):
    return obj(name, pos, comps=[{"type": "Light", "lightType": "Point", "color": "#FFE2B0", "intensity": intensity,
                                  "range": range_}], active=None if on else False)


# --- the street's furniture --------------------------------------------------------------------

def street_lamp():
    head = obj("Head", (0.78, 3.9, 0), children=[
        part("Hood", "Cone", (0.72, 0.38, 0.72), "tangerine", (0, 0.12, 0), extra={"top": 0.45}, outline=True),
        part("Bulb", "Sphere", (0.34, 0.34, 0.34), "cream", (0, -0.08, 0), outline=True),
        part("Glow", "Sphere", (0.5, 0.5, 0.5), "glow", (0, -0.1, 0), shadows=False, active=False),
        instance("daynight/lamp_glow", "Night Glow", (0, -0.1, 0)),
    ])
    return obj("Street Lamp", comps=[
        box((0.8, 4.5, 0.8), (0.3, 2.25, 0)), tap(0.5), toggle_object("Head/Glow"), sound("places/lampClick"),
        bounce("Head", (1.18, 0.84, 1.18)), stars(),
    ], children=[
        part("Base", "RoundedCylinder", (0.5, 0.35, 0.5), "teal", (0, 0.175, 0), outline=True),
        part("Post", "RoundedCylinder", (0.18, 3.8, 0.18), "teal", (0, 2.1, 0), outline=True),
        part("Arm", "RoundedBox", (0.9, 0.14, 0.14), "teal", (0.38, 3.98, 0), outline=True),
        head,
    ])


def tree_round():
    canopy = obj("Canopy", (0, 2.1, 0), children=[
        part("Crown", "Sphere", (2.5, 2.3, 2.5), "grass_green", (0, 1.1, 0), outline=True),
        part("Puff L", "Sphere", (1.7, 1.5, 1.7), "leaf_dark", (-0.8, 0.65, -0.2), outline=True),
        part("Puff R", "Sphere", (1.6, 1.45, 1.6), "leaf_dark", (0.85, 0.6, 0.25), outline=True),
        part("Apple", "Sphere", (0.32, 0.32, 0.32), "tomato_red", (0.6, 0.9, -1.0), outline=True),
        part("Apple 2", "Sphere", (0.3, 0.3, 0.3), "tomato_red", (-0.5, 1.5, -1.05), outline=True),
    ])
    return obj("Round Tree", comps=[
        box((2.4, 4.8, 2.4), (0, 2.4, 0)), tap(), swing("Canopy", (0, 0, 7), 1.3), sound("places/leafRustle"),
        play_particles("Leaves"), stars(),
    ], children=[
        part("Trunk", "RoundedCylinder", (0.42, 2.4, 0.42), "wood_brown", (0, 1.2, 0), outline=True),
        canopy,
        particles("Leaves", "#86CB6A", (0, 3.0, -0.6), burst=14, speed=2.2, gravity=0.6, size=0.16, life=0.8),
    ])


def tree_pine():
    canopy = obj("Canopy", (0, 1.4, 0), children=[
        part("Low", "Cone", (2.4, 1.6, 2.4), "leaf_dark", (0, 0.7, 0), extra={"top": 0.25}, outline=True),
        part("Middle", "Cone", (1.9, 1.5, 1.9), "grass_green", (0, 1.7, 0), extra={"top": 0.2}, outline=True),
        part("Top", "Cone", (1.3, 1.3, 1.3), "leaf_dark", (0, 2.6, 0), extra={"top": 0.05}, outline=True),
    ])
    return obj("Pine Tree", comps=[
        box((2.2, 4.8, 2.2), (0, 2.4, 0)), tap(), swing("Canopy", (0, 0, 6), 1.2), sound("places/leafRustle"),
        play_particles("Needles"), stars(),
    ], children=[
        part("Trunk", "RoundedCylinder", (0.36, 1.6, 0.36), "wood_brown", (0, 0.8, 0), outline=True),
        canopy,
        particles("Needles", "#5FAE5A", (0, 2.6, -0.5), burst=12, speed=2.0, gravity=0.6, size=0.12, life=0.7),
    ])


def seat(name, pos, pose_id, touch_id, sit_clip="props/chairSit", width=0.8):
    """A place a character can be dropped onto and sits on (the home's chair, on a smaller scale)."""
    return obj(name, pos, layer=13, comps=[
        box((width, 1.4, 0.8), (0, 0.7, 0), trigger=True),
        {"type": "CharacterCaptor", "capturedCharacterState": "Seated", "transformParentWhenCaptured": "#" + pose_id,
         "deltaOnReleasing": [0, 0, -0.6], "showCharacterShadow": False},
        {"type": "PlayClipOnCharacterCaptured", "onCharacterCapturedClip": clip(sit_clip),
         "onCharacterReleasedClip": clip("props/seatLeave")},
    ], children=[
        obj("Pose", (0, 0.05, 0.02), id=pose_id),
        obj("TouchArea", layer=8, id=touch_id, comps=[
            box((width - 0.1, 1.0, 0.6), (0, 0.6, 0), trigger=True),
            {"type": "LogicLockerCollider", "targetCollider": "#" + touch_id}, {"type": "CharacterCaptorTouchDetector"},
        ]),
    ])


def bench():
    wood = "wood_brown"
    slats = [part("Slat %d" % i, "RoundedBox", (2.1, 0.07, 0.15), wood, (0, 0.5, -0.18 + i * 0.18), outline=True)
             for i in range(3)]
    back = [part("Back %d" % i, "RoundedBox", (2.1, 0.14, 0.07), wood, (0, 0.78 + i * 0.22, 0.3), rot=(-8, 0, 0),
                 outline=True) for i in range(2)]
    legs = [part("Leg %d" % i, "RoundedBox", (0.09, 0.5, 0.55), "warm_grey", (x, 0.25, 0.05), outline=True)
            for i, x in enumerate((-0.9, 0.9))]
    return obj("Bench", comps=[
        box((2.3, 0.55, 0.7), (0, 0.27, 0.05)), tap(0.6), bounce("Seat", (1.04, 0.9, 1.04), 0.45),
        sound("places/benchCreak"), stars(),
    ], children=[
        obj("Seat", children=slats + back + legs),
        seat("Left Place", (-0.5, 0.4, 0), "benchPoseL", "benchTouchL", "places/benchCreak"),
        seat("Right Place", (0.5, 0.4, 0), "benchPoseR", "benchTouchR", "places/benchCreak"),
    ])


def bus_stop():
    sign_head = obj("Head", (0, 2.9, 0), children=[
        part("Disc", "RoundedCylinder", (0.78, 0.1, 0.78), "sunflower_yellow", rot=(90, 0, 0), outline=True),
        part("Bus", "RoundedBox", (0.42, 0.26, 0.06), "tomato_red", (0, 0.04, -0.07), outline=True),
        part("Wheel L", "Sphere", (0.1, 0.1, 0.06), "night_navy", (-0.12, -0.1, -0.08)),
        part("Wheel R", "Sphere", (0.1, 0.1, 0.06), "night_navy", (0.12, -0.1, -0.08)),
    ])
    sign = obj("Sign", (2.2, 0, -0.2), comps=[
        box((0.9, 3.4, 0.5), (0, 1.7, 0)), tap(), swing("Sign/Head", (0, 0, 14), 1.2, 0.1), sound("places/busStopDing"),
        stars(),
    ], children=[part("Pole", "RoundedCylinder", (0.12, 2.7, 0.12), "teal", (0, 1.35, 0), outline=True), sign_head])
    return obj("Bus Stop", children=[
        part("Roof", "RoundedBox", (3.8, 0.18, 1.7), "teal", (0, 2.75, 0.2)),
        part("Post L", "RoundedCylinder", (0.12, 2.7, 0.12), "teal", (-1.7, 1.35, 0.85)),
        part("Post R", "RoundedCylinder", (0.12, 2.7, 0.12), "teal", (1.7, 1.35, 0.85)),
        part("Panel", "RoundedBox", (3.3, 1.7, 0.06), "sky_blue", (0, 1.55, 0.95)),
        part("Map", "RoundedBox", (0.9, 0.7, 0.04), "cream", (-1.1, 1.6, 0.9)),
        part("Seat", "RoundedBox", (2.4, 0.1, 0.45), "wood_brown", (0, 0.5, 0.65)),
        part("Seat Leg L", "RoundedBox", (0.08, 0.45, 0.3), "warm_grey", (-1.0, 0.24, 0.7)),
        part("Seat Leg R", "RoundedBox", (0.08, 0.45, 0.3), "warm_grey", (1.0, 0.24, 0.7)),
        obj("Solid", comps=[box((3.8, 2.9, 0.3), (0, 1.45, 0.95))]),
        sign,
    ])


def mailbox():
    return obj("Mailbox", comps=[
        box((0.7, 1.6, 0.9), (0, 0.8, 0)), tap(0.6),
        {"type": "FeedbackActionToggleRotation", "target": "Flap", "rotationOnEnabled": [-75, 0, 0], "useQuaternion": True,
         "tweenerEaseOnEnabled": "OutBounce", "tweenerTimeOnEnabled": 0.5, "tweenerTimeOnDisabled": 0.3},
        {"type": "FeedbackActionToggleRotation", "target": "Flag", "rotationOnEnabled": [0, 0, -90], "useQuaternion": True,
         "tweenerEaseOnEnabled": "OutBack", "tweenerTimeOnEnabled": 0.4, "tweenerTimeOnDisabled": 0.3},
        sound("props/mailboxFlap"), stars(),
    ], children=[
        part("Post", "RoundedCylinder", (0.14, 1.1, 0.14), "wood_brown", (0, 0.55, 0.05), outline=True),
        part("Box", "RoundedBox", (0.5, 0.46, 0.72), "sky_blue", (0, 1.32, 0.05), outline=True),
        obj("Flap", (0, 1.1, -0.33), children=[
            part("Lid", "RoundedBox", (0.46, 0.42, 0.06), "sky_blue", (0, 0.22, 0), outline=True)]),
        obj("Flag", (0.28, 1.2, 0.1), children=[
            part("Stick", "RoundedBox", (0.05, 0.42, 0.05), "warm_grey", (0, 0.21, 0), outline=True),
            part("Banner", "RoundedBox", (0.05, 0.16, 0.24), "tomato_red", (0, 0.36, -0.1), outline=True)]),
    ])


def postbox():
    return obj("Postbox", comps=[
        box((0.9, 1.9, 0.9), (0, 0.95, 0)), tap(0.7), jump("Body", (0, 0.24, 0), 0.6), sound("places/letterDrop"),
        stars(),
    ], children=[obj("Body", children=[
        part("Foot", "RoundedCylinder", (0.86, 0.16, 0.86), "night_navy", (0, 0.08, 0), outline=True),
        part("Pillar", "RoundedCylinder", (0.72, 1.3, 0.72), "tomato_red", (0, 0.8, 0), outline=True),
        part("Cap", "Hemisphere", (0.84, 0.36, 0.84), "tomato_red", (0, 1.45, 0), outline=True),
        part("Slot", "RoundedBox", (0.42, 0.07, 0.06), "night_navy", (0, 1.22, -0.35)),
        part("Plate", "RoundedBox", (0.3, 0.22, 0.04), "cream", (0, 0.9, -0.37)),
    ])])


def hydrant():
    return obj("Hydrant", comps=[
        box((0.7, 1.1, 0.7), (0, 0.55, 0)), tap(0.6), toggle_particles("Spray"), sound("props/spray"),
        bounce("Body", (1.12, 0.86, 1.12)), stars(),
    ], children=[
        obj("Body", children=[
            part("Foot", "RoundedCylinder", (0.5, 0.12, 0.5), "tomato_red", (0, 0.06, 0), outline=True),
            part("Barrel", "RoundedCylinder", (0.36, 0.72, 0.36), "tomato_red", (0, 0.45, 0), outline=True),
            part("Cap", "Hemisphere", (0.42, 0.22, 0.42), "sunflower_yellow", (0, 0.8, 0), outline=True),
            part("Nozzle L", "RoundedCylinder", (0.16, 0.22, 0.16), "sunflower_yellow", (-0.24, 0.55, 0), rot=(0, 0, 90),
                 outline=True),
            part("Nozzle R", "RoundedCylinder", (0.16, 0.22, 0.16), "sunflower_yellow", (0.24, 0.55, 0), rot=(0, 0, 90),
                 outline=True),
        ]),
        particles("Spray", "#7EC8F0", (0, 0.95, 0), rot=(-90, 0, 0), looping=True, burst=0, rate=40, speed=3.2,
                  size=0.12, life=0.7, gravity=1.0, shape="Cone", radius=0.05, cone=18),
    ])


def flower_box():
    colours = ["bubblegum_pink", "sunflower_yellow", "lavender", "tomato_red", "bubblegum_pink"]
    flowers = []
    for i, c in enumerate(colours):
        x = -0.48 + i * 0.24
        flowers.append(part("Stem %d" % i, "RoundedCylinder", (0.04, 0.3, 0.04), "grass_green", (x, 0.15, 0)))
        flowers.append(part("Bloom %d" % i, "Sphere", (0.2, 0.18, 0.2), c, (x, 0.33, 0), outline=True))
    return obj("Flower Box", comps=[
        box((1.3, 0.7, 0.45), (0, 0.2, 0)), tap(0.6),
        {"type": "FeedbackActionToggleScale", "target": "Flowers", "scaleOnEnabled": [1, 1, 1],
         "scaleOnDisabled": [1, 0.35, 1], "isEnabledOnStart": True, "tweenerEaseOnEnabled": "OutBack",
         "tweenerTimeOnEnabled": 0.45, "tweenerTimeOnDisabled": 0.3},
        sound("places/flowerPop"), stars(),
    ], children=[
        part("Planter", "RoundedBox", (1.3, 0.3, 0.36), "wood_brown", (0, -0.05, 0), outline=True),
        obj("Flowers", (0, 0.05, 0), children=flowers),
    ])


def window():
    """A window whose sash swings open on its hinge and back with a creak when tapped."""
    hinge = -0.58  # the sash's left edge
    return obj("Window", comps=[
        box((1.4, 1.6, 0.3), (0, 0, -0.1)), tap(0.8), swing("Sash", (0, -38, 0), 0.9, 0.15), sound("places/windowCreak"),
        stars(),
    ], children=[
        part("Frame", "RoundedBox", (1.4, 1.6, 0.14), "cream", radius=0.05),
        # The dim room seen when the sash is open (inside the glass while it is shut).
        part("Inside", "RoundedBox", (1.12, 1.32, 0.01), "shade", (0, 0, -0.075), radius=0.005, shadows=False),
        obj("Sash", (hinge, 0, 0), children=[
            part("Glass", "RoundedBox", (1.16, 1.36, 0.04), "sky_blue", (-hinge, 0, -0.085), radius=0.03),
            part("Shine", "RoundedBox", (0.12, 0.7, 0.02), "sky_wall", (-0.3 - hinge, 0.2, -0.11), rot=(0, 0, -20), radius=0.01),
            part("Bar V", "RoundedBox", (0.08, 1.36, 0.06), "cream", (-hinge, 0, -0.11), radius=0.02),
            part("Bar H", "RoundedBox", (1.16, 0.08, 0.06), "cream", (-hinge, 0.1, -0.11), radius=0.02),
        ]),
        part("Sill", "RoundedBox", (1.64, 0.12, 0.3), "cream", (0, -0.84, -0.1), radius=0.04),
    ])


def door():
    """A building's front door that stays shut: it rattles and someone knocks."""
    return obj("Door", comps=[
        box((1.4, 2.4, 0.4), (0, 1.2, -0.1)), tap(0.8), swing("Leaf", (0, -16, 0), 0.8, 0.1),
        sound("places/doorKnock"), stars(),
    ], children=[
        part("Frame", "RoundedBox", (1.6, 2.5, 0.2), "cream", (0, 1.25, 0.05), radius=0.05),
        obj("Leaf", (-0.6, 0, -0.04), children=[
            part("Panel", "RoundedBox", (1.2, 2.25, 0.12), "tomato_red", (0.6, 1.13, 0), radius=0.05, outline=True),
            part("Pane", "RoundedBox", (0.7, 0.5, 0.05), "sky_blue", (0.6, 1.75, -0.05), radius=0.04),
            part("Knob", "Sphere", (0.15, 0.15, 0.12), "sunflower_yellow", (1.02, 1.05, -0.1), outline=True),
        ]),
        part("Step", "RoundedBox", (1.9, 0.14, 0.6), "kerb", (0, 0.07, -0.3), radius=0.04),
    ])


def arrow():
    """The arrow that leads to another place; its renderer is what a location button fades. It stays
    out of photos."""
    points = [[-0.5, -0.16], [0.08, -0.16], [0.08, -0.38], [0.55, 0], [0.08, 0.38], [0.08, 0.16], [-0.5, 0.16]]
    return obj("Arrow", comps=[
        {"type": "MeshRenderer", "kit": {"shape": "Extrusion", "size": [1, 1, 0.14], "radius": 0.04, "points": points},
         "materials": ["materials/places/arrow.json"], "castShadows": False},
        {"type": "ToggleSpriteRendererOnCameraMode"}])


def awning(colour):
    stripes = [part("Stripe %d" % i, "RoundedBox", (0.8, 0.1, 1.5), colour if i % 2 == 0 else "cream",
                    (-2.4 + i * 0.8, 0, 0), radius=0.04, outline=True) for i in range(7)]
    scallops = [part("Scallop %d" % i, "Hemisphere", (0.8, 0.3, 0.14), colour if i % 2 == 0 else "cream",
                     (-2.4 + i * 0.8, -0.02, -0.72), rot=(180, 0, 0), outline=True) for i in range(7)]
    return obj("Awning", comps=[
        box((5.8, 0.6, 1.6), (0, 0, -0.2)), tap(0.6), bounce("Canvas", (1.03, 0.8, 1.06), 0.5),
        sound("places/towelFlap"), stars(),
    ], children=[obj("Canvas", rot=(-18, 0, 0), children=stripes + scallops)])


def atm():
    screens = [part(n, "RoundedBox", (0.56, 0.4, 0.04), m, (0, 0, 0), radius=0.03, shadows=False,
                    active=None if i == 0 else False) for i, (n, m) in enumerate(
        [("Hello", "screen"), ("Money", "screen_green"), ("Thanks", "screen_pink")])]
    keys = [part("Key %d" % i, "RoundedBox", (0.1, 0.08, 0.05), "cream", (-0.14 + (i % 3) * 0.14, 0.95 - (i // 3) * 0.11,
                                                                          -0.2), radius=0.02) for i in range(6)]
    return obj("Cash Machine", comps=[
        box((1.0, 1.8, 0.5), (0, 0.9, -0.1)), tap(0.6),
        {"type": "FeedbackActionSwitchGameObject", "targets": ["Screens/Hello", "Screens/Money", "Screens/Thanks"]},
        bounce("Screens", (1.12, 1.12, 1.0), 0.45), sound("atmOnTap"), stars(),
    ], children=[
        part("Body", "RoundedBox", (0.95, 1.75, 0.36), "warm_grey", (0, 0.88, 0), outline=True),
        part("Bezel", "RoundedBox", (0.7, 0.55, 0.06), "night_navy", (0, 1.35, -0.19)),
        obj("Screens", (0, 1.35, -0.23), children=screens),
        part("Slot", "RoundedBox", (0.5, 0.06, 0.05), "night_navy", (0, 0.65, -0.2)),
    ] + keys)


def club_speaker():
    return obj("Speaker", comps=[
        box((1.1, 1.6, 0.8), (0, 0.8, 0)), tap(1.0), {"type": "FeedbackActionChangeMusic", "particles": "Notes"},
        bounce("Cabinet", (1.1, 0.9, 1.1), 0.45), stars(),
    ], children=[
        obj("Cabinet", children=[
            part("Box", "RoundedBox", (1.0, 1.5, 0.7), "night_navy", (0, 0.75, 0), outline=True),
            part("Woofer", "RoundedCylinder", (0.66, 0.1, 0.66), "lavender", (0, 0.55, -0.36), rot=(90, 0, 0), outline=True),
            part("Cone", "Sphere", (0.26, 0.26, 0.1), "bubblegum_pink", (0, 0.55, -0.42)),
            part("Tweeter", "RoundedCylinder", (0.3, 0.08, 0.3), "teal", (0, 1.2, -0.36), rot=(90, 0, 0), outline=True),
        ]),
        particles("Notes", "#FF8FB8", (0, 1.5, -0.4), burst=10, speed=1.6, size=0.18, life=0.8, gravity=-0.3),
    ])


def beacon():
    return obj("Beacon", comps=[
        box((0.8, 0.8, 0.8), (0, 0.4, 0)), tap(1.2), rotate_loop("Lamp", (0, 180, 0), 0.3, 4, "Linear"),
        sound("policeCarToy"), stars(),
    ], children=[
        part("Base", "RoundedCylinder", (0.6, 0.18, 0.6), "night_navy", (0, 0.09, 0), outline=True),
        obj("Lamp", (0, 0.18, 0), children=[
            part("Dome", "Hemisphere", (0.5, 0.42, 0.5), "sky_blue", outline=True),
            part("Mirror", "RoundedBox", (0.08, 0.3, 0.36), "cream", (0, 0.16, 0)),
        ]),
    ])


def balloons():
    bunch = []
    for i, (x, y, c) in enumerate([(-0.35, 2.3, "bubblegum_pink"), (0.3, 2.5, "sunflower_yellow"),
                                   (0.0, 2.85, "sky_blue"), (0.45, 2.05, "tomato_red")]):
        bunch.append(part("Balloon %d" % i, "Sphere", (0.55, 0.65, 0.55), c, (x, y, 0), outline=True))
        bunch.append(part("Knot %d" % i, "Cone", (0.12, 0.1, 0.12), c, (x, y - 0.36, 0), extra={"top": 0.2}))
        bunch.append(part("String %d" % i, "RoundedCylinder", (0.02, y - 0.9, 0.02), "warm_grey",
                          (x * 0.5, 0.9 + (y - 0.9) / 2 - 0.35, 0), rot=(0, 0, -x * 18)))
    return obj("Balloons", comps=[
        box((1.4, 2.4, 0.8), (0, 2.0, 0)), tap(0.8), jump("Bunch", (0, 0.4, 0), 0.9), sound("props/slideWhistle"),
        stars(),
    ], children=[
        part("Weight", "RoundedBox", (0.3, 0.24, 0.3), "lavender", (0, 0.12, 0), outline=True),
        obj("Bunch", children=bunch),
    ])


# --- the home's furniture ----------------------------------------------------------------------

def floor_lamp():
    return obj("Floor Lamp", comps=[
        box((0.7, 2.1, 0.7), (0, 1.05, 0)), tap(0.5), toggle_object("Shade/Lit", on=True), sound("places/lampClick"),
        bounce("Shade", (1.15, 0.85, 1.15)), stars(),
    ], children=[
        part("Foot", "RoundedCylinder", (0.5, 0.08, 0.5), "wood_brown", (0, 0.04, 0), outline=True),
        part("Pole", "RoundedCylinder", (0.08, 1.6, 0.08), "wood_brown", (0, 0.85, 0), outline=True),
        obj("Shade", (0, 1.7, 0), children=[
            part("Hood", "Cone", (0.7, 0.45, 0.7), "tangerine", (0, 0.05, 0), extra={"top": 0.6}, outline=True),
            obj("Lit", children=[part("Bulb", "Sphere", (0.24, 0.24, 0.24), "glow", (0, -0.12, 0), shadows=False),
                                 lamp_light("Light", (0, -0.3, -0.2))]),
        ]),
    ])


def table_lamp():
    return obj("Table Lamp", comps=[
        box((0.5, 0.8, 0.5), (0, 0.4, 0)), tap(0.5), toggle_object("Shade/Lit", on=True), sound("places/lampClick"),
        bounce("Shade", (1.15, 0.85, 1.15)), stars(),
    ], children=[
        part("Foot", "RoundedCylinder", (0.3, 0.06, 0.3), "lavender", (0, 0.03, 0), outline=True),
        part("Stem", "RoundedCylinder", (0.06, 0.4, 0.06), "lavender", (0, 0.25, 0), outline=True),
        obj("Shade", (0, 0.52, 0), children=[
            part("Hood", "Cone", (0.46, 0.3, 0.46), "sunflower_yellow", extra={"top": 0.6}, outline=True),
            obj("Lit", children=[part("Bulb", "Sphere", (0.14, 0.14, 0.14), "glow", (0, -0.08, 0), shadows=False),
                                 lamp_light("Light", (0, -0.1, -0.2), 0.7, 4.0)]),
        ]),
    ])


def radio():
    return obj("Radio", comps=[
        box((0.8, 0.7, 0.4), (0, 0.3, 0)), tap(1.0), {"type": "FeedbackActionChangeMusic", "particles": "Notes"},
        bounce("Body", (1.12, 0.9, 1.12), 0.45), stars(),
    ], children=[
        obj("Body", children=[
            part("Case", "RoundedBox", (0.72, 0.46, 0.3), "tomato_red", (0, 0.23, 0), outline=True),
            part("Grill", "RoundedCylinder", (0.3, 0.04, 0.3), "cream", (-0.15, 0.24, -0.16), rot=(90, 0, 0)),
            part("Knob L", "RoundedCylinder", (0.1, 0.05, 0.1), "sunflower_yellow", (0.16, 0.3, -0.16), rot=(90, 0, 0)),
            part("Knob R", "RoundedCylinder", (0.1, 0.05, 0.1), "sunflower_yellow", (0.26, 0.16, -0.16), rot=(90, 0, 0)),
            part("Antenna", "RoundedCylinder", (0.03, 0.45, 0.03), "warm_grey", (0.25, 0.62, 0.05), rot=(0, 0, -25)),
            part("Tip", "Sphere", (0.07, 0.07, 0.07), "sunflower_yellow", (0.35, 0.83, 0.05)),
        ]),
        particles("Notes", "#FFD23F", (0, 0.6, -0.2), burst=8, speed=1.4, size=0.14, life=0.8, gravity=-0.4),
    ])


def curtains(colour="bubblegum_pink", width=2.0, height=2.2):
    half = width / 2
    return obj("Curtains", comps=[
        box((width + 0.4, height, 0.3), (0, height / 2, 0)), tap(0.6),
        toggle_position("Left", (-half + 0.15, 0, 0), (-0.15, 0, 0), 0.55, on=True),
        toggle_position("Right", (half - 0.15, 0, 0), (0.15, 0, 0), 0.55, on=True),
        sound("places/curtainSwish"), stars(),
    ], children=[
        part("Rod", "RoundedCylinder", (0.06, width + 0.5, 0.06), "wood_brown", (0, height + 0.05, 0), rot=(0, 0, 90)),
        obj("Left", children=[part("Cloth", "RoundedBox", (half * 0.62, height, 0.1), colour, (0, height / 2, 0),
                                   outline=True)]),
        obj("Right", children=[part("Cloth", "RoundedBox", (half * 0.62, height, 0.1), colour, (0, height / 2, 0),
                                    outline=True)]),
    ])


def potted_plant():
    leaves = [part("Leaf %d" % i, "Sphere", (0.3, 0.7, 0.18), "grass_green" if i % 2 else "leaf_dark",
                   (0.18 * (i - 2), 0.55 + 0.06 * (i % 3), 0), rot=(0, 0, -22 * (i - 2)), outline=True) for i in range(5)]
    return obj("Potted Plant", comps=[
        box((0.8, 1.4, 0.8), (0, 0.7, 0)), tap(), swing("Plant", (0, 0, 10), 1.2), sound("places/leafRustle"), stars(),
    ], children=[
        part("Pot", "Cone", (0.6, 0.55, 0.6), "tangerine", (0, 0.27, 0), extra={"top": 1.3}, outline=True),
        part("Soil", "RoundedCylinder", (0.62, 0.06, 0.62), "wood_brown", (0, 0.54, 0)),
        obj("Plant", (0, 0.55, 0), children=leaves),
    ])


def wall_clock():
    return obj("Wall Clock", comps=[
        box((0.9, 0.9, 0.2)), tap(1.1), rotate_loop("Hands", (0, 0, -180), 0.5, 2, "InOutBack"), sound("clockClip"),
        stars(),
    ], children=[
        part("Face", "RoundedCylinder", (0.8, 0.1, 0.8), "cream", rot=(90, 0, 0), outline=True),
        part("Rim", "Torus", (0.86, 0.1, 0.86), "sky_blue", rot=(90, 0, 0), outline=True),
        obj("Hands", (0, 0, -0.07), children=[
            part("Hour", "RoundedBox", (0.06, 0.22, 0.03), "night_navy", (0, 0.1, 0)),
            part("Minute", "RoundedBox", (0.3, 0.05, 0.03), "tomato_red", (0.14, 0, -0.01)),
            part("Pin", "Sphere", (0.07, 0.07, 0.04), "sunflower_yellow", (0, 0, -0.02)),
        ]),
    ])


def picture(scene_colour="sky_blue"):
    return obj("Picture", comps=[
        box((1.3, 1.0, 0.2)), tap(0.7),
        {"type": "FeedbackActionRandomRotation", "target": "Frame", "playFeedbackSound": False,
         "MinRotation": [0, 0, -14], "MaxRotation": [0, 0, 14], "duration": 0.6},
        bounce("Frame", (1.06, 1.06, 1.0), 0.5), sound("places/pictureWobble"),
    ], children=[obj("Frame", children=[
        part("Border", "RoundedBox", (1.2, 0.9, 0.08), "wood_brown", radius=0.04, outline=True),
        part("Sky", "RoundedBox", (1.0, 0.7, 0.04), scene_colour, (0, 0, -0.03), radius=0.02),
        part("Hill", "Hemisphere", (0.8, 0.3, 0.03), "grass_green", (-0.15, -0.35, -0.06)),
        part("Sun", "Sphere", (0.18, 0.18, 0.03), "sunflower_yellow", (0.3, 0.18, -0.06)),
    ])])


def television():
    # The first channel is live: the set films the room (templates/tv).
    screens = [instance("tv/live_screen", "Live", (0, 0, -0.03))]
    screens += [part(n, "RoundedBox", (1.1, 0.65, 0.04), m, radius=0.04, shadows=False, active=False)
                for n, m in [("Blue", "screen"), ("Pink", "screen_pink"), ("Green", "screen_green")]]
    return obj("Television", comps=[
        box((1.5, 1.6, 0.6), (0, 0.8, 0)), tap(0.6),
        {"type": "FeedbackActionSwitchGameObject",
         "targets": ["Set/Screens/Live", "Set/Screens/Blue", "Set/Screens/Pink", "Set/Screens/Green"]},
        sound("places/tvBlip"), bounce("Set", (1.06, 0.95, 1.06), 0.4), stars(),
    ], children=[
        part("Stand", "RoundedBox", (1.4, 0.5, 0.5), "wood_brown", (0, 0.25, 0), outline=True),
        obj("Set", (0, 0.5, 0), children=[
            part("Case", "RoundedBox", (1.36, 0.9, 0.26), "night_navy", (0, 0.47, 0), outline=True),
            obj("Screens", (0, 0.47, -0.14), children=screens),
            part("Antenna L", "RoundedCylinder", (0.03, 0.5, 0.03), "warm_grey", (-0.14, 1.1, 0.05), rot=(0, 0, 25)),
            part("Antenna R", "RoundedCylinder", (0.03, 0.5, 0.03), "warm_grey", (0.14, 1.1, 0.05), rot=(0, 0, -25)),
        ]),
    ])


def cupboard(colour="sky_wall", width=0.9):
    """A wall cupboard: its door swings open on a cup inside."""
    return obj("Cupboard", comps=[
        box((width, 0.8, 0.45), (0, 0.4, 0)), tap(0.6), toggle_rotation("Door", (0, 110, 0)),
        toggle_audio("openMCCDoor", "closeMCCDoor"), stars(),
    ], children=[
        part("Body", "RoundedBox", (width, 0.8, 0.4), colour, (0, 0.4, 0.02), radius=0.06),
        part("Cup", "RoundedCylinder", (0.22, 0.24, 0.22), "tomato_red", (0.1, 0.16, -0.02)),
        part("Plate", "RoundedCylinder", (0.32, 0.04, 0.32), "cream", (-0.18, 0.1, 0.02), rot=(75, 0, 0)),
        obj("Door", (-width / 2, 0, -0.2), children=[
            part("Panel", "RoundedBox", (width - 0.04, 0.74, 0.06), colour, (width / 2, 0.4, 0), radius=0.05, outline=True),
            part("Handle", "Sphere", (0.09, 0.09, 0.08), "sunflower_yellow", (width - 0.14, 0.4, -0.06), outline=True),
        ]),
    ])


def drawer_unit(colour="sky_wall"):
    drawers = []
    for i in range(2):
        y = 0.2 + i * 0.36
        drawers.append(obj("Drawer %d" % i, (0, y, 0), comps=[
            box((0.9, 0.32, 0.5), (0, 0, -0.05)), tap(0.5), toggle_position("Drawer %d" % i, (0, y, -0.35), (0, y, 0), 0.35),
            toggle_audio("props/doorSlid", "closeMCCDoor"), stars(),
        ], children=[
            part("Front", "RoundedBox", (0.86, 0.3, 0.06), colour, (0, 0, -0.24), radius=0.05, outline=True),
            part("Tray", "RoundedBox", (0.8, 0.22, 0.46), "cream", (0, -0.02, 0), radius=0.03),
            part("Knob", "Sphere", (0.09, 0.09, 0.08), "tangerine", (0, 0, -0.3), outline=True),
        ]))
    return obj("Drawers", children=[part("Carcass", "RoundedBox", (0.96, 0.8, 0.5), colour, (0, 0.38, 0.02),
                                         radius=0.05)] + drawers)


def fridge():
    return obj("Fridge", comps=[
        box((1.0, 2.0, 0.8), (0, 1.0, 0)), tap(0.7), toggle_rotation("Door", (0, -115, 0), 0.55),
        toggle_object("Inside/Light"), toggle_audio("places/fridgeHum", "closeMCCDoor"), stars(),
    ], children=[
        part("Body", "RoundedBox", (0.96, 1.96, 0.74), "cream", (0, 0.98, 0.03), radius=0.12),
        obj("Inside", children=[
            part("Shelf", "RoundedBox", (0.8, 0.04, 0.6), "sky_blue", (0, 0.9, 0.05)),
            part("Milk", "RoundedBox", (0.16, 0.34, 0.16), "cream", (-0.2, 1.1, 0.05), outline=True),
            part("Cheese", "RoundedBox", (0.24, 0.14, 0.18), "sunflower_yellow", (0.15, 0.99, 0.05), outline=True),
            part("Apple", "Sphere", (0.18, 0.18, 0.18), "tomato_red", (0.2, 0.5, 0.0), outline=True),
            part("Light", "Sphere", (0.12, 0.12, 0.12), "glow", (0, 1.8, 0.2), shadows=False, active=False),
        ]),
        obj("Door", (0.48, 0, -0.36), children=[
            part("Panel", "RoundedBox", (0.94, 1.9, 0.08), "sky_wall", (-0.47, 0.98, 0), radius=0.1, outline=True),
            part("Handle", "RoundedBox", (0.06, 0.5, 0.08), "warm_grey", (-0.85, 1.2, -0.07), outline=True),
            part("Magnet", "Sphere", (0.14, 0.14, 0.05), "bubblegum_pink", (-0.45, 1.5, -0.05)),
        ]),
    ])


def cooker():
    rings = [obj("Ring %d" % i, ((i % 2 - 0.5) * 0.42, 0.91, (i // 2 - 0.5) * 0.36), children=[
        part("Plate", "RoundedCylinder", (0.3, 0.03, 0.3), "night_navy", radius=0.01),
        part("Hot", "Torus", (0.26, 0.03, 0.26), "tangerine", (0, 0.02, 0), active=False),
    ]) for i in range(4)]
    return obj("Cooker", comps=[
        box((1.0, 1.0, 0.7), (0, 0.5, 0)), tap(0.5),
        toggle_object("Ring 0/Hot"), toggle_object("Ring 3/Hot"), toggle_object("Oven Light"),
        bounce("Oven Door", (1.08, 1.08, 1.4), 0.45), sound("places/lampClick"), stars(),
    ], children=[
        part("Body", "RoundedBox", (0.96, 0.9, 0.66), "cream", (0, 0.45, 0), radius=0.08),
        part("Top", "RoundedBox", (0.98, 0.05, 0.68), "warm_grey", (0, 0.9, 0)),
        part("Oven Door", "RoundedBox", (0.76, 0.5, 0.05), "sky_blue", (0, 0.38, -0.34), radius=0.05, outline=True),
        part("Oven Light", "RoundedBox", (0.5, 0.25, 0.02), "glow", (0, 0.4, -0.33), active=False, shadows=False),
        part("Knobs", "RoundedBox", (0.7, 0.08, 0.06), "tangerine", (0, 0.78, -0.35)),
    ] + rings)


def kettle():
    return obj("Kettle", comps=[
        box((0.5, 0.55, 0.45), (0, 0.25, 0)), tap(0.8), toggle_particles("Steam"), sound("places/kettleWhistle"),
        bounce("Pot", (1.1, 0.9, 1.1)), stars(),
    ], children=[
        obj("Pot", children=[
            part("Belly", "Sphere", (0.4, 0.36, 0.4), "sky_blue", (0, 0.18, 0), outline=True),
            part("Lid", "Hemisphere", (0.22, 0.08, 0.22), "tomato_red", (0, 0.35, 0), outline=True),
            part("Spout", "Cone", (0.1, 0.2, 0.1), "sky_blue", (-0.22, 0.22, 0), rot=(0, 0, 50), extra={"top": 0.5}),
            part("Handle", "Torus", (0.26, 0.04, 0.26), "tomato_red", (0.14, 0.25, 0), rot=(90, 0, 0)),
        ]),
        particles("Steam", "#FFF3D6", (-0.3, 0.34, 0), rot=(-70, -90, 0), looping=True, burst=0, rate=18, speed=0.9,
                  size=0.16, life=0.9, gravity=-0.2, shape="Cone", radius=0.03, cone=15),
    ])


def toaster():
    return obj("Toaster", comps=[
        box((0.6, 0.6, 0.4), (0, 0.25, 0)), tap(0.8), jump("Toast", (0, 0.38, 0), 0.7), sound("places/toasterPop"), stars(),
    ], children=[
        part("Body", "RoundedBox", (0.56, 0.36, 0.34), "tomato_red", (0, 0.18, 0), outline=True),
        part("Lever", "RoundedBox", (0.06, 0.12, 0.06), "cream", (0.3, 0.22, 0)),
        obj("Toast", children=[
            part("Slice 1", "RoundedBox", (0.28, 0.26, 0.05), "butter_wall", (0, 0.3, -0.06), outline=True),
            part("Slice 2", "RoundedBox", (0.28, 0.26, 0.05), "butter_wall", (0, 0.3, 0.06), outline=True),
        ]),
    ])


def blender():
    return obj("Blender", comps=[
        box((0.4, 0.8, 0.4), (0, 0.4, 0)), tap(1.1), rotate_loop("Jar", (0, 0, 6), 0.05, 16, "Linear"),
        sound("props/blender"), stars(),
    ], children=[
        part("Base", "RoundedBox", (0.32, 0.2, 0.32), "lavender", (0, 0.1, 0), outline=True),
        part("Button", "Sphere", (0.07, 0.07, 0.05), "sunflower_yellow", (0, 0.1, -0.16)),
        obj("Jar", (0, 0.2, 0), children=[
            part("Glass", "Cone", (0.3, 0.42, 0.3), "sky_wall", (0, 0.21, 0), extra={"top": 1.25}, outline=True),
            part("Berry", "Sphere", (0.12, 0.12, 0.12), "bubblegum_pink", (0.03, 0.1, 0)),
            part("Banana", "Capsule", (0.08, 0.2, 0.08), "sunflower_yellow", (-0.05, 0.14, 0), rot=(0, 0, 40)),
            part("Cap", "RoundedCylinder", (0.34, 0.05, 0.34), "lavender", (0, 0.44, 0)),
        ]),
    ])


def salt_and_pepper():
    def shaker(name, x, colour, cap):
        return obj(name, (x, 0, 0), comps=[
            box((0.16, 0.3, 0.16), (0, 0.14, 0)), tap(0.5),
            swing(name + "/Body", (0, 0, 28), 0.5, 0.08), sound("props/saltShake"),
        ], children=[obj("Body", children=[
            part("Jar", "Capsule", (0.12, 0.24, 0.12), colour, (0, 0.12, 0), outline=True),
            part("Cap", "Hemisphere", (0.12, 0.06, 0.12), cap, (0, 0.22, 0)),
        ])])
    return obj("Salt And Pepper", children=[shaker("Salt", -0.1, "cream", "sky_blue"),
                                           shaker("Pepper", 0.1, "night_navy", "tomato_red")])


def toy_box():
    return obj("Toy Box", comps=[
        box((1.1, 0.8, 0.7), (0, 0.35, 0)), tap(0.6), toggle_rotation("Lid", (105, 0, 0), 0.5),
        toggle_audio("openMCCDoor", "closeMCCDoor"), stars(),
    ], children=[
        part("Chest", "RoundedBox", (1.0, 0.55, 0.62), "sunflower_yellow", (0, 0.28, 0), outline=True),
        part("Band", "RoundedBox", (1.02, 0.1, 0.64), "tomato_red", (0, 0.4, 0)),
        part("Ball", "Sphere", (0.28, 0.28, 0.28), "sky_blue", (-0.2, 0.55, 0.05), outline=True),
        part("Block", "RoundedBox", (0.2, 0.2, 0.2), "grass_green", (0.22, 0.52, -0.05), outline=True),
        obj("Lid", (0, 0.56, 0.31), children=[
            part("Top", "RoundedBox", (1.04, 0.12, 0.66), "tomato_red", (0, 0.05, -0.31), outline=True)]),
    ])


def mobile():
    dangles = []
    for i, (x, z, c, shape) in enumerate([(0.45, 0, "sunflower_yellow", "Sphere"), (-0.45, 0, "bubblegum_pink", "Sphere"),
                                          (0, 0.45, "sky_blue", "Sphere"), (0, -0.45, "lavender", "Sphere")]):
        dangles.append(part("Thread %d" % i, "RoundedCylinder", (0.015, 0.4, 0.015), "cream", (x, -0.2, z)))
        dangles.append(part("Moon %d" % i, shape, (0.22, 0.22, 0.22), c, (x, -0.45, z), outline=True))
    return obj("Mobile", comps=[
        box((1.2, 1.2, 1.2), (0, -0.4, 0)), tap(1.3), rotate_loop("Ring", (0, 170, 0), 0.6, 2, "InOutSine"),
        sound("places/mobileTwinkle"), stars(),
    ], children=[
        part("Cord", "RoundedCylinder", (0.02, 0.6, 0.02), "cream", (0, 0.3, 0)),
        obj("Ring", children=[part("Hoop", "Torus", (0.95, 0.05, 0.95), "wood_brown")] + dangles),
    ])


def music_box():
    return obj("Music Box", comps=[
        box((0.6, 0.7, 0.5), (0, 0.3, 0)), tap(1.0), rotate_loop("Dancer", (0, 180, 0), 0.45, 2, "InOutSine"),
        sound("places/musicBox"), stars(),
    ], children=[
        part("Case", "RoundedBox", (0.56, 0.3, 0.4), "bubblegum_pink", (0, 0.15, 0), outline=True),
        part("Stage", "RoundedCylinder", (0.26, 0.04, 0.26), "cream", (0, 0.32, 0)),
        obj("Dancer", (0, 0.34, 0), children=[
            part("Dress", "Cone", (0.2, 0.2, 0.2), "lavender", (0, 0.1, 0), extra={"top": 0.2}, outline=True),
            part("Head", "Sphere", (0.1, 0.1, 0.1), "cream", (0, 0.26, 0), outline=True),
        ]),
    ])


def teddy():
    return obj("Teddy", comps=[
        box((0.6, 0.8, 0.5), (0, 0.38, 0)), tap(0.6), bounce("Bear", (1.18, 0.82, 1.18), 0.6), sound("props/squeakyToy"),
        stars(),
    ], children=[obj("Bear", children=[
        part("Body", "Sphere", (0.44, 0.5, 0.38), "wood_brown", (0, 0.25, 0), outline=True),
        part("Head", "Sphere", (0.34, 0.32, 0.32), "wood_brown", (0, 0.62, 0), outline=True),
        part("Ear L", "Sphere", (0.12, 0.12, 0.08), "wood_brown", (-0.13, 0.77, 0), outline=True),
        part("Ear R", "Sphere", (0.12, 0.12, 0.08), "wood_brown", (0.13, 0.77, 0), outline=True),
        part("Snout", "Sphere", (0.14, 0.1, 0.1), "cream", (0, 0.58, -0.15)),
        part("Nose", "Sphere", (0.05, 0.04, 0.04), "night_navy", (0, 0.6, -0.2)),
        part("Eye L", "Sphere", (0.05, 0.05, 0.03), "night_navy", (-0.07, 0.66, -0.15)),
        part("Eye R", "Sphere", (0.05, 0.05, 0.03), "night_navy", (0.07, 0.66, -0.15)),
        part("Bow", "RoundedBox", (0.2, 0.08, 0.06), "tomato_red", (0, 0.47, -0.16)),
    ])])


def night_light():
    star = [[0.0, 0.5], [0.12, 0.16], [0.48, 0.15], [0.2, -0.06], [0.3, -0.4], [0.0, -0.19], [-0.3, -0.4],
            [-0.2, -0.06], [-0.48, 0.15], [-0.12, 0.16]]
    return obj("Night Light", comps=[
        box((0.6, 0.6, 0.3)), tap(0.8), toggle_object("Glow"), toggle_particles("Twinkles"), sound("places/nightlight"),
        bounce("Star", (1.2, 1.2, 0.9), 0.5),
    ], children=[
        obj("Star", comps=[{"type": "MeshRenderer", "kit": {"shape": "Extrusion", "size": [1, 1, 0.12], "radius": 0.03,
                                                             "points": star},
                            "materials": ["materials/palette/sunflower_yellow.json"], "outline": True}]),
        part("Glow", "Sphere", (0.3, 0.3, 0.05), "glow", (0, 0, -0.07), shadows=False, active=False),
        particles("Twinkles", "#FFE58A", (0, 0, -0.1), looping=True, burst=0, rate=8, speed=0.4, size=0.07, life=1.0,
                  radius=0.4),
    ])


def wardrobe():
    """Two sliding doors on one track; each shelf can be reached once both doors have slid off it."""
    def sliding(name, x_off, x_on, side, z, colour):
        return obj(name, (x_off, 0, z), comps=[
            box((0.86, 2.0, 0.08), (0, 1.05, 0)), tap(0.6),
            toggle_position(name, (x_on, 0, z), (x_off, 0, z), 0.45),
            {"type": "SlidingDoorTapReaction", "slidingDoorController": ".", "tapDetector": name, "side": side},
        ], children=[
            part("Panel", "RoundedBox", (0.86, 1.95, 0.06), colour, (0, 1.05, 0), radius=0.05, outline=True),
            part("Mirror", "RoundedBox", (0.5, 1.2, 0.03), "sky_wall", (0, 1.1, -0.04), radius=0.04),
            part("Pull", "RoundedBox", (0.05, 0.3, 0.05), "wood_brown", (0.3 if side == 0 else -0.3, 1.0, -0.05)),
        ])

    def shelf(name, x, things):
        return obj(name, (x, 0, 0.1), comps=[box((0.8, 1.9, 0.45), (0, 1.05, 0)), tap(0.5),
                                             bounce(name + "/Clothes", (1.08, 0.92, 1.08), 0.4), sound("places/towelFlap")],
                   children=[obj("Clothes", children=things)])
    left = shelf("Left Shelf", -0.45, [
        part("Hat", "Hemisphere", (0.36, 0.2, 0.36), "tomato_red", (0, 1.62, 0), outline=True),
        part("Sweater", "RoundedBox", (0.5, 0.2, 0.3), "teal", (0, 1.0, 0), outline=True),
        part("Sweater 2", "RoundedBox", (0.5, 0.2, 0.3), "sunflower_yellow", (0, 0.8, 0), outline=True)])
    right = shelf("Right Shelf", 0.45, [
        part("Scarf", "RoundedBox", (0.5, 0.14, 0.3), "bubblegum_pink", (0, 1.6, 0), outline=True),
        part("Shirt", "RoundedBox", (0.5, 0.2, 0.3), "sky_blue", (0, 1.0, 0), outline=True),
        part("Boots", "RoundedBox", (0.4, 0.22, 0.26), "wood_brown", (0, 0.3, 0), outline=True)])
    return obj("Wardrobe", comps=[
        {"type": "SlidingDoorController", "leftDoor": "Left Door", "rightDoor": "Right Door",
         "leftStorages": ["Left Shelf"], "rightStorages": ["Right Shelf"], "onDoorSlidedClip": clip("slidingDoor")},
    ], children=[
        part("Back", "RoundedBox", (1.9, 2.2, 0.1), "wood_brown", (0, 1.1, 0.35), radius=0.04),
        part("Top", "RoundedBox", (2.0, 0.14, 0.8), "wood_brown", (0, 2.2, 0.05), radius=0.05, outline=True),
        part("Bottom", "RoundedBox", (2.0, 0.12, 0.8), "wood_brown", (0, 0.06, 0.05), radius=0.04),
        part("Side L", "RoundedBox", (0.1, 2.2, 0.8), "wood_brown", (-0.95, 1.1, 0.05), radius=0.04),
        part("Side R", "RoundedBox", (0.1, 2.2, 0.8), "wood_brown", (0.95, 1.1, 0.05), radius=0.04),
        part("Shelf Board", "RoundedBox", (1.8, 0.05, 0.6), "floorboard", (0, 0.7, 0.1), radius=0.02),
        left, right,
        sliding("Left Door", -0.45, 0.45, 0, -0.28, "lavender"),
        sliding("Right Door", 0.45, -0.45, 1, -0.2, "lilac_wall"),
    ])


def bathtub():
    return obj("Bathtub", comps=[
        box((2.3, 2.6, 1.1), (0, 1.3, 0)), tap(0.6), toggle_particles("Shower/Water"),
        toggle_audio("runningWater", "", loop=True), bounce("Shower", (1.15, 0.9, 1.15)), stars(),
    ], children=[
        part("Tub", "RoundedBox", (2.2, 0.7, 1.0), "cream", (0, 0.4, 0), radius=0.25, outline=True),
        part("Water", "RoundedBox", (1.9, 0.06, 0.74), "sky_blue", (0, 0.62, 0), radius=0.03),
        part("Foot L", "Sphere", (0.2, 0.16, 0.2), "sunflower_yellow", (-0.9, 0.05, -0.35)),
        part("Foot R", "Sphere", (0.2, 0.16, 0.2), "sunflower_yellow", (0.9, 0.05, -0.35)),
        part("Pipe", "RoundedCylinder", (0.08, 1.9, 0.08), "warm_grey", (0.85, 1.6, 0.45)),
        obj("Shower", (0.85, 2.5, 0.2), children=[
            part("Head", "Cone", (0.34, 0.16, 0.34), "warm_grey", rot=(180, 0, 0), extra={"top": 0.4}, outline=True),
            particles("Water", "#7EC8F0", (0, -0.1, 0), rot=(90, 0, 0), looping=True, burst=0, rate=45, speed=2.4,
                      size=0.08, life=0.7, gravity=0.8, shape="Cone", radius=0.1, cone=14),
        ]),
    ])


def sink():
    return obj("Sink", comps=[
        box((1.0, 1.3, 0.7), (0, 0.65, 0)), tap(0.6), toggle_particles("Tap/Water"), sound("props/faucet"),
        bounce("Tap", (1.15, 0.9, 1.15)), stars(),
    ], children=[
        part("Pedestal", "RoundedCylinder", (0.3, 0.85, 0.3), "cream", (0, 0.42, 0.1)),
        part("Basin", "Hemisphere", (0.9, 0.34, 0.6), "cream", (0, 0.85, 0), rot=(180, 0, 0), outline=True),
        part("Rim", "RoundedBox", (0.92, 0.08, 0.62), "cream", (0, 0.88, 0), radius=0.04),
        obj("Tap", (0, 0.92, 0.2), children=[
            part("Spout", "RoundedBox", (0.08, 0.24, 0.08), "warm_grey", (0, 0.12, 0), outline=True),
            part("Lip", "RoundedBox", (0.08, 0.06, 0.2), "warm_grey", (0, 0.24, -0.08)),
            particles("Water", "#7EC8F0", (0, 0.22, -0.17), rot=(90, 0, 0), looping=True, burst=0, rate=30, speed=1.2,
                      size=0.06, life=0.4, gravity=0.8, shape="Cone", radius=0.02, cone=6),
        ]),
    ])


def toilet():
    return obj("Toilet", comps=[
        box((0.7, 1.2, 0.9), (0, 0.6, 0)), tap(1.3), sound("flushToilet"), play_particles("Bubbles"),
        bounce("Tank", (1.1, 0.9, 1.1)), stars(),
    ], children=[
        part("Bowl", "RoundedCylinder", (0.5, 0.45, 0.6), "cream", (0, 0.22, -0.05), outline=True),
        part("Seat", "Torus", (0.52, 0.06, 0.62), "sky_blue", (0, 0.46, -0.05), outline=True),
        obj("Tank", (0, 0.45, 0.3), children=[
            part("Cistern", "RoundedBox", (0.56, 0.5, 0.22), "cream", (0, 0.25, 0), outline=True),
            part("Button", "RoundedCylinder", (0.12, 0.04, 0.12), "sky_blue", (0, 0.51, 0)),
        ]),
        particles("Bubbles", "#CFE9F8", (0, 0.5, -0.05), burst=14, speed=1.2, size=0.1, life=0.8, gravity=-0.4),
    ])


def wc_cubicle():
    """The toilet behind a sliding door; leaving the bathroom closes the door and hides the inside."""
    return obj("Cubicle", children=[
        part("Wall L", "RoundedBox", (0.1, 2.3, 1.6), "sky_wall", (-0.8, 1.15, 0.2), radius=0.04),
        part("Wall R", "RoundedBox", (0.1, 2.3, 1.6), "sky_wall", (0.8, 1.15, 0.2), radius=0.04),
        part("Lintel", "RoundedBox", (1.7, 0.2, 0.12), "sky_wall", (0, 2.2, -0.58), radius=0.04),
        obj("Inside", children=[instance("props/toilet", "Toilet", (0, 0, 0.4)),
                                part("Paper", "RoundedCylinder", (0.2, 0.2, 0.2), "cream", (0.6, 0.75, 0.2),
                                     rot=(0, 0, 90))]),
        obj("Door", id="wcDoor", comps=[
            box((1.5, 2.0, 0.1), (0, 1.05, -0.62)), tap(0.6), toggle_position("Door/Leaf", (-1.45, 0, 0), seconds=0.4),
            toggle_audio("props/doorSlid", "slidingDoor"),
        ], children=[obj("Leaf", children=[
            part("Panel", "RoundedBox", (1.5, 2.0, 0.06), "lavender", (0, 1.05, -0.62), radius=0.06, outline=True),
            part("Handle", "RoundedBox", (0.05, 0.3, 0.05), "cream", (0.55, 1.05, -0.67)),
            part("Heart", "Sphere", (0.2, 0.18, 0.03), "bubblegum_pink", (0, 1.6, -0.66)),
        ])]),
    ])


def mirror():
    return obj("Mirror", comps=[
        box((0.9, 1.1, 0.2)), tap(0.9), jump("Glass", (0, 0.08, 0), 0.5), play_particles("Shine"), sound("OnSuccess"),
    ], children=[
        part("Frame", "RoundedCylinder", (0.9, 0.08, 1.1), "sunflower_yellow", rot=(90, 0, 0), outline=True),
        obj("Glass", children=[
            instance("mirrors/mirror_glass", "Pane", (0, 0, -0.04)),
            part("Gleam", "RoundedBox", (0.08, 0.5, 0.02), "cream", (-0.18, 0.1, -0.07), rot=(0, 0, -25)),
        ]),
        particles("Shine", "#FFF3D6", (0, 0, -0.15), burst=10, speed=1.0, size=0.1, life=0.6, radius=0.35),
    ])


def rubber_duck():
    return obj("Rubber Duck", comps=[
        box((0.45, 0.45, 0.45), (0, 0.2, 0)), tap(0.5), bounce("Duck", (1.25, 0.8, 1.25), 0.55), sound("props/squeakyToy"),
    ], children=[obj("Duck", children=[
        part("Body", "Sphere", (0.36, 0.26, 0.42), "sunflower_yellow", (0, 0.13, 0), outline=True),
        part("Head", "Sphere", (0.22, 0.22, 0.22), "sunflower_yellow", (0, 0.34, -0.1), outline=True),
        part("Beak", "Sphere", (0.12, 0.06, 0.12), "tangerine", (0, 0.32, -0.22), outline=True),
        part("Eye", "Sphere", (0.05, 0.05, 0.03), "night_navy", (0.06, 0.38, -0.19)),
    ])])


def towel_rail():
    return obj("Towel Rail", comps=[
        box((1.0, 1.0, 0.3), (0, -0.35, 0)), tap(0.6), swing("Towel", (14, 0, 0), 1.0, 0.12), sound("places/towelFlap"),
    ], children=[
        part("Bar", "RoundedCylinder", (0.05, 1.0, 0.05), "warm_grey", rot=(0, 0, 90)),
        obj("Towel", children=[
            part("Cloth", "RoundedBox", (0.8, 0.9, 0.06), "bubblegum_pink", (0, -0.42, -0.03), radius=0.03, outline=True),
            part("Stripe", "RoundedBox", (0.8, 0.1, 0.07), "cream", (0, -0.7, -0.03), radius=0.02),
        ]),
    ])


def toothbrush_cup():
    return obj("Toothbrushes", comps=[
        box((0.3, 0.45, 0.3), (0, 0.2, 0)), tap(0.8),
        {"type": "FeedbackActionRandomRotation", "target": "Brushes", "playFeedbackSound": False,
         "MinRotation": [0, -40, -10], "MaxRotation": [0, 40, 10], "duration": 0.5},
        bounce("Cup", (1.1, 0.9, 1.1), 0.4), sound("brushingTeeth"), stars(),
    ], children=[
        part("Cup", "RoundedCylinder", (0.18, 0.2, 0.18), "teal", (0, 0.1, 0), outline=True),
        obj("Brushes", (0, 0.15, 0), children=[
            part("Brush 1", "RoundedBox", (0.03, 0.3, 0.03), "tomato_red", (-0.03, 0.12, 0), rot=(0, 0, 10), outline=True),
            part("Brush 2", "RoundedBox", (0.03, 0.3, 0.03), "sky_blue", (0.03, 0.12, 0), rot=(0, 0, -10), outline=True),
        ]),
    ])


PROPS = {
    "street_lamp": (street_lamp, "A street lamp: a tap switches its light."),
    "tree_round": (tree_round, "A round tree with apples: it sways and drops leaves."),
    "tree_pine": (tree_pine, "A pine tree: it sways and drops needles."),
    "bench": (bench, "A bench for two: characters sit on it, a tap bounces it."),
    "bus_stop": (bus_stop, "The bus shelter with its sign: the sign swings and dings."),
    "mailbox": (mailbox, "A mailbox on a post: its flap opens and its flag goes up."),
    "postbox": (postbox, "A red pillar postbox: it hops and a letter drops in."),
    "hydrant": (hydrant, "A fire hydrant: a tap starts and stops its spray."),
    "flower_box": (flower_box, "A window box of flowers: they close and open again."),
    "window": (window, "A window with its frame, bars and sill: its sash swings open and back with a creak."),
    "door": (door, "A front door that stays shut: it rattles to a knock."),
    "arrow": (arrow, "The arrow to another place, faded in by its button when the camera is near."),
    "awning": (lambda: awning("tomato_red"), "A striped shop awning: it bounces and flaps."),
    "atm": (atm, "The bank's cash machine: each tap pops up another screen."),
    "club_speaker": (club_speaker, "The club's speaker: it changes the music."),
    "beacon": (beacon, "The police office's roof light: it spins."),
    "balloons": (balloons, "A bunch of balloons on a weight: they bob up."),
    "floor_lamp": (floor_lamp, "A floor lamp whose light a tap switches."),
    "table_lamp": (table_lamp, "A bedside lamp whose light a tap switches."),
    "radio": (radio, "A radio: it changes the music."),
    "curtains": (curtains, "Window curtains: a tap draws them shut or open."),
    "potted_plant": (potted_plant, "A plant in a pot: it sways."),
    "wall_clock": (wall_clock, "A wall clock: its hands spin round and back."),
    "picture": (picture, "A framed picture: a tap knocks it crooked with a wobble."),
    "television": (television, "A television: each tap shows another picture."),
    "cupboard": (cupboard, "A wall cupboard: its door swings open on the crockery."),
    "drawers": (drawer_unit, "Two drawers that slide out and back."),
    "fridge": (fridge, "The fridge: its door opens on the food and its light."),
    "cooker": (cooker, "The cooker: a tap lights two rings and the oven, whose door jolts."),
    "kettle": (kettle, "The kettle: it whistles and steams."),
    "toaster": (toaster, "The toaster: the toast pops up."),
    "blender": (blender, "The blender: it whirrs and shakes."),
    "salt_and_pepper": (salt_and_pepper, "Salt and pepper shakers: each one shakes."),
    "toy_box": (toy_box, "A toy box: its lid opens on the toys."),
    "mobile": (mobile, "The mobile over the bed: it turns and twinkles."),
    "music_box": (music_box, "A music box: the dancer turns to its tune."),
    "teddy": (teddy, "A teddy bear: it squeaks."),
    "night_light": (night_light, "A star night light: it glows and twinkles."),
    "wardrobe": (wardrobe, "A wardrobe with two sliding doors; each shelf opens to touch when both doors are off it."),
    "bathtub": (bathtub, "A bathtub with a shower: the water runs until tapped again."),
    "sink": (sink, "A sink: its tap runs."),
    "toilet": (toilet, "A toilet: it flushes."),
    "wc_cubicle": (wc_cubicle, "The toilet's cubicle with a sliding door."),
    "mirror": (mirror, "A round mirror that shows the room (templates/mirrors): a tap makes it shine."),
    "rubber_duck": (rubber_duck, "A rubber duck: it squeaks."),
    "towel_rail": (towel_rail, "A towel on its rail: it flaps."),
    "toothbrush_cup": (toothbrush_cup, "A cup of toothbrushes: they rattle."),
}
