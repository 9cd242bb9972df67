/*
 * Drives AudioSource and Audio through a world stepped by hand and compares the result with what
 * the headless backend recorded. The backend offers two views: plays() keeps a record of each
 * started sound, while a voice exists only as long as its sound does and is looked up by the index
 * of its record. Starting, pausing and stopping show in the backend at once, but a changed volume,
 * mute or position reaches a running voice in the next step, so tests change a field, step, then
 * read. The placed-sound tests add a listener and check gain and pan against distances worked out
 * by hand.
 */
#include "platform/audio/audio.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

// Frames of 1/8 s: "click" (0.25 s) lasts two frames, "theme" (2 s) sixteen.
constexpr float kFrame = 0.125f;

// Runs an action in the update of one chosen frame, as game code would.
class AtFrame : public Component {
 public:
  // Matched against frameCount, which reads 1 during the first step; a frame that has already
  // passed is not matched any more.
  uint64_t frame = 0;
  std::function<void()> action;

 protected:
  void update() override {
    if (time().frameCount == frame) action();
  }
};

class AudioTest : public ::testing::Test {
 protected:
  // The order of these three members matters: audio is created in world, and heard is bound to
  // what audio.recording() points at.
  World world{WorldConfig{"tests/fixtures/audio"}};
  Audio& audio = world.addSystem<Audio>(world);
  const HeadlessAudioBackend& heard = *audio.recording();

