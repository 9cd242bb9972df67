/*
 * Builds in one constructor what the story controller works with, then wires the controller's
 * fields to it, so that a test can play a level without a scene file. A test constructs a Level,
 * adjusts it before the first frame, calls startPlay and then drives the controller or
 * winToSuccessScreen, with run, frame and runUntil moving time on. Results are read back from the
 * panels, the preferences, the active scene and the recorded events. The objects belong to the
 * world and the Level only points at them, so the pointers are good only while their scene is
 * loaded.
 */
#pragma once
// A small city level built in code: the controller object with every story component, ten
// start points and enemy groups, one player with its orbit camera, the panels of the quest
// screens as UI objects, and the analytics, animation and (optionally) ad services.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ad_sdk_manager.hpp"
#include "menus/gameplay.hpp"
#include "menus/sound.hpp"
#include "platform/adsdk/ad_sdk.hpp"
#include "platform/analytics/event_analytics.hpp"
#include "platform/animation/animation.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "scripting/dogsactive.hpp"
#include "scripting/useful_functions.hpp"
#include "story/celebration_script.hpp"
#include "story/cl_progress.hpp"
#include "story/cutscene_manager.hpp"
#include "story/quest_manager.hpp"
#include "story/quests.hpp"
#include "story/tutorials.hpp"

