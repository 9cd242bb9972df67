/*
 * Drives the advert SDK through a world stepped by hand, so loads, countdowns and retries end on
 * known frames. A test builds a Rig from settings, initialises it, asks for adverts and runs some
 * seconds, then compares what the SDK displays with what its Journal heard. Display state changes
 * at once on a show call, while events arrive with a later world step, so a test must step before
 * it reads the journal. The last tests feed settings files and documents, good and bad, and count
 * the log lines they cause.
 */
#include "platform/adsdk/ad_sdk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

constexpr float kDt = 0.25f;  // exact in binary: timers end on whole frames

// Every event the SDK delivers, as "format:event" with the time it arrived.
struct Journal {
  std::vector<std::string> events;
  std::vector<double> times;
  std::vector<AdErrorCode> errors;

  // The handlers keep a pointer to this journal and a reference to the clock, so both must stay in
  // place while events can arrive. `note` and the prefix are copied into each handler because they
  // are locals of this call.
  void listen(AdSdk& sdk, const Time& time) {
    const auto note = [this, &time](std::string e) {
      events.push_back(std::move(e));
      times.push_back(time.unscaledTime);
    };
    sdk.initialised.connect([note](const AdSdkConfiguration&) { note("init"); });
    const auto fullscreen = [&](FullscreenAdEvents& e, std::string f) {
      e.loaded.connect([note, f](const AdInfo&) { note(f + ":loaded"); });
      e.loadFailed.connect([this, note, f](const std::string&, const AdError& err) {
        errors.push_back(err.code);
        note(f + ":loadFailed");
      });
      e.displayFailed.connect([this, note, f](const AdError& err, const AdInfo&) {
        errors.push_back(err.code);
        note(f + ":displayFailed");
      });
      e.displayed.connect([note, f](const AdInfo&) { note(f + ":displayed"); });
      e.hidden.connect([note, f](const AdInfo&) { note(f + ":hidden"); });
    };
    fullscreen(sdk.interstitial, "inter");
    fullscreen(sdk.rewarded, "reward");
    sdk.rewarded.receivedReward.connect([note](const AdReward&, const AdInfo&) { note("reward:reward"); });
    sdk.banner.loaded.connect([note](const AdInfo&) { note("banner:loaded"); });
    sdk.mrec.loaded.connect([note](const AdInfo&) { note("mrec:loaded"); });
    sdk.mrec.loadFailed.connect([note](const std::string&, const AdError&) { note("mrec:loadFailed"); });
  }
  // Matches the whole text, prefix included: "reward:loaded" does not count "inter:loaded".
  size_t count(std::string_view e) const {
    return static_cast<size_t>(std::count(events.begin(), events.end(), e));
  }
};

// Tests change units by index: 0 is the interstitial, 1 the rewarded video, 3 the mrec. Keep the
// order when adding one. The durations are whole multiples of kDt, so a 2 s load takes exactly 8
// frames.
AdSdkSettings settings() {
  AdSdkSettings s;
  s.sdkKey = "key";
  s.loaded = true;
  s.viewRetrySeconds = 5;
  s.units = {
      AdUnitSettings{.id = "inter", .format = AdFormat::Interstitial, .loadSeconds = 2},
      AdUnitSettings{.id = "reward", .format = AdFormat::Rewarded, .loadSeconds = 2, .videoSeconds = 10},
      AdUnitSettings{.id = "banner", .format = AdFormat::Banner, .loadSeconds = 1},
      AdUnitSettings{.id = "mrec", .format = AdFormat::MRec, .loadSeconds = 1},
  };
  return s;
}

// `world` must be declared before `sdk`, which is created inside it. The journal listens from
// construction, so it also hears the initialisation event.
struct Rig {
  explicit Rig(AdSdkSettings s = settings(), WorldConfig config = {})
      : world(std::move(config)), sdk(world.addSystem<AdSdk>(world.time(), world.random(), std::move(s))) {
    journal.listen(sdk, world.time());
  }
  // The small slack stops a rounding error in `seconds` from adding a frame: run(1.75) steps 7
  // times and run(0) not at all.
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kDt) world.step(kDt);
  }
  // The default key is the one in settings(). The step afterwards lets initialisation complete, so
  // a test can load straight away.
  void initialise(std::string_view key = "key") {
    sdk.setSdkKey(key);
    sdk.initialise();
    world.step(kDt);
  }
  World world;
  AdSdk& sdk;
  Journal journal;
};

