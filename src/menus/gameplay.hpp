#pragma once
// The player selection screen: three characters shown one at a time with four stat bars, a
// price and a lock; the user steps through them, buys a locked one with coins, and goes on to
// the level select with the one on show, which becomes the level's player. It also offers the
// main menu's free-coin videos.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "menus/free_coins.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class AudioSource;
class Button;
class Canvas;
class Image;
class Text;

class gameplay : public Component {
 public:
  // The chosen character, 0 to 2. Run-wide: it carries the choice into the level scene.
  static int& count(World& world);

  static void describe(Describer<gameplay>& d);

  // One entry of the screen: stats 0 to 1, the price in coins and its texts.
  struct Entry {
    float health, speed, attack, defence;
    int32_t price;
    const char* priceText;
    const char* lockText;  // null for the free entry
  };
  static const std::array<Entry, 3> kEntries;

  Handle<GameObject> freepannel;
  Handle<GameObject> ConfirmPanel;
  Handle<Text> score2;
  Handle<Text> coinstimer;
  Handle<GameObject> CoinButton;
  Handle<Text> ScoreTxt, shopScrTxt;
  Handle<GameObject> Maincam;
  std::vector<Handle<GameObject>> bikes;  // the models on show, each with an animator
  std::vector<std::string> playerSelectAnimName;
  std::vector<AudioClip> selectedSound;
  Handle<GameObject> prices;
  Handle<Text> score;
  Handle<Text> carprice;
  Handle<Canvas> buycar, maincanvas, notEnoughscr, notavail;
  Handle<Button> buy, play;
  int purchasedcar1 = 0, purchasedcar2 = 0;
  AudioClip sound_touch;
  int scorecount = 0;
  Handle<Image> HealthFiller, SpeedFiller, AttackFiller, DefenceFiller;
  Handle<GameObject> Lock;
  Handle<Text> PlayerLevel;
  int p = 0;  // the entry on show
  int q = 0;  // the entry shown before the last step

  void nextteam();
  void backteam();
  void bikeselect();
  void BUYCAR();
  void DNTBUYCAR();
  void OK();
  void PopUpOk();
  void buyflycar();
  void ifVideoWatched();
  void ifVideoNotWatched();
  void playlevel();
  void backmenu();
  void rewardedwatch();
  void watchVideo() { rewardedwatch(); }
  void adcoins();
  void openfree();
  void closefree();
  void CoinSystem();
  void StopWatchVideo();
  void Play_ButtonClickSound();

 protected:
  void start() override;
  void update() override;

 private:
  void showEntry();
  void showStats(int entry);
  void playEntry();
  bool owned(int entry) const;
  void setOwned(int entry, int value);
  void grantOnShow(int value);
  void showBalance();

  AudioSource* audio_ = nullptr;
  free_coins::Countdown countdown_;
  int64_t shownBalance_ = INT64_MIN;
};

}  // namespace sd
