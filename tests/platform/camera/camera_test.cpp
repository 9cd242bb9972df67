/*
 * Checks that a camera's mappings agree with each other: rays sent out through the viewport, world
 * points brought back to it, and the view and projection matrices. Viewport points run from (0, 0)
 * at the bottom left to (1, 1) at the top right, and screen pixels follow the same directions,
 * scaled by the Screen system's size and the camera's rect. Expected rays come from plain
 * trigonometry, and round trips cover perspective and orthographic cameras. The last test covers
 * which camera of a world counts as main or active as cameras are switched off, on and destroyed.
 */
#include "platform/camera/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

constexpr float kEps = 1e-4f;

// A failure is reported at the lines in here and not at the caller's, so the loops below add a
// SCOPED_TRACE that names the case.
void expectNear(Vec3 a, Vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The tests count on the Screen being 1280x720 until setSize is called. Angles are in degrees, and
// an unturned camera looks along +Z.
struct Fixture {
  World world;
  Screen& screen = world.addSystem<Screen>();
  Camera& addCamera(std::string name, Vec3 position = {}, Vec3 euler = {}) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }
};

// Directions through the viewport centre and corners of a 60 degree, 16:9 camera that stands
// at (1, 2, 3) and is turned 90 degrees to the right (it looks along +X, its right is -Z).
TEST(CameraRays, ThroughViewportCentreAndCorners) {
  Fixture f;
  Camera& cam = f.addCamera("Cam", {1, 2, 3}, {0, 90, 0});
  // Half the opening angle gives the height of the view at depth 1: tan(30) = 0.577. The width
  // follows from the aspect: 0.577 x 1.778 = 1.026.
  const float ty = std::tan(30 * kDeg2Rad), tx = ty * 1280.0f / 720.0f;
  struct Case {
    Vec2 viewport;
    Vec3 localDirection;  // in the camera's own axes: +X right, +Y up, +Z forward
  } cases[] = {
      {{0.5f, 0.5f}, {0, 0, 1}}, {{0, 0}, {-tx, -ty, 1}}, {{1, 0}, {tx, -ty, 1}},
      {{0, 1}, {-tx, ty, 1}},    {{1, 1}, {tx, ty, 1}},   {{1, 0.5f}, {tx, 0, 1}},
  };
  const Quat turn = Quat::euler(0, 90, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "viewport " << c.viewport.x << "," << c.viewport.y);
    const Ray r = cam.viewportPointToRay(c.viewport);
    // A corner vector such as (1.026, 0.577, 1) is about 1.545 long, while ray directions have
    // length 1.
    const Vec3 expected = (turn * c.localDirection).normalized();
    expectNear(r.direction, expected);
    // The ray starts on the near plane, 0.3 along the view axis.
    EXPECT_NEAR(dot(r.origin - Vec3{1, 2, 3}, Vec3{1, 0, 0}), cam.nearClipPlane, kEps);
    // Here the vector must not be normalized: its depth is 1, so multiplied by nearClipPlane it
    // ends on the near plane at the corners as well as in the centre.
    expectNear(r.origin, Vec3{1, 2, 3} + turn * c.localDirection * cam.nearClipPlane);
  }
  EXPECT_LT(cam.viewportPointToRay({1, 0.5f}).direction.z, 0) << "the camera's right is world -Z";
}

TEST(CameraRays, ScreenPixelsFollowTheScreenSizeAndTheCameraRect) {
  Fixture f;
  Camera& cam = f.addCamera("Cam");
  // The 800x600 size changes the aspect from 16:9 to 4:3, so the corner rays agree only if both
  // calls use the current screen size.
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{800, 600}}) {
    f.screen.setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    SCOPED_TRACE(testing::Message() << "screen " << size.x << "x" << size.y);
    expectNear(cam.screenPointToRay({size.x / 2, size.y / 2}).direction, {0, 0, 1});
    expectNear(cam.screenPointToRay({0, 0}).direction, cam.viewportPointToRay({0, 0}).direction);
    expectNear(cam.screenPointToRay({size.x, size.y}).direction, cam.viewportPointToRay({1, 1}).direction);
  }
  // A camera that draws to the right half of an 800x600 screen: its centre is at pixel (600, 300).
  cam.rect = {0.5f, 0, 0.5f, 1};
  // The loop left the screen at 800x600, so the half-width rect covers 400x600 pixels. Its bottom
  // left corner is pixel (400, 0), which must match viewport (0, 0).
  EXPECT_FLOAT_EQ(cam.aspect(), 400.0f / 600.0f);
  expectNear(cam.screenPointToRay({600, 300}).direction, {0, 0, 1});
  expectNear(cam.screenPointToRay({400, 0}).direction, cam.viewportPointToRay({0, 0}).direction);
}

