#pragma once
// The main menu: the coin balance, the way on to the selection screen, the free-coin videos
// with their daily lock, the daily-reward panel, the reset of the saved progress, the quit
// confirmation and the store page. Its operations are bound to the menu's buttons.
#include <cstdint>

#include "menus/free_coins.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class AudioSource;
class Canvas;
class Text;

class mainmenu : public Component {
 public:
  static void describe(Describer<mainmenu>& d);

  Handle<GameObject> OfferPanel;
  Handle<GameObject> shopp;
  Handle<GameObject> ConfirmPanel;
  Handle<GameObject> freepannel;
  Handle<Text> coinstimer;
  Handle<GameObject> CoinButton;
  Handle<Text> ScoreTxt, score2, shopScrTxt;
  Handle<Canvas> daiyreward;
  Handle<GameObject> exitscreen;
  Handle<GameObject> resetscreen;
  AudioClip sound_touch;
  Handle<AudioSource> audio;  // taken at start
  AudioClip defaultClip;
  Handle<GameObject> Playbutton, Resetbutton, Exitbutton;

  void PlayLevel();
  void rewardedwatch();
  void addcoins();
  void openfree();
  void closefree();
  void showdailyreward();
  void closedailyreward();
  void openresetpannle();
  void closeresetpannle();
  void Reset();
  void Exitscreen();
  void noexit();
  void Exit();
  void Rateus();
  void openofferpanel();
  void BacktoShop();
  void CoinSystem();
  void StopWatchVideo();
  void Play_ButtonClickSound();

 protected:
  void start() override;
  void update() override;

 private:
  void ResetShow();
  void PlayShow();
  void showBalance(int32_t balance);

  free_coins::Countdown countdown_;
  int64_t shownBalance_ = INT64_MIN;  // the balance on the texts, rewritten when it changes
};

}  // namespace sd
