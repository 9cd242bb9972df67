/*
 * Exercises the Animation component, which has no state machine: clips are added by name, and
 * play, crossFade and playQueued decide which of them run. Each clip has a state with its own
 * layer, speed, wrap mode, time and weight, and the tests change these fields directly before
 * playing. Layers decide what a play call stops, while the queue looks across all layers. Starting
 * and stopping by call shows at once; clip ends, fades and queued starts need a stepped frame.
 */
#include "animation_fixture.hpp"
#include "platform/core/scene_manager.hpp"

namespace sd::test {
namespace {

class LegacyAnimationTest : public AnimationTest {
 protected:
  // idle and walk loop; jump, roll and hurt play once.
  Animation& model() {
    auto& a = world.createObject("Model").addComponent<Animation>();
    a.addClip({"idle", 2, true});
    a.addClip({"walk", 1, true});
    a.addClip({"jump", 1, false});
    a.addClip({"roll", 0.5f, false});
    a.addClip({"hurt", 0.5f, false});
    return a;
  }
};

// Seven frames bring the one-second jump to 0.875 s and the eighth to its end, where it stops
// without a call. Walk runs for 2.5 s, two and a half passes, and keeps playing.
TEST_F(LegacyAnimationTest, AClipThatDoesNotLoopStopsAtItsEnd) {
  Animation& a = model();
  ASSERT_TRUE(a.play("jump"));
  frames(7);
  EXPECT_TRUE(a.isPlaying("jump"));
  frames(1);
  EXPECT_FALSE(a.isPlaying("jump"));
  EXPECT_FALSE(a.isPlaying());
  a.play("walk");
  frames(20);
  EXPECT_TRUE(a.isPlaying("walk"));
}

TEST_F(LegacyAnimationTest, WrapModes) {
  // Position is the time folded into the clip, and differs from the time played once that passes 1
  // s. After 10 frames (1.25 s) Loop gives 0.25 and PingPong, on its way back, 2 - 1.25 = 0.75;
  // after 18 frames (2.25 s) PingPong runs forward again at 0.25. Once stops and returns to 0,
  // while ClampForever stays at 1 and still counts as playing.
  struct Case {
    WrapMode mode;
    int frames;
    float position;  // seconds into the 1 s clip
    bool playing;
  };
  const Case cases[] = {
      {WrapMode::Once, 4, 0.5f, true},       {WrapMode::Once, 10, 0, false},
      {WrapMode::Loop, 10, 0.25f, true},     {WrapMode::PingPong, 10, 0.75f, true},
      {WrapMode::PingPong, 18, 0.25f, true}, {WrapMode::ClampForever, 12, 1, true},
  };
  for (const Case& c : cases) {
    Animation& a = model();
    a.state("jump")->wrapMode = c.mode;
    a.play("jump");
    frames(c.frames);
    EXPECT_FLOAT_EQ(a.state("jump")->position(), c.position)
        << static_cast<int>(c.mode) << " after " << c.frames;
    EXPECT_EQ(a.isPlaying("jump"), c.playing) << static_cast<int>(c.mode) << " after " << c.frames;
  }
}

TEST_F(LegacyAnimationTest, PlayStopsOnlyTheClipsOfItsLayer) {
  Animation& a = model();
  // Moves hurt away from the layer that idle and walk share, so that playing either of them leaves
  // it alone.
  a.state("hurt")->layer = 5;
  a.play("idle");
  frames(2);
  a.play("hurt");
  EXPECT_TRUE(a.isPlaying("idle")) << "another layer";
  a.play("idle");
  EXPECT_FLOAT_EQ(a.state("idle")->time, 0.25f) << "playing a clip that plays does not rewind it";
  a.play("walk");
  EXPECT_FALSE(a.isPlaying("idle"));
  EXPECT_TRUE(a.isPlaying("hurt"));
  EXPECT_FLOAT_EQ(a.state("walk")->weight(), 1);
}

// PlayNow differs from play in two ways: it stops no other clip, and it rewinds a clip that is
// already playing.
TEST_F(LegacyAnimationTest, QueuedPlayNowRestartsOverWhatPlays) {
  Animation& a = model();
  a.play("idle");
  a.state("roll")->layer = 18;
  a.state("roll")->speed = 2;
  ASSERT_TRUE(a.playQueued("roll", QueueMode::PlayNow));
  EXPECT_TRUE(a.isPlaying("roll"));
  EXPECT_TRUE(a.isPlaying("idle")) << "play-now stops nothing";
  frames(1);
  a.playQueued("roll", QueueMode::PlayNow);
  EXPECT_FLOAT_EQ(a.state("roll")->time, 0) << "a second play-now starts the clip again";
  // Counted from the restart, each frame adds 0.125 * 2 = 0.25 s, so the 0.5 s clip is half done
  // here and over after the next frame. Without the rewind it would have ended here.
  frames(1);
  EXPECT_TRUE(a.isPlaying("roll"));
  frames(1);
  EXPECT_FALSE(a.isPlaying("roll")) << "the half-second clip lasts a quarter second at speed 2";
  EXPECT_TRUE(a.isPlaying("idle"));
}

TEST_F(LegacyAnimationTest, QueuedCompleteOthersWaitsForEverythingElse) {
  Animation& a = model();
  // On a layer of its own, jump can start later without stopping walk, so the explicit stop below
  // is what ends the loop.
  a.state("jump")->layer = 1;
  a.state("hurt")->layer = 3;
  a.play("walk");
  a.play("hurt");
  a.playQueued("roll");
  EXPECT_FALSE(a.isPlaying("roll"));
  // Hurt ends after four of these frames; from then on walk alone holds the queue back.
  frames(8);
  EXPECT_FALSE(a.isPlaying("roll")) << "walk loops, so the queue waits";
  a.play("jump");
  a.stop("walk");
  frames(1);
  EXPECT_FALSE(a.isPlaying("roll")) << "jump still plays";
  // With the frame above this makes eight, the whole of jump. Roll starts within that last frame
  // but gains no time from it, hence the 0 below.
  frames(7);
  EXPECT_FALSE(a.isPlaying("jump"));
  EXPECT_TRUE(a.isPlaying("roll")) << "starts in the frame the last clip ends";
  EXPECT_FLOAT_EQ(a.state("roll")->time, 0);

  a.playQueued("idle");
  // Called without a name, stop ends every clip. If the queue survived, idle would start in the
  // next frame, since nothing else would be playing.
  a.stop();
  frames(1);
  EXPECT_FALSE(a.isPlaying()) << "stop empties the queue";
}

TEST_F(LegacyAnimationTest, CrossFade) {
  Animation& a = model();
  a.play("idle");
  a.crossFade("walk", 0.5f);
  // Two of four frames are half of the fade, so the weights cross at 0.5. The outgoing clip stops
  // only when the fade is complete.
  frames(2);
  EXPECT_FLOAT_EQ(a.state("walk")->weight(), 0.5f);
  EXPECT_FLOAT_EQ(a.state("idle")->weight(), 0.5f);
  EXPECT_TRUE(a.isPlaying("idle")) << "a clip fading out still plays";
  frames(2);
  EXPECT_FALSE(a.isPlaying("idle"));
  EXPECT_FLOAT_EQ(a.state("walk")->weight(), 1);

  // Airborne: the jump is asked for every frame and holds its last frame.
  a.state("jump")->wrapMode = WrapMode::ClampForever;
  // Asking again must restart neither the clip nor the fade. Otherwise jump would never get past
  // its first frame and walk would never fade out. The 0.3 s fade is over in the third frame, and
  // the 2 s in total take jump well past its end.
  for (int i = 0; i < 16; ++i) {
    a.crossFade("jump", 0.3f);
    frames(1);
  }
  EXPECT_TRUE(a.isPlaying("jump"));
  EXPECT_FLOAT_EQ(a.state("jump")->position(), 1);
  EXPECT_FALSE(a.isPlaying("walk"));
}

// A bad name is answered with false or nullptr and one log line, however many calls use it. The
// second line comes from addClip, which rejects a length of 0.
TEST_F(LegacyAnimationTest, UnknownClipsLogOnce) {
  Animation& a = model();
  log::Capture log;
  EXPECT_FALSE(a.play("fly"));
  EXPECT_FALSE(a.crossFade("fly", 0.2f));
  EXPECT_FALSE(a.playQueued("fly", QueueMode::PlayNow));
  EXPECT_EQ(a.state("fly"), nullptr);
  EXPECT_FALSE(a.isPlaying("fly"));
  a.addClip({"slide", 0, false});
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("object 'Model': its Animation has no clip 'fly'"));
  EXPECT_TRUE(log.contains("clip 'slide' needs a positive length"));
}

// Builds one object from a clip set plus a list, and one from a clip defined in place. The set's
// third entry is faulty and costs one log line, but its other clips still load: jump and idle come
// from the set, wave from the list, and walk, present in both, takes the list's 1.5 s.
TEST_F(LegacyAnimationTest, SceneFile) {
  world.content().addDocument("scenes/Park.json", Json::parse(R"({"objects": [
    {"id": 1, "name": "demon", "components": [{"type": "Animation", "fields": {
      "clipSet": "creature",
      "clips": [{"name": "walk", "length": 1.5, "loop": true}, {"name": "wave", "length": 1}],
      "clip": "idle"}}]},
    {"id": 2, "name": "sign", "components": [{"type": "Animation", "fields": {
      "clip": {"name": "swing", "length": 2, "loop": true}, "playAutomatically": false}}]}
  ]})"));
  log::Capture log;
  ASSERT_TRUE(world.scenes().loadNow("Park"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("creature.json: clip #3: clip 'broken' needs a positive length"));
  Animation* demon = world.find("demon")->getComponent<Animation>();
  EXPECT_TRUE(demon->isPlaying("idle")) << "the default clip plays automatically";
  EXPECT_FLOAT_EQ(demon->state("walk")->length(), 1.5f) << "the clips list replaces the set's definition";
  EXPECT_TRUE(demon->state("jump") && demon->state("wave"));
  Animation* sign = world.find("sign")->getComponent<Animation>();
  EXPECT_FALSE(sign->isPlaying());
  // Without a name, play starts the default clip, which playAutomatically had left idle.
  EXPECT_TRUE(sign->play());
  EXPECT_TRUE(sign->isPlaying("swing")) << "a default clip defined in place";
}

}  // namespace
}  // namespace sd::test
