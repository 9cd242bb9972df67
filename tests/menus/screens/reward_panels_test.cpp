// The daily-reward panel of the main menu and its timed gifts, over the reward package; and the
// rate-us stars.
#include "menus/reward_panels.hpp"

#include "menu_fixture.hpp"
#include "menus/consent_and_rating.hpp"
#include "menus/mainmenu.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/content_library.hpp"
#include "platform/devices/address_opener.hpp"

namespace sd::test {
namespace {

// Drives the daily days, the timed gifts and the rating stars through the main menu scene. Tests
// that need known amounts call rewardsOf before openMenu, so the panel is built from them; the
// others use the shipped settings.
class RewardPanels : public MenuTest {
 protected:
  void openMenu() {
    openMainMenu();
    frames(2);
    panel = find<DairRewardSystemPrefb>();
    ASSERT_NE(panel, nullptr);
  }
  // Rewards with amounts of the test's choosing, in place of the shipped settings.
  void rewardsOf(const std::vector<int>& daily, int keepOpen = 0) {
    Json days = Json::array();
    for (int amount : daily) days.push_back({{"unit", "Coins"}, {"reward", amount}, {"sprite", "coin"}});
    // Uses the shipped document's name. The two timed slots are the same for each caller: 50 Coins
    // after 30 minutes, and a Gem of amount 0 after 60. The keepOpen number is compared with 0 so
    // that the document holds a true or false.
    world.content().addDocument(
        "rewards.json",
        {{"daily", {{"keepOpen", keepOpen != 0}, {"rewards", days}}},
         {"timed", {{"slots", Json::parse(R"([{"prize": {"unit": "Coins", "reward": 50}, "waitMinutes": 30},
                                                               {"prize": {"unit": "Gem", "reward": 0}, "waitMinutes": 60}])")}}}});
  }
  // Days count from 1, as in the object names. Returns null when the day or its component is
  // missing.
  DailyRewardItem* item(int day) {
    GameObject* o = at("DailyReward/DailyRewardCanvas/Window/Days/Content/Day" + std::to_string(day));
    return o ? o->getComponent<DailyRewardItem>() : nullptr;
  }
  // Names the state now playing on the picture's first animation layer, which tells the coin
  // animation from the chest.
  std::string animation() {
    auto* a = at("DailyReward/DailyRewardCanvas/RewardMessage/Picture")->getComponent<Animator>();
    const auto info = a->currentState(0);
    return std::string(info.name);
  }
  // Claims the due day and closes the message.
  void claim() {
    // The message is still open when this returns, so a test can read it before clicking Ok. Two
    // frames pass: one for the click and one more for the result to show.
    ASSERT_TRUE(click("DailyReward/DailyRewardCanvas/Window/Claim"));
    frames(1);
  }
  void openPanel() {
    ASSERT_TRUE(click("MenuCanvas/DailyRewardButton"));
    ASSERT_TRUE(canvasOn("DailyReward/DailyRewardCanvas"));
  }

  DairRewardSystemPrefb* panel = nullptr;
};

TEST_F(RewardPanels, TheFirstDayIsDueAtOnceAndPaysWithACoinAnimation) {
  openMenu();
  EXPECT_TRUE(shown("DailyReward/DailyRewardCanvas")) << "a reward is due: the panel's object is up";
  // An active object and an enabled canvas are separate switches here. The daily-reward button
  // turns the canvas on.
  EXPECT_FALSE(canvasOn("DailyReward/DailyRewardCanvas")) << "but the menu keeps its canvas off";
  openPanel();
  for (int day = 1; day <= 7; ++day) {
    ASSERT_NE(item(day), nullptr) << day;
    EXPECT_EQ(item(day)->state, day == 1 ? DailyRewardItem::ClaimNow : DailyRewardItem::NotYet) << day;
  }
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/Window/Days/Content/Day3/Day"), "Day 3");
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/Window/Days/Content/Day7/Amount"), "1000");
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/Window/TimeDue"), "You can claim your reward!");
  EXPECT_FLOAT_EQ(at("DailyReward/DailyRewardCanvas/Window/Days/Content/Day7")->transform().localScale().x,
                  1.15f);

  claim();
  EXPECT_EQ(pref("TotalScore"), 100);
  EXPECT_EQ(pref("MY_REWARD_KEY"), 100) << "the package's integration hook keeps its sum";
  EXPECT_TRUE(shown("DailyReward/DailyRewardCanvas/RewardMessage"));
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/RewardMessage/Message"), "You got 100!");
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/Window/Coins/Balance"), "100");
  EXPECT_EQ(animation(), "coin2");
  EXPECT_EQ(item(1)->state, DailyRewardItem::Claimed);
  EXPECT_TRUE(item(1)->claimimage->activeSelf());
  EXPECT_EQ(item(2)->state, DailyRewardItem::NotYet);
  // The next day falls due at midnight, not 24 hours after the claim: from 17:07:31 to 24:00:00 is
  // 6:52:29. Five frames have passed, too few to take a second off.
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/Window/TimeDue"),
            "Come back in 6:52:29 for your next reward");
  run(1);
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/Window/TimeDue"),
            "Come back in 6:52:28 for your next reward");
  EXPECT_FALSE(button("DailyReward/DailyRewardCanvas/Window/Claim")->interactable);

  // Nothing due and not kept open: closing the message closes the panel.
  ASSERT_TRUE(click("DailyReward/DailyRewardCanvas/RewardMessage/Ok"));
  EXPECT_FALSE(shown("DailyReward/DailyRewardCanvas"));
  EXPECT_FALSE(shown("DailyReward/DailyRewardCanvas/RewardMessage"));
}

TEST_F(RewardPanels, ARewardOfZeroPaysFiveHundredAndTheSeventhClaimOpensTheChest) {
  // The panel is kept open so that the loop can claim day after day without going back to the menu
  // button.
  rewardsOf({100, 0, 200, 250, 300, 400, 1000}, 1);
  openMenu();
  openPanel();
  // Running totals, not single payments. Day 2 is set to 0 but pays 500, so 100 becomes 600; the
  // 200 of day 3 then makes 800, and day 7 ends on 2750.
  const int32_t expected[] = {100, 600, 800, 1050, 1350, 1750, 2750};
  for (int day = 1; day <= 7; ++day) {
    ASSERT_EQ(item(day)->state, DailyRewardItem::ClaimNow) << day;
    claim();
    EXPECT_EQ(pref("TotalScore"), expected[day - 1]) << day;
    EXPECT_EQ(animation(), day == 7 ? "BoxOpenAnimation" : "coin2") << day;
    if (day == 2) {
      EXPECT_EQ(text("DailyReward/DailyRewardCanvas/RewardMessage/Message"), "You got 500!");
    }
    ASSERT_TRUE(click("DailyReward/DailyRewardCanvas/RewardMessage/Ok"));
    EXPECT_TRUE(shown("DailyReward/DailyRewardCanvas")) << "kept open";
    // A jump of one day crosses exactly one midnight from any time of day, so the next day falls
    // due and none is missed.
    clock->advance(kSecondsPerDay);
    frames(1);  // the countdown finds the next day due
  }
  // Seven days have been claimed, so the eighth claim is for day 1 again and the claimed marks are
  // gone.
  EXPECT_EQ(item(1)->state, DailyRewardItem::ClaimNow) << "the cycle starts over";
  for (int day = 2; day <= 7; ++day) EXPECT_EQ(item(day)->state, DailyRewardItem::NotYet) << day;
}

TEST_F(RewardPanels, TimedGiftsPayOnceUntilTheirWaitIsOver) {
  rewardsOf({100});
  openMenu();
  openPanel();
  frames(1);
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/Window/Gift1/Label"), "50 Coins");
  ASSERT_TRUE(click("DailyReward/DailyRewardCanvas/Window/Gift1"));
  // A gift pays in the click's own frame. Its label turns into the countdown by the frame after.
  EXPECT_EQ(pref("TotalScore"), 50);
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/GiftMessage/Message"), "You got 50 Coins!");
  frames(1);
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/Window/Gift1/Label"), "0:30:00");
  EXPECT_FALSE(button("DailyReward/DailyRewardCanvas/Window/Gift1")->interactable);
  // Calls the panel directly, past the disabled button, to show that the panel itself refuses a
  // slot that is still waiting. Slot 0 is Gift1.
  find<TimedRewardPanel>()->ClaimReward(0);
  EXPECT_EQ(pref("TotalScore"), 50) << "a slot that is not ready pays nothing";

  ASSERT_TRUE(click("DailyReward/DailyRewardCanvas/Window/Gift2"));
  // Unlike a daily reward of 0, which pays 500, a timed gift of 0 pays nothing, and its message
  // leaves the number out.
  EXPECT_EQ(pref("TotalScore"), 50) << "a gift of 0 adds nothing";
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/GiftMessage/Message"), "You got Gem!");

  clock->advance(30 * 60);
  // The 1800 seconds just added are the whole wait of the first slot. The frame lets the panel
  // notice and put the prize label back.
  frames(1);
  EXPECT_TRUE(button("DailyReward/DailyRewardCanvas/Window/Gift1")->interactable);
  EXPECT_EQ(text("DailyReward/DailyRewardCanvas/Window/Gift1/Label"), "50 Coins");
}

TEST_F(RewardPanels, RateUsStarsOfferTheMailForFewStarsAndTheStoreForMany) {
  openMenu();
  ASSERT_TRUE(click("MenuCanvas/RateButton"));
  auto* rate = find<RateUsStarManager>();
  // Takes an index from 0, while the objects are named from Star1. A filled star has alpha 1 and
  // an empty one 0.
  auto alpha = [&](int i) {
    return at("MenuCanvas/RateUsDialog/Star" + std::to_string(i + 1))->getComponent<Image>()->color.a;
  };
  // The dialog opens with one star filled and neither choice made for the player.
  EXPECT_EQ(alpha(0), 1);
  EXPECT_EQ(alpha(1), 0);
  EXPECT_FALSE(shown("MenuCanvas/RateUsDialog/WriteUs"));
  ASSERT_TRUE(click("MenuCanvas/RateUsDialog/Star2"));
  EXPECT_EQ(alpha(1), 1);
  EXPECT_EQ(alpha(2), 0);
  EXPECT_TRUE(shown("MenuCanvas/RateUsDialog/WriteUs"));
  EXPECT_FALSE(shown("MenuCanvas/RateUsDialog/RateUs"));
  ASSERT_TRUE(click("MenuCanvas/RateUsDialog/WriteUs"));
  // Spaces and the question mark inside the texts are percent-encoded, because a plain question
  // mark or ampersand separates the parts of a mail address.
  EXPECT_EQ(world.system<AddressOpener>()->opened().back(),
            "mailto:feedback@quillmoor.games?subject=Stardom%20Street%20Days%20feedback"
            "&body=What%20can%20we%20make%20better%3F");
  // The index counts from 0, so this is the third star. Two stars lead to the mail and three to
  // the store, which puts the border between them.
  rate->OnClicked(2);
  EXPECT_TRUE(shown("MenuCanvas/RateUsDialog/RateUs"));
  rate->Rateus();
  EXPECT_EQ(world.system<AddressOpener>()->opened().back(),
            "market://details?id=com.quillmoor.stardom.street.days");

  // The demonstration fills all five and ends on four.
  rate->test();
  // Runs 3.3 seconds, or 198 frames. The check covers the final picture, stars 1 to 4 filled and
  // the fifth empty, not the moment when five are full.
  run(5 * 0.3 + 1 + 0.8);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(alpha(i), i < 4 ? 1 : 0) << i;
}

}  // namespace
}  // namespace sd::test
