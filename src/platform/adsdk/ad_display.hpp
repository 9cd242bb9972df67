#pragma once
// What the ad SDK has on screen, for the window client to draw and for tests and bots to act
// on (AdSdk::closeFullscreen, AdSdk::click). Positions and sizes are in the SDK's points
// (density-independent pixels), origin at the top left of the screen, y down.
#include <string_view>

#include "platform/adsdk/ad_types.hpp"
#include "platform/math/vec.hpp"

namespace sd {

struct AdDisplay {
  struct Banner {
    bool visible = false;   // created, shown and loaded
    std::string_view unit;  // valid while the SDK lives
    BannerPosition position = BannerPosition::TopCenter;
    Vec2 size{320, 50};
  };
  struct Rectangle {
    bool visible = false;
    std::string_view unit;
    Vec2 topLeft;
    Vec2 size{300, 250};
  };
  // An interstitial or a rewarded video covering the screen, with its close button.
  struct Fullscreen {
    bool visible = false;
    AdFormat format = AdFormat::Interstitial;
    std::string_view unit;
    double shownSeconds = 0;
    // Rewarded: seconds of video left before the reward is earned (0 once it is).
    double rewardCountdown = 0;
    bool rewardEarned = false;
  };
  Banner banner;
  Rectangle mrec;
  Fullscreen fullscreen;
};

}  // namespace sd
