/*
 * Simulates adverts with a small state machine per unit, driven by the unscaled clock. Calls such
 * as load, show and create change a unit's state and queue events; frameUpdate finishes what has
 * come due, refreshes display_ and then delivers the queue to the signals. Full-screen adverts
 * share the single showing_ slot, while bannerView_ and mrecView_ pick which views are reported.
 * Loads fail until initialise() has been called and a later frameUpdate has completed it.
 */
#include "platform/adsdk/ad_sdk.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace sd {

// A full-screen unit goes Idle, Loading, Ready, Showing and back to Idle. A view never enters
// Showing: it stays Ready once loaded, and a failed load puts it in Waiting instead of Idle.
struct AdSdk::Unit {
  enum class State : uint8_t {
    Idle,     // nothing loaded
    Loading,  // until `due`
    Waiting,  // a view whose load failed, until `due`
    Ready,    // loaded, not shown (a view: its advert is up to be seen)
    Showing,  // a full-screen advert on screen
  };
  AdUnitSettings settings;
  AdInfo info;
  bool known = true;      // named by the settings
  bool reported = false;  // an unknown unit's one log line was written
  State state = State::Idle;
  // Unscaled time at which Loading or Waiting ends; it is stale and ignored in the other states.
  double due = 0;
  // Next position in settings.fills, and below in settings.displayFails; draw() moves it on.
  size_t fillsUsed = 0;
  size_t displaysUsed = 0;
  // Views.
  bool created = false;
  // Kept apart from `created`, so a show that comes before the create is remembered and takes
  // effect once the advert loads.
  bool shown = false;
  BannerPosition position = BannerPosition::TopCenter;
  Vec2 topLeft;

  bool isView() const { return settings.format == AdFormat::Banner || settings.format == AdFormat::MRec; }
};

AdSdk::AdSdk(const Time& time, Random& random, AdSdkSettings settings)
    : time_(time), random_(random), settings_(std::move(settings)) {
  addUnits(settings_.units);
  settings_.units.clear();
  queue_.reserve(16);
  delivering_.reserve(16);
}

AdSdk::AdSdk(const Time& time, Random& random, ContentLibrary& content)
    : AdSdk(time, random, AdSdkSettings{}) {
  // Set after the delegated constructor has run with empty settings; initialise() reads the file
  // through it and then clears it.
  content_ = &content;
}

void AdSdk::addUnits(const std::vector<AdUnitSettings>& units) {
  for (const AdUnitSettings& s : units) {
    // Updating an existing unit in place keeps its state and its address, so a unit used before
    // the settings were read becomes known without breaking pointers in the queue. If an id and
    // format come twice, the later settings win.
    Unit* u = find(s.id, s.format);
    if (!u) u = units_.emplace_back(std::make_unique<Unit>()).get();
    u->settings = s;
    u->info = AdInfo{s.id, s.format, s.revenue};
    u->known = true;
  }
}

AdSdk::~AdSdk() = default;

// ---------------------------------------------------------------------------------------------
// Set-up.

void AdSdk::setSdkKey(std::string_view key) { key_ = key; }

void AdSdk::initialise() {
  if (init_ != Init::NotStarted) return;
  if (content_) {
    AdSdkSettings read = loadAdSdkSettings(*content_);
    addUnits(read.units);
    read.units.clear();
    settings_ = std::move(read);
    content_ = nullptr;
  }
  init_ = Init::Running;
  initDue_ = time_.unscaledTime + settings_.initialiseSeconds;
  // The key is compared only here, so one set after initialise() changes nothing. A refused key
  // still lets initialisation finish; the loads are what fail.
  keyAccepted_ = settings_.sdkKey.empty() || key_ == settings_.sdkKey;
  if (!keyAccepted_)
    log::error("ad SDK: the SDK key '{}' is not this app's ({}); no advert will load", key_,
               kAdSdkSettingsFile);
}

// ---------------------------------------------------------------------------------------------
// Units.

AdSdk::Unit* AdSdk::find(std::string_view id, AdFormat format) const {
  for (const auto& u : units_)
    if (u->settings.id == id && u->settings.format == format) return u.get();
  return nullptr;
}

