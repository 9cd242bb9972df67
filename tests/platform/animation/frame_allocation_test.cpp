/*
 * Runs twenty animators and twenty legacy animations through 120 frames of mixed calls and checks
 * that neither the calls nor the service's update allocate memory.
 */
#include "animation_fixture.hpp"
#include "support/allocation_counter.hpp"

namespace sd::test {
namespace {

TEST_F(AnimationTest, TheFrameDoesNotAllocate) {
  addController("walker", R"({
    "parameters": [{"name": "walk", "type": "bool"}, {"name": "wave", "type": "trigger"},
                   {"name": "speed", "type": "float"}],
    "clips": [{"name": "idle", "length": 1, "loop": true}, {"name": "walk", "length": 0.5, "loop": true},
              {"name": "wave", "length": 0.25}],
    "layers": [{"states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"},
                           {"name": "Wave", "clip": "wave"}],
      "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "if"}], "duration": 0.25},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walk", "mode": "ifNot"}], "duration": 0.25},
        {"from": "*", "to": "Wave", "conditions": [{"parameter": "wave", "mode": "if"}]},
        {"from": "Wave", "to": "Idle", "exitTime": 0.9, "duration": 0.1}]},
      {"states": [{"name": "Pose", "clip": "idle"}]}]})");
  std::vector<Animator*> animators;
  std::vector<Animation*> legacy;
  for (int i = 0; i < 20; ++i) {
    animators.push_back(&animator("walker"));
    auto& l = world.createObject("Legacy").addComponent<Animation>();
    l.addClip({"idle", 1, true});
    l.addClip({"punch", 0.25f, false});
    l.addClip({"jump", 0.75f, false});
    legacy.push_back(&l);
  }
  // One frame runs before the count begins, so memory taken on first use is not charged to the
  // steady state.
  frames(1);

  // Ids built at compile time; the other calls pass plain names, so both ways of addressing are
  // measured.
  static constexpr AnimatorId kWalk{"walk"}, kWave{"wave"};
  const size_t before = allocationCount();
  float seen = 0;
  for (int f = 0; f < 120; ++f) {
    for (Animator* a : animators) {
      // The differing periods (20, 7, 30 and 45 frames) make fades, triggers and direct plays meet
      // in changing combinations instead of repeating one pattern.
      a->setBool(kWalk, f % 20 < 10);
      if (f % 7 == 0) a->setTrigger(kWave);
      if (f % 30 == 0) a->crossFade("Walk", 0.2f);
      if (f % 45 == 0) a->play("Pose", 1, 0.5f);
      a->setFloat("speed", static_cast<float>(f));
      for (const AnimatorClipInfo& c : a->currentClips()) seen += c.weight;
      seen += a->currentState().isName("Idle") + a->getLayerWeight(1);
    }
    for (Animation* l : legacy) {
      l->crossFade("idle", 0.3f);
      if (f % 10 == 0) l->playQueued("punch", QueueMode::PlayNow);
      // Idle loops and is asked for in every frame, so this clip stays in the queue and the
      // waiting path is measured too.
      if (f % 25 == 0) l->playQueued("jump");
      seen += l->isPlaying("punch") + l->state("idle")->weight();
    }
    // The service is called directly, not through world.step, so allocations by other parts of the
    // world don't count.
    service.frameUpdate(kFrame);
  }
  EXPECT_EQ(allocationCount() - before, 0u);
  // The sum uses what the getters return and shows that something really played.
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace sd::test
