#pragma once
// The daily-reward panel over the reward package: one item per day of the cycle, the due day
// to claim, the claimed prize added to the coin balance with a coin animation (a chest on the
// seventh day of an unbroken cycle), and the countdown to the next day. The timed-reward panel
// pays the package's timed slots the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/signal.hpp"
#include "platform/rewards/reward_package.hpp"

namespace sd {

class Button;
class Canvas;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;

class DailyRewardItem : public Component {
 public:
  static void describe(Describer<DailyRewardItem>& d);

  enum State { ClaimNow = 0, NotYet = 1, Claimed = 2 };

  bool showRewardName = true;
  int day = 1;  // 1-based
  Reward reward;
  int state = NotYet;
  Handle<Text> textDay, textReward;
  Handle<Image> imageReward, imageRewardBackground;
  Handle<GameObject> claimimage;
  Color colorClaim{1.0f, 0.8f, 0.2f, 1}, colorNotYet{0.35f, 0.38f, 0.48f, 1},
      colorClaimed{0.2f, 0.6f, 0.3f, 1};

  // Shows the day, the amount (with the unit when showRewardName; the unit alone below 1) and
  // the picture.
  void Initialize();
  // Shows the state's colour, and the claimed mark only when claimed.
  void Refresh();
};

class DairRewardSystemPrefb : public Component {
 public:
  static void describe(Describer<DairRewardSystemPrefb>& d);

  Handle<Canvas> MainCanvus;
  Handle<Canvas> canvas;                 // the panel's own canvas, a child of this object
  Handle<GameObject> dailyRewardPrefab;  // an inactive day item to copy
  AudioClip CoinClamSoud;
  Handle<Text> ScoreTxt;
  Handle<GameObject> ChildPanel;
  Handle<GameObject> panelReward;
  Handle<Text> textReward;
  Handle<Button> buttonCloseReward;
  Handle<Image> imageReward;  // with an animator: "coin2" or "BoxOpenAnimation"
  Handle<Button> buttonClaim;
  Handle<Button> buttonClose;
  Handle<Button> buttonCloseWindow;
  Handle<Text> textTimeDue;
  Handle<GridLayoutGroup> dailyRewardsGroup;
  Handle<ScrollRect> scrollRect;
  bool readyToClaim = false;
  std::vector<Handle<DailyRewardItem>> dailyRewardsUI;
  Handle<DailyRewards> dailyRewards;

  void claimreward();
  void closeRewardMessage();
  void closeWindow();

 protected:
  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;

 private:
  void buildItems();
  void refresh();
  void scrollToDue();
  void showCountdown();
  void onClaimPrize(const int& day);
  void onInitialize(const bool& error, const std::string& message);

  Connection claimListener_, initListener_;
  bool ticking_ = false;
  int64_t shownSeconds_ = -1;
};

class TimedRewardPanel : public Component {
 public:
  static void describe(Describer<TimedRewardPanel>& d);

  Handle<TimedRewards> timedRewards;  // taken from the same object when empty
  Handle<GameObject> panelReward;
  Handle<Text> textReward;
  Handle<Image> imageRewardMessage;
  Handle<Text> scoreBar;
  // One button and label per slot: the label reads the slot's prize, or its time left.
  std::vector<Handle<Button>> slotButtons;
  std::vector<Handle<Text>> slotTexts;

  void ClaimReward(int index);
  void scoreUpdate();
  void CloseMessage();

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  std::vector<int64_t> shown_;  // per slot: the seconds on its label, -1 for its prize
};

}  // namespace sd
