// The screens that frame a level: failure and the skip offer, leaving a level, pausing.
#include "level_fixture.hpp"
#include "platform/audio/audio.hpp"
#include "platform/devices/address_opener.hpp"

namespace sd::test {
namespace {

// Each test brings a level into play, opens or leaves one of its screens through the quest
// manager, and checks which windows show, how fast the world runs and what was saved. The failure
// counter ties several of them together: at zero a failure waits for the game-over screen, and
// once raised it offers the skip at once. The counter belongs to the world and outlives scene
// loads, so some tests build a second Level on the first one's world.
class QuestScreens : public StoryTest {};

std::vector<QuestDef> storyQuests() { return std::vector<QuestDef>(10, QuestDef{"A level", {{"Thug", 1}}}); }

TEST_F(QuestScreens, FirstFailureWaitsForTheScreenLaterOnesOfferTheSkipAtOnce) {
  // Declared outside the block because the second Level below runs in this one's world, which must
  // still exist then.
  Level first(storyQuests(), 2);
  {
    Level& l = first;
    l.startPlay();
    l.director->GameFail();
    EXPECT_TRUE(l.qm->death);
    EXPECT_FALSE(l.joystick->activeSelf());
    l.run(2.9);
    EXPECT_FALSE(l.gameOver->gameObject().activeSelf());
    // The screen appears three seconds after the failure, so 2.9 s is too early and 3.1 s is
    // enough.
    l.run(0.2);
    EXPECT_TRUE(l.gameOver->gameObject().activeSelf());
    // The world is slowed almost to a stop, not to zero.
    EXPECT_EQ(l.world.time().timeScale, 0.001f);
    EXPECT_EQ(l.events("Story_Mode_Level", "Failed"), 1);
    EXPECT_FALSE(l.skipWindow->gameObject().activeSelf());

    // The handle tests false once its controller is destroyed, which shows that the load really
    // removed the old scene.
    const Handle<QuestManager> controller = l.qm;
    l.qm->Restart();
    EXPECT_EQ(l.events("Story_Mode_Level", "Restart"), 1);
    // Event names count levels from one, so index 2 is level3.
    EXPECT_EQ(l.events("restart level3"), 1);
    EXPECT_EQ(l.world.prefs().getString("Scene"), "MainScene");
    l.frame();
    EXPECT_EQ(l.activeScene(), "Loading");
    EXPECT_FALSE(controller) << "the level scene went with the load";
  }
  // The level scene again, in the same run: the counter survived the restart.
  Level l(storyQuests(), 2, &first.world);
  l.startPlay();
  l.qm->GameOver();
  EXPECT_TRUE(l.skipWindow->gameObject().activeSelf()) << "at once";
  EXPECT_EQ(l.world.time().timeScale, 1.0f) << "the time scale is not changed";
  // Five seconds is well past the three-second delay, so the game-over screen is not merely late:
  // it waits for the answer to the offer.
  l.run(5);
  EXPECT_FALSE(l.gameOver->gameObject().activeSelf());
  EXPECT_EQ(l.events("Story_Mode_Level", "Failed"), 1) << "only the first level's failure was sent";
  l.qm->SkipNo();
  EXPECT_FALSE(l.skipWindow->gameObject().activeSelf());
  EXPECT_TRUE(l.gameOver->gameObject().activeSelf());
}

TEST_F(QuestScreens, SkippingLevelFourCompletesItAndKeepsTheCounter) {
  Level l(storyQuests(), 4);
  // skipvalue() returns a reference into the world's state, so a test can set the counter
  // directly.
  QuestManager::skipvalue(l.world) = 1;  // failed once in this level already
  l.world.prefs().setInt("SavedQuest", 4);
  l.world.prefs().setInt("TotalScore", 20);
  l.startPlay();
  l.qm->GameOver();
  ASSERT_TRUE(l.skipWindow->gameObject().activeSelf());
  // Skipping counts as completing: both indices move to 5 and the 300 coins are paid on top of the
  // 20.
  l.qm->SkipWatchVideo();
  EXPECT_EQ(l.pref("Quest"), 5);
  EXPECT_EQ(l.pref("SavedQuest"), 5);
  EXPECT_EQ(l.pref("TotalScore"), 320);
  l.frame();
  EXPECT_EQ(l.activeScene(), "CrazyLevelScene");

  // The next level of the same run, after the level-select scene.
  Level next(storyQuests(), 5, &l.world);
  EXPECT_EQ(QuestManager::Instance(l.world), next.qm) << "the destroyed controller is looked up again";
  next.startPlay();
  next.qm->GameOver();
  // The skip left the counter raised. Going home from the success screen, tested below, sets it
  // back to zero.
  EXPECT_TRUE(next.skipWindow->gameObject().activeSelf())
      << "the first failure of the next level offers the skip";
}

TEST_F(QuestScreens, HomeFromTheSuccessScreenCompletesTheLevelAndEndsOnTheMainMenu) {
  Level l(storyQuests(), 2);
  QuestManager::skipvalue(l.world) = 1;
  // The saved index starts below the current level, so the expected 3 shows that it follows the
  // completed level and is not just raised by one.
  l.world.prefs().setInt("SavedQuest", 1);
  l.startPlay();
  l.winToSuccessScreen();
  EXPECT_EQ(l.events("Story_Mode_Level", "Success"), 1);
  l.qm->HomeSuccess();
  EXPECT_EQ(l.pref("Quest"), 3);
  EXPECT_EQ(l.pref("SavedQuest"), 3);
  EXPECT_EQ(l.pref("TotalScore"), 300);
  EXPECT_EQ(QuestManager::skipvalue(l.world), 0);
  // The player is gone before the next frame, ahead of the scene change.
  EXPECT_TRUE(l.player->destroyed());
  l.frame();
  EXPECT_EQ(l.activeScene(), "MainMenu") << "the later of the two loads wins";
}

TEST_F(QuestScreens, PausingTwiceOnlyClosesTheMenu) {
  Level l(storyQuests());
  l.withAds();
  l.startPlay();
  l.run(1);
  ASSERT_TRUE(l.joystick->activeSelf());
  const Audio& audio = l.world.addSystem<Audio>(l.world);
  l.qm->PauseMenu();
  EXPECT_EQ(l.world.time().timeScale, 0.0f);
  EXPECT_TRUE(l.pauseWindow->gameObject().activeSelf());
  EXPECT_TRUE(audio.listenerPaused()) << "the open menu holds every sound";
  // Half a second passes for the host while the world stands still, and the advert has to show up
  // regardless of the zero time scale.
  l.run(0.5);
  EXPECT_TRUE(l.adSdk->display().mrec.visible);
  // A second call works as a toggle, but unlike Resume() it does not bring the joystick back.
  l.qm->PauseMenu();
  EXPECT_FALSE(audio.listenerPaused());
  EXPECT_EQ(l.world.time().timeScale, 1.0f);
  EXPECT_FALSE(l.pauseWindow->gameObject().activeSelf());
  EXPECT_FALSE(l.qm->showWindow);
  l.run(0.5);
  EXPECT_TRUE(l.adSdk->display().mrec.visible) << "the advert stays";
  EXPECT_FALSE(l.joystick->activeSelf()) << "the joystick stays hidden";
}

// The quest-information button stays on the HUD beside the open pause menu; closing that panel
// must not set the world going under a menu that is still up.
TEST_F(QuestScreens, TheInformationPanelOpenedOverThePauseMenuLeavesTheWorldStopped) {
  Level l(storyQuests());
  l.withAds();
  l.startPlay();
  l.run(1);
  l.qm->PauseMenu();
  l.qm->OpenInfoPanel();
  l.run(0.5);
  EXPECT_TRUE(l.questInfoPanel->gameObject().activeSelf());
  // Closing has to notice the menu underneath: the panel goes, while the stopped world, the hidden
  // joystick and the advert remain until Resume().
  l.qm->CloseInfoPanel();
  l.run(0.5);
  EXPECT_FALSE(l.questInfoPanel->gameObject().activeSelf());
  EXPECT_TRUE(l.pauseWindow->gameObject().activeSelf());
  EXPECT_EQ(l.world.time().timeScale, 0.0f) << "the pause menu still holds the world";
  EXPECT_FALSE(l.joystick->activeSelf());
  EXPECT_TRUE(l.adSdk->display().mrec.visible) << "the menu's advert stays with it";
  l.qm->Resume();
  EXPECT_EQ(l.world.time().timeScale, 1.0f);
  EXPECT_TRUE(l.joystick->activeSelf());
  // Without the pause menu the panel still gives the world back.
  l.qm->OpenInfoPanel();
  EXPECT_EQ(l.world.time().timeScale, 0.0f);
  l.qm->CloseInfoPanel();
  EXPECT_EQ(l.world.time().timeScale, 1.0f);
  EXPECT_TRUE(l.joystick->activeSelf());
}

TEST_F(QuestScreens, ResumingOrLeavingThePauseMenuGivesTheSoundBack) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "home" : "resume");
    Level l(storyQuests());
    l.startPlay();
    l.run(1);
    const Audio& audio = l.world.addSystem<Audio>(l.world);
    l.qm->PauseMenu();
    ASSERT_TRUE(audio.listenerPaused());
    if (leave) {
      l.qm->Home();
      l.frame();
      // The sound is checked once MainMenu is active, so a pause carried over into the next scene
      // would show.
      l.frame();
      ASSERT_EQ(l.activeScene(), "MainMenu");
    } else {
      l.qm->Resume();
    }
    EXPECT_FALSE(audio.listenerPaused());
  }
}

TEST(QuestScreensRateUs, OpensTheStorePageAndGoesOn) {
  Level l(storyQuests());
  auto& opener = l.world.addSystem<AddressOpener>();
  l.startPlay();
  l.run(1);
  l.rateBox->gameObject().setActive(true);
  // The same scale the game-over screen leaves behind; RateUs() has to bring it back to 1.
  l.world.time().timeScale = 0.001f;
  l.qm->RateUs();
  // Comparing the whole list also proves that the page was opened exactly once.
  EXPECT_EQ(opener.opened(),
            std::vector<std::string>{"market://details?id=com.quillmoor.stardom.street.days"});
  EXPECT_FALSE(l.rateBox->gameObject().activeSelf());
  EXPECT_EQ(l.world.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace sd::test