// Points into the live unit, so a changed value counts from its next use: a new loadSeconds, for
// instance, applies to the next load and not to one under way.
AdUnitSettings* AdSdk::unitSettings(std::string_view id) {
  for (const auto& u : units_)
    if (u->settings.id == id) return &u->settings;
  return nullptr;
}

AdSdk::Unit& AdSdk::use(std::string_view id, AdFormat format) {
  Unit* u = find(id, format);
  if (!u) {
    // A unit the settings do not name for this format: it exists so its events name it, and
    // it never loads.
    u = units_.emplace_back(std::make_unique<Unit>()).get();
    u->settings.id = std::string(id);
    u->settings.format = format;
    u->info = AdInfo{u->settings.id, format, 0};
    u->known = false;
  }
  // Once, and only against settings that were read: broken settings said so in their own line.
  if (!u->known && !u->reported && settings_.loaded) {
    u->reported = true;
    log::error("ad SDK: ad unit '{}' is not in {} as a {} unit; its adverts never load", id,
               kAdSdkSettingsFile, adFormatName(format));
  }
  return *u;
}

// ---------------------------------------------------------------------------------------------
// Loading.

bool AdSdk::draw(const std::vector<bool>& list, size_t& used, float rate) {
  // The scripted list goes first, then the rate. With fills {false, true} and a fillRate of 0.9,
  // the first load fails, the second fills and from the third on a random value below 0.9 fills.
  // Rates of 0 and 1 return early so that they leave the random sequence untouched.
  if (used < list.size()) return list[used++];
  if (rate <= 0) return false;
  if (rate >= 1) return true;
  return random_.value() < rate;
}

void AdSdk::loadFullscreen(std::string_view id, AdFormat format) { beginLoad(use(id, format)); }

void AdSdk::beginLoad(Unit& u) {
  using S = Unit::State;
  // Idle and Waiting are the states that may start a load. The checks below run in order, so a
  // unit with several problems reports the first one.
  if (u.state == S::Loading || u.state == S::Ready || u.state == S::Showing) return;
  if (init_ != Init::Done) return failLoad(u, AdErrorCode::NotInitialised, "the SDK is not initialised");
  if (!keyAccepted_) return failLoad(u, AdErrorCode::InvalidSdkKey, "invalid SDK key");
  if (!u.known) return failLoad(u, AdErrorCode::UnknownAdUnit, "unknown ad unit");
  u.state = S::Loading;
  u.due = time_.unscaledTime + u.settings.loadSeconds;
}

void AdSdk::failLoad(Unit& u, AdErrorCode code, std::string_view message) {
  // A view retries by itself, so it gets a new due time; a full-screen unit waits for the game to
  // load it again. A view created before initialisation is done also takes this path and waits
  // viewRetrySeconds.
  if (u.isView()) {
    u.state = Unit::State::Waiting;
    u.due = time_.unscaledTime + settings_.viewRetrySeconds;
  } else {
    u.state = Unit::State::Idle;
  }
  queue(EventKind::LoadFailed, &u, AdError{code, message});
}

void AdSdk::finishLoad(Unit& u) {
  // The fill is decided when the load time is over, not when the load starts, so a failed
  // preliminary check in beginLoad() uses up no entry of `fills`.
  if (!draw(u.settings.fills, u.fillsUsed, u.settings.fillRate))
    return failLoad(u, AdErrorCode::NoFill, "no fill");
  u.state = Unit::State::Ready;
  queue(EventKind::Loaded, &u);
}

bool AdSdk::isReady(std::string_view id, AdFormat format) const {
  // Uses find() and not use(), so asking about an unknown unit neither creates it nor logs.
  const Unit* u = find(id, format);
  return u && u->state == Unit::State::Ready;
}

// ---------------------------------------------------------------------------------------------
// Full-screen adverts.