  AudioSource& source(const std::string& name = "Radio", const std::string& clip = "theme") {
    auto& s = world.createObject(name).addComponent<AudioSource>();
    // Cleared before the first step, so the backend's records hold only the sounds a test asks
    // for.
    s.playOnAwake = false;
    s.clip = AudioClip{clip};
    return s;
  }
  // The action runs inside a later frames() call, so whatever it captures by reference must still
  // be alive then.
  void at(uint64_t frame, std::function<void()> action) {
    auto& c = world.createObject("script").addComponent<AtFrame>();
    c.frame = frame;
    c.action = std::move(action);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
};

TEST_F(AudioTest, PlayIsRecordedWithItsFrameAndLastsTheClip) {
  GameObject& street = world.createObject("Street");
  AudioSource& radio = source();
  radio.gameObject().transform().setParent(&street.transform());
  radio.volume = 0.5f;
  at(3, [&] { radio.play(); });
  frames(3);
  ASSERT_EQ(heard.plays().size(), 1u);
  const AudioPlayRecord& r = heard.plays()[0];
  EXPECT_EQ(r.source, "Street/Radio");
  EXPECT_EQ(r.clip, "theme");
  EXPECT_FLOAT_EQ(r.volume, 0.5f);
  EXPECT_FALSE(r.oneShot);
  EXPECT_FALSE(r.loop);
  EXPECT_EQ(r.frame, 3u);
  EXPECT_DOUBLE_EQ(r.time, 3 * kFrame);
  // The frame of the start counts as the first of the clip's sixteen, so the clip covers frames 3
  // to 18. These 14 steps end with frame 17, and the single step after them finishes the clip.
  frames(14);
  EXPECT_TRUE(radio.isPlaying());
  frames(1);
  EXPECT_FALSE(radio.isPlaying()) << "two seconds after its start";
  // The voice is gone once the clip has ended, while its record stays in plays().
  EXPECT_EQ(heard.voiceOf(0), nullptr);

  radio.play();
  frames(4);
  radio.play();
  EXPECT_EQ(heard.plays().size(), 3u);
  EXPECT_EQ(heard.voiceCount(), 1u) << "playing again restarts the clip";
  // Nineteen frames have passed since the first of these two plays, more than the sixteen of the
  // clip, so it can only still sound if the second play started it from the beginning.
  frames(15);
  EXPECT_TRUE(radio.isPlaying());
}

TEST_F(AudioTest, OneShotsPlayAtTheirVolumeOverTheClip) {
  struct Case {
    float volume, scale, heard;
  };
  // The volume heard is the source's volume times the scale, limited to 1: 0.8 x 0.5 gives 0.4,
  // and 0.5 x 3 = 1.5 is heard at 1. A scale of 0 still leaves a record.
  const Case cases[] = {{1, 0.7f, 0.7f}, {0.8f, 0.5f, 0.4f}, {0.5f, 3, 1}, {1, 0, 0}};
  for (const Case& c : cases) {
    AudioSource& s = source("Hero");
    s.volume = c.volume;
    s.playOneShot(AudioClip{"click"}, c.scale);
    const AudioPlayRecord& r = heard.plays().back();
    EXPECT_TRUE(r.oneShot);
    EXPECT_EQ(r.clip, "click");
    EXPECT_FLOAT_EQ(r.volume, c.heard) << c.volume << " x " << c.scale;
  }

  AudioSource& s = source("Hero");
  s.play();
  s.playOneShot(AudioClip{"click"});
  s.playOneShot(AudioClip{"click"});
  // No step has run yet, so the four clicks of the loop still sound: 4 + 1 clip + 2 one-shots = 7.
  // Two frames later the clicks are over and the clip is left.
  EXPECT_EQ(heard.voiceCount(), 3u + std::size(cases)) << "one-shots overlap each other and the clip";
  frames(2);
  EXPECT_EQ(heard.voiceCount(), 1u);
  EXPECT_TRUE(s.isPlaying()) << "the clip goes on; one-shots do not count as playing";
}

TEST_F(AudioTest, MuteAndListenerVolume) {
  AudioSource& cam = source("Maincam");
  cam.mute = true;
  cam.volume = 0.8f;
  cam.play();
  // The long clip serves as the one-shot here, because a click would be over after the two frames
  // that pass before its voice is read.
  cam.playOneShot(AudioClip{"theme"});
  EXPECT_FLOAT_EQ(heard.plays()[0].volume, 0);
  EXPECT_FLOAT_EQ(heard.plays()[1].volume, 0);
  frames(1);
  EXPECT_TRUE(cam.isPlaying()) << "a muted source plays on, silently";
  cam.mute = false;
  frames(1);
  ASSERT_TRUE(heard.voiceOf(0) && heard.voiceOf(1));
  EXPECT_FLOAT_EQ(heard.voiceOf(0)->gain, 0.8f) << "unmuting is heard from the next frame update";
  EXPECT_FLOAT_EQ(heard.voiceOf(1)->gain, 0.8f);
  audio.setListenerVolume(0.5f);
  cam.volume = 1;
  frames(1);
  EXPECT_FLOAT_EQ(heard.voiceOf(0)->gain, 0.5f);
  cam.playOneShot(AudioClip{"click"}, 0.5f);
  // The record holds the final gain with the listener's share included: volume 1 x scale 0.5 x
  // listener 0.5 = 0.25.
  EXPECT_FLOAT_EQ(heard.plays().back().volume, 0.25f);
}

TEST_F(AudioTest, ADisabledSourceIsSilent) {
  AudioSource& off = source("Off");
  off.setEnabled(false);
  AudioSource& hidden = source("Hidden");
  hidden.gameObject().setActive(false);
  log::Capture log;
  off.play();
  off.play();
  off.playOneShot(AudioClip{"click"});
  hidden.play();
  EXPECT_TRUE(heard.plays().empty());
  // Four refused calls leave two lines: each source reports once, and play and playOneShot share
  // that one report.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("object 'Off': a disabled AudioSource cannot play"));
  EXPECT_TRUE(log.contains("object 'Hidden': a disabled AudioSource cannot play"));

  AudioSource& on = source("On");
  on.play();
  on.playOneShot(AudioClip{"click"});
  on.setEnabled(false);
  EXPECT_FALSE(on.isPlaying());
  EXPECT_EQ(heard.voiceCount(), 0u) << "disabling a source stops its clip and its one-shots";
  on.playOnAwake = true;
  // No step has run so far, so the source comes on in the second one, and its clip must start
  // within that same frame.
  at(2, [&] { on.setEnabled(true); });
  frames(2);
  EXPECT_TRUE(on.isPlaying()) << "playOnAwake starts the clip when the source is enabled again";
  EXPECT_EQ(heard.plays().back().frame, 2u);
}

TEST_F(AudioTest, PauseResumeAndStop) {
  AudioSource& s = source();
  s.play();
  s.playOneShot(AudioClip{"click"});
  frames(1);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  ASSERT_TRUE(heard.voiceOf(0) && heard.voiceOf(1));
  EXPECT_TRUE(heard.voiceOf(0)->paused && heard.voiceOf(1)->paused) << "one-shots pause with the clip";
  // Longer than either sound, so both voices survive only because paused time is not counted.
  frames(20);
  s.play();
  EXPECT_EQ(heard.plays().size(), 2u) << "play resumes a paused clip";
  EXPECT_TRUE(s.isPlaying());
  ASSERT_TRUE(heard.voiceOf(0));
  EXPECT_FALSE(heard.voiceOf(0)->paused);
  // One frame was played before the pause. These 14 bring it to 15 of 16, and the next step ends
  // the clip.
  frames(14);
  EXPECT_TRUE(s.isPlaying());
  frames(1);
  EXPECT_FALSE(s.isPlaying()) << "the time paused did not count";

  s.play();
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  // Checked without a step in between: stop takes the voice away at once.
  EXPECT_EQ(heard.voiceCount(), 0u);
}

TEST_F(AudioTest, Looping) {
  AudioSource& s = source();
  s.loop = true;
  s.play();
  // 40 frames are 5 s, or two and a half passes of the 2 s clip, and the repeats add no further
  // records.
  frames(40);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(heard.plays().size(), 1u);
  EXPECT_TRUE(heard.plays()[0].loop);
  // The 5 s already played exceed the clip's length, so the end must be measured within the
  // current pass; otherwise the sound would break off here.
  s.loop = false;
  frames(3);  // 43 frames: 5.375 s, the third pass ends at 6 s
  EXPECT_TRUE(s.isPlaying());
  // These bring the total to 48 frames, 6 s, where the third pass ends.
  frames(5);
  EXPECT_FALSE(s.isPlaying()) << "clearing loop ends the clip at the end of its pass";
}

TEST_F(AudioTest, SoundsRunOnTheUnscaledClockAndStopWithTheListener) {
  AudioSource& s = source();
  world.time().timeScale = 0;
  s.play();
  // Sixteen frames are the whole clip, and with timeScale at 0 they add nothing to the game time.
  // That is why the next record carries a time of two frames and not of eighteen.
  frames(16);
  EXPECT_FALSE(s.isPlaying()) << "a paused game does not hold sounds";

  world.time().timeScale = 1;
  frames(2);
  s.play();
  EXPECT_DOUBLE_EQ(heard.plays().back().time, 2 * kFrame) << "records carry the scaled game time";
  audio.setListenerPaused(true);
  ASSERT_TRUE(heard.voiceOf(1));
  EXPECT_TRUE(heard.voiceOf(1)->paused);
  s.playOneShot(AudioClip{"click"});
  ASSERT_TRUE(heard.voiceOf(2));
  EXPECT_TRUE(heard.voiceOf(2)->paused) << "what starts under a paused listener waits too";
  frames(40);
  // A paused listener leaves isPlaying true, unlike pause() on the source itself.
  EXPECT_TRUE(s.isPlaying());
  audio.setListenerPaused(false);
  // The held click has its full two frames left and ends here, while the clip started before it
  // has 14 of its 16 still to go.
  frames(2);
  EXPECT_EQ(heard.voiceOf(2), nullptr);
  EXPECT_TRUE(s.isPlaying());
  ASSERT_TRUE(heard.voiceOf(1));
  EXPECT_FALSE(heard.voiceOf(1)->paused);
}

TEST_F(AudioTest, TheListenerStaysHeldWhileAnyReasonHoldsIt) {
  AudioSource& s = source();
  frames(1);
  s.play();
  ASSERT_TRUE(heard.voiceOf(0));
  audio.setListenerPaused(true, Audio::Hold::Menu);  // the pause menu opens
  audio.setListenerPaused(true);                     // and the window goes to the background
  // Without a reason given, the call works on a default one that is separate from Menu, so this
  // release leaves the menu's hold in place.
  audio.setListenerPaused(false);                    // the window comes back, the menu is open
  EXPECT_TRUE(audio.listenerPaused());
  EXPECT_TRUE(heard.voiceOf(0)->paused);
  // The last hold is gone, and the voice runs again within the call, without a step.
  audio.setListenerPaused(false, Audio::Hold::Menu);
  EXPECT_FALSE(audio.listenerPaused());
  EXPECT_FALSE(heard.voiceOf(0)->paused);
  audio.setListenerPaused(false, Audio::Hold::Menu);  // a second release changes nothing
  EXPECT_FALSE(heard.voiceOf(0)->paused);
}

TEST_F(AudioTest, BadRequestsLogOnce) {
  AudioSource& a = source("A", "nope");
  AudioSource& b = source("B", "nope");
  AudioSource& none = source("C", "");
  log::Capture log;
  a.play();
  b.play();
  a.playOneShot(AudioClip{"nope"});
  none.play();
  none.play();
  none.playOneShot(AudioClip{});
  EXPECT_TRUE(heard.plays().empty());
  // Six calls leave two lines: the unknown clip is reported once, although two sources ask for it
  // three times, and the source without a clip reports once for its three requests.
  EXPECT_EQ(log.lines().size(), 2u) << fmt::format("{}", fmt::join(log.lines(), "\n"));
  EXPECT_TRUE(log.contains("audio clip 'nope' is not in tests/fixtures/audio/audio/clips.json"));
  EXPECT_TRUE(log.contains("object 'C': the AudioSource was asked to play without a clip"));

  World bare;
  // A second capture starts empty, so the lines logged above do not enter the count for the world
  // without an Audio system.
  log::Capture bareLog;
  auto& lonely = bare.createObject("Lonely").addComponent<AudioSource>();
  lonely.clip = AudioClip{"click"};
  lonely.play();
  lonely.play();
  EXPECT_EQ(bareLog.lines().size(), 1u);
  EXPECT_TRUE(bareLog.contains("object 'Lonely': the world has no audio service"));
}

TEST_F(AudioTest, BrokenClipListEntriesAreSkipped) {
  World w{WorldConfig{"tests/fixtures/audio/none"}};
  // An entry is either a plain length in seconds or an object with a length and an optional file.
  // 1e39 is a valid JSON number but lies above the largest float, about 3.4e38.
  w.content().addDocument("audio/clips.json", Json::parse(R"({
    "ok": 1, "negative": -1, "word": "long", "badFile": {"length": 1, "file": 3}, "defaultFile": {"length": 2},
    "aDay": 86400, "pastFloats": {"length": 1e39}, "tenMinutes": 600})"));
  Audio& a = w.addSystem<Audio>(w);
  log::Capture log;
  // The list is read at the first lookup and not when the system is added: the capture opens only
  // after addSystem, yet it holds the messages for all the bad entries.
  const AudioClipInfo* ok = a.clip("ok");
  ASSERT_TRUE(ok);
  // Without a "file" the name is built from the key, here "ok" with ".wav" added.
  EXPECT_EQ(ok->file, "ok.wav");
  EXPECT_FLOAT_EQ(a.clip("defaultFile")->length, 2);
  // The upper limit is inclusive: 600 passes, 86400 does not.
  EXPECT_FLOAT_EQ(a.clip("tenMinutes")->length, 600);
  // One line for each rejected entry: negative, word, badFile, aDay and pastFloats.
  EXPECT_EQ(log.lines().size(), 5u) << fmt::format("{}", fmt::join(log.lines(), "\n"));
  EXPECT_TRUE(log.contains("clip 'aDay' needs a positive length in seconds, at most 600"));
  EXPECT_TRUE(log.contains("clip 'pastFloats' needs a positive length"));
  EXPECT_TRUE(log.contains("clip 'negative' needs a positive length"));
  EXPECT_TRUE(log.contains("clip 'word' needs a positive length"));
  EXPECT_TRUE(log.contains("clip 'badFile': \"file\" must be a path"));
  EXPECT_FALSE(a.clip("badFile"));
}

TEST_F(AudioTest, SceneSourcesPlayOnAwake) {
  world.content().addDocument("scenes/Menu.json", Json::parse(R"({"objects": [
    {"id": 1, "name": "Maincam", "components": [
      {"type": "AudioSource", "fields": {"clip": "theme", "volume": 0.6, "loop": true}}]},
    {"id": 2, "name": "Button", "components": [
      {"type": "AudioSource", "fields": {"clip": "click", "playOnAwake": false}}]},
    {"id": 3, "name": "Off", "components": [{"type": "AudioSource", "enabled": false, "fields": {"clip": "click"}}]},
    {"id": 4, "name": "Later", "active": false, "components": [{"type": "AudioSource", "fields": {"clip": "click"}}]}
  ]})"));
  ASSERT_TRUE(world.scenes().loadNow("Menu"));
  // Loading alone starts the sound, before any step. Button has playOnAwake off, Off is a disabled
  // component and Later sits on an inactive object, so those three stay silent.
  ASSERT_EQ(heard.plays().size(), 1u);
  EXPECT_EQ(heard.plays()[0].source, "Maincam");
  EXPECT_FLOAT_EQ(heard.plays()[0].volume, 0.6f);
  EXPECT_TRUE(heard.plays()[0].loop);
  GameObject* later = world.findByPath("Later");
  // Later's fields do not mention playOnAwake, so this start also shows that it is on by default.
  // The pointer is captured by value, and the object must still exist in frame 5.
  at(5, [later] { later->setActive(true); });
  frames(5);
  ASSERT_EQ(heard.plays().size(), 2u);
  EXPECT_EQ(heard.plays()[1].source, "Later");
  EXPECT_EQ(heard.plays()[1].frame, 5u);
}

