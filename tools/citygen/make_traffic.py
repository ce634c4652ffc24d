"""The street's traffic: lanes' ends, turning markers, lights, road paint, the car park, the fleet."""
import math

from citygen_format import C, P, part, r, write

LANE_A = 0.08    # towards -x
LANE_B = -4.1    # towards +x
SOUTH = 20.3     # car park lane, towards -z (into the car park)
NORTH = 12.3     # car park lane, towards +z (out of it)


def heading_axes(yaw):
    a = math.radians(yaw)
    fwd = (math.sin(a), 0, math.cos(a))
    right = (math.cos(a), 0, -math.sin(a))
    return fwd, right

def add(a, b, k=1.0): return tuple(a[i] + b[i] * k for i in range(3))

def trigger(name, tag, pos, size, yaw=0, layer=None, extra=()):
    o = {"name": name, "tag": tag, "transform": {"position": r(pos)}, "components": [{"type": "BoxCollider", "isTrigger": True, "size": r(size)}] + list(extra)}
    if yaw: o["transform"]["rotation"] = [0, yaw, 0]
    if layer is not None: o["layer"] = layer
    return o

def marker(name, lane_point, yaw, ways):
    # The marker is placed so that its lane point (-10.5, 0, -2.1) falls on lane_point; its box sits
    # where a vehicle's bonnet meets it as the vehicle's centre passes the point.
    fwd, right = heading_axes(yaw)
    node = add(add(lane_point, right, 10.5), fwd, 2.1)
    o = {"name": name, "tag": "DirectionOption", "transform": {"position": r(node), "rotation": [0, yaw, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [3.4, 2, 0.8], "center": [-10.5, 0.5, -0.1]},
                        {"type": "DirectionOption", "Directions": ["#" + w for w in ways]}]}
    return o

def way(id_, name, pos):
    return {"name": name, "id": id_, "transform": {"position": r(pos)}}

def lamp(name, pos, size, mat, off=True, extra=None, active=True):
    children = []
    o = {"name": name, "transform": {"position": r(pos)}, "components": [{"type": "MeshRenderer", "kit": {"shape": "Sphere", "size": r(size)}, "materials": [C + mat]}]}
    if extra: o["components"] += extra
    if not active: o["active"] = False
    return o

def light(name, lid, stop, yaw, crossing=False, beep=False):
    """A light post on the right of the lane; its own collider is the stop line across the lane."""
    fwd, right = heading_axes(yaw)
    post = add(stop, right, 2.7)
    base = f"{name}"
    # Lamps face the oncoming vehicles (local -z); the pedestrian lamps face the road (local -x).
    children = [
        part("Pole", "RoundedCylinder", (0.16, 3.2, 0.16), (0, 1.6, 0), 'warm_grey', 0.05),
        part("Head", "RoundedBox", (0.5, 1.3, 0.36), (0, 3.05, -0.12), 'night_navy', 0.12),
        part("SocketRed", "Sphere", (0.3, 0.3, 0.12), (0, 3.45, -0.3), C + 'lamp_off.json'),
        part("SocketYellow", "Sphere", (0.3, 0.3, 0.12), (0, 3.05, -0.3), C + 'lamp_off.json'),
        part("SocketGreen", "Sphere", (0.3, 0.3, 0.12), (0, 2.65, -0.3), C + 'lamp_off.json'),
        lamp("Red", (0, 3.45, -0.33), (0.32, 0.32, 0.12), 'lamp_red.json', active=False),
        lamp("Yellow", (0, 3.05, -0.33), (0.32, 0.32, 0.12), 'lamp_yellow.json', active=False),
        lamp("Green", (0, 2.65, -0.33), (0.32, 0.32, 0.12), 'lamp_green.json'),
        part("PedestrianHead", "RoundedBox", (0.3, 0.8, 0.44), (-0.2, 2.0, 0), 'night_navy', 0.1),
        part("SocketStop", "RoundedBox", (0.08, 0.26, 0.26), (-0.36, 2.2, 0), C + 'lamp_off.json', 0.06),
        part("SocketWalk", "RoundedBox", (0.08, 0.26, 0.26), (-0.36, 1.8, 0), C + 'lamp_off.json', 0.06),
        part("Stop", "RoundedBox", (0.1, 0.28, 0.28), (-0.38, 2.2, 0), C + 'lamp_red.json', 0.07),
        part("Walk", "RoundedBox", (0.1, 0.28, 0.28), (-0.38, 1.8, 0), C + 'lamp_green.json', 0.07),
    ]
    walk = children[-1]
    walk["active"] = False
    if beep:
        walk["components"].append({"type": "AudioSource", "clip": "sounds/traffic/crossingBeep.wav", "loop": True, "volume": 0.35, "spatialBlend": 1.0})
    o = {"name": name, "id": lid, "tag": "TrafficLight", "layer": 29, "transform": {"position": r(post), "rotation": [0, yaw, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [3.6, 2, 0.3], "center": [-2.7, 0, 0]},
                        {"type": "TrafficLight", "Vehicles_Red": f"#{lid}Red", "Vehicles_Yellow": f"#{lid}Yellow", "Vehicles_Green": f"#{lid}Green",
                         "Pedestrians_Red": f"#{lid}Stop", "Pedestrians_Green": f"#{lid}Walk"}],
         "children": children}
    for c in children:
        if c["name"] in ("Red", "Yellow", "Green", "Stop", "Walk"): c["id"] = lid + c["name"]
    return o

