/*
 * Checks the path an input script takes: text is parsed line by line into events, feed queues the
 * events of one frame, and the following world step applies them so that components can read keys,
 * axes, touches and clicks. Feeding has to come before the step of the same frame. Recording runs
 * the other way, from event lists to a file that the parser must turn back into equal events. Bad
 * lines are expected to be logged with their line number and dropped, so several tests capture the
 * log. Content is found by relative path, which ties the tests to their working directory.
 */
#include "app/input_script.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/input_recorder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

// Samples the input every frame.
class InputProbe : public Component {
 public:
  // The down and up flags and the click count hold for one frame, so a step that is not sampled
  // would lose them; the held flag and the axis value persist between steps.
  struct Sample {
    float horizontal;
    bool jumpHeld, jumpDown, jumpUp, f9Down;
    int touches;
    size_t clicks;
  };
  std::vector<Sample> samples;

 protected:
  // Runs inside world.step, so a sample shows the input after that frame's events were applied.
  // With frames counted from 1, samples[i] belongs to frame i + 1.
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
  // Ten lines of text give nine events, because the comment line is passed over without counting.
  EXPECT_EQ(script.size(), 9u);
  // The text lists frame 4 before frame 3, so the loop also shows that events are chosen by frame
  // number and not by line order. It runs one frame past the last event to see the touch and the
  // click disappear.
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
  // Queueing alone changes nothing that the getters report; newFrame applies the event. No world
  // step is needed here, since the input is driven directly.
  in.queue(press);
  in.newFrame();
  EXPECT_TRUE(in.getButtonDown("Horizontal"));
  EXPECT_TRUE(in.getButton("Horizontal"));
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1.0f);
  // A second frame with an empty queue ends the down edge, but the key stays held because no
  // release was queued.
  in.newFrame();
  EXPECT_FALSE(in.getButtonDown("Horizontal"));
  EXPECT_TRUE(in.getButton("Horizontal"));
}

