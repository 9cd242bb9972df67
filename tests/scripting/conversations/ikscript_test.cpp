// The hand-reach component: the goals and weights it gives its animator in each reach pass.
#include "conversation_fixture.hpp"

namespace sd::test {
namespace {

// Adds a figure with an animator and a reach component to the conversation scene, along with three
// goal objects. The constructor leaves the goals unassigned on the component, so each test chooses
// which of them it may reach for.
struct ReachScene : ConversationScene {
  ReachScene() {
    teacher = &world.createObject("Teacher");
    animator = &teacher->addComponent<Animator>();
    animator->setController("storyModel");
    reach = &teacher->addComponent<Ikscript>();
    reach->animator = animator;
    right = &point("RightHandGoal", {1, 1.2f, 0.5f}, Quat::euler(0, 90, 0));
    left = &point("LeftHandGoal", {-1, 1.1f, 0.4f}, Quat::euler(0, -90, 0));
    look = &point("LookGoal", {0, 1.7f, 3});
  }
  GameObject& point(const char* name, Vec3 at, Quat rotation = {}) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(at);
    o.transform().setRotation(rotation);
    return o;
  }
  const AnimatorIKGoal& goal(AvatarIKGoal g) const { return animator->ikGoal(g); }

  GameObject *teacher, *right, *left, *look;
  Animator* animator;
  Ikscript* reach;
};

TEST(Ikscript, ActiveReachesForEveryGoalSetWithFullWeight) {
  ReachScene s;
  s.reach->rightHandObj = s.right;
  s.reach->LeftHandObj = s.left;
  s.reach->lookObj = s.look;
  s.step();
  // The goals are already assigned here, so the zero weight comes from ikActive alone. Changing
  // that flag takes effect with the next step, not at once.
  EXPECT_EQ(s.goal(AvatarIKGoal::RightHand).positionWeight, 0) << "off until a sequence switches it on";
  s.reach->ikActive = true;
  s.step();
  for (const auto& [g, target] :
       {std::pair{AvatarIKGoal::RightHand, s.right}, {AvatarIKGoal::LeftHand, s.left}}) {
    EXPECT_EQ(s.goal(g).positionWeight, 1);
    EXPECT_EQ(s.goal(g).rotationWeight, 1);
    EXPECT_EQ(s.goal(g).position, target->transform().position());
    // Rotations are compared by the angle between them, which tolerates rounding, while positions
    // are expected to be copied exactly.
    EXPECT_LT(angleBetween(s.goal(g).rotation, target->transform().rotation()), 0.01f);
  }
  EXPECT_EQ(s.animator->lookAtWeight(), 1);
  EXPECT_EQ(s.animator->lookAtPosition(), s.look->transform().position());
  // The goals follow their objects from frame to frame.
  s.right->transform().setPosition({1.5f, 1.0f, 0.2f});
  s.step();
  EXPECT_EQ(s.goal(AvatarIKGoal::RightHand).position, Vec3(1.5f, 1.0f, 0.2f));
}

TEST(Ikscript, OnlyTheGoalsThatAreSetAreReachedFor) {
  ReachScene s;
  // The hand goal objects exist in the scene but are not assigned, so only the look gets a weight.
  // An empty goal is skipped without stopping the others.
  s.reach->lookObj = s.look;
  s.reach->ikActive = true;
  s.step();
  EXPECT_EQ(s.animator->lookAtWeight(), 1);
  EXPECT_EQ(s.goal(AvatarIKGoal::RightHand).positionWeight, 0);
  EXPECT_EQ(s.goal(AvatarIKGoal::LeftHand).positionWeight, 0);
}

TEST(Ikscript, InactiveLetsGoOfTheRightHandAndTheLookButNotTheLeftHand) {
  ReachScene s;
  s.reach->rightHandObj = s.right;
  s.reach->LeftHandObj = s.left;
  s.reach->lookObj = s.look;
  s.reach->ikActive = true;
  s.step();
  // The first step gave all three goals full weight. Switching off then brings the right hand's
  // two weights and the look weight to 0 in one step, while the left hand's position weight is
  // still 1 after it. Code that needs the left hand free cannot rely on ikActive for that.
  s.reach->ikActive = false;
  s.step();
  EXPECT_EQ(s.goal(AvatarIKGoal::RightHand).positionWeight, 0);
  EXPECT_EQ(s.goal(AvatarIKGoal::RightHand).rotationWeight, 0);
  EXPECT_EQ(s.animator->lookAtWeight(), 0);
  EXPECT_EQ(s.goal(AvatarIKGoal::LeftHand).positionWeight, 1) << "the left hand is not let go";
}

TEST(Ikscript, NoPassWithoutAnEnabledAnimator) {
  ReachScene s;
  s.reach->rightHandObj = s.right;
  s.reach->ikActive = true;
  // The component itself stays active with a goal set, so the zero weight is due to the animator
  // alone. Enabling the animator again is enough to resume the reach on the next step.
  s.animator->setEnabled(false);
  s.step();
  EXPECT_EQ(s.goal(AvatarIKGoal::RightHand).positionWeight, 0);
  s.animator->setEnabled(true);
  s.step();
  EXPECT_EQ(s.goal(AvatarIKGoal::RightHand).positionWeight, 1);
}

}  // namespace
}  // namespace sd::test
