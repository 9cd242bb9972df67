/*
 * Runs Dear ImGui on its SDL2 and OpenGL 3 backends, from set-up through frames to shutdown. The
 * constructor bakes the fonts and then starts the backends on the window's context; the destructor
 * takes things down in reverse, so window and context must still exist then. In a frame,
 * beginFrame comes before the widgets and endFrame turns them into GL calls.
 */
#include "app/window/imgui_layer.hpp"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <filesystem>

#include "app/window/game_window.hpp"
#include "platform/core/log.hpp"

namespace sd {
namespace {
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

ImGuiLayer::ImGuiLayer(GameWindow& window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the object browser's layout is not saved between runs
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  const bool haveFont = std::filesystem::exists(kFontFile);
  if (!haveFont) log::warn("{} not found (package fonts-dejavu-core); texts use ImGui's own font", kFontFile);
  for (size_t i = 0; i < kBakedSizes.size(); ++i) {
    if (haveFont) {
      fonts_[i] =
          io.Fonts->AddFontFromFileTTF(kFontFile, kBakedSizes[i], nullptr, io.Fonts->GetGlyphRangesDefault());
    } else {
      ImFontConfig config;
      config.SizePixels = kBakedSizes[i];
      fonts_[i] = io.Fonts->AddFontDefault(&config);
    }
  }
  io.FontDefault = fonts_[0];
  ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context());
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::processEvent(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }

void ImGuiLayer::beginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiLayer::endFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The sizes ascend, so the first bake that is large enough is the nearest: 18 gives the 18 pixel
// font, 20 the 36 one, and 100 falls through to 72.
ImFont* ImGuiLayer::font(float pixelSize) const {
  for (size_t i = 0; i < kBakedSizes.size(); ++i)
    if (kBakedSizes[i] >= pixelSize) return fonts_[i];
  return fonts_.back();
}

}  // namespace sd
