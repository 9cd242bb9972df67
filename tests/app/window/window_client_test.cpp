// The window client end to end: `stardom` draws the fixture street under a private X server,
// and the test reads its screenshots back.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/camera/camera.hpp"
#include "platform/core/world.hpp"
#include "x_server.hpp"

namespace sd {
namespace {

using test::GameRun;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  static Picture load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    stbi_set_flip_vertically_on_load(0);
    if (unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3)) {
      p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
      stbi_image_free(data);
    }
    return p;
  }
  // (x, y) from the top left.
  Color at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
  }
};

bool near(Color a, Color b, float tolerance = 0.03f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

std::string describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Pixels of the rectangle (top-left origin) that differ from `background`.
int pixelsOtherThan(const Picture& p, Color background, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!near(p.at(x, y), background, 0.1f)) ++n;
  return n;
}

// The fixture (tests/fixtures/window/content/scenes/Street.json).
constexpr Color kDaySky{0.5f, 0.7f, 0.9f};
constexpr Color kNightSky{0.05f, 0.05f, 0.2f};
constexpr Color kButton{0.9f, 0.5f, 0.1f};
constexpr int kButtonX = 1120, kButtonY = 640;  // its centre, window pixels from the top left

// Where a world point of the fixture appears, by the same camera on a 1280x720 screen.
Vec2 onScreen(Vec3 world) {
  World w;
  GameObject& o = w.createObject("Camera");
  o.transform().setPosition({0, 2, -10});
  const Vec3 s = o.addComponent<Camera>().worldToScreenPoint(world);
  return {s.x, 720 - s.y};
}

class WindowClient : public test::XServerTest {
 protected:
  void SetUp() override {
    if (!useServer()) return;
    char pattern[] = "/tmp/sd-window-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  GameRun play(const std::string& arguments, const std::filesystem::path& content = test::fixtureContent()) {
    return test::runGame("DISPLAY=" + server().display(),
                         "--content '" + content.string() + "' --data-dir data " + arguments, dir_);
  }

  std::filesystem::path dir_;
};

