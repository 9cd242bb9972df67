#pragma once
// How the ad SDK behaves: the app's key and, per ad unit, whether loads fill, how long they
// take, whether a display fails and how the simulated user treats a full-screen advert.
// Shipped as content/ads/adsdk.json:
//
//   {"sdkKey": "...", "initialiseSeconds": 0.5, "viewRetrySeconds": 30,
//    "units": {"UNIT-ID": {"format": "interstitial" | "rewarded" | "banner" | "mrec",
//                          "fills": [false, true], "fillRate": 0.9, "loadSeconds": 2,
//                          "displayFails": [true], "displayFailRate": 0.05,
//                          "videoSeconds": 15, "closeAfterSeconds": 16, "revenue": 0.01}}}
//
// Every unit setting but "format" may be left out (the defaults below). Seconds are unscaled:
// adverts load while the game is paused at time scale 0.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/ad_types.hpp"

namespace sd {

class ContentLibrary;

struct AdUnitSettings {
  std::string id{};
  AdFormat format = AdFormat::Interstitial;
  // Each completed load takes the next entry of `fills` (true: an advert arrives); once the
  // list is used up, `fillRate` decides, drawing on the world's random source only when it is
  // strictly between 0 and 1.
  std::vector<bool> fills{};
  float fillRate = 1;
  double loadSeconds = 1;
  // The same for each show of a loaded full-screen advert: true fails the display.
  std::vector<bool> displayFails{};
  float displayFailRate = 0;
  // Rewarded: the countdown after which the reward is earned.
  double videoSeconds = 15;
  // The simulated user presses close this long after a full-screen advert appears (for a
  // rewarded video, before or after videoSeconds decides the reward). Negative: only
  // AdSdk::closeFullscreen closes it (the window's close button, tests, bots).
  double closeAfterSeconds = -1;
  double revenue = 0;  // US dollars per impression
};

struct AdSdkSettings {
  std::string sdkKey;  // the key the app must give; empty accepts any
  double initialiseSeconds = 0;
  double viewRetrySeconds = 30;  // a banner or rectangle that got no advert tries again
  std::vector<AdUnitSettings> units;
  // False when the settings file was missing or broken. Its one log line said that no advert
  // fills, so units it does not name are not reported again.
  bool loaded = false;
};

// Reads a settings document; a setting that does not fit logs one line naming `file` and keeps
// its default, a unit without a known format is left out (its adverts never fill).
AdSdkSettings parseAdSdkSettings(const nlohmann::json& doc, std::string_view file);
// content/ads/adsdk.json; defaults (no unit, no fill) after one log line when it is missing
// or broken.
AdSdkSettings loadAdSdkSettings(ContentLibrary& content);

inline constexpr const char* kAdSdkSettingsFile = "ads/adsdk.json";

}  // namespace sd
