#include "ads/ad_sdk_manager.hpp"

#include <gtest/gtest.h>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

constexpr float kDt = 0.25f;  // exact in binary: waits end on whole frames
constexpr double kVideo = 10;

AdSdkSettings settings() {
  AdSdkSettings s;
  s.sdkKey = "key";
  s.loaded = true;
  s.units = {
      AdUnitSettings{.id = "inter", .format = AdFormat::Interstitial, .loadSeconds = 1},
      AdUnitSettings{.id = "reward", .format = AdFormat::Rewarded, .loadSeconds = 1, .videoSeconds = kVideo},
      AdUnitSettings{.id = "banner", .format = AdFormat::Banner, .loadSeconds = 1},
      AdUnitSettings{.id = "mrec", .format = AdFormat::MRec, .loadSeconds = 1},
  };
  return s;
}

void configure(AdSdkManager& m) {
  m.SdkKey = "key";
  m.InterstitialAdUnitId = "inter";
  m.RewardedAdUnitId = "reward";
  m.BannerAdUnitId = "banner";
  m.MRecAdUnitId = "mrec";
}

// A world with the SDK, stepped with a fixed frame time.
struct Rig {
  World world;
  AdSdk& sdk = world.addSystem<AdSdk>(world.time(), world.random(), settings());

  AdSdkManager& addManager() {
    auto& m = world.createObject("Ads").addComponent<AdSdkManager>();
    configure(m);
    return m;
  }
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kDt) world.step(kDt);
  }
  // A manager whose set-up is done, with both full-screen adverts loaded.
  AdSdkManager& startLoaded() {
    AdSdkManager& m = addManager();
    run(2);
    EXPECT_TRUE(sdk.isInterstitialReady("inter"));
    EXPECT_TRUE(sdk.isRewardedAdReady("reward"));
    return m;
  }
};

class AdManagerTest : public ::testing::Test, protected Rig {};

TEST_F(AdManagerTest, SetUpLoadsBothKindsShowsTheBannerAndKeepsTheRectangleHidden) {
  AdSdkManager& m = addManager();
  EXPECT_EQ(AdSdkManager::instance(world), &m);
  run(2);
  EXPECT_TRUE(m.IsInterLoaded());
  EXPECT_TRUE(sdk.isRewardedAdReady("reward"));
  EXPECT_TRUE(m.isBannerShowing);
  EXPECT_TRUE(sdk.display().banner.visible);
  EXPECT_EQ(sdk.display().banner.position, BannerPosition::TopCenter);
  EXPECT_FALSE(sdk.display().mrec.visible);

  m.ShowNative();
  EXPECT_TRUE(sdk.display().mrec.visible);
  EXPECT_EQ(sdk.display().mrec.topLeft, Vec2(0, 56));
  m.ShowNative();
  m.HideNative();
  EXPECT_FALSE(sdk.display().mrec.visible) << "showing twice and hiding once leaves it hidden";
}

// Failed loads are retried after 2, 4, 8, 16, 32 and then 64 seconds; a success starts over.
TEST_F(AdManagerTest, LoadBackOffDoublesUpTo64SecondsAndResetsAfterASuccess) {
  AdUnitSettings& inter = *sdk.unitSettings("inter");
  inter.fillRate = 0;
  inter.loadSeconds = 0;
  std::vector<double> failures;  // unscaled time of each failed load
  std::vector<int32_t> attempts;
  AdSdkManager& m = addManager();
  world.step(kDt);  // initialised: the manager subscribes and asks for the first load
  sdk.interstitial.loadFailed.connect([&](const std::string&, const AdError&) {
    failures.push_back(world.time().unscaledTime);
    attempts.push_back(m.interstitialRetryAttempt);  // the manager's handler has run
  });
  run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);

  ASSERT_EQ(failures.size(), 8u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 7; ++i)
    EXPECT_DOUBLE_EQ(failures[i + 1] - failures[i], expected[i]) << "retry " << i + 1;
  EXPECT_EQ(attempts, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));

  // The next load succeeds: the counter resets and, after a show, the next failure waits 2 s.
  inter.fills = {true};
  run(64);
  ASSERT_TRUE(m.IsInterLoaded());
  EXPECT_EQ(m.interstitialRetryAttempt, 0);
  m.ShowInterstitial({});
  run(1);
  // The retry is a delayed call in game time: under a pause panel (time scale 0) it waits for
  // the game to go on.
  world.time().timeScale = 0;
  sdk.closeFullscreen();
  failures.clear();
  run(10);
  ASSERT_EQ(failures.size(), 1u);
  world.time().timeScale = 1;
  run(3);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(m.interstitialRetryAttempt, 2);
}