void AdSdk::show(std::string_view id, AdFormat format) {
  Unit& u = use(id, format);
  // Queues the failure directly instead of calling failDisplay(), which would set the unit to Idle
  // and drop a load still in progress.
  if (u.state != Unit::State::Ready)
    return queue(EventKind::DisplayFailed, &u, AdError{AdErrorCode::NotReady, "no advert is loaded"});
  // Tested before draw(), so a show refused for this reason takes no entry of displayFails. The
  // loaded advert is used up all the same.
  if (showing_) return failDisplay(u, AdErrorCode::AlreadyShowing, "another advert is on screen");
  if (draw(u.settings.displayFails, u.displaysUsed, u.settings.displayFailRate))
    return failDisplay(u, AdErrorCode::DisplayFailed, "the advert could not be played");
  u.state = Unit::State::Showing;
  showing_ = &u;
  shownAt_ = time_.unscaledTime;
  rewardEarned_ = false;
  queue(EventKind::Displayed, &u);
  queue(EventKind::RevenuePaid, &u);
  refreshDisplay();
}

void AdSdk::failDisplay(Unit& u, AdErrorCode code, std::string_view message) {
  u.state = Unit::State::Idle;  // the advert is used up
  queue(EventKind::DisplayFailed, &u, AdError{code, message});
}

void AdSdk::earnReward() {
  // Both callers test this flag first, which keeps the reward to one per showing; show() resets
  // it.
  rewardEarned_ = true;
  queue(EventKind::ReceivedReward, showing_);
}

bool AdSdk::closeFullscreen() {
  if (!showing_) return false;
  // A close on the very frame the countdown ends still pays.
  if (showing_->settings.format == AdFormat::Rewarded && !rewardEarned_ &&
      time_.unscaledTime - shownAt_ >= showing_->settings.videoSeconds)
    earnReward();
  // The reward has to be queued before this point: earnReward() needs showing_, and handlers then
  // hear of the reward before the advert is hidden.
  showing_->state = Unit::State::Idle;
  queue(EventKind::Hidden, showing_);
  showing_ = nullptr;
  refreshDisplay();
  return true;
}

void AdSdk::advanceFullscreen(double now) {
  if (!showing_) return;
  const double shown = now - shownAt_;
  // The reward is checked before the close. With videoSeconds 15 and closeAfterSeconds 16 it is
  // earned at 15 and the advert closes at 16; if one long frame passes both times, it is still
  // paid.
  if (showing_->settings.format == AdFormat::Rewarded && !rewardEarned_ &&
      shown >= showing_->settings.videoSeconds)
    earnReward();
  const double closeAfter = showing_->settings.closeAfterSeconds;
  if (closeAfter >= 0 && shown >= closeAfter) closeFullscreen();
}

// ---------------------------------------------------------------------------------------------
// Views.

void AdSdk::createView(Unit& u, Unit*& view) {
  // The newest view takes over the display slot. The one it replaces keeps its state and goes on
  // loading, but is no longer shown, and creating it again brings it back without a new load.
  view = &u;
  if (!u.created) {
    u.created = true;
    beginLoad(u);
  }
  refreshDisplay();
}

void AdSdk::createBanner(std::string_view id, BannerPosition position) {
  Unit& u = use(id, AdFormat::Banner);
  u.position = position;
  createView(u, bannerView_);
}

void AdSdk::createMRec(std::string_view id, float x, float y) {
  Unit& u = use(id, AdFormat::MRec);
  u.topLeft = Vec2{x, y};
  createView(u, mrecView_);
}

void AdSdk::setShown(std::string_view id, AdFormat format, bool shown) {
  use(id, format).shown = shown;
  refreshDisplay();
}

bool AdSdk::click(AdFormat format) {
  Unit* target = nullptr;
  if (format == AdFormat::Banner && display_.banner.visible) target = bannerView_;
  if (format == AdFormat::MRec && display_.mrec.visible) target = mrecView_;
  if (showing_ && showing_->settings.format == format) target = showing_;
  if (!target) return false;
  queue(EventKind::Clicked, target);
  return true;
}

