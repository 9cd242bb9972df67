// Locomotion clips picked from the ground contact and the axes.
#include "player/player_animation.hpp"

#include "player/player_world.hpp"

namespace sd::test {
namespace {

// Adds the six movement clips but not "Hurt", which the component also names and the last test
// reads; that one has to come from PlayerWorld.
void withClips(PlayerWorld& p) {
  for (const char* clip : {"Idle", "Run", "Right", "Left", "Back", "Jump"})
    p.anim->addClip(AnimationClip{clip, 1, true});
  auto& pa = p.player->addComponent<PlayerAnimationC>();
  pa.idle = {"Idle"};
  pa.run = {"Run"};
  pa.right = {"Right"};
  pa.left = {"Left"};
  pa.back = {"Back"};
  pa.jump = {"Jump"};
  pa.hurt = {"Hurt"};
  pa.runMaxAnimationSpeed = 1.3f;
  pa.backMaxAnimationSpeed = 0.7f;
}

TEST(PlayerAnimation, PicksTheClipFromTheAxesStrafingFirst) {
  struct Case {
    float h, v;
    const char* clip;
  };
  // Sideways wins when both axes are pushed: (0.5, 0.5) gives Right, not Run. A push of 0.1 on
  // both axes still counts as rest.
  const Case cases[] = {{0.5f, 0.5f, "Right"}, {-0.5f, 0.5f, "Left"}, {0, 0.5f, "Run"}, {0, -0.5f, "Back"},
                        {0.1f, 0.1f, "Idle"},  {-0.1f, 0, "Idle"},    {0, 0, "Idle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " " + std::to_string(c.h) + "," + std::to_string(c.v));
    PlayerWorld w(withClips);
    w.player->getComponent<PlayerInputControllerC>()->setEnabled(false);  // stand still
    w.axis("Horizontal", c.h);
    w.axis("Vertical", c.v);
    w.seconds(0.4);
    EXPECT_TRUE(w.anim->isPlaying(c.clip));
    EXPECT_NEAR(w.anim->state(c.clip)->weight(), 1, 1e-4) << "faded in";
  }
}

TEST(PlayerAnimation, InTheAirItHoldsTheLastFrameOfTheJump) {
  PlayerWorld w(withClips);
  // High enough that 1.5 s of falling ends above the floor, while the jump clip of length 1 has
  // already run out.
  w.player->transform().setPosition({0, 30, 0});
  w.seconds(1.5);
  ASSERT_FALSE(w.controller->isGrounded());
  const AnimationState* jump = w.anim->state("Jump");
  EXPECT_TRUE(jump->playing());
  EXPECT_EQ(jump->wrapMode, WrapMode::ClampForever);
  EXPECT_NEAR(jump->position(), 1, 1e-4) << "held at its end";
}

TEST(PlayerAnimation, PutsThePlayerOnTheLegacyPathWithItsSpeedsAndHurtLayer) {
  PlayerWorld w([](PlayerWorld& p) {
    // Switched on before PlayerAnimationC is added, so the checks below show the component turning
    // it off.
    p.attack->useMecanim = true;
    withClips(p);
  });
  EXPECT_FALSE(w.attack->useMecanim);
  EXPECT_FALSE(w.input->useMecanim);
  EXPECT_FALSE(w.status->useMecanim);
  EXPECT_EQ(w.anim->state("Run")->speed, 1.3f);
  EXPECT_EQ(w.anim->state("Right")->speed, 1.3f);
  EXPECT_EQ(w.anim->state("Back")->speed, 0.7f);
  EXPECT_EQ(w.anim->state("Hurt")->layer, 5);
  // The legacy flinch is reached by message, so this also checks that the switched flag takes
  // effect.
  w.player->sendMessage("Flinch", Vec3{0, 0, -1});
  EXPECT_TRUE(w.anim->isPlaying("Hurt")) << "the legacy flinch plays the hurt clip";
}

}  // namespace
}  // namespace sd::test
