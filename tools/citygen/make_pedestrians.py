"""The street's pedestrians: the ten paths between its places and the crowd that walks them."""
from citygen_format import r, write

def make():
    NEAR_KERB, FAR_KERB = 3.0, -6.9
    # The street's doors and places: the bank (building 1) and the shop (building 2) on the near
    # side, the police office (building 3), the club, the bus stop and the works on the far side.
    paths = {
        "To Building 1": [(-14, 4.0), (-4, 5.2), (-1.4, 8.4), (-1.4, 9.9)],
        "To Building 2": [(36, 4.0), (28, 5.2), (26.2, 8.4), (26.2, 9.9)],
        "To Building 3": [(36, -7.6), (38, -9.2), (38, -11.9), (38, -13.4)],
        "Crossing 1": [(-16, NEAR_KERB), (-16, FAR_KERB)],
        "Crossing 2": [(36, NEAR_KERB), (36, FAR_KERB)],
        "To Works": [(36, -7.6), (48, -8.2), (52, -9.8)],
        "To Cash Machine": [(-14, 4.0), (-9, 5.6), (-5.5, 7.4)],
        "To Club": [(-16, -7.6), (-26, -8.2), (-30, -10.6)],
        "To Bus Stop": [(-16, -7.6), (-8, -8.0), (-4.5, -9.0)],
        "To The Left": [(-14, 4.0), (0, 4.4), (20, 4.4), (36, 4.0)],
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
    starts = [("StartPoint", (-14, 4.0), 0), ("StartPoint", (-12.5, 4.3), 90), ("ATM", (-5.5, 7.4), 180), ("Club", (-30, -10.6), 0),
              ("Bus", (-4.5, -9.0), 0), ("Bus", (-3.5, -8.8), 0), ("Works", (52, -9.8), 0), ("Building1", (-1.4, 9.9), 180),
              ("Building2", (26.2, 9.9), 180), ("Building3", (38, -13.4), 0), ("Crosswalk2", (36, 4.0), 270), ("Crosswalk2", (35, 4.3), 270),
              ("StartPoint", (-15, 4.6), 180), ("ATM", (-6.5, 7.2), 90)]
    crowd = []
    for i, (place, (x, z), yaw) in enumerate(starts):
        crowd.append({"template": "templates/city/pedestrian.json", "name": f"Pedestrian {i + 1}",
                      "transform": {"position": r((x, 0, z)), "rotation": [0, yaw, 0]},
                      "overrides": {".": {"components": {"CityPedestrianAI": {"controller": "#street", "actualPlace": place}}}}})
    root = {"name": "Pedestrians", "id": "street", "components": [controller],
            "children": [{"name": "Paths", "children": holders}] + crowd}
    hdr = """// The street's pedestrians and their paths: the start point and the bank's cash machine on the
    // near pavement (z about 4), crossing 1 at x = -16 and crossing 2 at x = 36 over to the far
    // pavement (z about -8) with the club and the bus stop, the bank's and the shop's doors (buildings
    // 1 and 2) on the near side and the police office's (building 3) on the far side, the works at
    // the far side's east end. The instance sets the crossings' lights (trafficLight1, trafficLight2)
    // and the three doors, which belong to the street.
    """
    write("templates/city/pedestrians.json", hdr, root)
