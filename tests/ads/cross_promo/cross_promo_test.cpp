// Cross-promotion against a web server on the loopback address: the list and the pictures
// served, and every way a download can fail leaving the slots transparent.
#include "ads/cross_promo.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/address_opener.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/web/downloaded_pictures.hpp"
#include "platform/web/web_requests.hpp"
#include "support/loopback_server.hpp"

namespace sd {
namespace {

// The first list entry carries this link and stands for the running game, which a slot must not
// show.
constexpr const char* kOwnLink =
    "https://play.google.com/store/apps/details?id=com.quillmoor.stardom.street.days";
constexpr const char* kOtherLink = "https://play.google.com/store/apps/details?id=com.quillmoor.other";

// Binary mode keeps the picture's bytes unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PromoServer : public test::LoopbackServer {
 public:
  // Every route is registered before start, so no request can arrive at a half-built server.
  PromoServer() {
    // The picture is read once and copied into the handler, which answers any name under
    // /pictures/ with the same bytes.
    const std::string png = file("content/pictures/coin.png");
    server.Get(R"(/pictures/(\w+)\.png)",
               [png](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    // Arrives as a successful answer, so only a check of the content can refuse it.
    server.Get("/not-a-picture.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>moved</html>", "text/html");
    });
    // Sleeps 800 ms against the 300 ms limit set by the fixture, so the client gives up first.
    server.Get("/slow.json", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.set_content("{}", "application/json");
    });
    // Three times the fixture's limit of 100000 bytes.
    server.Get("/big.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(300000, ' '), "application/json");
    });
    // JSON cut off in the middle, which fails to parse; the next route parses but has no "Items".
    server.Get("/broken.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"Items": [{"GameId": )", "application/json");
    });
    server.Get("/no-items.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"Games": []})", "application/json");
    });
    // One handler serves both lists: own.json holds this game alone, list.json adds the other one.
    // The other game's banner and native pictures lead to a route that does not exist, so they end
    // in a 404 while its interstitial loads.
    server.Get(R"(/(list|own).json)", [this](const httplib::Request& req, httplib::Response& res) {
      ++listRequests;
      nlohmann::json items = nlohmann::json::array();
      items.push_back({{"GameId", "self"},
                       {"GameLink", kOwnLink},
                       {"Interstitial", url("/pictures/self.png")},
                       {"Banner", url("/pictures/self.png")},
                       {"Native", url("/pictures/self.png")}});
      if (req.matches[1] == "list")
        items.push_back({{"GameId", "other"},
                         {"GameLink", kOtherLink},
                         {"Interstitial", url(pictureOfOther)},
                         {"Banner", url("/missing.png")},
                         {"Native", url("/missing.png")}});
      res.set_content(nlohmann::json{{"Items", items}}.dump(), "application/json");
    });
    start();
  }
  ~PromoServer() { stop(); }  // the routes read the members below

  // Atomic because the server's thread counts while the test's thread reads.
  std::atomic<int> listRequests{0};
  // Read when the list is requested, so a test must change it before loading the scene that
  // fetches the list.
  std::string pictureOfOther = "/pictures/other.png";
};

class CrossPromotion : public ::testing::Test {
 protected:
  // The server member is already listening when this body runs. The two pointers refer to systems
  // held by the world.
  CrossPromotion() {
    WebLimits limits;
    limits.timeoutSeconds = 0.3;
    limits.maxBytes = 100000;
    web = &world.addSystem<WebRequests>(limits);
    world.addSystem<DownloadedPictures>();
    opener = &world.addSystem<AddressOpener>();
  }
  // Scene "Promo" holds the loader and a slot; "Slot" only a slot of the given kind.
  void scenes(const std::string& listUrl, int adType) {
    // The slot starts opaque white, so a transparent slot in a test was made so by the code and
    // not by the scene.
    const nlohmann::json slot = {{"id", 2},
                                 {"name", "Slot"},
                                 {"components",
                                  {{{"type", "RawImage"}, {"fields", {{"color", {1, 1, 1, 1}}}}},
                                   {{"type", "Button"}, {"fields", nlohmann::json::object()}},
                                   {{"type", "CrossPromotionAd"}, {"fields", {{"adType", adType}}}}}}};
    world.content().addDocument(
        "scenes/Promo.json", {{"objects",
                               {{{"id", 1},
                                 {"name", "CrossPromo"},
                                 {"components", {{{"type", "CrossPromo"}, {"fields", {{"url", listUrl}}}}}}},
                                slot}}});
    world.content().addDocument("scenes/Slot.json", {{"objects", {slot}}});
  }
  void load(const char* scene) {
    ASSERT_NE(world.scenes().loadNow(scene), nullptr);
    world.step(1 / 60.0f);
  }
  // Lets the transfers end and hands their results over in a frame.
  void settle() {
    // Downloads can follow one another: a frame that hands over one result may begin the next
    // transfer, which the following round waits for.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(web->waitForTransfers(10));
      world.step(1 / 60.0f);
    }
  }
  RawImage& icon() { return *world.find("Slot")->getComponent<RawImage>(); }
  Button& button() { return *world.find("Slot")->getComponent<Button>(); }
  // All three must hold, since an invisible slot that still took clicks would open a page unseen.
  bool transparent() { return icon().color.a == 0 && !button().interactable && icon().texture.empty(); }

  World world;
  WebRequests* web;
  AddressOpener* opener;
  PromoServer server;
};

