"""The fleet: one template per vehicle kind and the wheel they share."""
from citygen_format import C, P, part, r, write

def wheel(name, x, d, w):
    # A wheel turned on its side: the cylinder's axis along x; two bolts show it spinning.
    hub = d * 0.52
    return {"name": name, "transform": {"position": [x, 0, 0], "rotation": [0, 0, 90]}, "children": [
        part("Tyre", "RoundedCylinder", (d, w, d), mat=C + 'tyre.json', radius=round(w * 0.3, 3)),
        part("Hub", "RoundedCylinder", (hub, w + 0.02, hub), mat='cream', radius=0.03),
        part("BoltA", "Sphere", (0.07, 0.05, 0.07), (hub * 0.28, (w + 0.02) / 2, 0), mat='warm_grey'),
        part("BoltB", "Sphere", (0.07, 0.05, 0.07), (-hub * 0.28, (w + 0.02) / 2, 0), mat='warm_grey'),
        part("BoltC", "Sphere", (0.07, 0.05, 0.07), (hub * 0.28, -(w + 0.02) / 2, 0), mat='warm_grey'),
        part("BoltD", "Sphere", (0.07, 0.05, 0.07), (-hub * 0.28, -(w + 0.02) / 2, 0), mat='warm_grey'),
    ]}

def axle(name, z, track, d, w):
    def inst(side, x):
        return {"template": "templates/city/vehicles/wheel.json", "name": side,
                "transform": {"position": [round(x, 3), 0, 0], "rotation": [0, 0, 90], "scale": [d, d, d]}}
    return {"name": name, "transform": {"position": [0, d / 2, z]},
            "children": [inst("Left", -track / 2), inst("Right", track / 2)]}

def lamps(name, mat, points, size, active=True):
    o = {"name": name, "children": [part(f"{name[:-1] if name.endswith('s') else name}{i}", "Sphere", size, p, mat=mat) for i, p in enumerate(points)]}
    if not active: o["active"] = False
    return o

def vehicle(key, title, comment, length, width, height, wheel_d, axle_z, engine, speed, body_parts, extra_lamps_y, parking=False):
    half = length / 2
    y = extra_lamps_y
    children = [
        {"name": "Horn", "components": [{"type": "AudioSource", "clip": "sounds/traffic/horn.wav", "playOnAwake": False, "volume": 0.5, "spatialBlend": 0.6}]},
        {"name": "View", "children": body_parts},
        axle("FrontWheels", axle_z, width - 0.08, wheel_d, 0.3),
        axle("BackWheels", -axle_z, width - 0.08, wheel_d, 0.3),
        lamps("Headlights", 'sunflower_yellow', [(-width * 0.32, y, half + 0.01), (width * 0.32, y, half + 0.01)], (0.3, 0.24, 0.1)),
        lamps("TailLights", C + 'lamp_off.json', [(-width * 0.32, y, -half - 0.01), (width * 0.32, y, -half - 0.01)], (0.3, 0.2, 0.08)),
        lamps("BrakeLights", C + 'lamp_red.json', [(-width * 0.32, y, -half - 0.04), (width * 0.32, y, -half - 0.04)], (0.32, 0.22, 0.08), active=False),
        lamps("BlinkersLeft", C + 'lamp_amber.json', [(-width / 2 - 0.02, y, half - 0.25), (-width / 2 - 0.02, y, -half + 0.25)], (0.1, 0.18, 0.24), active=False),
        lamps("BlinkersRight", C + 'lamp_amber.json', [(width / 2 + 0.02, y, half - 0.25), (width / 2 + 0.02, y, -half + 0.25)], (0.1, 0.18, 0.24), active=False),
    ]
    ids = {"View": "view", "Horn": "horn", "FrontWheels": "frontWheels", "BackWheels": "backWheels", "BlinkersLeft": "blinkersLeft",
           "BlinkersRight": "blinkersRight", "BrakeLights": "brakeLights"}
    for c in children:
        if c["name"] in ids: c["id"] = ids[c["name"]]
    ai = {"type": "VehicleAI", "FrontWheels": "#frontWheels", "BackWheels": "#backWheels", "BlinkersLeft": "#blinkersLeft",
          "BlinkersRight": "#blinkersRight", "BrakeLights": "#brakeLights", "horn": "#horn"}
    if speed != 5: ai["maxMoveSpeed"] = speed
    t = {"name": title, "tag": "Vehicle", "layer": 29, "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": r((width, height, length)), "center": r((0, height / 2 - 0.1, 0))},
        ai,
        {"type": "AudioSource", "clip": f"sounds/traffic/{engine}.wav", "loop": True, "volume": 0.18, "spatialBlend": 1.0},
        # A tap: the body squashes and springs back, the horn sounds, stars at the finger.
        {"type": "TapReaction"},
        {"type": "FeedbackActionBounce", "target": "#view", "scaleBounce": [1.08, 0.86, 1.04], "duration": 0.5},
        {"type": "FeedbackActionPlayAudioClip", "clips": ["sounds/traffic/horn.wav"]},
        {"type": "FeedbackActionTapParticles"},
    ], "children": children}
    write(f"templates/city/vehicles/{key}.json", "// " + comment + "\n// The body collider is the vehicle's trigger on the traffic layer: other vehicles' rays see it and\n// it meets the road's markers. Wheels spin about their assembly's x axis; a tap squashes the body.\n", t)

