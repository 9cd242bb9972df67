// Ragdolls: ten boxes joined by cone-twist joints (neck, shoulders, hips) and hinges (elbows,
// knees). Twenty of them thrown by an explosion against a wall come to rest within 5 s; no part
// sinks through the floor or passes the wall, and every joint stays within its limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace sd {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kWallX = 12;

struct Part {
  Rigidbody* body;
  Vec3 half;  // half extents of its box
};

struct Ragdoll {
  std::vector<Part> parts;
  std::vector<Joint*> joints;
  std::vector<float> swingLimit, twistLow, twistHigh;  // per joint, degrees
};

Rigidbody& part(World& w, GameObject& root, const char* name, Vec3 at, Vec3 size, float mass, Ragdoll& r) {
  GameObject& o = w.createObject(name);
  o.transform().setParent(&root.transform(), false);
  o.transform().setLocalPosition(at);
  o.addComponent<BoxCollider>().size = size;
  auto& body = o.addComponent<Rigidbody>();
  body.mass = mass;
  body.angularDrag = 2;  // as the game's ragdoll templates
  r.parts.push_back({&body, size * 0.5f});
  return body;
}

void cone(Ragdoll& r, Rigidbody& child, Rigidbody& parent, Vec3 anchor, Vec3 axis, float swing, float twist) {
  auto& j = child.gameObject().addComponent<ConeTwistJoint>();
  j.connectedBody = &parent;
  j.anchor = anchor;
  j.axis = axis;
  j.swingLimit = swing;
  j.twistLimit = twist;
  r.joints.push_back(&j);
  r.swingLimit.push_back(swing);
  r.twistLow.push_back(-twist);
  r.twistHigh.push_back(twist);
}

void hinge(Ragdoll& r, Rigidbody& child, Rigidbody& parent, Vec3 anchor, float low, float high) {
  auto& j = child.gameObject().addComponent<HingeJoint>();
  j.connectedBody = &parent;
  j.anchor = anchor;
  j.axis = {1, 0, 0};
  j.lowLimit = low;
  j.highLimit = high;
  r.joints.push_back(&j);
  r.swingLimit.push_back(0);
  r.twistLow.push_back(low);
  r.twistHigh.push_back(high);
}

// A person 1.7 m tall standing with its feet at `feet`. Anchors are in the child part's frame.
Ragdoll person(World& w, Vec3 feet) {
  Ragdoll r;
  GameObject& root = w.createObject("Ragdoll");
  root.transform().setPosition(feet);
  Rigidbody& torso = part(w, root, "Torso", {0, 1.15f, 0}, {0.36f, 0.6f, 0.22f}, 15, r);
  Rigidbody& head = part(w, root, "Head", {0, 1.6f, 0}, {0.22f, 0.22f, 0.22f}, 4, r);
  cone(r, head, torso, {0, -0.12f, 0}, {0, 1, 0}, 30, 30);
  for (const float side : {-1.0f, 1.0f}) {
    Rigidbody& upperArm = part(w, root, "UpperArm", {0.26f * side, 1.27f, 0}, {0.1f, 0.3f, 0.1f}, 2, r);
    cone(r, upperArm, torso, {0, 0.15f, 0}, {0, -1, 0}, 70, 30);
    Rigidbody& lowerArm = part(w, root, "LowerArm", {0.26f * side, 0.97f, 0}, {0.09f, 0.3f, 0.09f}, 1.5f, r);
    hinge(r, lowerArm, upperArm, {0, 0.15f, 0}, -130, 0);
    Rigidbody& upperLeg = part(w, root, "UpperLeg", {0.1f * side, 0.64f, 0}, {0.14f, 0.42f, 0.14f}, 6, r);
    cone(r, upperLeg, torso, {0, 0.21f, 0}, {0, -1, 0}, 60, 20);
    Rigidbody& lowerLeg = part(w, root, "LowerLeg", {0.1f * side, 0.22f, 0}, {0.12f, 0.42f, 0.12f}, 4, r);
    hinge(r, lowerLeg, upperLeg, {0, 0.21f, 0}, 0, 130);
  }
  return r;
}

// The lowest point of a part's box.
float bottom(const Part& p) {
  const Transform& t = p.body->transform();
  float lowest = 1e9f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1 ? 1 : -1) * p.half.x, (i & 2 ? 1 : -1) * p.half.y, (i & 4 ? 1 : -1) * p.half.z};
    lowest = std::min(lowest, t.transformPoint(corner).y);
  }
  return lowest;
}

// How far a joint leaves its limits, in degrees: Bullet's limits are soft, so a hard landing
// bends a joint past its limit for a few steps before the joint pulls it back.
float excess(const Ragdoll& d) {
  float worst = 0;
  for (size_t k = 0; k < d.joints.size(); ++k) {
    const Joint::Angles a = d.joints[k]->currentAngles();
    worst = std::max({worst, a.swing - std::max(d.swingLimit[k], 1.0f), a.twist - d.twistHigh[k],
                      d.twistLow[k] - a.twist});
  }
  return worst;
}

// What twenty ragdolls thrown against a wall did over 5 s.
struct Throw {
  float lowestCentre = 1e9f, worstWall = -1e9f;  // over the fall, metres
  float worstFlightExcess = 0;                   // degrees
  float worstRestExcess = 0;                     // degrees, after 5 s
  float lowestAtRest = 1e9f, fastestAtRest = 0, farthest = 0;
};

