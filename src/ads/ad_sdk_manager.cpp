#include "ads/ad_sdk_manager.hpp"

#include <algorithm>

#include "ads/ads_run.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"

namespace sd {

void AdSdkManager::describe(Describer<AdSdkManager>& d) {
  SD_FIELD(d, SdkKey);
  SD_FIELD(d, InterstitialAdUnitId);
  SD_FIELD(d, RewardedAdUnitId);
  SD_FIELD(d, BannerAdUnitId);
  SD_FIELD(d, MRecAdUnitId);
  SD_FIELD(d, isBannerShowing);
  SD_FIELD(d, interstitialRetryAttempt);
  SD_FIELD(d, rewardedRetryAttempt);
  SD_OP(d, ShowNative);
  SD_OP(d, HideNative);
  SD_OP(d, ToggleBannerVisibility);
  SD_OP(d, LoadInterstitial);
  SD_OP(d, LoadRewardedAd);
}
SD_REGISTER_COMPONENT(AdSdkManager);

AdSdkManager* AdSdkManager::instance(World& world) { return world.run().get<AdsRun>().instance.get(); }

// ---------------------------------------------------------------------------------------------
// Life cycle.

// Each time a scene holding a manager loads.
void AdSdkManager::awake() {
  Handle<AdSdkManager>& live = world().run().get<AdsRun>().instance;
  if (live) {
    world().destroy(gameObject());
    return;
  }
  live = this;
  world().dontDestroyOnLoad(gameObject());
  // Found here, not in start, so callers in the scene's first frame already reach the SDK.
  sdk_ = world().system<AdSdk>();
  if (!sdk_)
    log::error("AdSdkManager on '{}': the world has no ad SDK; no advert will show", gameObject().name);
}

// Once, for the surviving manager.
void AdSdkManager::start() {
  if (!sdk_) return;
  sdk_->initialised.connect(*this, &AdSdkManager::OnSdkInitialized);
  sdk_->setSdkKey(SdkKey);
  sdk_->initialise();
}

void AdSdkManager::OnSdkInitialized(const AdSdkConfiguration&) {
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  // Shows the banner; nothing else toggles it, so it stays while the game runs.
  ToggleBannerVisibility();
  InitializeMRecAds();
}

// ---------------------------------------------------------------------------------------------
// Interstitials. Displayed, clicked and revenue events are not acted upon.

void AdSdkManager::InitializeInterstitialAds() {
  sdk_->interstitial.loaded.connect(*this, &AdSdkManager::OnInterstitialLoadedEvent);
  sdk_->interstitial.loadFailed.connect(*this, &AdSdkManager::OnInterstitialLoadFailedEvent);
  sdk_->interstitial.displayFailed.connect(*this, &AdSdkManager::OnInterstitialDisplayFailedEvent);
  sdk_->interstitial.hidden.connect(*this, &AdSdkManager::OnInterstitialHiddenEvent);
  LoadInterstitial();
}

void AdSdkManager::LoadInterstitial() {
  if (sdk_) sdk_->loadInterstitial(InterstitialAdUnitId);
}

void AdSdkManager::ShowInterstitial(Action action) {
  InGameAdCallBack = std::move(action);
  if (IsInterLoaded()) sdk_->showInterstitial(InterstitialAdUnitId);
}

bool AdSdkManager::IsInterLoaded() { return sdk_ && sdk_->isInterstitialReady(InterstitialAdUnitId); }

void AdSdkManager::OnInterstitialLoadedEvent(const AdInfo&) { interstitialRetryAttempt = 0; }

void AdSdkManager::OnInterstitialLoadFailedEvent(const std::string&, const AdError&) {
  ++interstitialRetryAttempt;
  const double delay = static_cast<double>(1 << std::min(6, interstitialRetryAttempt));
  invoke(&AdSdkManager::LoadInterstitial, delay);
}

void AdSdkManager::OnInterstitialDisplayFailedEvent(const AdError&, const AdInfo&) { LoadInterstitial(); }

void AdSdkManager::OnInterstitialHiddenEvent(const AdInfo&) {
  // Run from a copy: the action may request the next interstitial, which replaces
  // InGameAdCallBack while it runs.
  if (InGameAdCallBack) {
    const Action action = InGameAdCallBack;
    action();
  }
  LoadInterstitial();
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos. Displayed, clicked and revenue events are not acted upon.

void AdSdkManager::InitializeRewardedAds() {
  sdk_->rewarded.loaded.connect(*this, &AdSdkManager::OnRewardedAdLoadedEvent);
  sdk_->rewarded.loadFailed.connect(*this, &AdSdkManager::OnRewardedAdLoadFailedEvent);
  sdk_->rewarded.displayFailed.connect(*this, &AdSdkManager::OnRewardedAdDisplayFailedEvent);
  sdk_->rewarded.hidden.connect(*this, &AdSdkManager::OnRewardedAdHiddenEvent);
  sdk_->rewarded.receivedReward.connect(*this, &AdSdkManager::OnRewardedAdReceivedRewardEvent);
  LoadRewardedAd();
}

void AdSdkManager::LoadRewardedAd() {
  if (sdk_) sdk_->loadRewardedAd(RewardedAdUnitId);
}

void AdSdkManager::ShowRewardedAd(Action action) {
  if (!sdk_ || !sdk_->isRewardedAdReady(RewardedAdUnitId)) return;
  CallBack = std::move(action);
  sdk_->showRewardedAd(RewardedAdUnitId);
}

void AdSdkManager::OnRewardedAdLoadedEvent(const AdInfo&) { rewardedRetryAttempt = 0; }

void AdSdkManager::OnRewardedAdLoadFailedEvent(const std::string&, const AdError&) {
  ++rewardedRetryAttempt;
  const double delay = static_cast<double>(1 << std::min(6, rewardedRetryAttempt));
  invoke(&AdSdkManager::LoadRewardedAd, delay);
}

void AdSdkManager::OnRewardedAdDisplayFailedEvent(const AdError&, const AdInfo&) { LoadRewardedAd(); }

void AdSdkManager::OnRewardedAdHiddenEvent(const AdInfo&) { LoadRewardedAd(); }

// The label and amount are the SDK's; the action pays the game's own reward.
void AdSdkManager::OnRewardedAdReceivedRewardEvent(const AdReward&, const AdInfo&) {
  if (CallBack) CallBack();
}

// ---------------------------------------------------------------------------------------------
// Banner and medium rectangle. Their loaded, load-failed, clicked and revenue events are not
// acted upon.

void AdSdkManager::InitializeBannerAds() { sdk_->createBanner(BannerAdUnitId, BannerPosition::TopCenter); }

void AdSdkManager::ToggleBannerVisibility() {
  if (sdk_) {
    if (isBannerShowing)
      sdk_->hideBanner(BannerAdUnitId);
    else
      sdk_->showBanner(BannerAdUnitId);
  }
  isBannerShowing = !isBannerShowing;
}

void AdSdkManager::InitializeMRecAds() { sdk_->createMRec(MRecAdUnitId, 0, 56); }

void AdSdkManager::ShowNative() {
  if (sdk_) sdk_->showMRec(MRecAdUnitId);
}

void AdSdkManager::HideNative() {
  if (sdk_) sdk_->hideMRec(MRecAdUnitId);
}

}  // namespace sd