namespace sd::test {

inline constexpr float kDt = 1.0f / 20.0f;  // 20 frames per second keeps the long runs short
// Every cut-scene set gets this length, and startPlay waits for it, so the two stay in step when
// it changes.
inline constexpr float kCutsceneSeconds = 2;

// A short form of one quest: each target is a name and the amount of it to beat, which the Level
// constructor turns into a Kill.
struct QuestDef {
  std::string statement;
  std::vector<std::pair<std::string, int>> targets = {};
};

// When a second Level is built with `sameRun`, the first one usually owns that world and has to
// outlive the second. Pointers of the first to objects of its unloaded scene must not be used any
// more.
class Level {
 public:
  // `savedQuest` is "Quest" at scene start. Adjust fields and call the with* helpers before
  // the first frame. With `sameRun`, the level is built in that world, as the next level of the
  // same run (the previous one's scene unloaded); otherwise in a world of its own.
  explicit Level(const std::vector<QuestDef>& definitions, int savedQuest = 0, World* sameRun = nullptr)
      : ownWorld_(sameRun ? nullptr : std::make_unique<World>()), world(sameRun ? *sameRun : *ownWorld_) {
    // A shared world keeps its clock between levels, so a scale left by the previous one would
    // otherwise slow or stop this one.
    world.time().timeScale = 1;
    // Finding the analytics means an earlier Level has set up this world, so neither service is
    // added twice. The recorded events then carry on, and events() counts those of the earlier
    // levels too.
    analytics = world.system<EventAnalytics>();
    if (!analytics) {
      analytics = &world.addSystem<EventAnalytics>(world.time());
      world.addSystem<AnimationSystem>(world);
    }
    // Empty scenes under the names that leaving a level loads, so that activeScene() can tell
    // where an exit led.
    for (const char* scene : {"CrazyLevelScene", "MainMenu", "Loading"})
      world.content().addDocument(std::string("scenes/") + scene + ".json",
                                  nlohmann::json{{"objects", nlohmann::json::array()}});
    // Only "Quest" is written here. A test that depends on "SavedQuest" or "TotalScore" sets it
    // itself.
    world.prefs().setInt("Quest", savedQuest);

    // Placeholders for the level content the controller switches and places.
    for (int i = 0; i < 10; ++i) {
      groups.push_back(&world.createObject("PlaceholderEnemyGroup" + std::to_string(i + 1)));
      // Each start has its own place and heading, so a test can tell which one was used: start 3
      // is at (30, 0, 5), turned by 30 degrees.
      auto& s = world.createObject("Start" + std::to_string(i));
      s.transform().setPosition(Vec3(10.0f * i, 0, 5));
      s.transform().setEulerAngles(Vec3(0, 10.0f * i, 0));
      starts.push_back(&s);
    }
    player = &world.createObject("Player");
    rotateCamera = &world.createObject("rotateCamera");
    rotateCamera->transform().setParent(&player->transform());
    rotateCamera->setActive(false);
    cutSceneCam = &world.createObject("CutSceneCam");
    cutSceneCam->addComponent<CutsceneManager>();
    successCam = &world.createObject("SuccessCam");
    successCam->setActive(false);

    // Scene roots.
    cams = &world.createObject("GameplayCams");
    hud = &world.createObject("Hud");
    hud->addComponent<Canvas>();
    dialog = &world.createObject("DialogCanvas");
    joystick = &world.createObject("Joystick");
    carControls = &world.createObject("CarControls");
    // The object stays active and only its Canvas is off, since the director holds the Canvas and
    // not the object.
    carControls->addComponent<Canvas>().setEnabled(false);

    // Panels.
    infoBox = &panelWithText("InfoBox", false);
    pauseWindow = &panelWithText("PauseWindow", false);
    questInfoPanel = &panelWithText("QuestInfoPanel", false);
    gameOver = &panelWithText("GameOverScreen", false);
    skipWindow = &panelWithText("SkipWindow", false);
    rateOnFailed = &panelWithText("RateUsOnFailed", false);
    rateBox = &panelWithText("RateBox", false);
    successBox = &panelWithText("SuccessBox", false);
    // The one panel that starts active. The two clips below are added under the names
    // GameOver_Open and GameOver_Close.
    banner = &panelWithText("GameOverPanel", true);
    bannerAnim = &banner->gameObject().addComponent<Animation>();
    bannerAnim->addClip(AnimationClip{"GameOver_Open", 1, false});
    bannerAnim->addClip(AnimationClip{"GameOver_Close", 1, false});
    targetPanel = &world.createObject("TargetPanel").addComponent<Image>();
    timerText = &world.createObject("TimerText").addComponent<Text>();
    scoreText = &world.createObject("ScoreText").addComponent<Text>();
    confirm = &world.createObject("ConfirmPanel");
    confirm->setActive(false);
    doubleReward = &world.createObject("DoubleReward").addComponent<Button>();
    // Stars start hidden and black stars shown, the state of a level not yet won.
    for (int i = 0; i < 3; ++i) {
      stars.push_back(&world.createObject("Star" + std::to_string(i + 1)));
      stars.back()->setActive(false);
      blackStars.push_back(&world.createObject("Blackstar" + std::to_string(i + 1)));
    }

    // The controller object.
    controller = &world.createObject("LevelController");
    quests = &controller->addComponent<Quests>();
    // Drops whatever the component starts with, so that entry i of `definitions` is quest i. The
    // targets are cleared below for the same reason, which lets a quest have none.
    quests->allQuests.clear();
    for (const auto& q : definitions) {
      AllQuests a;
      a.statement = q.statement;
      a.targets.clear();
      for (const auto& [name, amount] : q.targets) {
        Kill k;
        k.target = name;
        k.amount = amount;
        a.targets.push_back(k);
      }
      quests->allQuests.push_back(a);
    }
    progress = &controller->addComponent<CLProgress>();
    tutorials = &controller->addComponent<Tutorials>();
    roots = &controller->addComponent<dogsactive>();
    roots->cams = cams;
    roots->canva_hud = hud;
    roots->canva_Dialogbox = dialog;
    roots->joysticks = joystick;
    director = &controller->addComponent<UsefulFunctions>();
    director->canvas_hud = hud->getComponent<Canvas>();
    director->joystic = joystick;
    director->carControlsCanvas = carControls->getComponent<Canvas>();
    director->player = player;
    // The sets start inactive and share one length, so startPlay's wait is right whichever of them
    // plays.
    for (int i = 0; i < 10; ++i) {
      auto& set = world.createObject("CutsceneSet" + std::to_string(i));
      set.setActive(false);
      StartCutscene_class c;
      c.cutsceneParent = &set;
      c.cutsceneTime = kCutsceneSeconds;
      director->strtCutscenes.push_back(c);
    }

    qm = &controller->addComponent<QuestManager>();
    // The controller has ten separate fields rather than a list. This table of their addresses
    // lets one loop fill them: zones[0] is zone1enemies and takes groups[0], zones[9] is
    // zone10enemies.
    Handle<GameObject>* zones[] = {&qm->zone1enemies, &qm->zone2enemies, &qm->zone3enemies, &qm->zone4enemies,
                                   &qm->zone5enemies, &qm->zone6enemies, &qm->zone7enemies, &qm->zone8enemies,
                                   &qm->zone9enemies, &qm->zone10enemies};
    for (int i = 0; i < 10; ++i) *zones[i] = groups[static_cast<size_t>(i)];
    for (auto* s : starts) qm->zonePositions.push_back(s);
    // The same single player goes into both lists and the current-player field, so they agree from
    // the start.
    qm->players = {player};
    qm->playerList = {player};
    qm->player = player;
    qm->CutSceneCam = cutSceneCam;
    qm->successCam = successCam;
    qm->timerText = timerText;
    qm->gameOverPanel = banner;
    qm->ScoreText = scoreText;
    qm->ConfirmPanell = confirm;
    qm->Doublereward = &doubleReward->gameObject();
    qm->panel = targetPanel;
    // Leaves the list empty, so that a level has target icons only if withIcons adds them.
    qm->animals.clear();
    qm->star1 = stars[0];
    qm->star2 = stars[1];
    qm->star3 = stars[2];
    qm->Blackstar1 = blackStars[0];
    qm->Blackstar2 = blackStars[1];
    qm->Blackstar3 = blackStars[2];
    qm->pauseWindow = pauseWindow;
    qm->Joystick = joystick;
    qm->infoBox = infoBox;
    qm->info = &world.createObject("InfoButton");
    qm->questInfoPanel = questInfoPanel;
    qm->gameOver = gameOver;
    qm->SkipWindow = skipWindow;
    qm->RateUSOnFailed = rateOnFailed;
    qm->rateBox = rateBox;
    qm->successBox = successBox;
  }

