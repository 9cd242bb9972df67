/*
 * Carries a list of promoted games from the web to the picture slots in two separate downloads.
 * CrossPromo subscribes to scene loads in awake, fetches and parses the list, then raises
 * isloaded. A CrossPromotionAd asks that loader for one game in its own start, downloads the
 * picture matching its adType, and only then becomes visible and tappable. The slot looks just
 * once, so one that starts before the list has arrived stays blank.
 */
#include "ads/cross_promo.hpp"

#include "ads/ads_run.hpp"
#include "ads/app_constants.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/address_opener.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/web/downloaded_pictures.hpp"
#include "platform/web/web_requests.hpp"

namespace sd {

void Game::describe(Describer<Game>& d) {
  SD_FIELD(d, GameId);
  SD_FIELD(d, GameLink);
  SD_FIELD(d, Interstitial);
  SD_FIELD(d, Banner);
  SD_FIELD(d, Native);
}

std::optional<std::vector<Game>> JsonHelper::FromJson(std::string_view text, const std::string& source) {
  // With exceptions switched off by the last argument, malformed text comes back as a discarded
  // value and is rejected below like any wrong shape.
  const Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array()) {
    log::error("{}: not a list of games (a JSON object with an \"Items\" array)", source);
    return std::nullopt;
  }
  std::vector<Game> games;
  // A missing key leaves its text empty, but a value of another type drops the whole game:
  // {"GameId":"a"} is kept with four empty texts, {"GameId":"a","Banner":5} is not. An empty array
  // yields an empty vector, not nullopt.
  for (const Json& item : doc["Items"]) {
    Game g;
    bool ok = item.is_object();
    for (auto [key, member] : {std::pair{"GameId", &g.GameId},
                               {"GameLink", &g.GameLink},
                               {"Interstitial", &g.Interstitial},
                               {"Banner", &g.Banner},
                               {"Native", &g.Native}}) {
      if (!ok) break;
      if (!item.contains(key)) continue;
      if (!item[key].is_string()) {
        ok = false;
        break;
      }
      *member = item[key].get<std::string>();
    }
    if (!ok) {
      log::error("{}: a game of the list is not an object of texts; it is left out", source);
      continue;
    }
    games.push_back(std::move(g));
  }
  return games;
}

// ---------------------------------------------------------------------------------------------
// The loader.

CrossPromo* CrossPromo::ins(World& world) { return world.run().get<AdsRun>().crossPromo.get(); }

void CrossPromo::describe(Describer<CrossPromo>& d) {
  SD_FIELD(d, url);
  SD_FIELD(d, loadedGames);
  SD_FIELD(d, isloaded);
}
SD_REGISTER_COMPONENT(CrossPromo);

// A duplicate leaves before subscribing, so only the surviving loader reacts to scene loads.
void CrossPromo::awake() {
  Handle<CrossPromo>& live = world().run().get<AdsRun>().crossPromo;
  if (live) {
    world().destroy(gameObject());
    return;
  }
  live = this;
  world().dontDestroyOnLoad(gameObject());
  world().scenes().sceneLoaded.connect(*this, [this](Scene&, LoadSceneMode) {
    if (isActiveAndEnabled()) sceneLoaded();
  });
}

void CrossPromo::sceneLoaded() {
  auto* web = world().system<WebRequests>();
  if (!web || !web->reachable()) {
    log::info("CrossPromo: no internet connection; the promotions wait for a later scene");
    return;
  }
  // Tests the games, not isloaded: a list that arrived empty is asked for again at the next scene
  // load. fetching_ stops a second request while one is under way.
  if (!loadedGames.empty() || fetching_) return;
  if (url.empty()) {
    if (!toldNoAddress_) log::info("CrossPromo on '{}': no list address; no promotions", gameObject().path());
    toldNoAddress_ = true;
    return;
  }
  fetching_ = true;
  // The reply may come after this object is gone; the handle then gives null and the reply is
  // dropped.
  Handle<CrossPromo> self(this);
  web->get(url, [self](const WebResult& r) {
    if (CrossPromo* c = self.get()) c->listArrived(r.ok(), r.error, r.body);
  });
}