// An explosion at `centre`, left of the crowd, throws everyone towards the wall as the game's
// does: the full impulse on each ragdoll, shared by its parts by their mass (see ExplosionScript).
Throw throwTwenty(Vec3 centre) {
  World w;
  w.addSystem<Physics>(w);
  GameObject& floor = w.createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<BoxCollider>().size = {100, 1, 100};
  GameObject& wall = w.createObject("Wall");
  wall.transform().setPosition({kWallX + 0.5f, 50, 0});
  wall.addComponent<BoxCollider>().size = {1, 100, 60};

  std::vector<Ragdoll> dolls;
  for (int i = 0; i < 20; ++i) dolls.push_back(person(w, {1.5f + 2.0f * (i % 4), 0, -8.0f + 3.5f * (i / 4)}));
  w.step(kDt);
  for (const Ragdoll& d : dolls)
    for (const Joint* j : d.joints) EXPECT_TRUE(j->made()) << "joints are made once the bodies are simulated";
  for (const Ragdoll& d : dolls) {
    float total = 0;
    for (const Part& p : d.parts) total += p.body->mass;
    for (const Part& p : d.parts)
      p.body->addExplosionForce(800 * p.body->mass / total, centre, 32, 8, ForceMode::Impulse);
  }
  Throw out;
  for (int frame = 0; frame < 300; ++frame) {
    w.step(kDt);
    for (const Ragdoll& d : dolls) {
      for (const Part& p : d.parts) {
        out.lowestCentre = std::min(out.lowestCentre, p.body->transform().position().y);
        out.worstWall = std::max(out.worstWall, p.body->transform().position().x);
      }
      out.worstFlightExcess = std::max(out.worstFlightExcess, excess(d));
    }
  }
  for (const Ragdoll& d : dolls) {
    out.worstRestExcess = std::max(out.worstRestExcess, excess(d));
    for (const Part& p : d.parts) {
      out.lowestAtRest = std::min(out.lowestAtRest, bottom(p));
      out.fastestAtRest = std::max(out.fastestAtRest, p.body->velocity().length());
      out.farthest = std::max(out.farthest, p.body->transform().position().x);
    }
  }
  return out;
}

TEST(Ragdoll, TwentyThrownRagdollsSettleWithoutPassingFloorOrWallAndKeepTheirJointsInLimits) {
  const Throw t = throwTwenty({-2, 0, 0});
  // A part landing at 40 m/s sinks a few centimetres into a surface for a step; through it would
  // put its centre well inside (both the floor and the wall are 1 m thick).
  EXPECT_GT(t.lowestCentre, -0.25f) << "a part went through the floor";
  EXPECT_LT(t.worstWall, kWallX + 0.5f) << "a part went through the wall";
  EXPECT_LT(t.worstFlightExcess, 90.0f) << "a joint broke out of its limits in a landing";
  RecordProperty("worstJointExcessDegrees", std::to_string(t.worstFlightExcess));
  EXPECT_LT(t.worstRestExcess, 5.0f) << "a joint rests outside its limits";
  EXPECT_GT(t.lowestAtRest, -0.05f) << "at rest every part lies on the floor, none sunk into it";
  EXPECT_LT(t.fastestAtRest, 0.3f) << "at rest within 5 s";
  EXPECT_GT(t.farthest, 6.0f) << "the explosion threw them";
}

// The throw's path is chaotic: a tenth of a millimetre moves every landing. Wherever the
// ragdolls land, jammed under their own torsos or against the wall, every joint comes to rest
// within its limits and no part passes the floor or the wall.
TEST(Ragdoll, WhereverTheExplosionIsEveryJointRestsWithinItsLimits) {
  const Vec3 centres[] = {{-2.0001f, 0, 0}, {-2, 0, 0.0001f}, {-2, 0.0001f, 0}, {-2.0005f, 0, 0},
                          {-2.01f, 0, 0},   {-2, 0, -0.02f},  {-2.03f, 0, 0}};
  for (const Vec3 centre : centres) {
    SCOPED_TRACE(testing::Message() << "explosion at " << centre.x << ", " << centre.y << ", " << centre.z);
    const Throw t = throwTwenty(centre);
    EXPECT_LT(t.worstRestExcess, 5.0f) << "a joint rests outside its limits";
    EXPECT_GT(t.lowestCentre, -0.25f) << "a part went through the floor";
    EXPECT_LT(t.worstWall, kWallX + 0.5f) << "a part went through the wall";
    EXPECT_GT(t.farthest, 6.0f) << "the explosion threw them";
  }
}

TEST(Ragdoll, AJointLetsGoWhenItsBodyGoesAndHoldsAgainWhenItComesBack) {
  World w;
  w.addSystem<Physics>(w);
  Ragdoll d = person(w, {0, 0, 0});
  w.step(kDt);
  Joint* neck = d.joints.front();
  ASSERT_TRUE(neck->made());
  Rigidbody* torso = d.parts.front().body;
  torso->setEnabled(false);  // the torso leaves the simulation: every joint on it lets go
  EXPECT_FALSE(neck->made());
  w.step(kDt);
  EXPECT_FALSE(neck->made());
  torso->setEnabled(true);
  w.step(kDt);
  EXPECT_TRUE(neck->made());
  w.destroy(torso->gameObject());
  w.step(kDt);  // destroyed at the end of the frame, its joints dropped first
  w.step(kDt);
  EXPECT_FALSE(neck->made());
}

}  // namespace
}  // namespace sd