ROAD_TOP = 0.02       # the street's asphalt
CAR_PARK_TOP = 0.045  # the car park lane, level with the pavement it crosses


def paint(name, pos, size, mat='cream', top=ROAD_TOP):
    """Road paint a centimetre above the surface it is painted on."""
    return part(name, "RoundedPlane", (size[0], 1, size[1]), (pos[0], top + 0.01, pos[1]), mat, 0.04)

def zebra(name, x):
    stripes = [paint(f"Stripe{i}", (x, 1.6 - i * 1.0), (2.8, 0.5)) for i in range(8)]
    return {"name": name, "children": stripes}

def make():
    objects = []
    # Ends of the road: each lane starts again at its far end.
    objects.append({"name": "Ends", "children": [
        trigger("Respawn L", "Respawn", (-72, 0, LANE_A), (0.4, 2, 3.4)),
        trigger("Respawn R", "Respawn", (72, 0, LANE_B), (0.4, 2, 3.4)),
            # across both car park lanes: whatever reaches the far end, forwards or backing off
            trigger("Respawn S", "Respawn", ((NORTH + SOUTH) / 2, 0, -46), (SOUTH - NORTH + 3.4, 2, 0.4)),
    ]})
    # Where vehicles may turn: off the road into the car park lane, and out of it onto either lane.
    objects.append({"name": "Turns", "children": [
        marker("Into Car Park", (NORTH, 0, LANE_B), 90, ["carParkRight", "carParkAhead"]),
        marker("Out Of Car Park", (NORTH, 0, -8.1), 0, ["exitRight", "exitLeft"]),
        way("carParkRight", "Right", (NORTH, 0, LANE_B - (SOUTH - NORTH))),
        way("carParkAhead", "Ahead", (NORTH, 0, LANE_B)),
        way("exitRight", "Right", (NORTH + 4.0, 0, -8.1)),
        way("exitLeft", "Left", (NORTH - 8.18, 0, -8.1)),
    ]})
    # The car park's entry: a parking vehicle that sees it may pull into the bay.
    objects.append(trigger("Car Park Entry", "Parking", (SOUTH, 0, -15.5), (3.4, 2, 0.3), layer=29))
    # The intersection: the street's lights take turns with the car park's exit.
    main = [light("Junction West", "junctionWest", (2.0, 0, LANE_B), 90),
            light("Junction East", "junctionEast", (27.0, 0, LANE_A), -90),
            light("Crossing 1 West", "crossing1West", (-19.5, 0, LANE_B), 90, beep=True),
            light("Crossing 1 East", "crossing1East", (-12.5, 0, LANE_A), -90, beep=True),
            light("Crossing 2 West", "crossing2West", (32.5, 0, LANE_B), 90, beep=True),
            light("Crossing 2 East", "crossing2East", (39.5, 0, LANE_A), -90, beep=True)]
    side = [light("Car Park Exit", "carParkExit", (NORTH, 0, -11.0), 0)]
    objects.append({"name": "Intersection", "components": [{"type": "TrafficSystemIntersection"}], "children": [
        {"name": "Street Lights", "components": [{"type": "TrafficLightsGroup"}], "children": main},
        {"name": "Car Park Lights", "components": [{"type": "TrafficLightsGroup"}], "children": side},
    ]})
    # Road paint: the crossings, the stop lines, the car park lane and the bay.
    paints = [zebra("Crossing 1", -16.0), zebra("Crossing 2", 36.0)]
    paints += [paint("Stop Junction West", (2.0, LANE_B), (0.3, 3.6)), paint("Stop Junction East", (27.0, LANE_A), (0.3, 3.6)),
               paint("Stop Crossing 1 West", (-19.5, LANE_B), (0.3, 3.6)), paint("Stop Crossing 1 East", (-12.5, LANE_A), (0.3, 3.6)),
               paint("Stop Crossing 2 West", (32.5, LANE_B), (0.3, 3.6)), paint("Stop Crossing 2 East", (39.5, LANE_A), (0.3, 3.6)),
               paint("Stop Car Park Exit", (NORTH, -11.0), (3.6, 0.3), top=CAR_PARK_TOP)]
    middle = (NORTH + SOUTH) / 2
    lane = [part("Surface", "RoundedBox", (SOUTH - NORTH + 4.2, 0.04, 40.0), (middle, CAR_PARK_TOP - 0.02, -26.2), 'warm_grey', 0.01)]
    # The centre line stops short of the bay, which lies between the two lanes.
    lane += [paint(f"Dash{i}", (middle, -8.5 - i * 3.0), (0.18, 1.4), top=CAR_PARK_TOP) for i in range(12)
             if abs(-8.5 - i * 3.0 + 20.0) > 3.0]
    lane += [paint("Bay Top", (16.6, -18.6), (4.6, 0.14), top=CAR_PARK_TOP),
             paint("Bay Bottom", (16.6, -21.4), (4.6, 0.14), top=CAR_PARK_TOP),
             paint("Bay End", (18.9, -20.0), (0.14, 2.94), top=CAR_PARK_TOP)]
    objects.append({"name": "Road Paint", "children": paints})
    objects.append({"name": "Car Park Lane", "children": lane})

    # The fleet, spread over both lanes and the car park lane.
    # One parking vehicle, for the one bay.
    fleet = [("car", "Red Car", (-58, LANE_B), 90, {}),
             ("taxi", "Taxi", (-40, LANE_B), 90, {}),
             ("bus", "Bus", (-28, LANE_B), 90, {}),
             ("police_car", "Police Car", (44, LANE_B), 90, {}),
             ("van", "Van", (60, LANE_A), -90, {}),
             ("ambulance", "Ambulance", (48, LANE_A), -90, {}),
             ("car", "Green Car", (-4, LANE_A), -90, {}),
             ("taxi", "Second Taxi", (-42, LANE_A), -90, {}),
             ("car", "Pink Car", (SOUTH, -8.0), 180, {"parkingVehicle": True, "parkingTrafficLight": "#carParkExit"})]
    colours = {"Green Car": "grass_green", "Pink Car": "bubblegum_pink"}
    vehicles = []
    for kind, name, (x, z), yaw, ai in fleet:
        o = {"template": f"templates/city/vehicles/{kind}.json", "name": name, "transform": {"position": r((x, 0, z)), "rotation": [0, yaw, 0]}}
        ov = {}
        if ai: ov["."] = {"components": {"VehicleAI": ai}}
        if name in colours:
            m = {"components": {"MeshRenderer": {"materials": [P + colours[name] + ".json"]}}}
            ov["View/Body"] = m
            ov["View/Roof"] = m
        if ov: o["overrides"] = ov
        vehicles.append(o)
    objects.append({"name": "Fleet", "children": vehicles})

    objects.append({"template": "templates/city/pedestrians.json", "name": "Pedestrians",
                    "overrides": {".": {"components": {"PedestriansController": {"trafficLight1": "#crossing1West", "trafficLight2": "#crossing2West"}}}}})
    root = {"name": "Traffic", "children": objects}
    text = """// The street's traffic: two lanes along x (z = 0.08 towards -x, z = -4.1 towards +x), a car park
    // lane off the street at x = 20.3 (in) and 12.3 (out) with a bay at (16.6, -20), an intersection
    // whose street lights (both junction approaches and both crossings) take turns with the car park's
    // exit, the turning and end markers, road paint, the fleet and the pedestrians (whose three
    // building doors the street sets on Pedestrians' controller). Instance it at the street's origin:
    // the lanes' ends and the bay are at fixed world coordinates.
    """
    write("templates/city/traffic.json", text, root)