TEST_F(AdManagerTest, RewardedBackOffHasItsOwnCounter) {
  sdk.unitSettings("reward")->fillRate = 0;
  AdSdkManager& m = addManager();
  run(1 + 1 + 2 + 1 + 4 + 1);  // three failed loads of one second each, with their waits
  EXPECT_EQ(m.rewardedRetryAttempt, 3);
  EXPECT_EQ(m.interstitialRetryAttempt, 0);
}

TEST_F(AdManagerTest, InterstitialActionIsStoredEvenWhenNoneIsReady) {
  AdSdkManager& m = startLoaded();
  int first = 0, second = 0;
  m.ShowInterstitial([&] { ++first; });
  ASSERT_TRUE(sdk.display().fullscreen.visible);
  // A request while it is on screen finds none ready: nothing more shows, and its action
  // replaces the stored one.
  m.ShowInterstitial([&] { ++second; });
  run(1);
  EXPECT_EQ(first + second, 0) << "actions run when the interstitial closes";
  sdk.closeFullscreen();
  run(kDt);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  run(1);
  EXPECT_TRUE(m.IsInterLoaded()) << "the next interstitial loads after a close";
  run(30);
  EXPECT_EQ(second, 1) << "the stored action runs once per close";

  // With no advert loaded a request shows nothing; its action waits for a close.
  sdk.unitSettings("inter")->fillRate = 0;
  m.ShowInterstitial({});
  sdk.closeFullscreen();
  run(2);
  ASSERT_FALSE(m.IsInterLoaded());
  int late = 0;
  m.ShowInterstitial([&] { ++late; });
  run(60);
  EXPECT_FALSE(sdk.display().fullscreen.visible);
  EXPECT_EQ(late, 0);
  EXPECT_TRUE(static_cast<bool>(m.InGameAdCallBack));
}

TEST_F(AdManagerTest, RewardedActionIsDroppedWhenNoVideoIsReady) {
  sdk.unitSettings("reward")->fills = {false};  // then the rate fills: the retry loads one
  AdSdkManager& m = addManager();
  run(1.5);
  ASSERT_FALSE(sdk.isRewardedAdReady("reward"));
  int dropped = 0, paid = 0;
  m.ShowRewardedAd([&] { ++dropped; });
  EXPECT_FALSE(static_cast<bool>(m.CallBack)) << "the action is not kept";
  run(4);
  ASSERT_TRUE(sdk.isRewardedAdReady("reward")) << "a later video became ready";
  EXPECT_FALSE(sdk.display().fullscreen.visible);

  m.ShowRewardedAd([&] { ++paid; });
  run(kVideo);
  sdk.closeFullscreen();
  run(kDt);
  EXPECT_EQ(dropped, 0) << "an action dropped for want of a video never runs";
  EXPECT_EQ(paid, 1);
}

