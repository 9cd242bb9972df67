#pragma once
// The fight workload shared by the fight benchmark and the fight allocation test: N fighters
// (half tagged "Player", half "Enemy") stand in two lines 10 m apart on a floor, each with a
// character controller and a status, and every 0.5 s each fires a straight shot at the other
// line: a trigger projectile armed with its attack values and tag, flying 20 m/s for at most
// 1 s, that lands on an opposing fighter with a damage popup and a knock-back message. Shots
// and popups come from pools, as the game's do. Shots
// and popups come from pools, as the game's do. The
// fighters' health is too deep to run out, so the fight goes on as long as it is stepped.
#include <cmath>

#include "platform/actionkit/damage_popup.hpp"
#include "platform/actionkit/spawn.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "player/character_status.hpp"
#include "player/damage_sources.hpp"
#include "player/projectile_status.hpp"

namespace sd::fight {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr double kFireInterval = 0.5;

class Shooter : public Component {
 public:
  Handle<GameObject> shot;
  double nextShot = 0;  // game time of the next shot

 protected:
  void start() override { status_ = gameObject().getComponent<CharacterStatus>(); }
  void update() override {
    const double now = time().time;
    if (now < nextShot || !shot) return;
    nextShot = now + kFireInterval;
    const Vec3 at = transform().position() + transform().forward() * 0.7f + Vec3{0, 0.3f, 0};
    GameObject& s = spawnCopy(*shot.get(), at, transform().rotation());
    if (auto* p = s.getComponent<ProjectileStatus>())
      p->Setting(status_->atk, status_->matk, gameObject().tag.name(), &gameObject());
  }

 private:
  CharacterStatus* status_ = nullptr;
};

struct Scene {
  explicit Scene(World& w, int fighters) : world(w), physics(w.addSystem<Physics>(w)) {
    GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {400, 1, 400};

    GameObject& templates = world.createObject("Templates");
    templates.setActive(false);
    GameObject& popup = world.createObject("Popup");
    popup.transform().setParent(&templates.transform());
    popup.addComponent<DamagePopup>().duration = 0.5f;
    popup.addComponent<SpawnPool>();
    popup.addComponent<SpawnPool>();
    GameObject& shot = world.createObject("Shot");
    shot.transform().setParent(&templates.transform());
    auto& sphere = shot.addComponent<SphereCollider>();
    sphere.radius = 0.25f;
    sphere.isTrigger = true;
    auto& p = shot.addComponent<ProjectileStatus>();
    p.Popup = &popup;
    p.flinch = true;
    shot.addComponent<BulletShotC>().duration = 1;
    shot.addComponent<SpawnPool>();
    shot.addComponent<SpawnPool>();

    const int perSide = fighters / 2;
    for (int i = 0; i < fighters; ++i) {
      const bool player = i < perSide;
      const int row = player ? i : i - perSide;
      GameObject& f = world.createObject(player ? "Hero" : "Thug");
      f.tag = player ? "Player" : "Enemy";
      f.transform().setPosition(
          {player ? -5.0f : 5.0f, 1, (static_cast<float>(row) - perSide * 0.5f) * 1.5f});
      f.transform().setEulerAngles({0, player ? 90.0f : -90.0f, 0});
      f.addComponent<CharacterController>().radius = 0.4f;
      auto& status = f.addComponent<CharacterStatus>();
      status.atk = 10;
      status.maxHealth = status.health = 2'000'000'000;
      auto& shooter = f.addComponent<Shooter>();
      shooter.shot = &shot;
      // Spread the shots over the interval so that every frame sees a share of them.
      shooter.nextShot = kFireInterval * static_cast<double>(i % 30) / 30.0;
    }
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  // Hits taken so far by every fighter together.
  int64_t damageTaken() const {
    int64_t taken = 0;
    for (CharacterStatus* s : world.findObjectsOfType<CharacterStatus>()) taken += s->maxHealth - s->health;
    return taken;
  }

  World& world;
  Physics& physics;
};

}  // namespace sd::fight
