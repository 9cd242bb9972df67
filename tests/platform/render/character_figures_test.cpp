/*
 * Checks how characters become drawn parts: state names choose clips, clips are sampled into
 * poses, and poses place coloured shapes in a render list. The later tests let CharacterFigures
 * read poses from animators, legacy animations and ragdolls inside a stepped world, then compare
 * them with the library's own samples taken at the animator's current time. A world needs
 * AnimationSystem before its steps advance animators, and a list is valid to read after begin, add
 * and finish. Expected values are ranges or relations rather than exact pictures, so shipped
 * content can be retuned within them.
 */
#include "platform/render/character_figures.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "render_fixture.hpp"
#include "support/allocation_counter.hpp"

namespace sd {
namespace {

using C = FigureChannel;

// Names match whatever their case, and some hold two key words, so precedence counts: "runAttack"
// gives punch1 rather than run, "HitDie" gives die rather than hurt, and "fastRun" gives sprint
// rather than run. A state with no name falls back to idle.
TEST(CharacterFigures, ClipFromTheStateName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Idle", "idle"},           {"idle_2", "idle"},   {"run", "run"},          {"fastRun", "sprint"},
      {"Walking", "walk"},        {"jumping", "jump"},  {"Flying", "jump"},      {"attack1", "punch1"},
      {"Attack2", "punch2"},      {"combo3", "punch3"}, {"runAttack", "punch1"}, {"Kick", "kick"},
      {"Shoot", "shoot"},         {"hurt", "hurt"},     {"TakeDamage", "hurt"},  {"death", "die"},
      {"HitDie", "die"},          {"Roll", "roll"},     {"Dance", "dance"},      {"sitting", "sit"},
      {"handshake", "handshake"}, {"Driving", "drive"}, {"Scared", "fright"},    {"", "idle"},
  };
  for (const auto& [name, clip] : cases) EXPECT_EQ(clipForState(name), clip) << name;
}

// The shipped models and clips: every clip a character needs, the playable three apart.
class ShippedFigures : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the library is loaded afresh every time, and
  // pointers taken from it hold only until that test ends.
  void SetUp() override { lib_.load(w_.world.content()); }
  test::RenderWorld w_;  // the tests run in the repository root: its content/
  FigureLibrary lib_;
};

TEST_F(ShippedFigures, HaveEveryClipAndModel) {
  for (const char* clip :
       {"idle",   "walk",   "run",   "sprint", "roll",  "jump",         "punch1",    "punch2", "punch3",
        "kick",   "shoot",  "hurt",  "die",    "dance", "sit",          "handshake", "drive",  "fright",
        "dance2", "dance3", "cheer", "pose",   "photo", "pickAndStand", "fly"})
    EXPECT_NE(lib_.clip(clip), nullptr) << clip;
  for (const char* model : {"Player0", "Player1", "Player2", "Thug", "Hulk", "Bodyguard", "CameraMan",
                            "Girlfriend", "Teacher", "Bystander0"})
    EXPECT_NE(lib_.model(model), nullptr) << model;
  const FigureModel *a = lib_.model("Player0"), *b = lib_.model("Player1"), *c = lib_.model("Player2");
  // The lines below dereference all three, so a missing model has to end the test here.
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a->shirt, b->shirt);
  EXPECT_NE(b->shirt, c->shirt);
  EXPECT_NE(a->shirt, c->shirt);
  // Comparing addresses shows that modelForTag hands out the library's own entry, not a copy of
  // it.
  EXPECT_EQ(&lib_.modelForTag("Player", 0), a);
  EXPECT_EQ(&lib_.modelForTag("Enemy", 0), lib_.model("Thug"));
  EXPECT_NE(lib_.modelForTag("civil", 0).name, lib_.modelForTag("civil", 1).name) << "bystanders vary";
}