TEST(AdSdkLoading, CountsUnscaledTimeSoAdvertsLoadWhileThePauseHoldsTheGame) {
  Rig r;
  // With game time stopped, only a timer on unscaled time can finish. The load is still pending
  // after 7 frames and done on the 8th, at 2 s.
  r.world.time().timeScale = 0;
  r.initialise();
  r.sdk.loadInterstitial("inter");
  r.run(1.75);
  EXPECT_FALSE(r.sdk.isInterstitialReady("inter"));
  r.run(0.25);
  EXPECT_TRUE(r.sdk.isInterstitialReady("inter"));
  EXPECT_EQ(r.journal.events, (std::vector<std::string>{"init", "inter:loaded"}));
}

TEST(AdSdkLoading, TheFillListComesFirstThenTheRate) {
  AdSdkSettings s = settings();
  s.units[0].fills = {false, true, false};
  // A rate of 0 makes each load after the list certain to fail. Loads 1 to 3 follow the list
  // (fail, fill, fail) and loads 4 and 5 the rate, which gives the four failures counted below.
  s.units[0].fillRate = 0;
  Rig r(s);
  r.initialise();
  std::vector<bool> ready;
  for (int i = 0; i < 5; ++i) {
    r.sdk.loadInterstitial("inter");
    r.run(2);
    ready.push_back(r.sdk.isInterstitialReady("inter"));
    if (ready.back()) {  // use it up so the next load runs
      r.sdk.showInterstitial("inter");
      r.sdk.closeFullscreen();
    }
  }
  EXPECT_EQ(ready, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(r.journal.count("inter:loadFailed"), 4u);
}

TEST(AdSdkLoading, RefusesLoadsBeforeInitialisationAndWithAWrongKey) {
  {
    // Never initialised: the load is refused, and the error arrives with the next step instead of
    // inside the call.
    Rig r;
    r.sdk.loadRewardedAd("reward");
    r.world.step(kDt);
    EXPECT_EQ(r.journal.errors, (std::vector<AdErrorCode>{AdErrorCode::NotInitialised}));
  }
  {
    // The capture starts before the rig so that no line escapes it. A wrong key is logged once by
    // name, and the load then fails with a different code from the one for a missing
    // initialisation.
    log::Capture capture;
    Rig r;
    r.initialise("stolen");
    r.sdk.loadRewardedAd("reward");
    r.run(3);
    EXPECT_EQ(r.journal.errors, (std::vector<AdErrorCode>{AdErrorCode::InvalidSdkKey}));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("stolen"));
  }
}

TEST(AdSdkLoading, AnUnknownUnitLogsOnceAndNeverFills) {
  log::Capture capture;
  Rig r;
  r.initialise();
  for (int i = 0; i < 3; ++i) {
    // An id counts as known only for its own format. Every one of the three loads reports its
    // failure to the game, but the log names the id just once.
    r.sdk.loadInterstitial("reward");  // a rewarded unit's id used for an interstitial
    r.run(3);
  }
  EXPECT_EQ(r.journal.errors, std::vector<AdErrorCode>(3, AdErrorCode::UnknownAdUnit));
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("'reward'"));
}

// A rewarded video pays only once its countdown has run; the user may close it at any time.
TEST(AdSdkRewarded, PaysOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    const char* how;
    double closeAt;      // seconds after it appears
    bool simulatedUser;  // closed by closeAfterSeconds instead of closeFullscreen
    size_t rewards;
  };
  for (const Case& c :
       {Case{"closed early", 4, false, 0}, Case{"closed at the end", 10, false, 1},
        Case{"simulated user closes early", 6, true, 0}, Case{"simulated user waits", 12, true, 1}}) {
    AdSdkSettings s = settings();
    // The other cases leave closeAfterSeconds at its default, with which the video stays up until
    // the test closes it.
    if (c.simulatedUser) s.units[1].closeAfterSeconds = c.closeAt;
    Rig r(s);
    r.initialise();
    r.sdk.loadRewardedAd("reward");
    r.run(2);
    r.sdk.showRewardedAd("reward");
    EXPECT_TRUE(r.sdk.display().fullscreen.visible) << c.how;
    EXPECT_EQ(r.journal.count("reward:displayed"), 0u) << c.how << ": events wait for the service phase";
    r.run(4);
    // The video runs 10 s, so after 4 s the countdown shows 10 - 4 = 6.
    EXPECT_DOUBLE_EQ(r.sdk.display().fullscreen.rewardCountdown, 6) << c.how;
    // Brings the clock to closeAt: no frames at all for the case of 4, 8 s more for the case of
    // 12. There the reward is earned at 10 and the video closes 2 s later.
    r.run(c.closeAt - 4);
    if (!c.simulatedUser) {
      EXPECT_TRUE(r.sdk.closeFullscreen()) << c.how;
    }
    // Gives the closing events time to be delivered before they are counted.
    r.run(1);
    EXPECT_FALSE(r.sdk.display().fullscreen.visible) << c.how;
    EXPECT_EQ(r.journal.count("reward:reward"), c.rewards) << c.how;
    EXPECT_EQ(r.journal.count("reward:hidden"), 1u) << c.how;
    EXPECT_FALSE(r.sdk.isRewardedAdReady("reward")) << c.how << ": a shown video is used up";
    // The order is checked only when there is a reward, since otherwise the search finds nothing.
    // A game may carry on as soon as the advert is hidden, so the reward has to come first.
    if (c.rewards) {
      const auto at = [&](std::string_view e) {
        return std::find(r.journal.events.begin(), r.journal.events.end(), e);
      };
      EXPECT_LT(at("reward:reward"), at("reward:hidden")) << c.how;
    }
  }
}

