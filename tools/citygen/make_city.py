#!/usr/bin/env python3
"""Writes the city's templates under assets/templates/city/: the fleet, the pedestrian body (the
cast's adult rig from tools/castgen/make_cast.py, so run this again after changing the cast's
body), the crowd with its paths, and the traffic that holds them. Run from anywhere:

    python3 tools/citygen/make_city.py

then bring them into the compact form and check them:

    build/debug/tools/scene-check/scene-check --format assets/templates/city/*.json assets/templates/city/vehicles/*.json
    build/debug/tests/city/tests_city
"""
import make_pedestrian
import make_pedestrians
import make_traffic
import make_vehicles

if __name__ == "__main__":
    make_vehicles.make()
    make_pedestrian.make()
    make_pedestrians.make()
    make_traffic.make()
    print("citygen: wrote the city's templates")