TEST_F(ShippedFigures, ClipsMoveLoopAndHold) {
  const FigureClip* walk = lib_.clip("walk");
  ASSERT_NE(walk, nullptr);
  // sample takes normalized time, where 1 is one full pass whatever the clip's length in seconds.
  // For a looping clip 1.0 is therefore the same moment as 0.
  const FigurePose start = walk->sample(0), quarter = walk->sample(0.25f), again = walk->sample(1.0f);
  EXPECT_GT(std::fabs(quarter[C::HipL] - start[C::HipL]), 10) << "the legs swing";
  // A negative product means the two angles have opposite signs: 25 and -25 give -625, while two
  // legs swung the same way would give a positive number.
  EXPECT_LT(quarter[C::HipL] * quarter[C::HipR], 0) << "one leg forward, the other back";
  EXPECT_LT(quarter[C::ShoulderL] * quarter[C::HipL], 0) << "each arm swings against its leg";
  for (size_t ch = 0; ch < kFigureChannels; ++ch)
    EXPECT_NEAR(again.v[ch], start.v[ch], 1e-3f) << "a loop wraps";

  const FigureClip* die = lib_.clip("die");
  ASSERT_NE(die, nullptr);
  EXPECT_FALSE(die->loop);
  // The end pose has the whole body pitched back a quarter turn. Sampling at 3.0, three lengths
  // in, must still give it; a wrapping clip would be back at its start.
  EXPECT_NEAR(die->sample(1.0f)[C::RootPitch], -90, 0.5f);
  EXPECT_NEAR(die->sample(3.0f)[C::RootPitch], -90, 0.5f) << "a clip that does not loop holds its end";
}