TEST_F(WindowClient, DrawsTheBoxesAndTheInterface) {
  const GameRun r = play("--screenshot-at 5 --screenshot-file shot.png --dump-state state.json");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const Picture shot = Picture::load(dir_ / "shot.png");
  ASSERT_EQ(shot.width, 1280) << r.output;
  ASSERT_EQ(shot.height, 720);

  struct Box {
    const char* name;
    Vec3 centre;
    int channel;  // the one that must dominate: 0 red, 1 green, 2 blue
  };
  for (const Box& b : {Box{"Red", {-3, 0, 0}, 0}, Box{"Green", {0, 0, 0}, 1}, Box{"Blue", {3, 0, 0}, 2}}) {
    const Vec2 p = onScreen(b.centre);
    const Color c = shot.at(static_cast<int>(p.x), static_cast<int>(p.y));
    const float v[3] = {c.r, c.g, c.b};
    EXPECT_GT(v[b.channel], 0.5f) << b.name << " at " << p.x << ", " << p.y << " is " << describe(c);
    for (int other = 0; other < 3; ++other) {
      if (other == b.channel) continue;
      EXPECT_LT(v[other], v[b.channel] / 2) << b.name << " is " << describe(c);
    }
  }
  EXPECT_TRUE(near(shot.at(20, 300), kDaySky)) << "sky " << describe(shot.at(20, 300));
  // "HELLO" sits in a 400x80 box 60 pixels below the top centre; the same area below it is sky.
  EXPECT_GT(pixelsOtherThan(shot, kDaySky, 440, 20, 840, 100), 500) << "the greeting is drawn";
  EXPECT_EQ(pixelsOtherThan(shot, kDaySky, 440, 140, 840, 220), 0) << "and only in its box";
  EXPECT_TRUE(near(shot.at(kButtonX - 100, kButtonY), kButton, 0.05f))
      << describe(shot.at(kButtonX - 100, kButtonY));

  // The banner picture, yellow over magenta, stands upright on the badge and on the poster.
  auto yellow = [](Color c) { return c.r > 0.8f && c.g > 0.7f && c.b < 0.2f; };
  auto magenta = [](Color c) { return c.r > 0.6f && c.g < 0.2f && c.b > 0.6f; };
  EXPECT_TRUE(yellow(shot.at(110, 35))) << "badge top " << describe(shot.at(110, 35));
  EXPECT_TRUE(magenta(shot.at(110, 85))) << "badge bottom " << describe(shot.at(110, 85));
  const Vec2 posterTop = onScreen({0, 3.05f, -0.15f}), posterBottom = onScreen({0, 2.55f, -0.15f});
  const Color top = shot.at(static_cast<int>(posterTop.x), static_cast<int>(posterTop.y));
  const Color bottom = shot.at(static_cast<int>(posterBottom.x), static_cast<int>(posterBottom.y));
  EXPECT_GT(top.g, 0.5f) << "poster top, lit yellow " << describe(top);
  EXPECT_LT(top.b, top.g / 3);
  EXPECT_LT(bottom.g, bottom.b / 3) << "poster bottom, lit magenta " << describe(bottom);
  // A missing picture is a flat block of the image's colour, reported once.
  EXPECT_TRUE(near(shot.at(110, 660), {0.2f, 0.9f, 0.3f})) << describe(shot.at(110, 660));
  size_t reports = 0;
  for (size_t at = r.output.find("no_such_picture"); at != std::string::npos;
       at = r.output.find("no_such_picture", at + 1))
    ++reports;
  EXPECT_EQ(reports, 2u) << "one line, which names the picture and its file: " << r.output;

  std::ifstream state(dir_ / "state.json");
  const auto dump = nlohmann::json::parse(state, nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << "the window run writes --dump-state too";
  EXPECT_EQ(dump["frames"], 5);
}

// The click travels as a mouse click does (pointer warped, SDL button events, the UI's event
// system) and the button's binding applies the night environment.
TEST_F(WindowClient, AClickOnTheButtonReachesItsOperation) {
  struct Case {
    const char* what;
    int x, y;
    Color sky;
  };
  for (const Case& c :
       {Case{"on the button", kButtonX, kButtonY, kNightSky}, Case{"beside it", 200, 640, kDaySky}}) {
    const GameRun r = play("--click 2:" + std::to_string(c.x) + "," + std::to_string(c.y) +
                           " --screenshot-at 5 --screenshot-file shot.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Picture shot = Picture::load(dir_ / "shot.png");
    ASSERT_EQ(shot.width, 1280) << r.output;
    EXPECT_TRUE(near(shot.at(20, 300), c.sky)) << c.what << ": sky " << describe(shot.at(20, 300));
  }
}

// The ad manager of tests/fixtures/window/ads initialises the SDK and shows its banner, which
// loads within a few frames: a 320x50 box at the top centre (the 1280x720 window is the UI's
// reference size), labelled, over the sky.
TEST_F(WindowClient, DrawsTheSdkBannerAtTheTopCentre) {
  const GameRun r = play("--screenshot-at 10 --screenshot-file shot.png",
                         test::fixtureContent().parent_path() / "ads/content");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const Picture shot = Picture::load(dir_ / "shot.png");
  ASSERT_EQ(shot.width, 1280) << r.output;
  auto amber = [](Color c) { return c.r > 0.9f && c.g > 0.65f && c.g < 0.8f && c.b < 0.15f; };
  for (const auto& [x, y] : {std::pair{482, 2}, std::pair{797, 2}, std::pair{482, 47}, std::pair{797, 47}})
    EXPECT_TRUE(amber(shot.at(x, y))) << "banner corner " << x << ", " << y << " " << describe(shot.at(x, y));
  for (const auto& [x, y] : {std::pair{477, 25}, std::pair{803, 25}, std::pair{640, 53}})
    EXPECT_TRUE(near(shot.at(x, y), kDaySky))
        << "outside the banner " << x << ", " << y << " " << describe(shot.at(x, y));
  int dark = 0;  // the label's letters
  for (int y = 5; y < 45; ++y)
    for (int x = 560; x < 720; ++x)
      if (shot.at(x, y).r < 0.4f) ++dark;
  EXPECT_GT(dark, 40) << "the banner says what it is";
}

TEST_F(WindowClient, F9WritesTheNextFreeScreenshot) {
  std::ofstream(dir_ / "screenshot1.png") << "taken before";
  std::ofstream(dir_ / "keys.jsonl") << R"({"frame": 2, "press": "f9"})" << '\n'
                                     << R"({"frame": 3, "release": "f9"})" << '\n';
  const GameRun r = play("--script keys.jsonl --screenshot-at 4 --screenshot-file last.png");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Picture::load(dir_ / "screenshot2.png").width, 1280) << r.output;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "screenshot3.png")) << "one press, one file";
  std::ifstream old(dir_ / "screenshot1.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "taken before");
}