TEST(AdSdkFullscreen, AFailedDisplayReportsWhyAndNeedsANewLoad) {
  struct Case {
    const char* how;
    AdErrorCode error;
  };
  for (const Case& c : {Case{"the display fails", AdErrorCode::DisplayFailed},
                        Case{"another advert is on screen", AdErrorCode::AlreadyShowing},
                        Case{"nothing is loaded", AdErrorCode::NotReady}}) {
    AdSdkSettings s = settings();
    // Makes the first display of the interstitial fail although it has loaded.
    if (c.error == AdErrorCode::DisplayFailed) s.units[0].displayFails = {true};
    Rig r(s);
    r.initialise();
    if (c.error != AdErrorCode::NotReady) r.sdk.loadInterstitial("inter");
    // The rewarded video is loaded in every case, but shown only where it has to occupy the
    // screen.
    r.sdk.loadRewardedAd("reward");
    r.run(2);
    if (c.error == AdErrorCode::AlreadyShowing) r.sdk.showRewardedAd("reward");
    r.sdk.showInterstitial("inter");
    r.world.step(kDt);
    // The exact list also proves that no load failed along the way: the refused display is the
    // only error.
    EXPECT_EQ(r.journal.errors, std::vector<AdErrorCode>{c.error}) << c.how;
    EXPECT_FALSE(r.sdk.isInterstitialReady("inter")) << c.how;
    // Whatever is still on screen can only be the rewarded video, which the refused interstitial
    // must not remove.
    EXPECT_EQ(r.sdk.display().fullscreen.visible, c.error == AdErrorCode::AlreadyShowing) << c.how;
    r.sdk.loadInterstitial("inter");
    // In the case of the occupied screen the 10 s video is still running, so this also shows that
    // loading goes on behind it.
    r.run(2);
    EXPECT_TRUE(r.sdk.isInterstitialReady("inter")) << c.how << ": a new load is taken";
  }
}

TEST(AdSdkViews, ShowAfterLoadingRetryAfterNoFillAndStayHiddenUntilShown) {
  AdSdkSettings s = settings();
  // Only the mrec's first load fails; the list is then used up and the retry goes by the fill
  // rate.
  s.units[3].fills = {false};
  Rig r(s);
  r.initialise();
  r.sdk.createBanner("banner", BannerPosition::TopCenter);
  r.sdk.createMRec("mrec", 0, 56);
  // Both views are shown before they have loaded. The SDK remembers the request, so neither needs
  // a second show call once its advert arrives.
  r.sdk.showBanner("banner");
  r.sdk.showMRec("mrec");
  EXPECT_FALSE(r.sdk.display().banner.visible) << "nothing to show before the load";
  r.run(1);
  EXPECT_TRUE(r.sdk.display().banner.visible);
  EXPECT_EQ(r.sdk.display().banner.unit, "banner");
  EXPECT_FALSE(r.sdk.display().mrec.visible);
  EXPECT_EQ(r.journal.count("mrec:loadFailed"), 1u);
  // viewRetrySeconds is 5 and the mrec's loadSeconds 1, so the view appears 6 s after the failure.
  r.run(5 + 1);  // the retry, then its load
  EXPECT_TRUE(r.sdk.display().mrec.visible);
  EXPECT_EQ(r.sdk.display().mrec.topLeft, Vec2(0, 56));
  r.sdk.hideMRec("mrec");
  EXPECT_FALSE(r.sdk.display().mrec.visible);
  EXPECT_TRUE(r.sdk.click(AdFormat::Banner));
  EXPECT_FALSE(r.sdk.click(AdFormat::MRec)) << "a hidden view cannot be tapped";
}