struct Bounds {
  // The corners start inverted so that the first part sets both of them. An empty list leaves lo
  // above hi, which fails range checks instead of looking like a box at the origin.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
// Every part's centre, over the whole list.
Bounds bounds(const RenderList& list) {
  Bounds b;
  for (const DrawInstance& d : list.instances()) {
    // Column 3 of a model matrix is its translation. Only centres are measured, not the extent of
    // the shapes, which is why the checks on feet and head allow for a part's half size.
    const Vec3 p{d.model(0, 3), d.model(1, 3), d.model(2, 3)};
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
  }
  return b;
}

TEST_F(ShippedFigures, PosesPlaceTheParts) {
  const Mat4 vp = w_.viewProjection({0, 1, -8});
  const Vec3 feet{0, 0, 2};
  const FigureModel& m = *lib_.model("Player0");
  RenderList list;
  // Every call refills the one shared list, so anything read from list directly belongs to the
  // latest pose: the size check sees idle, and the batch loop further down sees die.
  auto posed = [&](const char* clip, float t, Quat facing = Quat::identity()) {
    list.begin(vp);
    addFigure(list, m, lib_.clip(clip)->sample(t), feet, facing, 1);
    list.finish();
    return bounds(list);
  };
  const Bounds idle = posed("idle", 0);
  EXPECT_GE(list.instances().size(), 12u) << "head, torso, arms in two parts, legs in two parts, feet";
  EXPECT_NEAR(idle.lo.y, 0.036f, 0.03f) << "the feet stand on the ground";
  EXPECT_NEAR(idle.hi.y, m.height - 0.1f, 0.1f) << "the head is at the model's height";

  const Bounds dead = posed("die", 1);
  EXPECT_LT(dead.hi.y, 0.6f) << "a dead figure lies down";
  // A batch is a run of instances with one shape, beginning at index first. Only the first sphere
  // of each batch is looked at here.
  for (const DrawBatch& b : list.batches()) {
    if (b.shape == MeshShape::Sphere) {  // the head and its hair
      EXPECT_LT(list.instances()[b.first].model(2, 3), feet.z - 0.5f)
          << "on its back: the head behind the feet";
    }
  }

  const Bounds sitting = posed("sit", 0);
  EXPECT_LT(sitting.hi.y, idle.hi.y - 0.3f);
  EXPECT_GT(sitting.hi.z, feet.z + 0.3f) << "thighs forward";

  const Bounds kick = posed("kick", 0.55f);
  EXPECT_GT(kick.hi.z, idle.hi.z + 0.5f) << "a kick reaches forward";

  // Turned a quarter right, a kick reaches towards +X instead.
  const Bounds turned = posed("kick", 0.55f, Quat::euler(0, 90, 0));
  EXPECT_GT(turned.hi.x, feet.x + 0.5f);
  // A yaw of 90 takes +Z to +X, and the figure's width from X to Z. With feet at x = 0 and z = 2,
  // a part 0.3 to the side ends up at z = 2.3. The comparison uses the +X side for what is now the
  // +Z side, so it relies on both sides reaching about equally far.
  EXPECT_NEAR(turned.hi.z, kick.hi.x - feet.x + feet.z, 0.05f);
}

TEST(CharacterFigures, AnAnimatorShowsItsStateAndBlendsItsCrossFade) {
  test::RenderWorld w;
  w.world.addSystem<AnimationSystem>(w.world);
  // The controller name "walker" finds this document. The states are deliberately not named after
  // their clips, so the pose has to follow the clip field.
  w.world.content().addDocument("animators/walker.json",
                                nlohmann::json::parse(R"({"parameters": [{"name": "go", "type": "bool"}],
        "clips": [{"name": "idle", "length": 2, "loop": true}, {"name": "walk", "length": 1, "loop": true}],
        "layers": [{"name": "Base", "states": [{"name": "Stand", "clip": "idle"}, {"name": "Walk", "clip": "walk"}],
          "transitions": [{"from": "Stand", "to": "Walk", "conditions": [{"parameter": "go", "mode": "if"}],
                           "duration": 0.5}]}]})"));
  GameObject& o = w.world.createObject("Walker");
  Animator& a = o.addComponent<Animator>();
  a.setController("walker");
  CharacterFigures figures;
  const FigureLibrary& lib = figures.library(w.world);
  for (int i = 0; i < 3; ++i) w.world.step(test::kDt);
  const FigurePose standing = figures.pose(a);
  // The expected pose is sampled at the animator's own normalized time, so the check doesn't
  // depend on how far three steps carried the two-second idle.
  EXPECT_NEAR(standing[C::HipL], lib.clip("idle")->sample(a.currentState().normalizedTime)[C::HipL], 1e-4f);

  a.setBool("go", true);
  w.world.step(test::kDt);
  // With the step above this makes 15 steps of 1/60 s, or 0.25 s of a 0.5 s fade, so progress is
  // about 0.5. The range of 0.3 to 0.7 leaves room for the step on which the transition starts.
  for (int i = 0; i < 14; ++i) w.world.step(test::kDt);  // a quarter second into the half-second fade
  ASSERT_TRUE(a.isInTransition());
  const float t = a.transitionProgress();
  EXPECT_GT(t, 0.3f);
  EXPECT_LT(t, 0.7f);
  const FigurePose mid = figures.pose(a);
  const float from = lib.clip("idle")->sample(a.currentState().normalizedTime)[C::KneeL];
  const float to = lib.clip("walk")->sample(a.nextState().normalizedTime)[C::KneeL];
  // Each state is sampled at its own time and the angles are then mixed linearly: a knee at 10 in
  // one and 50 in the other, with t = 0.5, gives 30.
  EXPECT_NEAR(mid[C::KneeL], from + (to - from) * t, 1e-3f);

  // Half a second more outlasts what is left of the fade, so only the walk shows. The 15 steps
  // after it are a quarter of the one-second cycle, enough for the hip to move clearly.
  for (int i = 0; i < 30; ++i) w.world.step(test::kDt);
  const FigurePose walking = figures.pose(a);
  for (int i = 0; i < 15; ++i) w.world.step(test::kDt);
  EXPECT_GT(std::fabs(figures.pose(a)[C::HipL] - walking[C::HipL]), 5)
      << "the walk moves the figure from frame to frame";
}

// The playable characters: legacy clips walk them, the shipped "player" animator beside them
// holds the story's pick-up and the flying pose on its layer 1; its states without a clip of
// their own show the legacy clips.
TEST(CharacterFigures, AnAnimatorBesideLegacyClipsShowsThemThroughItsClipLessStates) {
  test::RenderWorld w;  // the shipped content/
  w.world.addSystem<AnimationSystem>(w.world);
  GameObject& o = w.world.createObject("Model");
  Animation& legacy = o.addComponent<Animation>();
  legacy.addClip({"run", 0.7f, true});
  legacy.addClip({"jump", 0.9f, false});
  Animator& a = o.addComponent<Animator>();
  a.setController("player");
  CharacterFigures figures;
  const FigureLibrary& lib = figures.library(w.world);
  const auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) w.world.step(test::kDt);
  };
  // Poses count as equal when no channel differs by more than 0.001. RootY, a height, is held to
  // the same number as the angles.
  const auto near = [](const FigurePose& x, const FigurePose& y) {
    for (size_t ch = 0; ch < kFigureChannels; ++ch)
      if (std::fabs(x.v[ch] - y.v[ch]) > 1e-3f) return false;
    return true;
  };
  legacy.play("run");
  // Ten steps are about 0.17 s, roughly a quarter of the 0.7 s run, where the hips are well apart.
  // That keeps the stride check below from meeting a moment when the legs pass each other.
  steps(10);
  ASSERT_TRUE(a.currentState().isName("Locomotion"));
  EXPECT_TRUE(near(figures.pose(a, legacy), figures.pose(legacy))) << "walking: the legacy run shows";
  EXPECT_GT(std::fabs(figures.pose(a, legacy)[C::HipL]), 5) << "and it is a stride, not a stand";

  a.play("pickAndStand");
  // 0.45 s of 1.6 s is about 0.28 of the clip. The legacy run is still playing, so an equal pose
  // shows that the animator's clip replaces it entirely rather than mixing with it.
  steps(27);  // 0.45 s in: down on the haunches, whatever the legs were doing
  const FigureClip* pick = lib.clip("pickAndStand");
  ASSERT_NE(pick, nullptr);
  EXPECT_TRUE(near(figures.pose(a, legacy), pick->sample(a.currentState().normalizedTime)));
  EXPECT_GT(figures.pose(a, legacy)[C::KneeL], 90);
  // 27 and 90 steps make 1.95 s, just beyond the 1.85 s that the clip and its fade take together.
  steps(90);  // past its 1.6 s and the quarter-second fade back
  EXPECT_TRUE(a.currentState().isName("Locomotion"));
  EXPECT_TRUE(near(figures.pose(a, legacy), figures.pose(legacy))) << "back to the legacy clips";

  // Airborne the legacy clips show the jump; the flying layer covers it with the flight pose.
  legacy.play("jump");
  a.setLayerWeight(1, 1);
  steps(5);
  const FigureClip* fly = lib.clip("fly");
  ASSERT_NE(fly, nullptr);
  EXPECT_TRUE(near(figures.pose(a, legacy), fly->sample(a.currentState(1).normalizedTime)));
  // Without this, the check above would also pass if jump and fly happened to hold the same pose.
  EXPECT_FALSE(near(figures.pose(a, legacy), figures.pose(legacy)));
  // No step follows, so the pose has to use the layer weight as it stands when asked, not one
  // remembered from the last step.
  a.setLayerWeight(1, 0);
  EXPECT_TRUE(near(figures.pose(a, legacy), figures.pose(legacy))) << "landed: the legacy clips again";
}

