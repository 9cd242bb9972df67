#pragma once
namespace sd {

class World;

// The render services every game world runs with: the lists of renderers and lights
// (RenderScene), the look of the scenes (RenderSettings) and screen capture (ScreenCapture).
void addRenderServices(World& world);

}  // namespace sd