// ---------------------------------------------------------------------------------------------
// The settings file.

TEST(AdSdkSettingsFile, TheShippedFileReadsCleanly) {
  log::Capture capture;
  // A relative path: the tests must run from the folder that holds `content`.
  ContentLibrary content("content");
  const AdSdkSettings s = loadAdSdkSettings(content);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
  EXPECT_TRUE(s.loaded);
  EXPECT_FALSE(s.sdkKey.empty());
  std::vector<AdFormat> formats;
  for (const auto& u : s.units) formats.push_back(u.format);
  // Sorting makes the order of units in the file irrelevant. The expected list follows the order
  // of the enum and asks for exactly one unit of each format.
  std::sort(formats.begin(), formats.end());
  EXPECT_EQ(formats, (std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner,
                                            AdFormat::MRec}));
}

TEST(AdSdkSettingsFile, IsReadAtInitialisationAndThenNamesUnknownUnits) {
  log::Capture capture;
  World world;  // the shipped content
  // Given the content library instead of ready settings, the SDK reads the file itself when it is
  // initialised.
  AdSdk& sdk = world.addSystem<AdSdk>(world.time(), world.random(), world.content());
  sdk.showMRec("ENTER_MREC_AD_UNIT_ID_HERE");  // a placeholder left in a scene, used early
  EXPECT_TRUE(capture.lines().empty()) << "nothing is known before the settings are read";
  // Taking the key from the same file keeps this test valid when the shipped key changes.
  sdk.setSdkKey(loadAdSdkSettings(world.content()).sdkKey);
  sdk.initialise();
  for (int i = 0; i < 4; ++i) world.step(kDt);
  ASSERT_TRUE(sdk.isInitialised());
  sdk.createBanner("ssd-banner", BannerPosition::TopCenter);
  sdk.showBanner("ssd-banner");
  // Now that the units are known, the same placeholder is worth a line. The total stays at one,
  // because its earlier use was silent.
  sdk.createMRec("ENTER_MREC_AD_UNIT_ID_HERE", 0, 56);
  for (int i = 0; i < 20; ++i) world.step(kDt);
  EXPECT_TRUE(sdk.display().banner.visible);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("'ENTER_MREC_AD_UNIT_ID_HERE'"));
}

// A broken, missing or misshapen settings file logs one line, and then no advert ever fills
// and nothing else is logged, however often the game asks.
TEST(AdSdkSettingsFile, BrokenSettingsLogOneLineAndNothingFills) {
  struct Case {
    const char* how;
    const char* contentDir;
    const char* document;  // added to the library instead of a file; null: read the file
  };
  for (const Case& c :
       {Case{"broken file", "tests/fixtures/adsdk/broken", nullptr},
        Case{"missing file", "tests/fixtures/adsdk/none", nullptr},
        Case{"not an object", "tests/fixtures/adsdk/none", "[1, 2]"},
        Case{"units not a map", "tests/fixtures/adsdk/none", R"({"sdkKey": "", "units": [1]})"}}) {
    // Must exist before the world, since the one expected line may come at any point from here on.
    log::Capture capture;
    World world(WorldConfig{c.contentDir});
    if (c.document) world.content().addDocument(kAdSdkSettingsFile, nlohmann::json::parse(c.document));
    AdSdk& sdk = world.addSystem<AdSdk>(world.time(), world.random(), world.content());
    sdk.loadInterstitial("ssd-interstitial");  // before initialisation, which reads the settings
    Journal journal;
    journal.listen(sdk, world.time());
    sdk.setSdkKey("ssd-house-7f3a9c21");
    sdk.initialise();
    sdk.createBanner("ssd-banner", BannerPosition::TopCenter);
    sdk.showBanner("ssd-banner");
    // Ten seconds of asking on every frame: a line per request or per retry would show up at once
    // in the count.
    for (int i = 0; i < 40; ++i) {
      sdk.loadInterstitial("ssd-interstitial");
      sdk.loadRewardedAd("ssd-rewarded");
      world.step(kDt);
    }
    EXPECT_EQ(capture.lines().size(), 1u) << c.how;
    EXPECT_EQ(journal.count("inter:loaded") + journal.count("reward:loaded") + journal.count("banner:loaded"),
              0u)
        << c.how;
    // The game still hears that its loads failed, so it is not left waiting for an answer.
    EXPECT_GT(journal.count("inter:loadFailed"), 0u) << c.how;
    EXPECT_FALSE(sdk.display().banner.visible) << c.how;
  }
}

