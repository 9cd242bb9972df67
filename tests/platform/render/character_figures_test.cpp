#include "platform/render/character_figures.hpp"

#include <optional>

#include "render_fixture.hpp"

namespace sd {
namespace {

TEST(CharacterFigures, PoseFromTheStateName) {
  const std::pair<const char*, FigurePose> cases[] = {
      {"Idle", FigurePose::Idle},        {"idle_2", FigurePose::Idle},    {"run", FigurePose::Run},
      {"fastRun", FigurePose::Run},      {"Walking", FigurePose::Run},    {"jumping", FigurePose::Jump},
      {"Flying", FigurePose::Jump},      {"attack1", FigurePose::Attack}, {"Punch", FigurePose::Attack},
      {"runAttack", FigurePose::Attack}, {"hurt", FigurePose::Hurt},      {"TakeDamage", FigurePose::Hurt},
      {"death", FigurePose::Dead},       {"HitDie", FigurePose::Dead},    {"", FigurePose::Idle},
  };
  for (const auto& [name, pose] : cases) EXPECT_EQ(poseForState(name), pose) << name;
}

struct Parts {
  std::optional<DrawInstance> body, head, marker;
};

Parts figureParts(const RenderList& list) {
  Parts p;
  for (const DrawBatch& b : list.batches()) {
    const DrawInstance& d = list.instances()[b.first];
    if (b.shape == MeshShape::Capsule) p.body = d;
    if (b.shape == MeshShape::Sphere) p.head = d;
    if (b.shape == MeshShape::Box) p.marker = d;
  }
  return p;
}

Vec3 at(const std::optional<DrawInstance>& d) { return {d->model(0, 3), d->model(1, 3), d->model(2, 3)}; }

// The marker shows where the character faces; poses move the parts as the names promise.
TEST(CharacterFigures, FigureFacesAndPoses) {
  test::RenderWorld w;
  const Mat4 vp = w.viewProjection({0, 1, -8});
  const Vec3 feet{0, 0, 2};
  auto build = [&](FigurePose pose, Quat facing, RenderList& list) {
    list.begin(vp);
    addFigure(list, feet, facing, 1, pose, 0, figureColours("Enemy"));
    list.finish();
    return figureParts(list);
  };
  RenderList list;
  Parts idle = build(FigurePose::Idle, Quat::euler(0, 90, 0), list);
  ASSERT_TRUE(idle.body && idle.head && idle.marker);
  EXPECT_GT(at(idle.marker).x, feet.x + 0.2f) << "turned a quarter right, it faces +X";
  EXPECT_NEAR(at(idle.marker).z, feet.z, 1e-4f);
  EXPECT_GT(at(idle.head).y, 1.5f);
  EXPECT_LT(at(idle.head).y, 2.0f);
  EXPECT_EQ(idle.body->color, figureColours("Enemy").body);
  const float idleHeadY = at(idle.head).y;

  Parts run = build(FigurePose::Run, Quat::identity(), list);
  EXPECT_GT(at(run.head).z, feet.z + 0.2f) << "a runner leans forward";

  Parts jump = build(FigurePose::Jump, Quat::identity(), list);
  EXPECT_GT(at(jump.body).y, at(idle.body).y + 0.1f) << "a jump lifts the figure";

  Parts hurt = build(FigurePose::Hurt, Quat::identity(), list);
  EXPECT_LT(at(hurt.head).z, feet.z - 0.2f) << "a hurt figure leans back";

  Parts dead = build(FigurePose::Dead, Quat::identity(), list);
  EXPECT_LT(at(dead.head).y, 0.5f) << "a dead figure lies down";
  EXPECT_LT(at(dead.head).y, idleHeadY);

  Parts attack = build(FigurePose::Attack, Quat::identity(), list);
  // Idle faced +X: its marker's reach is along X.
  EXPECT_GT(at(attack.marker).z - feet.z, at(idle.marker).x - feet.x + 0.1f) << "an attack reaches further";
}

TEST(CharacterFigures, ColoursTellSidesApart) {
  EXPECT_NE(figureColours("Player").body, figureColours("Enemy").body);
  EXPECT_NE(figureColours("Enemy").body, figureColours("Ally").body);
  EXPECT_NE(figureColours("Ally").body, figureColours("civil").body);
  EXPECT_EQ(figureColours("civil").body, figureColours("Untagged").body);
}

}  // namespace
}  // namespace sd