// Sends poses through figurePartRotations and back through figurePoseFromParts. The cases bend the
// limbs, spine, head and root together, because a joint's angles have to be recovered relative to
// the part that carries it.
TEST(FigureParts, APoseIsReadBackFromThePartsItTurns) {
  auto make = [](std::initializer_list<std::pair<C, float>> channels) {
    FigurePose p;
    for (const auto& [c, v] : channels) p[c] = v;
    return p;
  };
  const FigurePose cases[] = {
      {},
      make({{C::ShoulderL, 80}, {C::ElbowL, 100}, {C::ShoulderR, -40}, {C::ArmOutR, 70}, {C::ElbowR, 20}}),
      make({{C::HipL, 85},
            {C::KneeL, 120},
            {C::HipR, -30},
            {C::LegOutR, 35},
            {C::KneeR, 10},
            {C::LegOutL, -15}}),
      make({{C::RootPitch, -70},
            {C::RootYaw, 120},
            {C::RootRoll, 25},
            {C::SpinePitch, 30},
            {C::SpineYaw, -20},
            {C::HeadPitch, -45},
            {C::HeadYaw, 60},
            {C::ArmOutL, 150},
            {C::ShoulderL, 10}}),
  };
  for (const FigurePose& given : cases) {
    const FigurePose back = figurePoseFromParts(figurePartRotations(given));
    for (size_t ch = 1; ch < kFigureChannels; ++ch)  // RootY is a height, not a rotation
      EXPECT_NEAR(back.v[ch], given.v[ch], 0.05f) << figureChannelName(static_cast<FigureChannel>(ch));
  }

  // A limb twisted about its own length shows the same swing, and its lower part still bends in
  // the plane of the upper one.
  FigurePose bent = make({{C::ShoulderR, 30}, {C::ElbowR, 90}});
  FigurePartRotations parts = figurePartRotations(bent);
  const Quat twist = Quat::angleAxis(50, Vec3::up());
  // The limbs run along their own Y axis, so multiplying on the right turns each part about its
  // length before its swing is applied. Neither part changes direction, and the angle between them
  // stays 90. Index 1 is the right side.
  parts.upperArm[1] = parts.upperArm[1] * twist;
  parts.lowerArm[1] = parts.lowerArm[1] * twist;
  const FigurePose twisted = figurePoseFromParts(parts);
  EXPECT_NEAR(twisted[C::ShoulderR], 30, 0.05f);
  EXPECT_NEAR(twisted[C::ArmOutR], 0, 0.05f);
  EXPECT_NEAR(twisted[C::ElbowR], 90, 0.05f);
}

