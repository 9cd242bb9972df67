// The main menu: first start, the delayed buttons, the free-coin grants and their daily lock,
// the reset, the decorative bar of the run's first menu, the quit and store buttons.
#include "ads/ad_sdk_manager.hpp"
#include "app/settings_menu.hpp"
#include "menu_fixture.hpp"
#include "menus/free_coins.hpp"
#include "menus/loading_screens.hpp"
#include "menus/mainmenu.hpp"
#include "menus/sound.hpp"
#include "platform/adsdk/ad_sdk.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/devices/address_opener.hpp"
#include "platform/devices/application.hpp"
#include "platform/rewards/reward_package.hpp"

namespace sd::test {
namespace {

// Runs the shipped menu scene and checks what it leaves in the preferences, on the screen and in
// the services. The menu makes its grants and ends its lock while the world steps, so a test acts
// or moves the clock first, steps a frame, and then reads the result.
class MainMenu : public MenuTest {
 protected:
  // The menu with consent given and its bar already shown in this run.
  void openMenu() {
    openMainMenu();
    frames(1);
    menu = find<mainmenu>();
    ASSERT_NE(menu, nullptr);
  }
  // A watched video: the reward action, and the frame that makes the grant.
  void watched() {
    menu->addcoins();
    frames(1);
  }
  bool coinButtonOn() { return button("MenuCanvas/FreeCoinsPanel/WatchButton")->interactable; }
  std::string timer() { return text("MenuCanvas/FreeCoinsPanel/CoinsTimer"); }
  // Asks for the timer's own switch rather than its visibility, so the answer does not depend on
  // whether the free-coins panel around it is open.
  bool timerShown() { return at("MenuCanvas/FreeCoinsPanel/CoinsTimer")->activeSelf(); }