void AdSdk::refreshDisplay() {
  // Compares the new visibility with the old values in display_, so it must run before they are
  // overwritten below. Hiding a loaded banner and showing it again counts as a second impression.
  const auto visible = [](const Unit* u) {
    return u && u->created && u->shown && u->state == Unit::State::Ready;
  };
  // A view coming into sight is an impression.
  if (visible(bannerView_) && !display_.banner.visible) queue(EventKind::RevenuePaid, bannerView_);
  if (visible(mrecView_) && !display_.mrec.visible) queue(EventKind::RevenuePaid, mrecView_);

  display_.banner.visible = visible(bannerView_);
  if (bannerView_) {
    display_.banner.unit = bannerView_->settings.id;
    display_.banner.position = bannerView_->position;
  }
  display_.mrec.visible = visible(mrecView_);
  if (mrecView_) {
    display_.mrec.unit = mrecView_->settings.id;
    display_.mrec.topLeft = mrecView_->topLeft;
  }
  AdDisplay::Fullscreen& f = display_.fullscreen;
  f.visible = showing_ != nullptr;
  // The remaining full-screen fields keep their last values when nothing is showing, so readers
  // must check `visible` first.
  if (!showing_) return;
  f.format = showing_->settings.format;
  f.unit = showing_->settings.id;
  f.shownSeconds = time_.unscaledTime - shownAt_;
  f.rewardEarned = rewardEarned_;
  // With a 15 second video shown for 4 seconds this gives 11; the clamp stops it going below 0.
  f.rewardCountdown = f.format == AdFormat::Rewarded && !rewardEarned_
                          ? std::max(0.0, showing_->settings.videoSeconds - f.shownSeconds)
                          : 0.0;
}

// ---------------------------------------------------------------------------------------------
// The frame.

void AdSdk::frameUpdate(float) {
  const double now = time_.unscaledTime;
  // Runs before the units, so a view whose retry is due on this frame can already start loading.
  if (init_ == Init::Running && now >= initDue_) {
    init_ = Init::Done;
    queue(EventKind::Initialised, nullptr);
  }
  for (const auto& u : units_) {
    if (now < u->due) continue;
    if (u->state == Unit::State::Loading)
      finishLoad(*u);
    else if (u->state == Unit::State::Waiting)
      beginLoad(*u);
  }
  advanceFullscreen(now);
  // Comes after the loads and the close so that display_ is up to date when handlers read it. A
  // view that has just loaded gets its Loaded event ahead of its RevenuePaid.
  refreshDisplay();

  // Handlers may call the SDK; what they cause is delivered next frame.
  delivering_.swap(queue_);
  // Handlers push to queue_, never to the list being walked here, so the loop's iterators stay
  // valid.
  for (const Queued& q : delivering_) deliver(q);
  delivering_.clear();
}

void AdSdk::queue(EventKind kind, Unit* unit, AdError error) { queue_.push_back(Queued{kind, unit, error}); }

void AdSdk::deliver(const Queued& q) {
  // Handled first because this event carries no unit, and the next line dereferences it.
  if (q.kind == EventKind::Initialised) return initialised(AdSdkConfiguration{keyAccepted_});
  const AdInfo& info = q.unit->info;
  if (q.unit->isView()) {
    ViewAdEvents& e = info.format == AdFormat::Banner ? banner : mrec;
    switch (q.kind) {
      case EventKind::Loaded:
        return e.loaded(info);
      case EventKind::LoadFailed:
        return e.loadFailed(info.adUnitId, q.error);
      case EventKind::Clicked:
        return e.clicked(info);
      case EventKind::RevenuePaid:
        return e.revenuePaid(info);
      // The remaining kinds belong to full-screen adverts and are not queued for views.
      default:
        return;
    }
  }
  FullscreenAdEvents& e =
      info.format == AdFormat::Rewarded ? static_cast<FullscreenAdEvents&>(rewarded) : interstitial;
  switch (q.kind) {
    case EventKind::Loaded:
      return e.loaded(info);
    case EventKind::LoadFailed:
      return e.loadFailed(info.adUnitId, q.error);
    case EventKind::DisplayFailed:
      return e.displayFailed(q.error, info);
    case EventKind::Displayed:
      return e.displayed(info);
    case EventKind::Clicked:
      return e.clicked(info);
    case EventKind::Hidden:
      return e.hidden(info);
    case EventKind::ReceivedReward:
      // Goes to `rewarded` directly, as the shared full-screen events have no such signal;
      // earnReward() is reached only for rewarded units.
      return rewarded.receivedReward(AdReward{}, info);
    case EventKind::RevenuePaid:
      return e.revenuePaid(info);
    case EventKind::Initialised:
      return;
  }
}

}  // namespace sd
