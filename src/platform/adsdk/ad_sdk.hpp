#pragma once
// The game's ad SDK: key and initialisation, interstitials and rewarded videos (load, ready,
// show), a banner and a medium rectangle ("mrec": create, show, hide), and the events that
// report on them. There is no ad network behind it: the settings (ad_sdk_settings.hpp) decide
// whether a load fills, how long it takes and whether a display fails, and a simulated user
// closes full-screen adverts unless the window, a test or a bot does (closeFullscreen).
//
// Operations never call a handler: every event is queued and delivered on the main thread in
// frameUpdate, the service phase of the frame, in the order it happened. Load, initialisation
// and video times count unscaled seconds, so adverts load and play while the game is paused.
//
// One advert per unit: a load while the unit is loading, ready or showing is ignored, and a
// shown advert is used up (the unit needs a new load after its hidden or display-failed
// event). One full-screen advert is on screen at a time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/ad_display.hpp"
#include "platform/adsdk/ad_sdk_settings.hpp"
#include "platform/adsdk/ad_types.hpp"
#include "platform/core/random.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/core/time.hpp"

namespace sd {

class AdSdk final : public Subsystem {
 public:
  AdSdk(const Time& time, Random& random, AdSdkSettings settings);
  // Reads the settings from the content (kAdSdkSettingsFile) when initialise() is called, so a
  // world that never shows an advert does not need the file.
  AdSdk(const Time& time, Random& random, ContentLibrary& content);
  ~AdSdk() override;
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // --- events ---------------------------------------------------------------------------------
  Signal<AdSdkConfiguration> initialised;  // once, initialiseSeconds after initialise()
  FullscreenAdEvents interstitial;
  RewardedAdEvents rewarded;
  ViewAdEvents banner;
  ViewAdEvents mrec;

  // --- set-up ---------------------------------------------------------------------------------
  void setSdkKey(std::string_view key);  // before initialise
  void initialise();                     // later calls are ignored
  bool isInitialised() const { return init_ == Init::Done; }

  // --- full-screen adverts --------------------------------------------------------------------
  void loadInterstitial(std::string_view unit) { loadFullscreen(unit, AdFormat::Interstitial); }
  bool isInterstitialReady(std::string_view unit) const { return isReady(unit, AdFormat::Interstitial); }
  void showInterstitial(std::string_view unit) { show(unit, AdFormat::Interstitial); }
  void loadRewardedAd(std::string_view unit) { loadFullscreen(unit, AdFormat::Rewarded); }
  bool isRewardedAdReady(std::string_view unit) const { return isReady(unit, AdFormat::Rewarded); }
  void showRewardedAd(std::string_view unit) { show(unit, AdFormat::Rewarded); }

  // --- banner and medium rectangle ------------------------------------------------------------
  // Creating a view loads its advert; it stays hidden until shown. A view whose load fails
  // tries again after viewRetrySeconds. x and y are points from the screen's top left.
  void createBanner(std::string_view unit, BannerPosition position);
  void showBanner(std::string_view unit) { setShown(unit, AdFormat::Banner, true); }
  void hideBanner(std::string_view unit) { setShown(unit, AdFormat::Banner, false); }
  void createMRec(std::string_view unit, float x, float y);
  void showMRec(std::string_view unit) { setShown(unit, AdFormat::MRec, true); }
  void hideMRec(std::string_view unit) { setShown(unit, AdFormat::MRec, false); }

  // --- the screen -----------------------------------------------------------------------------
  const AdDisplay& display() const { return display_; }
  // The user presses the close button of the full-screen advert; a rewarded video closed
  // before its countdown ends pays no reward. False when none is on screen.
  bool closeFullscreen();
  // The user taps the visible advert of this format; false when none is visible.
  bool click(AdFormat format);

  // Programmatic overrides of a unit's behaviour (tests, bots); null for a unit the settings
  // do not name (or not yet read) and no call has used yet. Units are told apart by id and
  // format.
  AdUnitSettings* unitSettings(std::string_view unit);

  void frameUpdate(float dt) override;

 private:
  enum class Init : uint8_t { NotStarted, Running, Done };
  struct Unit;
  enum class EventKind : uint8_t {
    Initialised,
    Loaded,
    LoadFailed,
    DisplayFailed,
    Displayed,
    Clicked,
    Hidden,
    ReceivedReward,
    RevenuePaid
  };
  struct Queued {
    EventKind kind;
    Unit* unit;  // null for Initialised
    AdError error;
  };

  void addUnits(const std::vector<AdUnitSettings>& units);
  Unit* find(std::string_view id, AdFormat format) const;
  Unit& use(std::string_view id, AdFormat format);
  void loadFullscreen(std::string_view id, AdFormat format);
  void beginLoad(Unit& u);
  void failLoad(Unit& u, AdErrorCode code, std::string_view message);
  void finishLoad(Unit& u);
  bool isReady(std::string_view id, AdFormat format) const;
  void show(std::string_view id, AdFormat format);
  void failDisplay(Unit& u, AdErrorCode code, std::string_view message);
  void setShown(std::string_view id, AdFormat format, bool shown);
  void advanceFullscreen(double now);
  void earnReward();
  // Makes `u` the view the display reports in `view`, loading it the first time it is created.
  void createView(Unit& u, Unit*& view);
  void refreshDisplay();
  void queue(EventKind kind, Unit* unit, AdError error = {});
  void deliver(const Queued& q);
  bool draw(const std::vector<bool>& list, size_t& used, float rate);

  const Time& time_;
  Random& random_;
  AdSdkSettings settings_;             // its units are moved into units_
  ContentLibrary* content_ = nullptr;  // settings still to read
  std::string key_;
  Init init_ = Init::NotStarted;
  bool keyAccepted_ = false;
  double initDue_ = 0;
  std::vector<std::unique_ptr<Unit>> units_;  // stable addresses: queued events point at them
  Unit* showing_ = nullptr;                   // the full-screen advert on screen
  double shownAt_ = 0;
  bool rewardEarned_ = false;
  Unit* bannerView_ = nullptr;  // the views the display reports: the last created of each
  Unit* mrecView_ = nullptr;
  AdDisplay display_;
  std::vector<Queued> queue_, delivering_;
};

}  // namespace sd