// A ragdoll of ten parts as the game's templates build them, feet at the origin, at rest.
struct RagdollParts {
  // The pointers refer to objects the world owns. In parts each upper piece comes just before its
  // lower one and left before right, so 4 and 5 are the right arm and 6 and 7 the left leg.
  GameObject* root;
  RagdollFigure* figure;
  std::vector<GameObject*> parts;  // torso, head, then upper and lower arms, upper and lower legs
};
RagdollParts ragdoll(World& w, const char* model) {
  RagdollParts r;
  r.root = &w.createObject("Ragdoll");
  r.figure = &r.root->addComponent<RagdollFigure>();
  r.figure->model = model;
  // Parts hang from the root with local positions, so moving the root carries them along. The
  // order of the calls below fixes the indices that the test uses in parts.
  auto part = [&](const char* name, Vec3 at) {
    GameObject& o = w.createObject(name);
    o.transform().setParent(&r.root->transform());
    o.transform().setLocalPosition(at);
    r.parts.push_back(&o);
    return &o;
  };
  r.figure->torso = part("Torso", {0, 1.15f, 0});
  r.figure->head = part("Head", {0, 1.6f, 0});
  r.figure->upperArmL = part("UpperArmL", {-0.26f, 1.27f, 0});
  r.figure->lowerArmL = part("LowerArmL", {-0.26f, 0.97f, 0});
  r.figure->upperArmR = part("UpperArmR", {0.26f, 1.27f, 0});
  r.figure->lowerArmR = part("LowerArmR", {0.26f, 0.97f, 0});
  r.figure->upperLegL = part("UpperLegL", {-0.1f, 0.64f, 0});
  r.figure->lowerLegL = part("LowerLegL", {-0.1f, 0.22f, 0});
  r.figure->upperLegR = part("UpperLegR", {0.1f, 0.64f, 0});
  r.figure->lowerLegR = part("LowerLegR", {0.1f, 0.22f, 0});
  return r;
}

