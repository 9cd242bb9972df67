#pragma once
// The makers' promotions of their other games. One loader per run fetches the list of
// promoted games from the web address set in the scene, at the first scene load with a
// network; picture slots in the menus each show one randomly chosen other game and open its
// store page when tapped. With no address, no network or a failed download the slots stay
// transparent and untappable and the game goes on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflect.hpp"
#include "platform/core/signal.hpp"

namespace sd {

class Button;
class RawImage;

struct Game {
  static void describe(Describer<Game>& d);
  std::string GameId;
  std::string GameLink;                      // the store web link of the game's page
  std::string Interstitial, Banner, Native;  // picture addresses
};

// Reads a JSON array wrapped in an object under "Items".
struct JsonHelper {
  // The games of a list document; nullopt (logged with `source`) when it is not one.
  static std::optional<std::vector<Game>> FromJson(std::string_view text, const std::string& source);
};

class CrossPromo : public Component {
 public:
  // The run's live loader; null before the first one.
  static CrossPromo* ins(World& world);

  static void describe(Describer<CrossPromo>& d);

  std::string url;  // the list document; empty: nothing is fetched
  std::vector<Game> loadedGames;
  bool isloaded = false;

  // A random promoted game other than this one; nullopt when the list holds none.
  std::optional<Game> LoadGame();

 protected:
  void awake() override;

 private:
  void sceneLoaded();
  void listArrived(bool ok, const std::string& error, const std::string& body);

  bool fetching_ = false;
  bool toldNoAddress_ = false;
};

enum class AdType { Banner, Intersitital, Native };

class CrossPromotionAd : public Component {
 public:
  static void describe(Describer<CrossPromotionAd>& d);

  AdType adType = AdType::Banner;
  Game currentGame;

  void GameLink();

 protected:
  void awake() override;
  void onEnable() override;
  void start() override;
  void onDisable() override;

 private:
  void pictureArrived(bool ok, const std::string& error, std::string body);

  RawImage* icon_ = nullptr;
  Button* button_ = nullptr;
  Connection listener_;
};

}  // namespace sd
