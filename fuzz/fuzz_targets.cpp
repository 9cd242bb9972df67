/*
 * Turns raw bytes into a scene, template, input script, store file, advert settings or game list,
 * then drives the engine with the result. Four targets parse first and return early when that
 * fails; the script and store targets carry on with whatever the bytes gave. Each call builds its
 * own world or store as a local instead of sharing one between calls. The explicit aborts mark
 * broken rules, such as a saved value that does not read back.
 */
#include "fuzz_targets.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "ads/app_constants.hpp"
#include "ads/cross_promo.hpp"
#include "app/input_script.hpp"
#include "app/run_options.hpp"
#include "app/services.hpp"
#include "platform/adsdk/ad_sdk.hpp"
#include "platform/adsdk/ad_sdk_settings.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/address_opener.hpp"
#include "platform/prefs/preferences.hpp"

namespace sd::fuzz {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

// A world as the game makes one: the shipped content (input map, layers, scenes) and every
// service, without saved state on disk.
class GameWorld {
 public:
  // world_ is complete before the body runs, so the services are installed into a finished world.
  // Only the content folder is set here; the other settings keep their defaults.
  GameWorld() : world_(WorldConfig{defaultContentDir()}) { installServices(world_); }
  World& operator*() { return world_; }
  World* operator->() { return &world_; }

 private:
  World world_;
};

}  // namespace

void scene(std::string_view bytes) {
  // Declared before the world and so destroyed after it, which keeps the capture in place during
  // the world's teardown.
  log::Capture quiet;
  ContentRead read = parseContentJson(bytes);
  if (!read.doc) return;
  GameWorld world;
  world->content().addDocument("scenes/Fuzz.json", std::move(*read.doc));
  world->scenes().loadNow("Fuzz");
  for (int i = 0; i < 4; ++i) world->step(kDt);
}

void templateClone(std::string_view bytes) {
  log::Capture quiet;
  ContentRead read = parseContentJson(bytes);
  if (!read.doc) return;
  GameWorld world;
  world->content().addDocument("templates/Fuzz.json", std::move(*read.doc));
  GameObject* original = world->instantiateTemplate("Fuzz", {1, 2, 3}, Quat{});
  world->step(kDt);
  // Instantiation may give null and a step may destroy the object, so both are checked before each
  // use.
  if (original && !original->destroyed()) world->instantiate(*original);
  world->step(kDt);
  // The original goes while its clone stays, so the last step runs the clone without it.
  if (original && !original->destroyed()) world->destroy(*original);
  world->step(kDt);
}

void inputScript(std::string_view bytes) {
  log::Capture quiet;
  InputScript script = InputScript::parse(bytes, "fuzz.jsonl");
  GameWorld world;
  world->scenes().loadNow("MainMenu");
  // Events are fed before the step of the same frame, counting from 1.
  for (int64_t frame = 1; frame <= 8; ++frame) {
    script.feed(frame, world->input());
    world->step(kDt);
  }
  script.feed(INT64_MAX, world->input());  // every later event at once
  world->step(kDt);
}

void preferences(std::string_view bytes) {
  // The process id keeps fuzzers running side by side out of each other's folder. An abort skips
  // the cleanup at the end, hence the removal before use as well.
  const fs::path dir = fs::temp_directory_path() / ("sd-fuzz-prefs-" + std::to_string(::getpid()));
  const fs::path file = dir / "prefs.sqlite3";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the store opens the file.
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  bool saved = false;
  {
    auto prefs = Preferences::open(file);
    // A listed entry must read the same through the getters, even when the file came from
    // arbitrary bytes.
    for (const auto& e : prefs->entries())
      if (prefs->getString(e.key) != e.textValue || prefs->getInt(e.key) != e.intValue) std::abort();
    prefs->setInt("TotalScore", 300);
    prefs->setString("Name", "Ann");
    prefs->deleteKey("Quest");
    // Asked after the three writes and before the scope closes the store; if false, the reopened
    // file is not checked.
    saved = prefs->saving();
  }
  auto again = Preferences::open(file);
  if (saved &&
      (again->getInt("TotalScore") != 300 || again->getString("Name") != "Ann" || again->hasKey("Quest")))
    std::abort();  // a write reported as saved did not reach the file
  again.reset();
  fs::remove_all(dir);
}

void adSdkSettings(std::string_view bytes) {
  log::Capture quiet;
  ContentRead read = parseContentJson(bytes);
  if (!read.doc) return;
  AdSdkSettings settings = parseAdSdkSettings(*read.doc, "fuzz.json");
  // Copied first, because settings is moved into the SDK below and the loops still need the ids.
  std::vector<AdUnitSettings> units = settings.units;
  World world;
  AdSdk& sdk = world.addSystem<AdSdk>(world.time(), world.random(), std::move(settings));
  sdk.setSdkKey(units.empty() ? "" : units.front().id);
  sdk.initialise();
  for (const auto& u : units) {
    sdk.loadInterstitial(u.id);
    sdk.loadRewardedAd(u.id);
    sdk.createBanner(u.id, BannerPosition::TopCenter);
    sdk.showBanner(u.id);
    sdk.createMRec(u.id, 10, 20);
    sdk.showMRec(u.id);
  }
  // A minute of game at a tenth of a second a frame: loads finish, adverts show and close.
  for (int frame = 0; frame < 600; ++frame) {
    for (const auto& u : units) {
      if (sdk.isInterstitialReady(u.id)) sdk.showInterstitial(u.id);
      if (sdk.isRewardedAdReady(u.id)) sdk.showRewardedAd(u.id);
    }
    // Closes on frames 49, 99 and so on up to 599, twelve times in the run.
    if (frame % 50 == 49) sdk.closeFullscreen();
    if (frame % 97 == 0) {
      sdk.click(AdFormat::Banner);
      for (const auto& u : units) sdk.hideMRec(u.id);
    }
    world.step(0.1f);
  }
}

void crossPromo(std::string_view bytes) {
  log::Capture quiet;
  std::optional<std::vector<Game>> games = JsonHelper::FromJson(bytes, "fuzz.json");
  if (!games) return;
  // The loader without an address fetches nothing, and without the web service the slots
  // fetch no pictures: every game comes from the bytes.
  World world;
  world.addSystem<AddressOpener>();
  Json objects = {{{"id", 1}, {"name", "CrossPromo"}, {"components", {{{"type", "CrossPromo"}}}}}};
  // Ids 2 to 4 follow the loader's 1, one slot for each adType from 0 to 2.
  for (int kind = 0; kind < 3; ++kind)
    objects.push_back({{"id", 2 + kind},
                       {"name", "Slot"},
                       {"components",
                        {{{"type", "RawImage"}},
                         {{"type", "Button"}},
                         {{"type", "CrossPromotionAd"}, {"fields", {{"adType", kind}}}}}}});
  world.content().addDocument("scenes/Promo.json", {{"objects", objects}});
  world.scenes().loadNow("Promo");
  CrossPromo* loader = CrossPromo::ins(world);
  if (!loader) std::abort();
  loader->loadedGames = std::move(*games);
  // The list and this flag must be set before the first step, when the slots pick their game.
  loader->isloaded = true;
  world.step(kDt);  // the slots start: each draws a game other than this one
  const std::string own = std::string(STORE_WEB_LINK).append(PACKAGE_NAME);
  for (CrossPromotionAd* slot : world.findObjectsOfType<CrossPromotionAd>()) {
    if (slot->currentGame.GameLink == own) std::abort();  // the slot promotes this game itself
    slot->GameLink();
  }
  world.step(kDt);
}

}  // namespace sd::fuzz
