#pragma once
// Draws what the ad SDK has on screen over the game and its UI, and gives the adverts the
// presses that land on them: the banner and the medium rectangle where the SDK placed them, a
// full-screen interstitial or rewarded video (with its countdown) covering everything, each
// with a close button. While a full-screen advert shows, no press reaches the game.
//
// In the window a real user closes adverts, so the simulated user of the SDK's settings is
// switched off for every unit the settings name.
#include <SDL.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "platform/camera/rect.hpp"
#include "platform/math/vec.hpp"

namespace sd {

class World;
class ImGuiLayer;
class AdSdk;

class AdPainter {
 public:
  AdPainter(World& world, ImGuiLayer& imgui);
  void paint();
  // True when the event is a press on an advert (acted upon) or, while a full-screen advert
  // shows, any press or motion: the caller keeps it from the game.
  bool takesEvent(const SDL_Event& e);
  bool coversScreen() const;

  // Window points from the top left, for the current display and screen size.
  struct Layout {
    Rect banner, mrec, fullscreen, close;  // empty when not shown
    float scale = 1;                       // window points per reference pixel
  };
  Layout layout() const;

 private:
  void stopSimulatedUser();
  bool press(Vec2 point);
  void label(ImDrawList& dl, const Rect& box, const char* text, float points, ImU32 colour);

  ImGuiLayer& imgui_;
  AdSdk* sdk_;
  std::vector<std::string> pendingUnits_;  // whose closeAfterSeconds is still the settings'
};

}  // namespace sd