// --- placed sounds -------------------------------------------------------------------------------

// A listener at the origin looking along +Z (its right is +X), and a looping placed source.
class PlacedSoundTest : public AudioTest {
 protected:
  GameObject& ears = world.createObject("Ears");
  AudioListener& listener = ears.addComponent<AudioListener>();

  // With these distances the linear gain is (20 - d) / 18 between 2 m and 20 m, so 11 m gives 9/18
  // = 0.5. Inside this function the parameter hides the at() helper of the base class.
  AudioSource& placed(Vec3 at, AudioRolloffMode mode = AudioRolloffMode::Linear, float blend = 1) {
    AudioSource& s = source("Engine");
    s.loop = true;
    s.spatialBlend = blend;
    s.minDistance = 2;
    s.maxDistance = 20;
    s.rolloffMode = mode;
    s.transform().setPosition(at);
    return s;
  }
  // The gain and pan the backend has for the source's voice now.
  const HeadlessAudioBackend::Voice& voice() {
    // Static because a reference to it is returned: when the voice is gone, the test fails at the
    // check but goes on with this default voice instead of following a null pointer.
    static const HeadlessAudioBackend::Voice none;
    // Looks at the newest record only, so a test needs at least one play before it calls voice().
    const HeadlessAudioBackend::Voice* v = heard.voiceOf(heard.plays().size() - 1);
    EXPECT_TRUE(v) << "the last voice started still sounds";
    return v ? *v : none;
  }
};

