#pragma once
// Dear ImGui over the window: the UI drawing and the developer object browser go through it. Text
// is DejaVu Sans, baked at a few sizes so that large titles stay sharp.
#include <SDL.h>
#include <imgui.h>

#include <array>

namespace sd {

class GameWindow;

class ImGuiLayer {
 public:
  explicit ImGuiLayer(GameWindow& window);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void processEvent(const SDL_Event& e);
  void beginFrame();
  void endFrame();  // renders the frame's draw lists over what is drawn already
  bool wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
  bool wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

  // The baked font that draws `pixelSize` text best (the next larger bake, or the largest).
  ImFont* font(float pixelSize) const;

 private:
  static constexpr std::array<float, 3> kBakedSizes{18, 36, 72};
  std::array<ImFont*, kBakedSizes.size()> fonts_{};
};

}  // namespace sd
