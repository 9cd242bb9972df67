// Costs the game pays for analytics and adverts: sending one event (kept in memory and
// appended to the log file) and the ad SDK's service phase of one frame with every advert
// kind in play.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/adsdk/ad_sdk.hpp"
#include "platform/analytics/event_analytics.hpp"
#include "platform/core/world.hpp"

namespace {
namespace fs = std::filesystem;

// An event with one parameter, as the quest screens send them, flushed once a frame.
void BM_AnalyticsEventToFile(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "analytics-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    sd::Time time;
    sd::EventAnalytics analytics(time);
    analytics.writeToFolder(pattern);
    for (auto _ : state) {
      ++time.frameCount;
      analytics.logEvent("Story_Mode_Level", "Start", 3);
      analytics.frameUpdate(0);
    }
  }
  fs::remove_all(pattern);
}
BENCHMARK(BM_AnalyticsEventToFile);

// The SDK's frame with the banner shown, the rectangle loaded and both full-screen kinds ready:
// the steady state of play.
void BM_AdSdkFrame(benchmark::State& state) {
  sd::AdSdkSettings s;
  s.loaded = true;
  s.units = {
      sd::AdUnitSettings{.id = "inter", .format = sd::AdFormat::Interstitial, .loadSeconds = 0},
      sd::AdUnitSettings{.id = "reward", .format = sd::AdFormat::Rewarded, .loadSeconds = 0},
      sd::AdUnitSettings{.id = "banner", .format = sd::AdFormat::Banner, .loadSeconds = 0},
      sd::AdUnitSettings{.id = "mrec", .format = sd::AdFormat::MRec, .loadSeconds = 0},
  };
  sd::Time time;
  sd::Random random;
  sd::AdSdk sdk(time, random, s);
  sdk.initialise();
  sdk.frameUpdate(0);
  sdk.loadInterstitial("inter");
  sdk.loadRewardedAd("reward");
  sdk.createBanner("banner", sd::BannerPosition::TopCenter);
  sdk.showBanner("banner");
  sdk.createMRec("mrec", 0, 56);
  for (auto _ : state) {
    time.unscaledTime += 1.0 / 60;
    sdk.frameUpdate(0);
    benchmark::DoNotOptimize(sdk.display());
  }
}
BENCHMARK(BM_AdSdkFrame);

}  // namespace