TEST(AdSdkSettingsFile, ASettingThatDoesNotFitKeepsItsDefault) {
  log::Capture capture;
  // Five faults, five lines: a rate above 1, a negative time, a list with a number among its
  // booleans, an unknown setting and an unknown format.
  const auto doc = nlohmann::json::parse(R"({"units": {
    "a": {"format": "rewarded", "fillRate": 2, "loadSeconds": -1, "fills": [true, 1], "colour": "red"},
    "b": {"format": "popup"}}})");
  const AdSdkSettings s = parseAdSdkSettings(doc, "ads.json");
  ASSERT_EQ(s.units.size(), 1u) << "a unit of no known format is left out";
  const AdUnitSettings& a = s.units[0];
  EXPECT_EQ(a.format, AdFormat::Rewarded);
  EXPECT_EQ(a.fillRate, AdUnitSettings{}.fillRate);
  EXPECT_EQ(a.loadSeconds, AdUnitSettings{}.loadSeconds);
  // One bad entry drops the whole list; the valid `true` before it is not kept.
  EXPECT_TRUE(a.fills.empty());
  EXPECT_EQ(capture.lines().size(), 5u);
  for (const char* named : {"'fillRate'", "'loadSeconds'", "'fills'", "'colour'", "'b'"})
    EXPECT_TRUE(capture.contains(named)) << named;
}

// Numbers of the right type but no sense would stall adverts for good or corrupt the revenue.
TEST(AdSdkSettingsFile, NonsenseNumbersAreLoggedAndKeepTheirDefault) {
  const AdUnitSettings defaults;
  const AdSdkSettings settingsDefaults;
  // Each row puts one bad value into an otherwise valid document and reads back the field it
  // should have left alone. 1e308 is still a finite double, so it parses and has to be refused for
  // its size.
  const struct {
    const char* setting;
    const char* value;
    std::function<double(const AdSdkSettings&)> read;
    double expected;
  } cases[] = {
      {"revenue", "-1", [](const AdSdkSettings& s) { return s.units[0].revenue; }, defaults.revenue},
      {"revenue", "1e308", [](const AdSdkSettings& s) { return s.units[0].revenue; }, defaults.revenue},
      {"videoSeconds", "1e308", [](const AdSdkSettings& s) { return s.units[0].videoSeconds; },
       defaults.videoSeconds},
      {"videoSeconds", "-3", [](const AdSdkSettings& s) { return s.units[0].videoSeconds; },
       defaults.videoSeconds},
      {"loadSeconds", "86400", [](const AdSdkSettings& s) { return s.units[0].loadSeconds; },
       defaults.loadSeconds},
      {"closeAfterSeconds", "1e300", [](const AdSdkSettings& s) { return s.units[0].closeAfterSeconds; },
       defaults.closeAfterSeconds},
      {"initialiseSeconds", "1e308", [](const AdSdkSettings& s) { return s.initialiseSeconds; },
       settingsDefaults.initialiseSeconds},
      {"viewRetrySeconds", "-0.5", [](const AdSdkSettings& s) { return s.viewRetrySeconds; },
       settingsDefaults.viewRetrySeconds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " = " + c.value);
    // These two settings sit at the top level of the document; the others belong inside a unit.
    // Braces are doubled below because fmt reads single ones as placeholders.
    const bool perUnit = std::string_view(c.setting) != "initialiseSeconds" &&
                         std::string_view(c.setting) != "viewRetrySeconds";
    const std::string text =
        perUnit
            ? fmt::format(R"({{"units": {{"u": {{"format": "rewarded", "{}": {}}}}}}})", c.setting, c.value)
            : fmt::format(R"({{"{}": {}, "units": {{"u": {{"format": "rewarded"}}}}}})", c.setting, c.value);
    log::Capture capture;
    const AdSdkSettings s = parseAdSdkSettings(nlohmann::json::parse(text), "ads.json");
    ASSERT_EQ(s.units.size(), 1u);
    // Compared exactly, since an untouched default involves no arithmetic.
    EXPECT_EQ(c.read(s), c.expected);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("'" + std::string(c.setting) + "'")) << capture.lines()[0];
  }
  // The sane edges stay accepted: free adverts, an hour-long video, a close that never comes.
  log::Capture capture;
  const AdSdkSettings s = parseAdSdkSettings(
      nlohmann::json::parse(R"({"units": {"u": {"format": "rewarded", "revenue": 0, "videoSeconds": 3600,
                                                "closeAfterSeconds": -1e308}}})"),
      "ads.json");
  EXPECT_TRUE(capture.lines().empty()) << testing::PrintToString(capture.lines());
  EXPECT_EQ(s.units[0].videoSeconds, 3600);
}

}  // namespace
}  // namespace sd