def car_body(color, extra=()):
    return [
        part("Body", "RoundedBox", (1.8, 0.62, 3.9), (0, 0.66, 0), color, 0.22),
        part("Glass", "RoundedBox", (1.56, 0.56, 1.9), (0, 1.2, -0.25), 'sky_blue', 0.2),
        part("Roof", "RoundedBox", (1.66, 0.14, 2.0), (0, 1.52, -0.25), color, 0.07),
        part("FrontBumper", "RoundedBox", (1.86, 0.24, 0.3), (0, 0.44, 1.9), 'warm_grey', 0.1),
        part("BackBumper", "RoundedBox", (1.86, 0.24, 0.3), (0, 0.44, -1.9), 'warm_grey', 0.1),
    ] + list(extra)

def van_body(color, extra=()):
    return [
        part("Body", "RoundedBox", (1.9, 1.45, 4.4), (0, 1.12, 0), color, 0.28),
        part("Windscreen", "RoundedBox", (1.66, 0.55, 0.12), (0, 1.45, 2.17), 'sky_blue', 0.05),
        part("SideWindows", "RoundedBox", (1.94, 0.5, 0.9), (0, 1.45, 1.45), 'sky_blue', 0.1),
        part("FrontBumper", "RoundedBox", (1.96, 0.26, 0.3), (0, 0.46, 2.15), 'warm_grey', 0.1),
        part("BackBumper", "RoundedBox", (1.96, 0.26, 0.3), (0, 0.46, -2.15), 'warm_grey', 0.1),
    ] + list(extra)

def make():
    vehicle("car", "Car", "A small family car.", 3.9, 1.8, 1.6, 0.7, 1.3, "engineSmall", 5, car_body('tomato_red'), 0.74)
    vehicle("taxi", "Taxi", "A taxi with its roof sign.", 3.9, 1.8, 1.75, 0.7, 1.3, "engineSmall", 5,
            car_body('sunflower_yellow', [part("RoofSign", "RoundedBox", (0.7, 0.24, 0.32), (0, 1.71, -0.25), 'tangerine', 0.08),
                                         part("Stripe", "RoundedBox", (1.84, 0.12, 2.6), (0, 0.8, 0), 'night_navy', 0.05)]), 0.74)
    vehicle("police_car", "Police Car", "A police car with its light bar.", 3.9, 1.8, 1.75, 0.7, 1.3, "engineSmall", 5,
            car_body('night_navy', [part("Doors", "RoundedBox", (1.84, 0.34, 1.7), (0, 0.68, -0.1), 'cream', 0.1),
                                    part("LightBarRed", "RoundedBox", (0.5, 0.18, 0.34), (-0.3, 1.68, -0.25), C + 'lamp_red.json', 0.08),
                                    part("LightBarBlue", "RoundedBox", (0.5, 0.18, 0.34), (0.3, 1.68, -0.25), 'sky_blue', 0.08)]), 0.74)
    vehicle("van", "Van", "A delivery van.", 4.4, 1.9, 1.9, 0.76, 1.45, "engineBig", 5, van_body('lavender'), 0.7)
    vehicle("ambulance", "Ambulance", "An ambulance with its stripe and light bar.", 4.4, 1.9, 2.1, 0.76, 1.45, "engineBig", 5,
            van_body('cream', [part("Stripe", "RoundedBox", (1.96, 0.22, 4.46), (0, 0.95, 0), 'tomato_red', 0.06),
                               part("CrossBar", "RoundedBox", (1.96, 0.5, 0.16), (0, 1.45, -0.6), 'tomato_red', 0.05),
                               part("CrossStem", "RoundedBox", (1.96, 0.16, 0.5), (0, 1.45, -0.6), 'tomato_red', 0.05),
                               part("LightBarRed", "RoundedBox", (0.5, 0.18, 0.34), (-0.3, 1.92, 1.6), C + 'lamp_red.json', 0.08),
                               part("LightBarBlue", "RoundedBox", (0.5, 0.18, 0.34), (0.3, 1.92, 1.6), 'sky_blue', 0.08)]), 0.7)
    bus = [
        part("Body", "RoundedBox", (2.2, 1.7, 6.0), (0, 1.2, 0), 'teal', 0.32),
        part("Windows", "RoundedBox", (2.26, 0.7, 5.2), (0, 1.75, -0.2), 'sky_blue', 0.15),
        part("Windscreen", "RoundedBox", (1.9, 0.8, 0.12), (0, 1.7, 2.98), 'sky_blue', 0.05),
        part("Roof", "RoundedBox", (2.1, 0.18, 5.8), (0, 2.3, 0), 'cream', 0.08),
        part("Door", "RoundedBox", (2.24, 1.3, 0.8), (0, 1.05, 2.0), 'sunflower_yellow', 0.1),
        part("FrontBumper", "RoundedBox", (2.26, 0.28, 0.3), (0, 0.48, 2.95), 'warm_grey', 0.1),
        part("BackBumper", "RoundedBox", (2.26, 0.28, 0.3), (0, 0.48, -2.95), 'warm_grey', 0.1),
    ]
    vehicle("bus", "Bus", "A city bus.", 6.0, 2.2, 2.45, 0.86, 2.0, "engineBig", 5, bus, 0.72)
    w = wheel("Wheel", 0, 1.0, 0.43)
    del w["transform"]
    write("templates/city/vehicles/wheel.json", "// One wheel, one unit across, lying on its side: its axle is the y axis (turned onto x by the\n// vehicle). Bolts on both faces show it turning.\n", w)
