"""The street's pedestrians: the ten paths between its places and the crowd that walks them."""
from citygen_format import r, write

def make():
    NEAR_KERB, FAR_KERB = 2.6, -6.6
    paths = {
        "To Building 1": [(-14, 3.6), (-24, 3.8), (-24, 6.2), (-24, 7.8)],
        "To Building 2": [(28, 3.6), (22, 4.0), (22, 6.2), (22, 7.8)],
        "To Building 3": [(30, -7.4), (38, -7.6), (38, -10.2), (38, -11.8)],
        "Crossing 1": [(-16, NEAR_KERB), (-16, FAR_KERB)],
        "Crossing 2": [(30, NEAR_KERB), (30, FAR_KERB)],
        "To Works": [(30, -7.4), (44, -7.4), (48, -8.8)],
        "To Cash Machine": [(-14, 3.6), (-8, 4.6), (-5, 5.4)],
        "To Club": [(-16, -7.4), (-26, -7.6), (-30, -9.0)],
        "To Bus Stop": [(-16, -7.4), (-8, -7.6), (-4, -8.6)],
        "To The Left": [(-14, 3.6), (-2, 4.4), (14, 4.4), (28, 3.6)],
    }
    fields = {"To Building 1": "pathToBuilding1", "To Building 2": "pathToBuilding2", "To Building 3": "pathToBuilding3",
              "Crossing 1": "pathToCrosswalk1", "Crossing 2": "pathToCrosswalk2", "To Works": "pathToWorks",
              "To Cash Machine": "pathToATM", "To Club": "pathToClub", "To Bus Stop": "pathToBus", "To The Left": "pathToLeft"}
    holders = []
    controller = {"type": "PedestriansController"}
    for name, pts in paths.items():
        hid = fields[name]
        holders.append({"name": name, "id": hid, "components": [{"type": "WaypointsHolder"}],
                        "children": [{"name": f"Waypoint {i}", "transform": {"position": r((x, 0, z))}, "components": [{"type": "Waypoint"}]}
                                     for i, (x, z) in enumerate(pts)]})
        controller["WaypointsHolder_" + hid] = "#" + hid
    starts = [("StartPoint", (-14, 3.6), 0), ("StartPoint", (-12.5, 3.9), 90), ("ATM", (-5, 5.4), 180), ("Club", (-30, -9.0), 0),
              ("Bus", (-4, -8.6), 0), ("Bus", (-3, -8.4), 0), ("Works", (48, -8.8), 0), ("Building1", (-24, 7.8), 180),
              ("Building2", (22, 7.8), 180), ("Building3", (38, -11.8), 0), ("Crosswalk2", (28, 3.6), 270), ("Crosswalk2", (27, 3.8), 270),
              ("StartPoint", (-15, 4.2), 180), ("ATM", (-6, 5.2), 90)]
    crowd = []
    for i, (place, (x, z), yaw) in enumerate(starts):
        crowd.append({"template": "templates/city/pedestrian.json", "name": f"Pedestrian {i + 1}",
                      "transform": {"position": r((x, 0, z)), "rotation": [0, yaw, 0]},
                      "overrides": {".": {"components": {"CityPedestrianAI": {"controller": "#street", "actualPlace": place}}}}})
    root = {"name": "Pedestrians", "id": "street", "components": [controller],
            "children": [{"name": "Paths", "children": holders}] + crowd}
    hdr = """// The street's pedestrians and their paths: the start point and the cash machine on the near
    // pavement (z about 4), crossing 1 at x = -16 and crossing 2 at x = 30 over to the far pavement
    // (z about -7) with the club and the bus stop, building 1 and 2's doors on the near side and
    // building 3's on the far side, the works site at the far side's east end. The instance sets the
    // crossings' lights (trafficLight1, trafficLight2) and the three doors, which belong to the street.
    """
    write("templates/city/pedestrians.json", hdr, root)