TEST_F(PlacedSoundTest, TheGainFallsWithDistanceAsTheRolloffSays) {
  using enum AudioRolloffMode;
  // The blend mixes between full gain and the rolloff's gain: 1 - blend x (1 - rolloff). Linear at
  // 20 m with blend 0.5 gives 1 - 0.5 x 1 = 0.5.
  struct Case {
    AudioRolloffMode mode;
    float blend, distance, gain;
  };
  const Case cases[] = {
      // Linear: full up to minDistance (2 m), silent from maxDistance (20 m).
      {Linear, 1, 0, 1},
      {Linear, 1, 2, 1},
      {Linear, 1, 11, 0.5f},
      {Linear, 1, 20, 0},
      {Linear, 1, 300, 0},
      // Logarithmic: minDistance / distance, no lower beyond maxDistance.
      {Logarithmic, 1, 1, 1},
      {Logarithmic, 1, 4, 0.5f},
      {Logarithmic, 1, 10, 0.2f},
      {Logarithmic, 1, 20, 0.1f},
      {Logarithmic, 1, 400, 0.1f},
      // Half placed: half the fall; unplaced: none.
      {Linear, 0.5f, 20, 0.5f},
      {Linear, 0, 300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.mode == Linear ? "Linear" : "Logarithmic") << ", blend "
                                      << c.blend << ", " << c.distance << " m");
    AudioSource& s = placed({0, 0, c.distance}, c.mode, c.blend);
    s.volume = 0.8f;
    s.play();
    // Read before any step, so the distance must already be applied when the sound starts;
    // otherwise a far source would be loud for its first frame.
    EXPECT_NEAR(heard.plays().back().volume, 0.8f * c.gain, 1e-5f) << "heard so from its start";
    frames(1);
    EXPECT_NEAR(voice().gain, 0.8f * c.gain, 1e-5f);
    EXPECT_NEAR(voice().pan, 0, 1e-5f) << "straight ahead";
    s.stop();
  }
}