  // Set by openMenu and owned by the loaded scene. After a reload it has to be found again.
  mainmenu* menu = nullptr;
};

TEST_F(MainMenu, FirstStartWithAnEmptyStore) {
  open("MainMenu");
  frames(1);
  EXPECT_EQ(pref("Tutorial"), 1);
  // Tells a stored value from a default, which reading the number alone could not do.
  EXPECT_TRUE(world.prefs().hasKey("Tutorial"));
  EXPECT_EQ(text("MenuCanvas/Coins/Balance"), "0");
  EXPECT_TRUE(canvasOn("PrivacyPolicy")) << "consent is asked first";
  EXPECT_FALSE(shown("LoadingBar"));
  EXPECT_TRUE(button("MenuCanvas/FreeCoinsPanel/WatchButton")->interactable);
  EXPECT_FALSE(at("MenuCanvas/FreeCoinsPanel/CoinsTimer")->activeSelf());
  EXPECT_FALSE(canvasOn("DailyReward/DailyRewardCanvas"));

  // Accepting shows the decorative bar, which fills in 101 frames and gives way to the menu.
  ASSERT_TRUE(click("PrivacyPolicy/Box/Accept"));
  EXPECT_EQ(pref("PrivacyPolicy"), 1);
  EXPECT_FALSE(shown("PrivacyPolicy"));
  frames(1);
  EXPECT_TRUE(canvasOn("LoadingBar"));
  EXPECT_FALSE(canvasOn("MenuCanvas"));
  // Starts at 1 for the frame stepped just above, in which the bar came up. The bound of 200 ends
  // the loop if the bar never goes away, and the count check then fails instead of the test
  // hanging.
  int filling = 1;
  while (canvasOn("LoadingBar") && filling < 200) {
    frames(1);
    ++filling;
  }
  EXPECT_EQ(filling, 101);
  EXPECT_TRUE(canvasOn("MenuCanvas"));
  // This flag lives with the world, not the scene. It is what openMainMenu sets beforehand to skip
  // the bar.
  EXPECT_TRUE(loadinBarMainMenu::isShow(world));
}

TEST_F(MainMenu, TheSecondMenuOfARunShowsAtOnceAndAResetAsksForConsentAgain) {
  setPref("PrivacyPolicy", 1);
  open("MainMenu");
  frames(1);
  EXPECT_TRUE(canvasOn("LoadingBar")) << "the run's first menu";
  // Longer than the 101 frames the bar needs, so the second load starts after the first menu has
  // finished its bar.
  frames(120);
  open("MainMenu");
  frames(1);
  EXPECT_FALSE(canvasOn("LoadingBar"));
  EXPECT_TRUE(canvasOn("MenuCanvas"));

  find<mainmenu>()->Reset();
  frames(1);
  EXPECT_EQ(activeScene(), "MainMenu");
  EXPECT_EQ(pref("PrivacyPolicy"), 0);
  EXPECT_TRUE(canvasOn("PrivacyPolicy")) << "the consent screen shows again";
}

TEST_F(MainMenu, ThePlayResetAndExitButtonsAppearLater) {
  openMenu();
  struct Step {
    double at;  // seconds since the menu started
    bool play, others;
  };
  // Probes a tenth of a second on each side of two moments: reset and exit come at 2 seconds, play
  // at 4.
  const Step steps[] = {{1.9, false, false}, {2.1, false, true}, {3.9, false, true}, {4.1, true, true}};
  // openMenu has already stepped one frame. Counting it makes the first run 113 frames, which ends
  // on frame 114, exactly 1.9 seconds.
  double now = kDt;
  for (const Step& s : steps) {
    run(s.at - now);
    now = s.at;
    EXPECT_EQ(shown("MenuCanvas/PlayButton"), s.play) << s.at;
    EXPECT_EQ(shown("MenuCanvas/ResetButton"), s.others) << s.at;
    EXPECT_EQ(shown("MenuCanvas/ExitButton"), s.others) << s.at;
  }
  EXPECT_TRUE(click("MenuCanvas/PlayButton"));
  EXPECT_EQ(events("playmainmenu"), 1);
  EXPECT_EQ(activeScene(), "PlayerSelection") << "the next scene in build order";
}

TEST_F(MainMenu, ThreeVideosGiveThreeHundredCoinsAndLockTheOfferForADay) {
  openMenu();
  frames(7);  // off a whole second, as a player's tap is
  for (int i = 1; i <= 3; ++i) {
    watched();
    EXPECT_EQ(pref("TotalScore"), 100 * i);
    EXPECT_EQ(pref("watchv"), i);
    EXPECT_EQ(pref("WatchYes"), 0);
    EXPECT_EQ(text("MenuCanvas/Coins/Balance"), std::to_string(100 * i));
    EXPECT_TRUE(shown("MenuCanvas/ConfirmPanel"));
  }
  // The third grant sets the lock and stores its end, one day ahead, as text in whole seconds.
  EXPECT_EQ(pref("watchtime"), 1);
  EXPECT_EQ(prefText("Firstdate"), "12/19/2024 5:07:31 PM");
  EXPECT_TRUE(timerShown());
  // Eleven frames, about 0.18 seconds, have passed since 5:07:31 PM, so a little under 24 hours is
  // left and the fraction is dropped. Another 62 seconds leave about 86337.8, shown as 23:58:57.
  EXPECT_EQ(timer(), "23:59:59");
  EXPECT_FALSE(coinButtonOn());
  run(62);
  EXPECT_EQ(timer(), "23:58:57");

  // A fourth video during the lock: the confirmation, no coins.
  click("MenuCanvas/ConfirmPanel/Ok");
  EXPECT_FALSE(shown("MenuCanvas/ConfirmPanel"));
  watched();
  EXPECT_TRUE(shown("MenuCanvas/ConfirmPanel"));
  // The grant is refused but the panel still opens, so the panel is no proof of payment. The count
  // stays at 3 too.
  EXPECT_EQ(pref("TotalScore"), 300);
  EXPECT_EQ(pref("watchv"), 3);

  // The lock ends when its moment passes.
  clock->advance(kSecondsPerDay - 63);
  // Frames have used about 62.2 seconds by now. With the jump of a day less 63 seconds, the clock
  // stands about 0.8 seconds before the end, and the lock must still hold.
  frames(1);
  EXPECT_EQ(pref("watchtime"), 1) << "a second is left";
  clock->advance(2);
  frames(1);
  EXPECT_EQ(pref("watchv"), 0);
  EXPECT_EQ(pref("watchtime"), 0);
  EXPECT_EQ(prefText("Firstdate"), "");
  EXPECT_FALSE(timerShown());
  EXPECT_TRUE(coinButtonOn());
  // The count restarted from 0, so three more videos pay 300 and set a new lock.
  for (int i = 0; i < 3; ++i) watched();
  EXPECT_EQ(pref("TotalScore"), 600);
  EXPECT_EQ(pref("watchtime"), 1);
}

// Firstdate holds the end of the lock, not its start. One frame after 5:07:31 PM slightly less
// than two hours remain, which reads 1:59:59 with no leading zero on the hour.
TEST_F(MainMenu, AStoredLockSurvivesARestartAndEndsAtItsTime) {
  setPref("watchv", 3);
  setPref("watchtime", 1);
  world.prefs().setString("Firstdate", "12/18/2024 7:07:31 PM");  // two hours after the start
  openMenu();
  EXPECT_TRUE(timerShown());
  EXPECT_EQ(timer(), "1:59:59");
  EXPECT_FALSE(coinButtonOn());
  clock->advance(2 * 3600);
  frames(1);
  EXPECT_EQ(pref("watchv"), 0);
  EXPECT_TRUE(coinButtonOn());
}

TEST_F(MainMenu, AnUnreadableLockEndEndsTheLock) {
  setPref("watchv", 3);
  setPref("watchtime", 1);
  world.prefs().setString("Firstdate", "19.12.2024 17:07:31");  // another culture's form
  // Has to exist before the menu opens, because the stored end is read and the message logged
  // while it opens.
  log::Capture logged;
  openMenu();
  EXPECT_TRUE(logged.contains("the free-coin lock end '19.12.2024 17:07:31' cannot be read; the lock ends"));
  // Text that cannot be read ends the lock and clears its three keys, so a player is not shut out
  // of the offer for good.
  EXPECT_EQ(pref("watchv"), 0);
  EXPECT_EQ(pref("watchtime"), 0);
  EXPECT_EQ(prefText("Firstdate"), "");
  EXPECT_TRUE(coinButtonOn());
  EXPECT_FALSE(timerShown());
}

TEST_F(MainMenu, AResetClearsProgressAndCoinsButKeepsTheLockAndThePlayers) {
  setPref("SavedQuest", 6);
  setPref("Quest", 6);
  setPref("Tutorial", 0);
  setPref("FreeModeLock", 1);
  setPref("TotalScore", 900);
  setPref("car1", 1);
  openMenu();
  // Sets the lock, and the claim after it stores a daily-reward date, so the reset has both to
  // deal with.
  for (int i = 0; i < 3; ++i) watched();
  find<DailyRewards>()->ClaimPrize();
  const std::string lockEnd = prefText("Firstdate");
  ASSERT_FALSE(lockEnd.empty());

  ASSERT_TRUE(click("MenuCanvas/FreeCoinsButton"));
  click("MenuCanvas/FreeCoinsPanel/Close");
  // The reset button stays hidden for the menu's first 2 seconds, and a click on a hidden button
  // does not count.
  run(2.1);
  ASSERT_TRUE(click("MenuCanvas/ResetButton"));
  EXPECT_TRUE(shown("MenuCanvas/ResetScreen"));
  ASSERT_TRUE(click("MenuCanvas/ResetScreen/Yes"));
  EXPECT_EQ(events("Reset"), 1);
  EXPECT_EQ(activeScene(), "MainMenu");
  EXPECT_EQ(pref("TotalScore"), 0);
  EXPECT_EQ(pref("SavedQuest"), 0);
  // Stored as 0 above, so the 1 here cannot be left over from before the reset.
  EXPECT_EQ(pref("Tutorial"), 1);
  EXPECT_EQ(pref("PrivacyPolicy"), 0);
  EXPECT_FALSE(world.prefs().hasKey("FreeModeLock"));
  EXPECT_FALSE(world.prefs().hasKey(reward_keys::DailyLastClaim)) << "the reward calendar starts over";
  EXPECT_EQ(pref("Quest"), 6);
  EXPECT_EQ(pref("car1"), 1);
  // Keeping the count, the lock and its end means a reset does not bring three more paid videos on
  // the same day.
  EXPECT_EQ(pref("watchv"), 3);
  EXPECT_EQ(pref("watchtime"), 1);
  EXPECT_EQ(prefText("Firstdate"), lockEnd);
}

TEST_F(MainMenu, ARewardedVideoWatchedToTheEndPaysThroughTheNextFrame) {
  openMenu();
  auto* sdk = world.system<AdSdk>();
  run(1);
  ASSERT_NE(sdk->unitSettings("ssd-rewarded"), nullptr);
  // A fill rate of 1 has each ad request answered with an ad, so the test does not hang on chance.
  sdk->unitSettings("ssd-rewarded")->fillRate = 1;
  AdSdkManager::instance(world)->LoadRewardedAd();
  run(4);
  ASSERT_TRUE(click("MenuCanvas/FreeCoinsButton"));
  ASSERT_TRUE(shown("MenuCanvas/FreeCoinsPanel"));
  // Takes the real path from button to video to reward, where the other tests call addcoins
  // directly.
  ASSERT_TRUE(click("MenuCanvas/FreeCoinsPanel/WatchButton"));
  ASSERT_TRUE(sdk->display().fullscreen.visible);
  run(17);  // the simulated viewer watches to the end and closes the video
  EXPECT_EQ(pref("TotalScore"), 100);
  EXPECT_EQ(pref("watchv"), 1);
  EXPECT_TRUE(shown("MenuCanvas/ConfirmPanel"));
}

TEST_F(MainMenu, QuitStoreShareAndMute) {
  openMenu();
  run(2.1);
  ASSERT_TRUE(click("MenuCanvas/ExitButton"));
  EXPECT_TRUE(shown("MenuCanvas/ExitScreen"));
  ASSERT_TRUE(click("MenuCanvas/ExitScreen/No"));
  EXPECT_FALSE(shown("MenuCanvas/ExitScreen"));
  EXPECT_FALSE(world.system<Application>()->quitRequested());

  menu->Rateus();
  EXPECT_EQ(world.system<AddressOpener>()->opened().back(),
            "market://details?id=com.quillmoor.stardom.street.days");

  ASSERT_TRUE(click("MenuCanvas/ShareButton"));
  const auto& shared = world.system<Application>()->shared();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].subject, "Stardom Street Days");
  EXPECT_EQ(shared[0].text,
            "PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK "
            "https://play.google.com/store/apps/details?id=com.quillmoor.stardom.street.days");
  EXPECT_TRUE(shown("MenuCanvas/ShareNotice"));
  // The share notice goes away by itself within this time.
  run(2.1);
  EXPECT_FALSE(shown("MenuCanvas/ShareNotice"));