// The shipped city's minimap: a square in the HUD framed in dark with a light line along its
// inside, the player's yellow arrow at its centre (the map stands over the player), and none of
// it once "m" has switched the map off.
TEST_F(WindowClient, TheCitysMinimapIsFramedWithThePlayerAtItsCentre) {
  const std::filesystem::path content = std::filesystem::path(SD_SOURCE_DIR) / "content";
  const std::string city = "--scene MainScene --pref Quest=10 ";
  const GameRun on = play(city + "--screenshot-at 25 --screenshot-file on.png --dump-state on.json", content);
  ASSERT_EQ(on.exitCode, 0) << on.output;
  std::ifstream state(dir_ / "on.json");
  const auto dump = nlohmann::json::parse(state, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  nlohmann::json rect;
  for (const auto& o : dump["objects"])
    if (o["path"] == "HudCanvas/Minimap/MinimapView/MinimapCamera")
      for (const auto& c : o["components"])
        if (c["type"] == "Camera") rect = c["fields"]["rect"];
  ASSERT_TRUE(rect.is_array()) << "the map's camera in the dump";
  // The map in window pixels from the top left.
  const int left = static_cast<int>(std::lround(rect[0].get<float>() * 1280));
  const int right = static_cast<int>(std::lround((rect[0].get<float>() + rect[2].get<float>()) * 1280));
  const int top = static_cast<int>(std::lround(720 - (rect[1].get<float>() + rect[3].get<float>()) * 720));
  const int bottom = static_cast<int>(std::lround(720 - rect[1].get<float>() * 720));
  const int cx = (left + right) / 2, cy = (top + bottom) / 2;
  struct Edge {
    const char* side;
    int dx, dy;  // outwards
    int x, y;    // on the map's edge
  };
  const Edge edges[] = {{"left", -1, 0, left, cy + 30},
                        {"right", 1, 0, right - 1, cy + 30},
                        {"top", 0, -1, cx + 40, top},
                        {"bottom", 0, 1, cx + 40, bottom - 1}};
  auto dark = [](Color c) { return near(c, {0.08f, 0.1f, 0.16f}, 0.06f); };
  auto light = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
  auto yellow = [](Color c) { return c.r > 0.6f && c.g > 0.5f && c.b < 0.3f; };

  const Picture shot = Picture::load(dir_ / "on.png");
  ASSERT_EQ(shot.width, 1280) << on.output;
  for (const Edge& e : edges) {
    const Color line = shot.at(e.x + e.dx, e.y + e.dy), frame = shot.at(e.x + 4 * e.dx, e.y + 4 * e.dy);
    EXPECT_TRUE(light(line)) << e.side << " line " << describe(line);
    EXPECT_TRUE(dark(frame)) << e.side << " frame " << describe(frame);
  }
  EXPECT_TRUE(yellow(shot.at(cx, cy))) << "the player's arrow " << describe(shot.at(cx, cy));

  std::ofstream(dir_ / "m.jsonl") << R"({"frame": 20, "press": "m"})" << '\n'
                                  << R"({"frame": 21, "release": "m"})" << '\n';
  const GameRun off = play(city + "--script m.jsonl --screenshot-at 25 --screenshot-file off.png", content);
  ASSERT_EQ(off.exitCode, 0) << off.output;
  const Picture hidden = Picture::load(dir_ / "off.png");
  ASSERT_EQ(hidden.width, 1280) << off.output;
  int framed = 0;
  for (const Edge& e : edges)
    if (light(hidden.at(e.x + e.dx, e.y + e.dy)) && dark(hidden.at(e.x + 4 * e.dx, e.y + 4 * e.dy))) ++framed;
  EXPECT_EQ(framed, 0) << "the frame goes with the map";
  EXPECT_FALSE(yellow(hidden.at(cx, cy))) << "the street behind " << describe(hidden.at(cx, cy));
}

// A window session's input, written down by --record while SDL delivers scripted clicks (the
// button, then beside it) at the window's own frame times, replays headless to the same state
// dump, field for field.
TEST_F(WindowClient, ARecordedSessionReplaysHeadlessToTheSameDump) {
  // No sound device: both runs keep the recording audio backend, whose plays are in the dump.
  const GameRun w = test::runGame(
      "SDL_AUDIODRIVER=none DISPLAY=" + server().display(),
      "--content '" + test::fixtureContent().string() +
          "' --data-dir window-data --frames 40 --click 5:" + std::to_string(kButtonX) + "," +
          std::to_string(kButtonY) + " --click 20:200,640 --record session.jsonl --dump-state window.json",
      dir_);
  ASSERT_EQ(w.exitCode, 0) << w.output;
  std::ifstream recorded(dir_ / "session.jsonl");
  const std::string session(std::istreambuf_iterator<char>(recorded), {});
  EXPECT_NE(session.find("\"touch\": [1120, 80], \"phase\": \"began\""), std::string::npos)
      << "the mouse press as the touch the game saw (origin bottom left): " << session;
  EXPECT_NE(session.find("{\"frame\": 40, \"end\": true}"), std::string::npos) << session;
  EXPECT_GT(std::count(session.begin(), session.end(), '\n'), 20) << "frame times of their own: " << session;

  const GameRun h =
      test::runGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                    "--headless --content '" + test::fixtureContent().string() +
                        "' --data-dir replay-data --script session.jsonl --dump-state replay.json",
                    dir_);
  ASSERT_EQ(h.exitCode, 0) << h.output;
  std::ifstream a(dir_ / "window.json"), b(dir_ / "replay.json");
  const auto window = nlohmann::json::parse(a, nullptr, false),
             replay = nlohmann::json::parse(b, nullptr, false);
  ASSERT_FALSE(window.is_discarded());
  ASSERT_FALSE(replay.is_discarded());
  EXPECT_EQ(window["frames"], 40);
  EXPECT_EQ(window, replay) << "window: " << window.dump().substr(0, 2000)
                            << "\nreplay: " << replay.dump().substr(0, 2000);
}

// No X server needed: without a display, or with one named that cannot be reached (where SDL
// would quietly open an invisible window and spin), the game says so in one line and plays
// headless.
TEST(WindowlessRun, FallsBackToHeadless) {
  char pattern[] = "/tmp/sd-window-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const std::string content = "--content '" + test::fixtureContent().string() + "' --data-dir data ";
  for (const std::string noDisplay : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                      "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4093"}) {
    SCOPED_TRACE(noDisplay);
    std::filesystem::remove(dir / "state.json");
    const GameRun r = test::runGame(noDisplay, content + "--frames 3 --dump-state state.json", dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
    std::ifstream state(dir / "state.json");
    EXPECT_EQ(nlohmann::json::parse(state, nullptr, false)["frames"], 3);

    const GameRun shot = test::runGame(noDisplay, content + "--screenshot-at 2", dir);
    EXPECT_EQ(shot.exitCode, 2) << "a screenshot needs a window: " << shot.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sd
