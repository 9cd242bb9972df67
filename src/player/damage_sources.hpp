#pragma once
// The damage sources and takers of the world that are not fighters with a brain: a straight
// shot (BulletShotC), a part of a spread that deals its parent's damage
// (BulletChildGetDamageC), a zone that hurts the player on each entry (DamageAreaC), a prop
// whose break wins the level (GenerateRigidBody), a creature with its own hit count
// (DetectBearDamage) and an experience reward (GainEXPC).
#include <string>

#include "platform/actionkit/spawn.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class ProjectileStatus;
class UsefulFunctions;

class BulletShotC : public Component, public Recyclable {
 public:
  static void describe(Describer<BulletShotC>& d);

  float Speed = 20;  // units per second
  Vec3 relativeDirection{0, 0, 1};
  float duration = 1;  // seconds of life
  std::string shooterTag = "Player";
  Handle<GameObject> hitEffect;  // taken from the projectile at start

  void onTriggerEnter(Collider& other) override;
  void recycle(const Component& original) override;

 protected:
  void start() override;
  void update() override;

 private:
  float age_ = 0;  // seconds of game time flown
};

class BulletChildGetDamageC : public Component, public Recyclable {
 public:
  static void describe(Describer<BulletChildGetDamageC>& d);
  Handle<GameObject> master;
  void recycle(const Component& original) override;

 protected:
  void start() override;
};

class DamageAreaC : public Component {
 public:
  static void describe(Describer<DamageAreaC>& d);
  int32_t damage = 50;
  void onTriggerEnter(Collider& other) override;
};

class GenerateRigidBody : public Component {
 public:
  static void describe(Describer<GenerateRigidBody>& d);
  void onTriggerEnter(Collider& other) override;

 protected:
  void start() override;

 private:
  Handle<UsefulFunctions> director_;
};

class DetectBearDamage : public Component {
 public:
  static void describe(Describer<DetectBearDamage>& d);
  float totalHealth = 0;
  float damage = 0;  // taken per melee touch
  Handle<GameObject> deathBodyPrefab;
  void onTriggerEnter(Collider& other) override;
};

class GainEXPC : public Component {
 public:
  static void describe(Describer<GainEXPC>& d);
  int32_t expGain = 20;

 protected:
  void start() override;

 private:
  Handle<GameObject> player_;
};

}  // namespace sd
