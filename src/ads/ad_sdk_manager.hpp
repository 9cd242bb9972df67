#pragma once
// The one place the game shows adverts through: it keeps one interstitial and one rewarded
// video loaded, reloads after every show, retries failed loads with a growing delay, shows the
// banner for as long as the game runs, shows and hides the medium rectangle ("native") over
// panels, and hands the caller's action back when a reward was earned or an interstitial
// closed. The first manager created lives for the whole run (it survives scene loads); a
// later one destroys its object at once.
//
//   if (auto* ads = AdSdkManager::instance(world())) ads->ShowRewardedAd([this] { DoubleScore(); });
//
// Every operation returns at once; actions run later, in the frame's service phase, when the
// SDK reports the event.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/adsdk/ad_sdk.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace sd {

class AdSdkManager : public Component {
 public:
  using Action = std::function<void()>;

  // The world's live manager; null until the first one is created.
  static AdSdkManager* instance(World& world);

  // Reward action of the rewarded video most recently shown; not cleared after use.
  Action CallBack;
  // Run when an interstitial closes; replaced by every interstitial request.
  Action InGameAdCallBack;
  // Scene settings: the app's key and ad units, as the SDK settings name them.
  std::string SdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
  // State.
  bool isBannerShowing = false;
  int32_t interstitialRetryAttempt = 0;  // consecutive failed loads
  int32_t rewardedRetryAttempt = 0;

  // Stores the action (ready or not); shows an interstitial if one is ready.
  void ShowInterstitial(Action action);
  // With a video ready: stores the action and shows the video. Otherwise the action is
  // dropped and never runs.
  void ShowRewardedAd(Action action);
  void ShowNative();
  void HideNative();
  void ToggleBannerVisibility();
  bool IsInterLoaded();
  void LoadInterstitial();
  void LoadRewardedAd();

  static void describe(Describer<AdSdkManager>& d);

 protected:
  void awake() override;
  void start() override;

 private:
  void OnSdkInitialized(const AdSdkConfiguration& configuration);
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void InitializeMRecAds();

  void OnInterstitialLoadedEvent(const AdInfo& info);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnInterstitialDisplayFailedEvent(const AdError& error, const AdInfo& info);
  void OnInterstitialHiddenEvent(const AdInfo& info);

  void OnRewardedAdLoadedEvent(const AdInfo& info);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnRewardedAdDisplayFailedEvent(const AdError& error, const AdInfo& info);
  void OnRewardedAdHiddenEvent(const AdInfo& info);
  void OnRewardedAdReceivedRewardEvent(const AdReward& reward, const AdInfo& info);

  // The delayed load after a failure ("LoadInterstitial" or "LoadRewardedAd").

  AdSdk* sdk_ = nullptr;  // the world's SDK; null when the world runs without one
};

}  // namespace sd