  auto* music = at("MainCamera")->getComponent<AudioSource>();
  EXPECT_EQ(music->clip.name, "menuTune");
  EXPECT_TRUE(music->isPlaying()) << "the menu's tune";
  ASSERT_TRUE(click("MenuCanvas/SoundButton"));
  EXPECT_TRUE(sound::muted(world));
  // Muting is checked in three places: the stored choice, the music source and the listener's
  // volume. The second click must undo each of them.
  EXPECT_TRUE(music->mute);
  EXPECT_EQ(text("MenuCanvas/SoundButton/Label"), "SOUND OFF");
  const Audio* audio = world.system<Audio>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->listenerVolume(), 0.0f) << "every sound, not only the menu's tune";
  ASSERT_TRUE(click("MenuCanvas/SoundButton"));
  EXPECT_FALSE(sound::muted(world));
  EXPECT_FALSE(music->mute);
  EXPECT_EQ(audio->listenerVolume(), 1.0f);

  ASSERT_TRUE(click("MenuCanvas/ExitButton"));
  ASSERT_TRUE(click("MenuCanvas/ExitScreen/Yes"));
  // The exit screen has been opened twice by now, so an event sent on opening would count 2.
  EXPECT_EQ(events("exitscreen"), 1);
  EXPECT_TRUE(world.system<Application>()->quitRequested());
}

TEST_F(MainMenu, TheSettingsButtonOpensTheSettingsPanel) {
  openMenu();
  // Checked before the click, so a request that was already waiting cannot pass for the button's.
  EXPECT_FALSE(SettingsMenu::takeRequest(world));
  ASSERT_TRUE(click("MenuCanvas/SettingsButton"));
  EXPECT_TRUE(SettingsMenu::takeRequest(world)) << "the window's panel is asked for";
}

}  // namespace
}  // namespace sd::test
