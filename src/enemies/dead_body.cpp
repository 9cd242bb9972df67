/*
 * Each component acts in start(), once, when its body appears. RespawnMonsterC alone carries on
 * afterwards, in a routine that waits, copies the template and schedules the body's removal. The
 * two colour components reset the world's time scale, and DeathBodyColor also picks a model by the
 * index gameplay::count() returns.
 */
#include "enemies/dead_body.hpp"

#include "menus/gameplay.hpp"
#include "platform/actionkit/spawn.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "scripting/dogsactive.hpp"

namespace sd {

namespace {
constexpr double kBodySeconds = 4;
constexpr double kBodyAfterRespawn = 1;  // seconds the body stays after the copy appears
}  // namespace

void RespawnMonsterC::start() {
  const std::vector<GameObject*> points = world().findGameObjectsWithTag(pointName);
  if (points.empty()) {
    // With no spawn point nothing comes back, yet the body still leaves at the same moment as
    // after a respawn: 3 + 1 = 4 seconds with the default delay.
    world().destroy(gameObject(), delay + kBodyAfterRespawn);
    return;
  }
  // The draw must leave out its upper bound: 3 points allow the indices 0, 1 and 2.
  GameObject* point = points[static_cast<size_t>(world().random().range(0, static_cast<int>(points.size())))];
  startRoutine(respawn(point));
}

Routine RespawnMonsterC::respawn(Handle<GameObject> point) {
  co_await Wait(delay);
  // The point is looked up after the wait because it may be destroyed meanwhile. In that case no
  // copy is made, but the body is still removed.
  GameObject* p = point.get();
  const GameObject* original = enemy.get();
  if (!original) {
    log::error("RespawnMonsterC on '{}': no enemy template to bring back", gameObject().path());
  } else if (p) {
    Random& random = world().random();
    // Both offsets run from 0 upwards, so the copy lands on the positive x and z side of the
    // point: draws of 4 and 7 put it at +4, +7.
    const float a = random.range(0.0f, randomPoint);
    const float b = random.range(0.0f, randomPoint);
    GameObject& copy =
        spawnCopy(*original, p->transform().position() + Vec3{a, 0, b}, p->transform().rotation());
    copy.name = original->name;  // the quest counts kills by this exact name
  }
  world().destroy(gameObject(), kBodyAfterRespawn);
}

void RespawnMonsterC::describe(Describer<RespawnMonsterC>& d) {
  SD_FIELD(d, enemy);
  SD_FIELD(d, pointName);
  SD_FIELD(d, delay);
  SD_FIELD(d, randomPoint);
}
SD_REGISTER_COMPONENT(RespawnMonsterC);

void DeadBodyDestroy::start() { world().destroy(gameObject(), kBodySeconds); }

void DeadBodyDestroy::describe(Describer<DeadBodyDestroy>&) {}
SD_REGISTER_COMPONENT(DeadBodyDestroy);

void DeathBodyColor::start() {
  active = world().findObjectOfType<dogsactive>();
  world().time().timeScale = 1;
  // Everything is hidden first, so at most one model shows whatever was on before, and an index
  // outside the list leaves none visible.
  for (const auto& m : models)
    if (GameObject* o = m.get()) o->setActive(false);
  const int chosen = gameplay::count(world());
  if (chosen < 0 || static_cast<size_t>(chosen) >= models.size()) {
    log::error("DeathBodyColor on '{}': no body model for character {} ({} models)", gameObject().path(),
               chosen, models.size());
    return;
  }
  if (GameObject* o = models[static_cast<size_t>(chosen)].get()) o->setActive(true);
}

void DeathBodyColor::describe(Describer<DeathBodyColor>& d) {
  SD_FIELD(d, models);
  SD_FIELD(d, active);
}
SD_REGISTER_COMPONENT(DeathBodyColor);

// Does what DeathBodyColor does first, with no model to choose. The time scale belongs to the
// world, so the reset affects more than this body.
void CaptainDeathColor::start() {
  active = world().findObjectOfType<dogsactive>();
  world().time().timeScale = 1;
}

void CaptainDeathColor::describe(Describer<CaptainDeathColor>& d) { SD_FIELD(d, active); }
SD_REGISTER_COMPONENT(CaptainDeathColor);

}  // namespace sd