TEST_F(ShippedFigures, ARagdollIsDrawnAsItsFigureWhereItsPartsLie) {
  const Mat4 vp = w_.viewProjection({0, 3, -6});
  RagdollParts r = ragdoll(w_.world, "Girlfriend");
  const FigureModel& girl = *lib_.model("Girlfriend");
  CharacterFigures figures;
  RenderList list;
  auto draw = [&] {
    list.begin(vp);
    figures.add(list, w_.world);
    list.finish();
  };
  auto spheres = [&] {  // the head and its hair
    std::vector<Vec3> at;
    // first and count mark a batch's run in the shared instance array, so every sphere is gathered
    // here, not one for each batch.
    for (const DrawBatch& b : list.batches())
      if (b.shape == MeshShape::Sphere)
        for (uint32_t i = b.first; i < b.first + b.count; ++i) {
          const Mat4& m = list.instances()[i].model;
          at.push_back({m(0, 3), m(1, 3), m(2, 3)});
        }
    return at;
  };

  draw();
  EXPECT_GE(list.instances().size(), 12u) << "head, torso, arms and legs in two parts, feet";
  const Bounds standing = bounds(list);
  EXPECT_NEAR(standing.lo.y, 0.036f, 0.03f) << "a ragdoll at rest stands on its feet";
  // The head's centre at 1.6 belongs to a figure about 1.8 tall, so the highest drawn centre is
  // expected near 1.7.
  EXPECT_NEAR(standing.hi.y, 1.8f - 0.1f, 0.1f) << "sized to the height its parts make, not the model's";
  bool shirt = false;
  for (const DrawInstance& d : list.instances()) shirt = shirt || d.color == girl.shirt;
  EXPECT_TRUE(shirt) << "in the person's model";

  // Thrown on its back, 2 m away, its left knee bent by its lower leg, its right arm raised.
  GameObject& torso = *r.parts[0];
  r.root->transform().setPosition({0.5f, 0, 2});
  // Only the torso is lowered. The other parts keep their standing heights, the head at 1.6, yet
  // the drawing must stay below 0.45: the torso's position places the figure, and the other parts
  // supply rotations.
  torso.transform().setPosition({0.5f, 0.15f, 2});
  // Turning -90 about +X takes the torso's up axis to -Z, which is why the head is looked for at a
  // smaller z than the torso's 2.
  torso.transform().setRotation(Quat::angleAxis(-90, Vec3::right()));
  const Quat lying = torso.transform().rotation();
  for (GameObject* p : r.parts) p->transform().setRotation(lying);
  r.parts[7]->transform().setRotation(lying * Quat::angleAxis(70, Vec3::right()));    // lower leg L
  // The turn of -160 raises the arm forwards to 20 degrees short of straight up. The pose
  // expresses that as 180 out to the side plus a shoulder swing of 20. 180 and -180 are the same
  // turn, hence the absolute value below. The lower arm gets the same rotation, so the elbow stays
  // straight.
  r.parts[4]->transform().setRotation(lying * Quat::angleAxis(-160, Vec3::right()));  // upper arm R
  r.parts[5]->transform().setRotation(lying * Quat::angleAxis(-160, Vec3::right()));
  const FigurePose pose = CharacterFigures::pose(*r.figure);
  EXPECT_NEAR(pose[C::KneeL], 70, 0.5f);
  EXPECT_NEAR(std::fabs(pose[C::ArmOutR]), 180, 0.5f) << "the arm over the head";
  EXPECT_NEAR(pose[C::ShoulderR], 20, 0.5f);
  // The lying turn belongs to the torso, and the pose is relative to it, so the -90 must not
  // appear a second time as root pitch.
  EXPECT_NEAR(pose[C::RootPitch], 0, 0.5f) << "the figure lies as its torso does";

  draw();
  const Bounds lyingDown = bounds(list);
  EXPECT_LT(lyingDown.hi.y, 0.45f) << "lying down";
  const std::vector<Vec3> heads = spheres();
  ASSERT_FALSE(heads.empty());
  EXPECT_LT(heads[0].z, 2.0f - 0.3f) << "the head where the torso's top points";
  EXPECT_NEAR(heads[0].x, 0.5f, 0.1f);

  // A part that is gone leaves its limb at rest; without a torso nothing is drawn.
  w_.world.destroy(*r.parts[7]);
  w_.world.step(test::kDt);
  EXPECT_NEAR(CharacterFigures::pose(*r.figure)[C::KneeL], 0, 0.5f);
  w_.world.destroy(torso);
  w_.world.step(test::kDt);
  draw();
  EXPECT_TRUE(list.instances().empty());
}

TEST(CharacterFigures, AnAnimatorThatPosesNoFigureDrawsNoneUnlessItHasAModel) {
  test::RenderWorld w;
  w.world.addSystem<AnimationSystem>(w.world);
  // "figure": false keeps this animator from being drawn by itself. The dancer's document leaves
  // the flag out and is drawn, so drawing is the default.
  w.world.content().addDocument("animators/dolly.json", nlohmann::json::parse(R"({"figure": false,
        "layers": [{"name": "Base", "states": [{"name": "Move"}]}]})"));
  w.world.content().addDocument("animators/dancer.json", nlohmann::json::parse(R"({
        "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})"));
  CharacterFigures figures;
  RenderList list;
  const Mat4 vp = w.viewProjection({0, 1, -8});
  // Each count steps the world first, so objects and components added since the last one take
  // part.
  const auto drawn = [&] {
    w.world.step(test::kDt);
    list.begin(vp);
    figures.add(list, w.world);
    list.finish();
    return list.instances().size();
  };
  GameObject& camera = w.world.createObject("StageCamera");
  camera.addComponent<Animator>().setController("dolly");
  EXPECT_EQ(drawn(), 0u) << "a camera's move draws no figure";
  w.world.createObject("Dancer").addComponent<Animator>().setController("dancer");
  const size_t one = drawn();
  EXPECT_GE(one, 12u);
  camera.addComponent<CharacterModel>().model = "Player0";
  // The dancer is still there, so the count has to exceed one figure's parts for the camera's
  // model to have been added.
  EXPECT_GT(drawn(), one) << "a model is drawn whatever its animator";
}

