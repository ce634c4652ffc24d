#pragma once
// What every part of a play scene needs from navigation: the locations, the scene's navigation
// (camera rig, current location, moves) and the camera's movement inside a location.
#include "navigation/camera_navigation_controller.h"
#include "navigation/location_navigation_controller.h"
#include "navigation/scene_navigation_controller.h"
