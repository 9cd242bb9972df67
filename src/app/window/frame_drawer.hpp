#pragma once
// Everything drawn in one frame of a world, in order: the scene through its cameras, the UI
// and the immediate-mode GUI over it, the ad SDK's adverts over those, the object browser on top.
// The window client, the window tests and the frame-time benchmark draw through this one class.
#include <SDL.h>

#include <memory>

#include "app/window/ad_painter.hpp"
#include "app/window/game_window.hpp"
#include "app/window/imgui_layer.hpp"
#include "app/window/object_browser.hpp"
#include "app/window/scene_renderer.hpp"
#include "app/window/texture_cache.hpp"
#include "app/window/ui_painter.hpp"

namespace sd {

class World;
class SettingsPanel;

class FrameDrawer {
 public:
  // The world's services must be installed; the window's GL context current.
  FrameDrawer(World& world, GameWindow& window);

  // ImGui sees every event first (the object browser's widgets).
  void processEvent(const SDL_Event& e) { imgui_.processEvent(e); }
  AdPainter& adverts() { return ads_; }
  void draw(PixelSize screen);
  // Off: the scene alone, without the UI, the GUI and the adverts.
  void setUiVisible(bool visible) { uiVisible_ = visible; }
  // Drawn over everything but the object browser; null for none.
  void setSettingsPanel(SettingsPanel* panel) { settings_ = panel; }
  SceneRenderer& sceneRenderer() { return scene_; }

  ObjectBrowser& browser() { return browser_; }
  const ImGuiLayer& imgui() const { return imgui_; }
  const SceneRenderer& scene() const { return scene_; }

 private:
  ImGuiLayer imgui_;
  TextureCache textures_;
  SceneRenderer scene_;
  UiPainter ui_;
  AdPainter ads_;
  ObjectBrowser browser_;
  bool uiVisible_ = true;
  SettingsPanel* settings_ = nullptr;
};

}  // namespace sd
