/*
 * Drives a navigation agent towards `currentTarget`, which is either a child of the route or the
 * active player. In update() the `script` setting first decides whether the target is dropped or
 * set again, then the target's position goes to the agent, and the walk animation follows from the
 * distance left. `modee` chooses between route and chase, while onTriggerEnter() moves the route
 * on. Without an active player update() does nothing, route walking included.
 */
#include "enemies/chasing.hpp"

#include "enemies/enemy_brain.hpp"
#include "platform/animation/animation.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"
#include "scripting/dogsactive.hpp"

namespace sd {

namespace {
struct ChasingRun {
  int32_t lastpoint = 0;
};
constexpr AnimatorId kWalk{"walk"};
constexpr float kLegacyFade = 0.3f;
}  // namespace

// Returns a reference into the run's own state, so callers save the index by assigning to the
// call.
int32_t& chasing::lastpoint(World& world) { return world.run().get<ChasingRun>().lastpoint; }

void chasing::start() {
  // Called in every mode because it also sets lastwaypoint, which the trigger loop and the return
  // to the route compare with. In chase mode the target it picks is replaced below, once `da` has
  // been found.
  startMovingOnWayPoint();
  da = world().findObjectOfType<dogsactive>();
  nv = gameObject().getComponent<NavMeshAgent>();
  brain_ = gameObject().getComponent<EnemyBrain>();
  if (GameObject* model = mainmodal.get()) {
    animator_ = model->getComponent<Animator>();
    legacy_ = model->getComponent<Animation>();
  }
  if (modee == mode::waypoint)
    startMovingOnWayPoint();
  else if (modee == mode::chase)
    startchasingplayer();
}

GameObject* chasing::routePoint(int32_t index) const {
  GameObject* route = waypoint.get();
  if (!route) return nullptr;
  const auto& children = route->transform().children();
  // A route with 4 children accepts 0 to 3. The negative test comes before the cast to an unsigned
  // type.
  if (index < 0 || static_cast<size_t>(index) >= children.size()) {
    log::error("chasing on '{}': the route '{}' has no waypoint {}", gameObject().path(), route->path(),
               index);
    return nullptr;
  }
  return &children[static_cast<size_t>(index)]->gameObject();
}

void chasing::startMovingOnWayPoint() {
  GameObject* route = waypoint.get();
  if (!route) {
    log::info("Please assign a waypoint");
    return;
  }
  // A route without children gives -1 here, and routePoint() then logs and leaves no target.
  lastwaypoint = static_cast<int32_t>(route->transform().children().size()) - 1;
  currentTarget = routePoint(waypointNum);
}

void chasing::startchasingplayer() {
  dogsactive* roots = da.get();
  currentTarget = roots ? roots->getActivePlayer() : nullptr;
}

void chasing::stopMoving() {
  log::info("reset");
  currentTarget = nullptr;
  waypointNum = 0;
}

// Changes the mode alone; the current target stays until startchasingplayer() runs, for instance
// through resume().
void chasing::targetswitch_to_player() { modee = mode::chase; }

void chasing::setAgentEnabled(bool on) {
  if (NavMeshAgent* agent = nv.get()) agent->setEnabled(on);
}

void chasing::detect_rpg() {
  lastpoint(world()) = waypointNum;
  waypointNum = 0;
  // With the agent off and the target cleared, update() sends no destination and leaves the walk
  // animation alone while the brain moves the object.
  setAgentEnabled(false);
  currentTarget = nullptr;
}

void chasing::again_to_waypoint_rpg() {
  // Takes waypointNum as it stands, not the saved lastpoint; straight after detect_rpg() that is
  // 0, the first waypoint.
  currentTarget = routePoint(waypointNum);
  setAgentEnabled(true);
}

void chasing::waypoint_to_chase_norma() {
  // Must come before the reset below, or 0 would be saved.
  lastpoint(world()) = waypointNum;
  waypointNum = 0;
  modee = mode::chase;
  startchasingplayer();
  setAgentEnabled(false);
}

void chasing::again_to_waypoint_normal() {
  modee = mode::waypoint;
  // On a route whose last index is 3, a saved 1 continues at 2, and a saved 3 gives 4, which wraps
  // to 0.
  waypointNum = lastpoint(world()) + 1;
  // A chaser that left at the last waypoint goes on with the first, as the trigger loop does.
  if (waypointNum > lastwaypoint) waypointNum = 0;
  currentTarget = routePoint(waypointNum);
}

void chasing::resume() {
  if (modee == mode::chase)
    startchasingplayer();
  else if (modee == mode::waypoint)
    again_to_waypoint_rpg();
}

void chasing::update() {
  dogsactive* roots = da.get();
  GameObject* player = roots ? roots->getActivePlayer() : nullptr;
  if (!player) return;
  if (!nv) nv = gameObject().getComponent<NavMeshAgent>();
  dist = distance(player->transform().position(), transform().position());

  const EnemyBrain* brain = brain_.get();
  if (script == other_script::RPG && brain) {
    // A walking brain takes over the object. Once it is idle the route or chase is set up again;
    // the test for an empty target keeps resume() from running on each idle frame. In the brain's
    // other states nothing changes hands.
    if (brain->followState == AIState::Moving)
      detect_rpg();
    else if (brain->followState == AIState::Idle && !currentTarget)
      resume();
  } else if (script == other_script::normal) {
    // Repeated every frame, so a chase notices when another player becomes the active one.
    resume();
  }

  NavMeshAgent* agent = nv.get();
  if ((modee == mode::chase || modee == mode::waypoint) && agent)
    if (GameObject* t = currentTarget.get()) agent->setDestination(t->transform().position());
  // While a path is still being computed the remaining distance does not describe it yet, so the
  // last walk state is kept.
  if (agent && agent->enabled() && !agent->pathPending())
    animateWalk(agent->remainingDistance() >= agent->stoppingDistance);
}

void chasing::animateWalk(bool walking) {
  if (use_mechanim) {
    if (Animator* a = animator_.get()) a->setBool(kWalk, walking);
    return;
  }
  Animation* a = legacy_.get();
  if (!a || walking_ == static_cast<int8_t>(walking)) return;
  walking_ = static_cast<int8_t>(walking);
  if (walking)
    a->crossFade("Walk with carbine aimed", kLegacyFade);
  else
    a->crossFade("idle", kLegacyFade);
}

void chasing::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::WayPoint) || !waypoint) return;
  // With a last index of 3, touching a waypoint at 3 sets -1 and then 0, while at 1 it gives 2.
  // Whichever waypoint was touched, the index moves on by one.
  if (waypointNum >= lastwaypoint) waypointNum = -1;
  waypointNum += 1;
  currentTarget = routePoint(waypointNum);
}

void chasing::describe(Describer<chasing>& d) {
  SD_FIELD(d, nv);
  SD_FIELD(d, da);
  SD_FIELD(d, dist);
  SD_FIELD(d, mainmodal);
  SD_FIELD(d, waypoint);
  SD_FIELD(d, waypointNum);
  SD_FIELD(d, lastwaypoint);
  SD_FIELD(d, currentTarget);
  SD_FIELD(d, modee);
  SD_FIELD(d, script);
  SD_FIELD(d, use_mechanim);
  SD_OP(d, startMovingOnWayPoint);
  SD_OP(d, startchasingplayer);
  SD_OP(d, stopMoving);
  SD_OP(d, targetswitch_to_player);
  SD_OP(d, detect_rpg);
  SD_OP(d, again_to_waypoint_rpg);
  SD_OP(d, waypoint_to_chase_norma);
  SD_OP(d, again_to_waypoint_normal);
}
SD_REGISTER_COMPONENT(chasing);

}  // namespace sd