// A steady crowd draws without allocating: figures with an animator, models standing idle, and
// bare animators whose model comes from the tag.
TEST(CharacterFigures, ASteadyCrowdDrawsWithoutAllocating) {
  test::RenderWorld w;
  w.world.addSystem<AnimationSystem>(w.world);
  w.world.content().addDocument("animators/crowd.json", nlohmann::json::parse(R"({
        "layers": [{"name": "Base", "states": [{"name": "Walking"}]}]})"));
  for (int i = 0; i < 30; ++i) {
    GameObject& o = w.world.createObject("Person");
    o.transform().setPosition({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10) * 2});
    o.tag = i % 2 ? tags::Enemy : tags::Player;
    // The crowd cycles through three kinds, ten of each: i = 0 has a model and an animator, i = 1
    // a model alone, i = 2 an animator alone. Tags alternate separately, so the animator-only
    // figures meet both of them.
    if (i % 3 != 2) o.addComponent<CharacterModel>().model = i % 3 ? "" : "Hulk";
    if (i % 3 != 1) o.addComponent<Animator>().setController("crowd");
  }
  CharacterFigures figures;
  RenderList list;
  const Mat4 vp = w.viewProjection({0, 1, -12});
  const auto draw = [&] {
    list.begin(vp);
    figures.add(list, w.world);
    list.finish();
  };
  w.world.step(test::kDt);
  // The first draw may allocate while content is loaded and buffers grow. The step after it stays
  // outside the count too, so only repeated drawing is measured.
  draw();
  const size_t drawn = list.instances().size();
  w.world.step(test::kDt);
  const size_t before = test::allocationCount();
  draw();
  draw();
  EXPECT_EQ(test::allocationCount(), before);
  EXPECT_EQ(list.instances().size(), drawn);
  EXPECT_GT(drawn, 30u * 10) << "every one of the thirty is drawn";
}

TEST(CharacterFigures, BrokenFiguresContentIsSkippedWithOneLine) {
  test::RenderWorld w;
  // This document takes the place of the shipped models in this world, so Player0 is absent and
  // the tag lookup at the end has to fall back.
  w.world.content().addDocument("figures/models.json", nlohmann::json::parse(R"({
    "Good": {"height": 1.7, "build": 1, "skin": [1,1,1], "hair": [0,0,0], "shirt": [1,0,0], "trousers": [0,0,1],
             "shoes": [0,0,0]},
    "NoColours": {"height": 1.7, "build": 1},
    "Tiny": {"height": 0.1, "build": 1, "skin": [1,1,1], "hair": [0,0,0], "shirt": [1,0,0], "trousers": [0,0,1],
             "shoes": [0,0,0]}})"));
  w.world.content().addDocument("figures/clips.json", nlohmann::json::parse(R"({
    "ok": {"length": 1, "keys": [{"t": 0}, {"t": 0.5, "hipL": 30}]},
    "backwards": {"length": 1, "keys": [{"t": 0.5}, {"t": 0.2}]},
    "nokeys": {"length": 1, "keys": []}})"));
  // The capture must exist before load runs, since the skipped entries are logged there: two
  // models and two clips make the four lines, and the good entries add none.
  log::Capture capture;
  FigureLibrary lib;
  lib.load(w.world.content());
  EXPECT_NE(lib.model("Good"), nullptr);
  EXPECT_EQ(lib.model("NoColours"), nullptr);
  EXPECT_EQ(lib.model("Tiny"), nullptr);
  EXPECT_NE(lib.clip("ok"), nullptr);
  EXPECT_EQ(lib.clip("backwards"), nullptr);
  EXPECT_EQ(lib.clip("nokeys"), nullptr);
  EXPECT_EQ(capture.lines().size(), 4u);
  EXPECT_TRUE(capture.contains("NoColours"));
  EXPECT_TRUE(capture.contains("backwards"));
  EXPECT_EQ(lib.modelForTag("Player", 0).name, "fallback") << "no Player0: the built-in model";
  // The last key is at 0.5 and the clip is not marked as looping, so a time of 2.0 holds 30.
  // Wrapping would return to the first key and give 0.
  EXPECT_NEAR(lib.clip("ok")->sample(2.0f)[C::HipL], 30, 1e-4f);
}

}  // namespace
}  // namespace sd