void CrossPromo::listArrived(bool ok, const std::string& error, const std::string& body) {
  // Cleared before the outcome is examined, so a failed download or an unreadable list can be
  // retried at the next scene load.
  fetching_ = false;
  if (!ok) {
    log::error("{}: Error: {}", url, error);
    return;
  }
  auto games = JsonHelper::FromJson(body, url);
  if (!games) return;
  loadedGames = std::move(*games);
  isloaded = true;
}

std::optional<Game> CrossPromo::LoadGame() {
  // Compared as whole text, so this game is left out only if the list writes its link in exactly
  // this form.
  const std::string own = std::string(STORE_WEB_LINK) + PACKAGE_NAME;
  // Only the other games are drawn from, so a list of this game alone gives none.
  std::vector<const Game*> others;
  for (const Game& g : loadedGames)
    if (g.GameLink != own) others.push_back(&g);
  if (others.empty()) return std::nullopt;
  // Relies on range leaving out its upper end: three candidates need an index from 0 to 2.
  return *others[static_cast<size_t>(world().random().range(0, static_cast<int>(others.size())))];
}

// ---------------------------------------------------------------------------------------------
// A picture slot.

void CrossPromotionAd::describe(Describer<CrossPromotionAd>& d) {
  SD_FIELD(d, adType);
  SD_FIELD(d, currentGame);
  SD_OP(d, GameLink);
}
SD_REGISTER_COMPONENT(CrossPromotionAd);

void CrossPromotionAd::awake() {
  icon_ = gameObject().getComponent<RawImage>();
  button_ = gameObject().getComponent<Button>();
  if (button_) button_->interactable = false;
  if (icon_) icon_->color.a = 0;
}

void CrossPromotionAd::onEnable() {
  if (!button_) return;
  // Uses the button found in awake. The connection is kept so that onDisable can drop it;
  // otherwise each re-enabling would add another listener and one tap would open the page several
  // times.
  listener_ = button_->onClick.addListener(*this, [this] { GameLink(); });
}

void CrossPromotionAd::onDisable() { listener_.disconnect(); }

void CrossPromotionAd::start() {
  CrossPromo* loader = CrossPromo::ins(world());
  if (!loader || !loader->isloaded) return;
  auto game = loader->LoadGame();
  if (!game) return;
  currentGame = std::move(*game);
  // Refers into currentGame, so the game has to be stored first. GameLink later reads the same
  // copy.
  const std::string& address = adType == AdType::Banner         ? currentGame.Banner
                               : adType == AdType::Intersitital ? currentGame.Interstitial
                                                                : currentGame.Native;
  auto* web = world().system<WebRequests>();
  if (!web || address.empty()) return;
  Handle<CrossPromotionAd> self(this);
  web->get(address, [self](const WebResult& r) {
    if (CrossPromotionAd* a = self.get()) a->pictureArrived(r.ok(), r.error, r.body);
  });
}

void CrossPromotionAd::pictureArrived(bool ok, const std::string& error, std::string body) {
  if (!ok) {
    log::error("CrossPromotionAd on '{}': the picture of '{}' did not arrive: {}", gameObject().path(),
               currentGame.GameId, error);
    return;
  }
  auto* pictures = world().system<DownloadedPictures>();
  // An empty name stands for both a refused file and a world without a picture store; either way
  // the slot stays locked.
  const std::string name = pictures ? pictures->add(std::move(body)) : std::string();
  if (name.empty()) {
    log::error("CrossPromotionAd on '{}': the picture of '{}' is not a PNG or JPEG file", gameObject().path(),
               currentGame.GameId);
    return;
  }
  if (icon_) {
    icon_->texture = name;
    icon_->color.a = 1;
  }
  // Unlocked last, when currentGame is filled and its picture is in place, so a tap opens the page
  // of the game shown.
  if (button_) button_->interactable = true;
}

void CrossPromotionAd::GameLink() {
  if (auto* opener = world().system<AddressOpener>()) opener->open(currentGame.GameLink);
}

}  // namespace sd
