// The shipped city's minimap: a framed square in the HUD that covers none of its controls, drawn
// by the one camera that sees the map's markers; it follows the player, then the car the player
// drives; its target disc sits over what the guidance arrow points at, and on the map's edge
// towards a target beyond it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/actionkit/orbit_camera.hpp"
#include "platform/camera/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/layers.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_target.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scripting/useful_functions.hpp"
#include "story/guidance.hpp"
#include "story/minimap_marker.hpp"
#include "story/quest_manager.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

constexpr const char* kView = "HudCanvas/Minimap/MinimapView";

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

std::string text(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

class Minimap : public ::testing::Test {
 protected:
  void SetUp() override {
    test::loadShippedCity(world_, 0.05f);
    view_ = world_.findByPath(kView);
    ASSERT_NE(view_, nullptr);
    GameObject* cam = world_.findByPath(std::string(kView) + "/MinimapCamera");
    ASSERT_NE(cam, nullptr);
    camera_ = cam->getComponent<Camera>();
    follow_ = cam->getComponent<MinimapCamera>();
    marker_ = world_.findObjectOfType<MinimapTargetMarker>();
    ASSERT_TRUE(camera_ && follow_ && marker_);
    quest_ = world_.findObjectOfType<QuestManager>();
    director_ = world_.findObjectOfType<UsefulFunctions>();
    ASSERT_TRUE(quest_ && director_);
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 20); ++i) world_.step(0.05f);
  }
  // In play: the opening cut-scene, then the information box confirmed.
  void play() {
    seconds(5);
    quest_->StartOk();
    seconds(0.5f);
  }
  GameObject* disc() const { return marker_->marker.get(); }
  Vec3 flat(Vec3 v) const { return {v.x, 0, v.z}; }

  World world_;
  GameObject* view_ = nullptr;
  Camera* camera_ = nullptr;
  MinimapCamera* follow_ = nullptr;
  MinimapTargetMarker* marker_ = nullptr;
  QuestManager* quest_ = nullptr;
  UsefulFunctions* director_ = nullptr;
};

TEST_F(Minimap, AFramedSquareThatCoversNoControl) {
  play();
  ASSERT_TRUE(view_->activeInHierarchy()) << "shown in play";
  const Rect map = camera_->pixelRect();
  EXPECT_NEAR(map.width, map.height, 1) << "square on the 1280 x 720 screen " << text(map);
  // The frame's bars meet the map's edges: the inner edge of each touches the camera's rect.
  Rect framed = map;
  int bars = 0;
  for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
    GameObject* bar = world_.findByPath(std::string(kView) + "/Frame" + side);
    ASSERT_NE(bar, nullptr) << side;
    ASSERT_TRUE(bar->getComponent<Image>());
    const Rect r = RectTransform::of(*bar).screenRect();
    ++bars;
    SCOPED_TRACE(std::string(side) + " " + text(r) + " round " + text(map));
    if (side[0] == 'T') EXPECT_NEAR(r.y, map.yMax(), 1);
    if (side[0] == 'B') EXPECT_NEAR(r.yMax(), map.y, 1);
    if (side[0] == 'L') EXPECT_NEAR(r.xMax(), map.x, 1);
    if (side[0] == 'R') EXPECT_NEAR(r.x, map.xMax(), 1);
    framed = {std::min(framed.x, r.x), std::min(framed.y, r.y),
              std::max(framed.xMax(), r.xMax()) - std::min(framed.x, r.x),
              std::max(framed.yMax(), r.yMax()) - std::min(framed.y, r.y)};
  }
  EXPECT_EQ(bars, 4);
  EXPECT_GE(framed.x, 0);
  EXPECT_GE(framed.y, 0);
  EXPECT_LE(framed.xMax(), 1280);
  EXPECT_LE(framed.yMax(), 720);
  // Every control of the HUD lies clear of it.
  int controls = 0;
  for (const PointerTarget* t : world_.findObjectsOfType<PointerTarget>(true)) {
    const GameObject& o = t->gameObject();
    const std::string path = o.path();
    if (path.rfind("HudCanvas/", 0) != 0) continue;
    if (path.rfind("HudCanvas/Minimap", 0) == 0 || !RectTransform::of(const_cast<GameObject&>(o)).laidOut())
      continue;
    ++controls;
    const Rect r = RectTransform::of(const_cast<GameObject&>(o)).screenRect();
    EXPECT_FALSE(overlap(r, framed)) << path << " " << text(r) << " under the map " << text(framed);
  }
  EXPECT_GE(controls, 10) << "the HUD's buttons were looked at";
}