TEST(InputMap, TheShippedMapLoadsWithTheGamesNames) {
  log::Capture logged;
  InputMap map;
  std::string problem;
  // On failure the map's own explanation lands in problem and is printed with the assertion.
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
  // Five lines give four events: the fifth has a text where focus takes true or false, so it is
  // logged and dropped.
  EXPECT_EQ(script.size(), 4u);
  EXPECT_TRUE(logged.contains("s.jsonl:5: needs one of"));
  World world;
  std::vector<std::pair<bool, bool>> states;  // (focused, paused) after each frame
  for (int64_t frame = 1; frame <= 4; ++frame) {
    script.feed(frame, world.input());
    world.step(1.0f / 60);
    states.emplace_back(world.applicationFocused(), world.applicationPaused());
  }
  // Focus and pause are separate states. Frame 1 has no event, frame 2 loses focus, frame 3 adds
  // the pause, and frame 4 applies both of its lines, which brings the starting state back.
  EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{
                        {true, false}, {false, false}, {false, true}, {true, false}}));
  EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST(InputScript, BrokenLinesAreLoggedAndSkipped) {
  log::Capture logged;
  // Only the first of these ten lines is valid. The line numbers expected below count from 1 in
  // this joined text, so inserting or moving a line means renumbering the messages.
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

// What a recorder writes, a script reads back: every kind of event on its frame, the frame
// times (floats that decimal text would round are kept bit for bit), the last frame.
TEST(InputRecorder, ARecordingReadsBackAsTheSameEventsAndFrameTimes) {
  // The process id keeps test processes running at the same time from writing to one another's
  // recording.
  const auto file =
      std::filesystem::temp_directory_path() / ("stardom-rec-" + std::to_string(::getpid()) + ".jsonl");
  auto event = [](InputEvent::Kind kind, std::string name, float value = 0) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.value = value;
    return e;
  };
  InputEvent touch = event(InputEvent::Kind::Touch, "");
  touch.touch = {3, {640.25f, 359.1f}, {}, TouchPhase::Moved};
  // The click name holds quotes and a backslash, so it survives only if the recorder escapes it as
  // JSON, and 0.1 has no exact binary form, so its digits must be enough to restore the same
  // float.
  const std::vector<InputEvent> first = {event(InputEvent::Kind::KeyDown, "space"),
                                         event(InputEvent::Kind::Axis, "Horizontal", 0.1f), touch,
                                         event(InputEvent::Kind::Click, "Canvas/\"Odd\" name\\x")};
  const std::vector<InputEvent> third = {event(InputEvent::Kind::KeyUp, "space"),
                                         event(InputEvent::Kind::Focus, "", 0),
                                         event(InputEvent::Kind::Pause, "", 1)};
  // Frames 1 and 2 last equally long, so the recorder writes a time for frames 1 and 3 only: two
  // lines for three frames.
  const float dts[] = {1.0f / 60, 1.0f / 60, 0.0171234f};
  {
    // The recorder lives in its own scope, so it is finished and destroyed before the file is
    // opened for reading.
    auto rec = InputRecorder::open(file);
    ASSERT_TRUE(rec);
    const std::vector<InputEvent> none;
    // The first event of frame 3 was queued by the game itself: a replay queues it again.
    std::vector<InputEvent> withGame = third;
    withGame.insert(withGame.begin(), event(InputEvent::Kind::KeyDown, "j"));
    // The last argument is how many events at the front of the list came from the game and are
    // left out. Frame 3 passes 1, which drops the key j, so 4 + 0 + 3 = 7 events are written.
    rec->frame(1, dts[0], first, 0);
    rec->frame(2, dts[1], none, 0);
    rec->frame(3, dts[2], withGame, 1);
    ASSERT_TRUE(rec->finish(3));
  }
  std::ifstream in(file);
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  // Removed before the checks on the text, so that a failed one does not leave the file behind.
  std::filesystem::remove(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11)
      << text << "a comment, two frame times, seven events, the end";
  InputScript script = InputScript::parse(text, "rec");
  EXPECT_EQ(script.size(), 7u);
  EXPECT_EQ(script.endFrame(), 3);
  // Frame 2 has no line of its own and takes the time of frame 1. The fallback of 1 would show up
  // here if a frame time were missing.
  for (int64_t f = 1; f <= 3; ++f) EXPECT_EQ(script.frameTime(f, 1), dts[f - 1]) << "frame " << f;

  World world(WorldConfig{"tests/fixtures/app/content"});
  Input& input = world.input();
  // Fed without a step, so that the events are still in the queue and can be compared one by one,
  // in their recorded order.
  script.feed(1, input);
  ASSERT_EQ(input.queued().size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    const InputEvent& a = input.queued()[i];
    EXPECT_EQ(a.kind, first[i].kind);
    EXPECT_EQ(a.name, first[i].name);
    EXPECT_EQ(a.value, first[i].value);
  }
  EXPECT_EQ(input.queued()[2].touch.position.x, 640.25f);
  EXPECT_EQ(input.queued()[2].touch.position.y, 359.1f);
  EXPECT_EQ(input.queued()[2].touch.fingerId, 3);
  EXPECT_EQ(input.queued()[2].touch.phase, TouchPhase::Moved);
  // The step empties the queue; otherwise the events of frame 1 would be counted with those of
  // frame 3.
  world.step(dts[0]);
  script.feed(3, input);
  ASSERT_EQ(input.queued().size(), third.size()) << "the game's own event is not in the recording";
  EXPECT_EQ(input.queued()[1].kind, InputEvent::Kind::Focus);
  EXPECT_EQ(input.queued()[1].value, 0.0f);
  EXPECT_EQ(input.queued()[2].value, 1.0f);
}

TEST(InputScript, FrameTimesAndTheEndAreReadAndCheckedByLine) {
  log::Capture logged;
  // Frame 5 comes before frame 1 and end frame 9 before 4, so neither frame times nor the end may
  // depend on line order.
  InputScript script = InputScript::parse(
      "{\"frame\": 5, \"dt\": 0.02}\n{\"frame\": 1, \"dt\": 0.01}\n{\"frame\": 2, \"dt\": 0}\n"
      "{\"frame\": 2, \"dt\": 2}\n{\"frame\": 2, \"dt\": \"x\"}\n{\"frame\": 9, \"end\": true}\n"
      "{\"frame\": 4, \"end\": true}\n{\"frame\": 4, \"end\": 1}\n",
      "t.jsonl");
  EXPECT_TRUE(logged.contains("t.jsonl:3: \"dt\" must be seconds above 0 and at most 1"));
  EXPECT_TRUE(logged.contains("t.jsonl:4: \"dt\" must be"));
  EXPECT_TRUE(logged.contains("t.jsonl:5: \"dt\" must be"));
  EXPECT_TRUE(logged.contains("t.jsonl:8: \"end\" must be true or false"));
  EXPECT_EQ(script.endFrame(), 9) << "the latest frame named counts";
  // A frame time holds until the next one named: 0.01 from frame 1 through 4, then 0.02 from frame
  // 5 on. The rejected lines for frame 2 leave no trace.
  const float expected[] = {0.01f, 0.01f, 0.01f, 0.01f, 0.02f, 0.02f};
  for (int64_t f = 1; f <= 6; ++f) EXPECT_EQ(script.frameTime(f, 0.5f), expected[f - 1]) << "frame " << f;
  EXPECT_EQ(InputScript::parse("", "e").frameTime(1, 0.5f), 0.5f) << "no frame times: the run's own";
}

}  // namespace
}  // namespace sd
