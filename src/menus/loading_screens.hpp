#pragma once
// The screens between scenes: the splash logo, the "Loading" scene that brings the city in
// behind a progress bar, and the decorative bar of the first main menu of a run.
#include <string>

#include "platform/core/reflect.hpp"

namespace sd {

class Canvas;
class Image;
class Slider;

// The splash: the logo fills and brightens over about 100 frames, fades out over about 100
// more, then `loadlevel` is loaded. Counted in frames, not seconds.
class SplashScreen : public Component {
 public:
  static void describe(Describer<SplashScreen>& d);

  Handle<Image> splashLogo;  // a filled image
  std::string loadlevel;     // the scene after the splash
  bool fadeOut = false;

 protected:
  void start() override;
  void update() override;
};

// The "Loading" scene: loads "MainScene" added to the open scenes and shows its progress.
class loadingscene : public Component {
 public:
  static void describe(Describer<loadingscene>& d);

  Handle<GameObject> loadobj;  // the screen's content; hidden when the city is in
  std::string levelName;
  Handle<Slider> progressSlider;   // 0 to 1
  std::string loadingSecondImage;  // the background from 40 percent on
  Handle<Image> panel;

  // One frame of the bar for a load progress of 0 to 0.9 (the last tenth is the switch-in).
  void showProgress(float loadProgress);

 protected:
  void start() override;

 private:
  Routine LoadAsynchronously();
};

// The decorative loading bar shown over the main menu the first time it opens in a run.
class loadinBarMainMenu : public Component {
 public:
  // Run-wide: the bar has been shown in this run.
  static bool& isShow(World& world);

  static void describe(Describer<loadinBarMainMenu>& d);

  Handle<Canvas> mainmenuCanvas;
  bool isStartLoading = false;
  Handle<Canvas> loadingCanvas;
  Handle<Slider> loadingSlider;  // 0 to 100
  int loading_delay = 1;         // the bar moves on frames whose number is a multiple of this

 protected:
  void start() override;
  void update() override;
};

}  // namespace sd
