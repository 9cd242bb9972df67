/*
 * Owns the parts that draw a frame and runs them back to front. The scene comes before the ImGui
 * frame opens; the UI, adverts, settings panel and object browser must stay between beginFrame and
 * endFrame.
 */
#include "app/window/frame_drawer.hpp"

#include "app/window/settings_panel.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/world.hpp"
#include "platform/web/downloaded_pictures.hpp"

namespace sd {

FrameDrawer::FrameDrawer(World& world, GameWindow& window)
    : imgui_(window),
      textures_(world.content().root(), world.system<DownloadedPictures>()),
      scene_(world, textures_),
      ui_(world, imgui_, textures_),
      ads_(world, imgui_),
      browser_(world) {}

void FrameDrawer::draw(PixelSize screen) {
  scene_.draw(screen);
  imgui_.beginFrame();
  if (uiVisible_) {
    ui_.paint();
    ads_.paint();
  }
  if (settings_) settings_->draw();
  browser_.draw();
  imgui_.endFrame();
}

}  // namespace sd