TEST_F(CrossPromotion, AnInterstitialSlotShowsTheOtherGameAndOpensItsPage) {
  scenes(server.url("/list.json"), 1);
  // Set before the load, because the loader checks the connection as it starts.
  web->forceReachable(false);
  {
    log::Capture logged;
    load("Promo");
    settle();
    EXPECT_TRUE(logged.contains("no internet connection"));
  }
  EXPECT_EQ(server.listRequests, 0) << "offline: nothing is fetched";
  EXPECT_TRUE(transparent());

  web->forceReachable(true);
  // This scene has no loader of its own; the one from "Promo" outlives the change of scene and
  // does the fetching.
  load("Slot");
  settle();
  EXPECT_EQ(server.listRequests, 1) << "the later scene load online fetches the list";
  CrossPromo* loader = CrossPromo::ins(world);
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->isloaded);
  EXPECT_EQ(loader->loadedGames.size(), 2u);
  EXPECT_TRUE(transparent()) << "a slot made before the list arrived waits for its next start";
  // Repeated because the list also holds this game, and a single draw could give the other one by
  // luck.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(loader->LoadGame()->GameId, "other") << "never this game";

  // A new slot starts after the list has arrived, so it can choose a game and fetch its picture.
  load("Slot");
  settle();
  EXPECT_EQ(server.listRequests, 1) << "fetched once per run";
  EXPECT_EQ(world.find("Slot")->getComponent<CrossPromotionAd>()->currentGame.GameId, "other");
  EXPECT_EQ(icon().texture, "web/1");
  EXPECT_EQ(icon().color.a, 1);
  EXPECT_TRUE(button().interactable);
  ASSERT_NE(world.system<DownloadedPictures>()->find("web/1"), nullptr);
  EXPECT_TRUE(DownloadedPictures::isPicture(*world.system<DownloadedPictures>()->find("web/1")));
  // The click goes through the real button, and the opener's record shows which address it was
  // given.
  EXPECT_TRUE(button().click());
  EXPECT_EQ(opener->opened().back(), kOtherLink);
}

TEST_F(CrossPromotion, FailedDownloadsLeaveTheSlotsTransparent) {
  struct Case {
    std::string list;
    int adType;
    // Left empty where the case expects no particular message; then only the slot's look is
    // checked.
    std::string logged;  // a fragment
  };
  const Case cases[] = {
      {"/missing.json", 1, ": Error: HTTP 404"},
      {"/slow.json", 1, ": Error: Operation timed out"},
      {"/big.json", 1, ": Error: the answer is larger than 100000 bytes"},
      {"/broken.json", 1, "not a list of games"},
      {"/no-items.json", 1, "not a list of games"},
      {"/list.json", 0, "did not arrive: HTTP 404"},  // the banner picture is missing
      {"/own.json", 1, ""},                           // no other game: no slot game at all
      {"", 1, "no list address"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier case's message from satisfying this one.
    log::Capture logged;
    // The empty address is passed on as it is, since server.url would turn it into a real one.
    scenes(c.list.empty() ? "" : server.url(c.list), c.adType);
    // Forced online, so that a failure comes from the download and not from a missing connection.
    web->forceReachable(true);
    load("Promo");
    settle();
    load("Slot");
    settle();
    EXPECT_TRUE(transparent()) << c.list;
    if (!c.logged.empty()) {
      EXPECT_TRUE(logged.contains(c.logged)) << c.list;
    }
    // The next case starts with a new loader.
    if (CrossPromo* old = CrossPromo::ins(world)) world.destroy(old->gameObject());
    // A frame passes before the next load, so the old loader, which outlives scene changes, is
    // gone when its successor starts.
    world.step(1 / 60.0f);
  }
}

TEST_F(CrossPromotion, APictureThatIsNotOneIsRefused) {
  server.pictureOfOther = "/not-a-picture.png";
  scenes(server.url("/list.json"), 1);
  web->forceReachable(true);
  load("Promo");
  settle();
  // Begins after the list has been fetched, so the message must come from the slot's own picture.
  log::Capture logged;
  load("Slot");
  settle();
  EXPECT_TRUE(logged.contains("is not a PNG or JPEG file"));
  EXPECT_TRUE(transparent());
}

}  // namespace
}  // namespace sd