  // The target panel's icons, in `animals` order, each with a text child for its count.
  void withIcons(const std::vector<std::string>& names) {
    for (const auto& name : names) {
      auto& icon = world.createObject(name);
      icon.addComponent<Image>();
      icon.transform().setParent(&targetPanel->transform());
      // Set after the parent, so the position is relative to the target panel.
      icon.transform().setLocalPosition(Vec3(-40, 500, 3));
      icon.setActive(false);
      auto& count = world.createObject("Count");
      count.addComponent<Text>();
      count.transform().setParent(&icon.transform());
      icons.push_back(&icon);
      // Pushed to both lists together, so icons[i] and animals[i] are the same object.
      qm->animals.push_back(&icon);
    }
  }
  // An ad SDK whose every unit fills after 0.1 s; rewarded videos earn after 1 s.
  void withAds() {
    const auto settings = parseAdSdkSettings(nlohmann::json::parse(R"({"units": {
          "inter": {"format": "interstitial", "loadSeconds": 0.1, "closeAfterSeconds": 1},
          "video": {"format": "rewarded", "loadSeconds": 0.1, "videoSeconds": 1, "closeAfterSeconds": 1.5},
          "banner": {"format": "banner", "loadSeconds": 0.1},
          "mrec": {"format": "mrec", "loadSeconds": 0.1}}})"),
                                             "test ad settings");
    adSdk = &world.addSystem<AdSdk>(world.time(), world.random(), settings);
    auto& m = world.createObject("AdManager").addComponent<AdSdkManager>();
    // These four ids have to match the unit names in the settings above, which is how the
    // manager's requests find their units.
    m.InterstitialAdUnitId = "inter";
    m.RewardedAdUnitId = "video";
    m.BannerAdUnitId = "banner";
    m.MRecAdUnitId = "mrec";
  }

  // Steps whole frames for `seconds` of host time.
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest step count. The float kDt is slightly more than 0.05, so 5
    // s divided by it falls just short of 100 and plain truncation would step 99 frames.
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) world.step(kDt);
  }
  void frame() { world.step(kDt); }
  // Steps until `done` holds or `limit` seconds of host time passed; the host time it took.
  template <class F>
  double runUntil(F done, double limit) {
    double t = 0;
    while (!done() && t < limit) {
      world.step(kDt);
      t += kDt;
    }
    return t;
  }

  // Plays from scene start to the end of the opening: the OK of the information box.
  void startPlay() {
    // 2.2 s is 44 steps, four more than the cut-scene takes. Free roam opens with a longer
    // introduction, so tests of it run their own wait and call StartOk themselves.
    run(kCutsceneSeconds + 0.2);
    // A failed ASSERT leaves only this helper. The calling test goes on, with the level not
    // started.
    ASSERT_TRUE(infoBox->gameObject().activeSelf()) << "the information box opens after the cut-scene";
    qm->StartOk();
  }
  // The story declares the level won; returns once the success screen is up.
  void winToSuccessScreen() {
    director->SuccessLevel();
    const double took = runUntil([&] { return successBox->gameObject().activeSelf(); }, 20);
    ASSERT_TRUE(successBox->gameObject().activeSelf()) << "the success screen opens after the celebration";
    // The tolerance of 0.3 s is six frames at this step, so a wait that is lost or doubled in the
    // success sequence shows up here.
    EXPECT_NEAR(took, 6, 0.3) << "2 s, the celebration, one frame and 4 s";
  }

  // Both name and parameter have to match exactly. Without `param` only events with an empty
  // parameter count, so "Story_Mode_Level" alone does not find the one sent with "Start".
  int events(std::string_view name, std::string_view param = {}) const {
    int n = 0;
    for (const auto& e : analytics->events())
      if (e.name == name && e.param == param) ++n;
    return n;
  }
  // Gives an empty string when no scene is active, so a test can compare the result without a null
  // check.
  std::string activeScene() {
    return world.scenes().activeScene() ? world.scenes().activeScene()->name() : "";
  }
  int pref(const char* key) { return world.prefs().getInt(key); }
  // The `true` includes inactive children, so the text of a closed panel can be read as well. The
  // panel needs a Text below it, which panelWithText provides, as the result is used unchecked.
  static const std::string& textOf(const Image* panel) {
    return panel->gameObject().getComponentInChildren<Text>(true)->text;
  }
  // Works on icons made by withIcons, which have a Text child, and also while the icon is still
  // hidden.
  static const std::string& countOf(const GameObject* icon) {
    return icon->getComponentInChildren<Text>(true)->text;
  }

  // Empty when the level shares another's world. It is declared before `world` because members are
  // initialized in this order and the reference binds to what it holds.
  std::unique_ptr<World> ownWorld_;
  World& world;
  EventAnalytics* analytics = nullptr;
  AdSdk* adSdk = nullptr;
  std::vector<GameObject*> groups, starts, icons, stars, blackStars;
  GameObject *player, *rotateCamera, *cutSceneCam, *successCam, *cams, *hud, *dialog, *joystick, *carControls,
      *confirm, *controller;
  Image *infoBox, *pauseWindow, *questInfoPanel, *gameOver, *skipWindow, *rateOnFailed, *rateBox, *successBox,
      *banner, *targetPanel;
  Animation* bannerAnim;
  Text *timerText, *scoreText;
  Button* doubleReward;
  Quests* quests;
  CLProgress* progress;
  Tutorials* tutorials;
  dogsactive* roots;
  UsefulFunctions* director;
  QuestManager* qm;

 private:
  // The Text child is attached before the panel gets its active state, so a closed panel hides its
  // text along with it. Returns the Image because the controller's panel fields are set from it.
  Image& panelWithText(const std::string& name, bool active) {
    auto& o = world.createObject(name);
    auto& image = o.addComponent<Image>();
    auto& t = world.createObject("Text");
    t.addComponent<Text>();
    t.transform().setParent(&o.transform());
    o.setActive(active);
    return image;
  }
};

// Every Level makes its own world, whose run-wide values start at the program-start ones.
class StoryTest : public ::testing::Test {};

}  // namespace sd::test