TEST_F(PlacedSoundTest, TheGainFollowsTheListenerAndTheSourceFrameByFrame) {
  AudioSource& s = placed({0, 0, 2});
  s.play();
  // The listener walks away along -Z at 4 m a frame: 2 m, 6 m, ... 22 m from the source.
  float last = 2;
  // The gains are 14/18, 10/18, 6/18, 2/18 and 0. The starting value of 2 lies above any of them,
  // so the first comparison holds too.
  for (int i = 1; i <= 5; ++i) {
    ears.transform().setPosition({0, 0, -4.0f * static_cast<float>(i)});
    frames(1);
    EXPECT_LT(voice().gain, last) << "frame " << i << ": quieter with every step away";
    last = voice().gain;
  }
  EXPECT_EQ(voice().gain, 0) << "22 m away: past maxDistance";
  EXPECT_TRUE(s.isPlaying()) << "out of earshot, the source goes on playing";
  s.transform().setPosition({0, 0, -9});  // the source comes after the listener: 11 m
  frames(1);
  EXPECT_NEAR(voice().gain, 0.5f, 1e-5f);
  audio.setListenerVolume(0.5f);
  s.mute = true;
  frames(1);
  EXPECT_EQ(voice().gain, 0) << "muted, wherever it stands";
  s.mute = false;
  frames(1);
  // 11 m gives 0.5, and the listener volume halves it to 0.25.
  EXPECT_NEAR(voice().gain, 0.25f, 1e-5f) << "the listener volume on top of the fall";
}