// The reward action runs only when the video was watched to the end, once per video, and the
// next video loads either way.
TEST(AdManagerRewards, OnlyForAVideoWatchedToTheEnd) {
  struct Case {
    double closeAfter;
    int rewards;
  };
  for (const Case c : {Case{4, 0}, Case{kVideo, 1}, Case{kVideo + 3, 1}}) {
    Rig r;
    AdSdkManager& m = r.startLoaded();
    int rewards = 0;
    m.ShowRewardedAd([&] { ++rewards; });
    ASSERT_TRUE(r.sdk.display().fullscreen.visible);
    r.run(c.closeAfter);
    EXPECT_EQ(r.sdk.display().fullscreen.rewardEarned, c.rewards == 1) << "closed after " << c.closeAfter;
    r.sdk.closeFullscreen();
    r.run(1.25);  // the close arrives, the next video loads in one second
    EXPECT_EQ(rewards, c.rewards) << "closed after " << c.closeAfter;
    EXPECT_TRUE(r.sdk.isRewardedAdReady("reward")) << "closed after " << c.closeAfter;
    r.run(30);
    EXPECT_EQ(rewards, c.rewards) << "no second payment; closed after " << c.closeAfter;
  }
}

TEST_F(AdManagerTest, DisplayFailureReloadsAtOnceAndRunsNoAction) {
  sdk.unitSettings("inter")->displayFails = {true};
  AdSdkManager& m = startLoaded();
  int runs = 0;
  m.ShowInterstitial([&] { ++runs; });
  EXPECT_FALSE(sdk.display().fullscreen.visible);
  run(1 + kDt);  // the failure arrives, the reload takes one second
  EXPECT_TRUE(m.IsInterLoaded());
  EXPECT_EQ(m.interstitialRetryAttempt, 0);
  EXPECT_EQ(runs, 0);
}

TEST(AdManagerScenes, SecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
  Rig r;
  World& world = r.world;
  const auto scene = nlohmann::json::parse(R"({"objects": [
    {"id": 1, "name": "AdManager", "components": [{"type": "AdSdkManager", "fields": {
      "SdkKey": "key", "InterstitialAdUnitId": "inter", "RewardedAdUnitId": "reward",
      "BannerAdUnitId": "banner", "MRecAdUnitId": "mrec"}}]},
    {"id": 2, "name": "Floor"}]})");
  world.content().addDocument("scenes/MainMenu.json", scene);
  world.content().addDocument("scenes/Loading.json", scene);

  world.scenes().loadNow("MainMenu");
  AdSdkManager* first = AdSdkManager::instance(world);
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 8; ++i) world.step(kDt);
  ASSERT_TRUE(first->IsInterLoaded());

  // A restart shows an interstitial and loads a scene in the same frame; the advert and its
  // action outlive the scene that asked.
  int closed = 0;
  first->ShowInterstitial([&] { ++closed; });
  world.scenes().loadScene("Loading");
  for (int i = 0; i < 4; ++i) world.step(kDt);

  EXPECT_EQ(AdSdkManager::instance(world), first);
  EXPECT_EQ(world.findObjectsOfType<AdSdkManager>().size(), 1u) << "the new scene's manager is gone";
  EXPECT_EQ(first->gameObject().scene(), &world.dontDestroyScene());
  EXPECT_NE(world.find("Floor"), nullptr);
  ASSERT_TRUE(r.sdk.display().fullscreen.visible);
  r.sdk.closeFullscreen();
  world.step(kDt);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(first->isBannerShowing);
  EXPECT_TRUE(r.sdk.display().banner.visible);
}

TEST(AdManagerWithoutSdk, LogsOnceAndEveryOperationIsSafe) {
  log::Capture capture;
  World world;
  auto& m = world.createObject("Ads").addComponent<AdSdkManager>();
  for (int i = 0; i < 4; ++i) world.step(kDt);
  int runs = 0;
  m.ShowInterstitial([&] { ++runs; });
  m.ShowRewardedAd([&] { ++runs; });
  m.ShowNative();
  m.HideNative();
  EXPECT_FALSE(m.IsInterLoaded());
  world.step(kDt);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("no ad SDK"));
}

}  // namespace
}  // namespace sd
