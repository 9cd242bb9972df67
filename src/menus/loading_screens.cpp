/*
 * Runs three waits: a splash logo animated by frame count, a progress bar over the loading of the
 * city, and a decorative bar over the main menu. The splash and the decorative bar advance in
 * update and measure no real work, while the loading scene runs a routine that polls the load once
 * a frame. The decorative bar keeps its shown flag in the world's run state, so it plays once per
 * run however often the menu opens.
 */
#include "menus/loading_screens.hpp"

#include <algorithm>

#include "menus/menus_run.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"

namespace sd {
namespace {

void enable(const Handle<Canvas>& c, bool on) {
  if (Canvas* canvas = c.get()) canvas->setEnabled(on);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Splash.

void SplashScreen::describe(Describer<SplashScreen>& d) {
  SD_FIELD(d, splashLogo);
  SD_FIELD(d, loadlevel);
  SD_FIELD(d, fadeOut);
}
SD_REGISTER_COMPONENT(SplashScreen);

void SplashScreen::start() {
  Image* logo = splashLogo.get();
  if (!logo) {
    log::error("SplashScreen on '{}': no splashLogo; loading '{}' at once", gameObject().path(), loadlevel);
    world().scenes().loadScene(loadlevel);
    return;
  }
  logo->setFillAmount(0);
  // Starts at 0.01, not 0: update brightens only from 0.01 up, and at 0 it would set fadeOut with
  // the logo unfilled and never reach the load.
  logo->color.a = 0.01f;
}

void SplashScreen::update() {
  Image* logo = splashLogo.get();
  if (!logo) return;
  float& alpha = logo->color.a;
  if (logo->fillAmount() < 1 && alpha >= 0.01f && !fadeOut) {
    logo->setFillAmount(logo->fillAmount() + 0.01f);
    alpha += 0.01f;
  } else {
    fadeOut = true;
  }
  // The fill ends with alpha near 1.01, which the 1.1 bound lets through; the fade then runs until
  // alpha drops below 0.01.
  if (fadeOut && alpha >= 0.01f && alpha <= 1.1f) alpha -= 0.01f;
  if (alpha < 0.01f && logo->fillAmount() >= 1) {
    fadeOut = false;
    world().scenes().loadScene(loadlevel);
  }
}

// ---------------------------------------------------------------------------------------------
// Loading scene.

void loadingscene::describe(Describer<loadingscene>& d) {
  SD_FIELD(d, loadobj);
  SD_FIELD(d, levelName);
  SD_FIELD(d, progressSlider);
  SD_FIELD(d, loadingSecondImage);
  SD_FIELD(d, panel);
}
SD_REGISTER_COMPONENT(loadingscene);

void loadingscene::start() { startRoutine(LoadAsynchronously()); }

void loadingscene::showProgress(float loadProgress) {
  const float bar = std::clamp(loadProgress / 0.9f, 0.0f, 1.0f);
  if (Slider* s = progressSlider.get()) s->setValue(bar);
  // 0.36 of the load is 0.4 of the bar; the quotient may land a rounding step below it.
  if (bar >= 0.4f - 1e-6f)
    if (Image* p = panel.get()) p->sprite = loadingSecondImage;
}

Routine loadingscene::LoadAsynchronously() {
  levelName = "MainScene";
  // Additive keeps this scene open, and its bar visible, while the city loads; that is why loadobj
  // is hidden at the end.
  const auto op = world().scenes().loadSceneAsync(levelName, LoadSceneMode::Additive);
  if (op->failed) {
    // The city's file is missing or broken: a bar that never fills would hold the player here
    // for good, so they go back to the main menu (the load itself has logged why).
    log::error("loading: '{}' cannot be loaded; back to the main menu", levelName);
    world().scenes().loadScene("MainMenu");
    co_return;
  }
  while (!op->isDone) {
    showProgress(op->progress);
    co_await NextFrame();
  }
  // The loop ends without drawing the final progress, so it is drawn here.
  showProgress(op->progress);
  if (GameObject* o = loadobj.get()) o->setActive(false);
}

// ---------------------------------------------------------------------------------------------
// Decorative bar of the main menu.

bool& loadinBarMainMenu::isShow(World& world) { return world.run().get<MenusRun>().isShow; }

void loadinBarMainMenu::describe(Describer<loadinBarMainMenu>& d) {
  SD_FIELD(d, mainmenuCanvas);
  SD_FIELD(d, isStartLoading);
  SD_FIELD(d, loadingCanvas);
  SD_FIELD(d, loadingSlider);
  SD_FIELD(d, loading_delay);
}
SD_REGISTER_COMPONENT(loadinBarMainMenu);

void loadinBarMainMenu::start() {
  bool& shown = isShow(world());
  if (shown) {
    enable(mainmenuCanvas, true);
    enable(loadingCanvas, false);
    return;
  }
  enable(loadingCanvas, true);
  enable(mainmenuCanvas, false);
  isStartLoading = true;
  shown = true;
  // The delay is a divisor in update, so 0 must not get through.
  if (loading_delay < 1) {
    log::error("loadinBarMainMenu on '{}': loading_delay must be at least 1; 1 is used", gameObject().path());
    loading_delay = 1;
  }
}

void loadinBarMainMenu::update() {
  if (!isStartLoading) return;
  if (world().time().frameCount % static_cast<uint64_t>(loading_delay) != 0) return;
  Slider* bar = loadingSlider.get();
  // A missing slider ends the wait too, or the main menu would stay hidden. With a delay of 3 and
  // a bar starting at 0, the menu appears after about 300 frames.
  if (!bar || bar->value() >= 100) {
    isStartLoading = false;
    enable(loadingCanvas, false);
    enable(mainmenuCanvas, true);
    return;
  }
  bar->setValue(bar->value() + 1);
}

}  // namespace sd
