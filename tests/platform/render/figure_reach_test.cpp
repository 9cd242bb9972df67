// Reach poses: a figure's hand goes to a point within its arm's reach, stretches towards one
// beyond it, and its head turns towards what it looks at, each blended by its weight.
#include <gtest/gtest.h>

#include "platform/render/figure_rig.hpp"

namespace sd {
namespace {

using C = FigureChannel;

struct Placement {
  Vec3 feet;
  Quat facing;
  float scale;
};

FigureModel model() {
  FigureModel m;
  m.height = 1.8f;
  return m;
}

FigurePose leaningPose() {
  FigurePose p;  // not the rest pose: the body's own lean and twist count
  p[C::SpinePitch] = 12;
  p[C::SpineYaw] = -15;
  p[C::RootY] = -0.1f;
  p[C::ShoulderR] = 20;
  p[C::ElbowL] = 30;
  return p;
}

TEST(FigureReach, HandReachesPointsWithinTheArmsReach) {
  const FigureModel m = model();
  const Placement placements[] = {{{0, 0, 0}, Quat{}, 1}, {{5, 0.3f, -2}, Quat::euler(0, 130, 0), 1.2f}};
  // In the figure's own frame: before it, to its side, high, low across the body.
  const Vec3 targets[] = {
      {0.35f, 1.2f, 0.4f}, {0.55f, 1.3f, 0.0f}, {0.2f, 1.7f, 0.25f}, {-0.1f, 0.95f, 0.3f}};
  for (const Placement& at : placements)
    for (const bool right : {true, false})
      for (Vec3 local : targets) {
        if (!right) local.x = -local.x;
        const Vec3 target = at.feet + at.facing * local * at.scale;
        SCOPED_TRACE(testing::Message() << (right ? "right " : "left ") << local.x << " " << local.y << " "
                                        << local.z << " scale " << at.scale);
        FigurePose p = leaningPose();
        reachFor(p, m, right, target, 1, at.feet, at.facing, at.scale);
        EXPECT_LT(distance(figureHand(m, p, right, at.feet, at.facing, at.scale), target), 0.01f * at.scale);
      }
}

TEST(FigureReach, OutOfReachStretchesTheArmStraightTowardsTheTarget) {
  const FigureModel m = model();
  const Vec3 target{2, 1.5f, 3};
  FigurePose p = leaningPose();
  reachFor(p, m, true, target, 1, {}, Quat{}, 1);
  EXPECT_NEAR(p[C::ElbowR], 0, 2) << "a straight arm";
  // The arm points at the target: a target between the hand and the first one lies on the same
  // line from the shoulder, and the hand stays where it is.
  const Vec3 hand = figureHand(m, p, true, {}, Quat{}, 1);
  FigurePose again = leaningPose();
  reachFor(again, m, true, hand + (target - hand) * 0.5f, 1, {}, Quat{}, 1);
  EXPECT_LT(distance(figureHand(m, again, true, {}, Quat{}, 1), hand), 0.005f);
}

TEST(FigureReach, WeightBlendsBetweenTheClipsPoseAndTheGoal) {
  const FigureModel m = model();
  const Vec3 target{0.3f, 1.25f, 0.45f};
  FigurePose none = leaningPose(), half = leaningPose(), full = leaningPose();
  reachFor(none, m, true, target, 0, {}, Quat{}, 1);
  reachFor(half, m, true, target, 0.5f, {}, Quat{}, 1);
  reachFor(full, m, true, target, 1, {}, Quat{}, 1);
  for (const C c : {C::ShoulderR, C::ArmOutR, C::ElbowR}) {
    EXPECT_EQ(none[c], leaningPose()[c]);
    EXPECT_NEAR(half[c], (leaningPose()[c] + full[c]) / 2, 1e-3f);
  }
  for (const C c : {C::ShoulderL, C::ArmOutL, C::ElbowL, C::HeadYaw}) EXPECT_EQ(full[c], leaningPose()[c]);
}

TEST(FigureReach, HeadTurnsTowardsWhatItLooksAtAsFarAsANeckTurns) {
  const FigureModel m = model();
  const Quat facing = Quat::euler(0, 40, 0);
  const Vec3 feet{3, 0, 3};
  {
    FigurePose p = leaningPose();
    const Vec3 target = feet + facing * Vec3{1.5f, 1.2f, 4};
    lookTowards(p, m, target, 1, feet, facing, 1);
    const Vec3 headAt = feet + facing * Vec3{0, 1.62f, 0};  // about the head's centre
    const Vec3 towards = (target - headAt).normalized();
    EXPECT_GT(dot(figureGaze(m, p, facing), towards), 0.99f);
  }
  {
    FigurePose p;
    lookTowards(p, m, feet + facing * Vec3{0, 1.6f, -5}, 1, feet, facing, 1);  // right behind
    EXPECT_LE(std::abs(p[C::HeadYaw]), 75.0f);
    FigurePose down;
    lookTowards(down, m, feet + facing * Vec3{0, -10, 0.2f}, 1, feet, facing, 1);
    EXPECT_FLOAT_EQ(down[C::HeadPitch], 45.0f) << "as far down as a neck bends";
  }
}

}  // namespace
}  // namespace sd
