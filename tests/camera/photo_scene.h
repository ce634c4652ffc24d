/*
 * Builds the JSON text of a complete photo mode scene, in which only the rig's pitch varies.
 * Components refer to each other by slash-separated object paths from the root, such as
 * Rig/Pivot/Photo Camera, so renaming or moving an object means changing each path that goes
 * through it. Drawing order comes from the camera depths: the on-top camera has 1 and the photo
 * camera 2. The on-top camera clears depth only and has an empty culling mask, so it adds the
 * Interface canvas that names it without drawing the scene's objects again. Blur, colour grading
 * and vignette all start disabled.
 */
#pragma once
// A play scene with photo mode in text, over the shell's start scene: a rig with the main, on-top
// and photo cameras, a red cube to photograph, the in-game interface drawn by the on-top camera
// (a yellow camera button) and photo mode's canvas. Every part of the mode's interface has a colour
// of its own, so a picture read back tells which were in it.
#include <string>

namespace Kestrova::Quennet::testing {

/// rigPitch: the view's pitch in degrees (above 16 is a steep, indoor view).
inline std::string PhotoPlaySceneText(float rigPitch = 20.0f) {
    // The text is two raw strings joined around the pitch, which std::to_string writes with six
    // decimals: 20 becomes 20.000000. The pitch must be finite, since nan or inf is no JSON
    // number. The default of 20 is already a steep view, so a test of the flatter one has to pass
    // 16 or less. Inside the text, a closing parenthesis followed directly by a double quote would
    // end the raw string early. Bounds and Picture share the size 640 by 360, half the reference
    // resolution each way, and Frame is 60 larger in both directions; keep the three in step when
    // resizing.
    return R"({"objects": [
  {"name": "Rig", "transform": {"position": [0, 2, -8], "rotation": [)" + std::to_string(rigPitch) + R"(, 0, 0]},
   "children": [
    {"name": "Main Camera", "components": [{"type": "Camera"},
      {"type": "CameraRendering", "clear": "SolidColor", "backgroundColor": "#0000FF"},
      {"type": "PhysicsRaycaster3D"}, {"type": "BlurEffect", "enabled": false}]},
    {"name": "OnTop Camera", "components": [{"type": "Camera"},
      {"type": "CameraRendering", "clear": "DepthOnly", "depth": 1, "cullingMask": 0}]},
    {"name": "Pivot", "children": [
      {"name": "Photo Camera", "components": [{"type": "Camera"},
        {"type": "CameraRendering", "clear": "SolidColor", "backgroundColor": "#0000FF", "depth": 2},
        {"type": "PostProcessVolume", "layers": [{"kind": "ColorGrading", "enabled": false, "saturation": 0},
                                                 {"kind": "Vignette", "enabled": false, "intensity": 1, "smoothness": 1}]},
        {"type": "PostProcessController"}]}]}]},
  {"name": "Dock", "components": [{"type": "CharacterSelectionDock"}]},
  {"name": "Arrow", "transform": {"position": [0, 40, 0]},
   "components": [{"type": "MeshRenderer", "shape": "Box"}, {"type": "ToggleSpriteRendererOnCameraMode"}]},
  {"name": "Cube", "transform": {"position": [0, 0, 0], "scale": [3, 3, 3]},
   "components": [{"type": "MeshRenderer", "shape": "Box", "materials": ["materials/palette/tomato_red.json"]}]},
  {"name": "Game", "components": [
    {"type": "GameDelegate", "touchRaycaster": "Rig/Main Camera", "mainCamera": "Rig/Main Camera",
     "mainCameraBlur": "Rig/Main Camera"},
    {"type": "GameUIManager", "MenuButton": "Interface/Menu", "cameraButton": "Interface/CameraButton",
     "cameraGroupController": "Photo", "ambientLightSelector": "Interface/Day And Night",
     "characterSelectionDock": "Dock"},
    {"type": "SceneSound", "CloseWindow": "sounds/CloseWindow.wav", "OpenWindow": "sounds/OpenWindow.wav",
     "OnDrag": "sounds/OnDrag.wav", "cameraShot": "sounds/cameraShot.wav"}]},
  {"name": "Interface", "components": [{"type": "Canvas", "renderMode": "ScreenCamera", "worldCamera": "Rig/OnTop Camera",
      "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}, {"type": "RectTransform"}],
   "children": [
    {"name": "Menu"},
    {"name": "Hint", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                     "sizeDelta": [10, 10]}, {"type": "Image"}, {"type": "ToggleImageRendererOnCameraMode"}]},
    {"name": "CameraButton", "components": [{"type": "RectTransform", "sizeDelta": [120, 120]},
                                            {"type": "Image", "color": "#FFFF00"}]},
    {"name": "Day And Night", "components": [{"type": "RectTransform"},
      {"type": "AmbientLightSelectionUI", "mainGroup": "Interface/Day And Night"}]}]},
  {"name": "Photo", "components": [{"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1280, 720],
      "matchWidthOrHeight": 1}, {"type": "RectTransform"},
    {"type": "CameraGroupController", "cameraShotGroup": "Photo/Shot", "editShotGroup": "Photo/Edit",
     "mainCamera": "Rig/Main Camera", "onTopCamera": "Rig/OnTop Camera", "photoCamera": "Rig/Pivot/Photo Camera",
     "photoCam": "Photo/View", "postProcessController": "Rig/Pivot/Photo Camera",
     "cameraZoomSliderHandle": "Photo/Shot/Zoom/Knob",
     "filterButtonView": "Photo/Shot/Filter/Icon", "filterActiveImage": "Photo/Shot/Filter/On",
     "vignetteButtonView": "Photo/Shot/Vignette/Icon", "vignetteActiveImage": "Photo/Shot/Vignette/On",
     "whiteScreen": "Photo/White", "pictureFrame": "Photo/Frame", "imageBounds": "Photo/Bounds",
     "imageToOverride": "Photo/Picture", "hashtagImage": "Photo/Hashtag",
     "permissionsDeniedImage": "Photo/Edit/Denied",
     "cameraPictureSavedTitle": "texts/photo_saved_title.json", "cameraPictureSavedText": "texts/photo_saved_text.json",
     "cameraErrorSavingTitle": "texts/photo_save_error_title.json",
     "cameraErrorSavingText": "texts/photo_save_error_text.json",
     "cameraErrorSharingTitle": "texts/photo_share_error_title.json",
     "cameraErrorSharingText": "texts/photo_share_error_text.json"}],
   "children": [
    {"name": "Bounds", "components": [{"type": "RectTransform", "sizeDelta": [640, 360]},
                                      {"type": "Image", "color": "#FFFFFF00", "raycastTarget": false}]},
    {"name": "View", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "Image", "color": "#FFFFFF00"},
                                    {"type": "PhotoCam", "cameraGroupController": "Photo", "target": "Rig/Pivot",
                                     "pictureCamera": "Rig/Pivot/Photo Camera"}]},
    {"name": "Shot", "children": [
      {"name": "Shutter", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [100, 100]},
                                         {"type": "Image", "color": "#00FF00"}]},
      {"name": "Zoom", "children": [{"name": "Knob", "components": [{"type": "RectTransform"},
          {"type": "CameraZoomSliderHandle", "photoCam": "Photo/View", "sliderKnobTransform": "Photo/Shot/Zoom/Knob"}]}]},
      {"name": "Filter", "children": [{"name": "Icon", "components": [{"type": "RectTransform"}]},
                                      {"name": "On", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Vignette", "children": [{"name": "Icon", "components": [{"type": "RectTransform"}]},
                                        {"name": "On", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
    {"name": "Hashtag", "components": [{"type": "RectTransform", "anchoredPosition": [240, -140], "sizeDelta": [120, 60]},
                                       {"type": "Image", "color": "#FF00FF"}]},
    {"name": "Frame", "components": [{"type": "RectTransform", "sizeDelta": [700, 420]}, {"type": "Image", "color": "#FFF3D6"}]},
    {"name": "Picture", "components": [{"type": "RectTransform", "sizeDelta": [640, 360]}, {"type": "Image"}]},
    {"name": "Edit", "children": [
      {"name": "Save", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [100, 100]},
                                      {"type": "Image", "color": "#00FFFF"}]},
      {"name": "Denied", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "White", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "Image"}]}]}
]})";
}

}  // namespace Kestrova::Quennet::testing