// Projecting back: a point along a viewport ray lands on the same viewport point, at its
// distance along the view axis, and the renderer's matrices agree with it.
TEST(CameraProjection, WorldPointsGoBackToTheirViewportPoint) {
  Fixture f;
  Camera& perspective = f.addCamera("Persp", {-4, 3, 10}, {20, 160, 5});
  Camera& ortho = f.addCamera("Ortho", {2, 8, -1}, {90, 0, 0});
  ortho.orthographic = true;
  ortho.orthographicSize = 7;
  for (Camera* cam : {&perspective, &ortho}) {
    for (Vec2 v : {Vec2{0.5f, 0.5f}, Vec2{0.1f, 0.9f}, Vec2{0.75f, 0.2f}}) {
      SCOPED_TRACE(testing::Message() << cam->gameObject().name << " viewport " << v.x << "," << v.y);
      const Ray r = cam->viewportPointToRay(v);
      const Vec3 p = r.point(25);
      const Vec3 back = cam->worldToViewportPoint(p);
      EXPECT_NEAR(back.x, v.x, kEps);
      EXPECT_NEAR(back.y, v.y, kEps);
      // The third component is the depth along the view axis from the camera's position, not the
      // length of the ray: the ray starts on the near plane and, off centre, runs at an angle to
      // that axis.
      EXPECT_NEAR(back.z, dot(p - cam->transform().position(), cam->transform().forward()), 1e-3f);
      const Vec3 ndc = (cam->projectionMatrix() * cam->viewMatrix()).transformPoint(p);
      // Viewport 0..1 becomes -1..1 in clip space: 0.1 turns into -0.8 and 0.75 into 0.5.
      EXPECT_NEAR(ndc.x, v.x * 2 - 1, kEps);
      EXPECT_NEAR(ndc.y, v.y * 2 - 1, kEps);
      EXPECT_GT(ndc.z, -1);
      EXPECT_LT(ndc.z, 1);
      const Vec3 px = cam->worldToScreenPoint(p);
      EXPECT_NEAR(px.x, v.x * 1280, 1e-2f);
      EXPECT_NEAR(px.y, v.y * 720, 1e-2f);
    }
  }
  // Orthographic rays are parallel.
  expectNear(ortho.viewportPointToRay({0, 0}).direction, ortho.viewportPointToRay({1, 1}).direction);
  // Turned 90 degrees about X, this camera looks straight down.
  expectNear(ortho.viewportPointToRay({0.5f, 0.5f}).direction, {0, -1, 0});
}

TEST(CameraProjection, NearAndFarPlanesMapToTheClipRange) {
  Fixture f;
  Camera& cam = f.addCamera("Cam");
  const Mat4 pv = cam.projectionMatrix() * cam.viewMatrix();
  // Depth after projection runs from -1 at the near plane to 1 at the far plane, the OpenGL
  // convention; a 0..1 depth range would fail here.
  EXPECT_NEAR(pv.transformPoint({0, 0, cam.nearClipPlane}).z, -1, kEps);
  EXPECT_NEAR(pv.transformPoint({0, 0, cam.farClipPlane}).z, 1, 1e-3f);
  const Mat4 inv = pv.inverse();
  expectNear(inv.transformPoint(pv.transformPoint({3, -2, 40})), {3, -2, 40}, 1e-2f);
}

TEST(CameraSelection, MainIsTheFirstEnabledTaggedCameraAndActiveIsTheDeepest) {
  Fixture f;
  Camera& a = f.addCamera("A");
  Camera& b = f.addCamera("B");
  Camera& c = f.addCamera("C");
  a.depth = 0, b.depth = 5, c.depth = 2;
  b.gameObject().tag = "MainCamera";
  c.gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(f.world), &b);
  EXPECT_EQ(Camera::active(f.world), &b);

  b.setEnabled(false);
  EXPECT_EQ(Camera::main(f.world), &c);
  EXPECT_EQ(Camera::active(f.world), &c);
  c.gameObject().setActive(false);
  // Main does not fall back to a camera without the tag, while active takes any enabled camera,
  // here A.
  EXPECT_EQ(Camera::main(f.world), nullptr);
  EXPECT_EQ(Camera::active(f.world), &a);

  b.setEnabled(true);
  c.gameObject().setActive(true);
  std::vector<Camera*> order;
  Camera::enabledCameras(f.world, order);
  // Sorted by rising depth, 0, 2, 5, so the camera drawn last is the one that active returns.
  EXPECT_EQ(order, (std::vector<Camera*>{&a, &c, &b})) << "drawing order is by depth";

  // No step runs between this request and the lookups, so they must leave out an object that is
  // still waiting to be removed.
  f.world.destroy(b.gameObject());
  EXPECT_EQ(Camera::main(f.world), &c) << "a camera is gone as soon as its destruction is asked for";
  EXPECT_EQ(Camera::active(f.world), &c);

  World other;
  EXPECT_EQ(Camera::main(other), nullptr) << "cameras belong to their world";
}

}  // namespace
}  // namespace sd
