#include "app/input_script.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

// Samples the input every frame.
class InputProbe : public Component {
 public:
  struct Sample {
    float horizontal;
    bool jumpHeld, jumpDown, jumpUp, f9Down;
    int touches;
    size_t clicks;
  };
  std::vector<Sample> samples;

 protected:
  void update() override {
    Input& in = world().input();
    samples.push_back({in.getAxis("Horizontal"), in.getButton("Jump"), in.getButtonDown("Jump"),
                       in.getButtonUp("Jump"), in.getKeyDown("f9"), in.touchCount(), in.clicks().size()});
  }
};

TEST(InputScript, EventsApplyOnTheirFrameWithOneFrameEdges) {
  const char* text = R"(# a comment
{"frame": 2, "press": "space"}
{"frame": 4, "release": "space"}
{"frame": 3, "axis": "Horizontal", "value": 0.5}
{"frame": 5, "press": "d"}
{"frame": 5, "axis": "Horizontal", "value": 0}
{"frame": 6, "press": "f9"}
{"frame": 6, "touch": [100, 200], "phase": "began"}
{"frame": 7, "touch": [110, 200], "phase": "ended"}
{"frame": 7, "click": "Canvas/Button"}
)";
  World world(WorldConfig{"tests/fixtures/app/content"});
  auto& probe = world.createObject("P").addComponent<InputProbe>();
  InputScript script = InputScript::parse(text, "inline");
  EXPECT_EQ(script.size(), 9u);
  for (int64_t frame = 1; frame <= 8; ++frame) {
    script.feed(frame, world.input());
    world.step(1.0f / 60);
  }
  ASSERT_EQ(probe.samples.size(), 8u);
  const auto& s = probe.samples;
  EXPECT_FALSE(s[0].jumpHeld);
  EXPECT_TRUE(s[1].jumpHeld && s[1].jumpDown);
  EXPECT_TRUE(s[2].jumpHeld && !s[2].jumpDown) << "pressed only on its frame";
  EXPECT_FLOAT_EQ(s[2].horizontal, 0.5f);
  EXPECT_TRUE(!s[3].jumpHeld && s[3].jumpUp);
  EXPECT_FLOAT_EQ(s[4].horizontal, 1.0f) << "with the scripted axis back at 0, the mapped key drives it";
  EXPECT_TRUE(s[5].f9Down);
  EXPECT_EQ(s[5].touches, 1);
  EXPECT_EQ(s[6].touches, 1) << "an ended touch is seen for its frame";
  EXPECT_EQ(s[6].clicks, 1u);
  EXPECT_EQ(s[7].touches, 0);
  EXPECT_EQ(s[7].clicks, 0u);
}

TEST(InputMap, AnAxisNameIsAlsoAButtonOfItsKeys) {
  World world(WorldConfig{"tests/fixtures/app/content"});
  Input& in = world.input();
  InputEvent press;
  press.kind = InputEvent::Kind::KeyDown;
  press.name = "a";
  in.queue(press);
  in.newFrame();
  EXPECT_TRUE(in.getButtonDown("Horizontal"));
  EXPECT_TRUE(in.getButton("Horizontal"));
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1.0f);
  in.newFrame();
  EXPECT_FALSE(in.getButtonDown("Horizontal"));
  EXPECT_TRUE(in.getButton("Horizontal"));
}

TEST(InputMap, TheShippedMapLoadsWithTheGamesNames) {
  log::Capture logged;
  InputMap map;
  std::string problem;
  ASSERT_TRUE(map.load("content/input.json", problem)) << problem;
  EXPECT_TRUE(logged.lines().empty());
  for (const char* axis : {"Horizontal", "Vertical"}) EXPECT_TRUE(map.axes.contains(axis)) << axis;
  for (const char* button : {"Jump", "jump", "Fire1", "Fire3"})
    EXPECT_TRUE(map.buttons.contains(button)) << button;
}

TEST(InputScript, FocusAndPauseLinesReachTheWorld) {
  log::Capture logged;
  InputScript script = InputScript::parse(
      "{\"frame\": 2, \"focus\": false}\n{\"frame\": 3, \"pause\": true}\n{\"frame\": 4, \"focus\": true}\n"
      "{\"frame\": 4, \"pause\": false}\n{\"frame\": 5, \"focus\": \"no\"}\n",
      "s.jsonl");
  EXPECT_EQ(script.size(), 4u);
  EXPECT_TRUE(logged.contains("s.jsonl:5: needs one of"));
  World world;
  std::vector<std::pair<bool, bool>> states;  // (focused, paused) after each frame
  for (int64_t frame = 1; frame <= 4; ++frame) {
    script.feed(frame, world.input());
    world.step(1.0f / 60);
    states.emplace_back(world.applicationFocused(), world.applicationPaused());
  }
  EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{
                        {true, false}, {false, false}, {false, true}, {true, false}}));
  EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST(InputScript, BrokenLinesAreLoggedAndSkipped) {
  log::Capture logged;
  InputScript script = InputScript::parse(
      "{\"frame\": 1, \"press\": \"a\"}\nnot json\n{\"press\": \"b\"}\n{\"frame\": 2, \"jump\": true}\n"
      "{\"frame\": 2, \"touch\": [1, 2], \"phase\": \"wiggle\"}\n"
      "{\"frame\": 2, \"touch\": [1, 2], \"finger\": \"x\"}\n"
      "{\"frame\": 2, \"touch\": [1, 2], \"phase\": 5}\n"
      "{\"frame\": 1e30, \"press\": \"a\"}\n"
      "{\"frame\": 3, \"axis\": \"Horizontal\", \"value\": 1e300}\n"  // beyond a float
      "{\"frame\": 3, \"touch\": [1, -1e39]}\n",
      "s.jsonl");
  EXPECT_EQ(script.size(), 1u);
  EXPECT_TRUE(logged.contains("s.jsonl:9: \"value\" is out of range"));
  EXPECT_TRUE(logged.contains("s.jsonl:10: \"touch\" is out of range"));
  EXPECT_TRUE(logged.contains("s.jsonl:6: \"finger\" must be a whole number"));
  EXPECT_TRUE(logged.contains("s.jsonl:7: unknown touch phase"));
  EXPECT_TRUE(logged.contains("s.jsonl:8: needs \"frame\""));
  EXPECT_TRUE(logged.contains("s.jsonl:2: not a JSON object"));
  EXPECT_TRUE(logged.contains("s.jsonl:3: needs \"frame\""));
  EXPECT_TRUE(logged.contains("s.jsonl:4: needs one of"));
  EXPECT_TRUE(logged.contains("s.jsonl:5: unknown touch phase"));
}

}  // namespace
}  // namespace sd