TEST_F(Minimap, OnlyTheMapSeesItsMarkers) {
  const int layer = LayerMask::nameToLayer("Minimap");
  ASSERT_GE(layer, 0) << "content/layers.json names the map's layer";
  int cameras = 0;
  for (const Camera* c : world_.findObjectsOfType<Camera>(true)) {
    ++cameras;
    const bool sees = (c->cullingMask.value >> layer) & 1u;
    EXPECT_EQ(sees, c == camera_) << c->gameObject().path();
  }
  EXPECT_GT(cameras, 20);
  int marks = 0;
  for (const MeshRenderer* r : world_.findObjectsOfType<MeshRenderer>(true))
    if (r->gameObject().layer == layer) ++marks;
  // An arrow (outline and fill, shaft and head) on each of the three characters and the car,
  // and the target's ring and spot.
  EXPECT_EQ(marks, 4 * 4 + 2);
}

TEST_F(Minimap, FollowsThePlayerThenTheCarAndMarksTheTarget) {
  play();
  GameObject* player = follow_->target.get();
  ASSERT_NE(player, nullptr) << "the player handed to the map";
  EXPECT_TRUE(player->compareTag("Player"));
  const Vec3 eye = camera_->transform().position();
  EXPECT_NEAR(std::hypot(eye.x - player->transform().position().x, eye.z - player->transform().position().z),
              0, 0.01f);
  EXPECT_NEAR(camera_->transform().forward().y, -1, 1e-3f) << "looking straight down";

  // Level 1's first target is the car; the disc sits over it, under the camera.
  GameObject* target = nullptr;
  for (GameObject* a : world_.findGameObjectsWithTag(tags::arrow))
    if (a->activeInHierarchy())
      if (auto* p = a->getComponent<arrow>()) target = p->target.get();
  ASSERT_NE(target, nullptr);
  seconds(0.1f);
  ASSERT_TRUE(disc() && disc()->activeInHierarchy());
  const Vec3 d = disc()->transform().position();
  EXPECT_NEAR(std::hypot(d.x - target->transform().position().x, d.z - target->transform().position().z), 0,
              0.5f);
  EXPECT_LT(d.y, camera_->transform().position().y);

  // Far from the target the disc waits on the map's edge, on the bearing of the target.
  player->transform().setPosition(target->transform().position() + Vec3{300, 0, -120});
  seconds(0.2f);
  const Vec3 c = camera_->transform().position();
  const Vec3 e = disc()->transform().position();
  const float halfX = camera_->orthographicSize * camera_->aspect(), halfZ = camera_->orthographicSize;
  EXPECT_TRUE(std::abs(e.x - c.x) <= halfX && std::abs(e.z - c.z) <= halfZ) << "on the map";
  EXPECT_GT(std::max(std::abs(e.x - c.x) / halfX, std::abs(e.z - c.z) / halfZ), 0.85f) << "at its edge";
  const Vec3 toTarget = flat(target->transform().position() - c).normalized();
  const Vec3 toDisc = flat(e - c).normalized();
  EXPECT_GT(dot(toTarget, toDisc), 0.999f) << "towards the target";

  // At the wheel the map follows the car; with the guidance arrows' models hidden the disc goes.
  director_->EnableVehicle();
  GameObject* car = director_->mainVehicle.get();
  ASSERT_NE(car, nullptr);
  car->transform().setPosition(car->transform().position() + Vec3{20, 0, 0});
  seconds(0.2f);
  const Vec3 onCar = camera_->transform().position();
  EXPECT_NEAR(std::hypot(onCar.x - car->transform().position().x, onCar.z - car->transform().position().z), 0,
              0.3f);
  director_->SuccessLevel();
  seconds(0.1f);
  EXPECT_FALSE(disc()->activeSelf()) << "no arrow shown, no target on the map";
}

TEST_F(Minimap, TheKeyHidesTheMapAndItsFrameAndTheHudTakesItAlong) {
  play();
  ASSERT_TRUE(view_->activeInHierarchy());
  auto tap = [this] {
    world_.input().queue(InputEvent(InputEvent::Kind::KeyDown, "m"));
    world_.step(0.05f);
    world_.input().queue(InputEvent(InputEvent::Kind::KeyUp, "m"));
    world_.step(0.05f);
  };
  tap();
  EXPECT_FALSE(view_->activeInHierarchy()) << "the frame goes with the map";
  EXPECT_FALSE(camera_->isActiveAndEnabled());
  tap();
  EXPECT_TRUE(camera_->isActiveAndEnabled());
  director_->DisableCanvas_Hud();
  world_.step(0.05f);
  EXPECT_FALSE(camera_->isActiveAndEnabled()) << "a cut-scene's hidden HUD hides the map";
}

}  // namespace
}  // namespace sd