TEST_F(PlacedSoundTest, APlacedSoundPansToTheSideItStandsOn) {
  // The pan is the sideways part of the unit direction to the source, seen in the listener's own
  // axes, times the blend. For (3, 0, 3) that is 3 / sqrt(18) = 0.70711. A source at the listener
  // has no direction and stays in the middle.
  struct Case {
    Vec3 at;
    float listenerYaw, blend, pan;
    const char* what;
  };
  const Case cases[] = {
      {{5, 0, 0}, 0, 1, 1, "on the right"},
      {{-5, 0, 0}, 0, 1, -1, "on the left"},
      {{0, 0, -5}, 0, 1, 0, "behind"},
      {{0, 3, 0}, 0, 1, 0, "overhead"},
      {{3, 0, 3}, 0, 1, 0.70711f, "ahead on the right"},
      {{5, 0, 0}, 180, 1, -1, "on the right of a listener turned about"},
      {{5, 0, 0}, 90, 1, 0, "ahead of a listener turned right"},
      {{5, 0, 0}, 0, 0.5f, 0.5f, "half placed"},
      {{5, 0, 0}, 0, 0, 0, "unplaced"},
      {{0, 0, 0}, 0, 1, 0, "at the listener"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ears.transform().setRotation(Quat::euler(0, c.listenerYaw, 0));
    AudioSource& s = placed(c.at, AudioRolloffMode::Linear, c.blend);
    s.play();
    frames(1);
    EXPECT_NEAR(voice().pan, c.pan, 1e-4f);
    s.stop();
  }
}

TEST_F(PlacedSoundTest, TheListenerEnabledLastIsHeardThrough) {
  AudioSource& s = placed({0, 0, 1});
  GameObject& far = world.createObject("FarEars");
  far.transform().setPosition({100, 0, 0});
  AudioListener& farListener = far.addComponent<AudioListener>();
  s.play();
  EXPECT_EQ(heard.plays().back().volume, 0) << "heard from the listener enabled last, 100 m away";
  // The source is 1 m from the first listener, inside minDistance, so its gain is full again.
  farListener.setEnabled(false);
  frames(1);
  EXPECT_EQ(voice().gain, 1) << "back to the first listener, beside the source";
  listener.setEnabled(false);
  // Moved only after it was disabled: if its position were still read, the source would be 499 m
  // away and silent.
  ears.transform().setPosition({0, 0, 500});
  frames(1);
  EXPECT_EQ(voice().gain, 1) << "with no listener on, heard from where the last one was";
  farListener.setEnabled(true);
  frames(1);
  EXPECT_EQ(voice().gain, 0);
}

TEST_F(AudioTest, BeforeAnyListenerPlacedSoundsAreHeardUnplaced) {
  AudioSource& s = source("FarAway");
  s.spatialBlend = 1;
  s.rolloffMode = AudioRolloffMode::Linear;
  s.maxDistance = 10;
  s.transform().setPosition({1000, 0, 0});
  s.play();
  frames(1);
  ASSERT_TRUE(heard.voiceOf(0));
  // At 1000 m with a maxDistance of 10 the linear rolloff would give 0; full gain shows that no
  // distance is applied before a listener has existed.
  EXPECT_EQ(heard.voiceOf(0)->gain, 1);
  EXPECT_EQ(heard.voiceOf(0)->pan, 0);
}

TEST_F(AudioTest, SceneFilesPlaceASourceByItsFieldNames) {
  world.content().addDocument("scenes/Street.json", Json::parse(R"({"objects": [
    {"id": 1, "name": "Camera", "components": [{"type": "AudioListener"}]},
    {"id": 2, "name": "Car", "position": [-11, 0, 0], "components": [
      {"type": "AudioSource", "fields": {"clip": "theme", "loop": true, "spatialBlend": 1,
       "minDistance": 2, "maxDistance": 20, "rolloffMode": "Linear"}}]}
  ]})"));
  ASSERT_TRUE(world.scenes().loadNow("Street"));
  frames(1);
  ASSERT_TRUE(heard.voiceOf(0));
  // The camera has no position in the file and stands at the origin, so the car is 11 m to its
  // left: (20 - 11) / 18 = 0.5, with the pan fully left.
  EXPECT_NEAR(heard.voiceOf(0)->gain, 0.5f, 1e-5f);
  EXPECT_NEAR(heard.voiceOf(0)->pan, -1, 1e-5f);
}

}  // namespace
}  // namespace sd
