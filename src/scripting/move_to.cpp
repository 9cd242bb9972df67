/*
 * Sends navigation agents towards a target object. One component renews the destination on every
 * update, so it tracks a moving goal and sets the run animation from the distance left; the other
 * aims once, at start.
 */
#include "scripting/move_to.hpp"

#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"

namespace sd {

namespace {
constexpr AnimatorId kRun{"run"};
}

void MoveTo::start() {
  agent_ = gameObject().getComponent<NavMeshAgent>();
  animator_ = gameObject().getComponentInChildren<Animator>();
  NavMeshAgent* agent = agent_.get();
  if (!agent) {
    log::error("MoveTo on '{}': no navigation agent on the object", gameObject().path());
    return;
  }
  if (GameObject* g = goal.get()) agent->setDestination(g->transform().position());
}

void MoveTo::update() {
  NavMeshAgent* agent = agent_.get();
  GameObject* g = goal.get();
  if (!agent || !g) return;
  agent->setDestination(g->transform().position());
  Animator* animator = animator_.get();
  if (!animator) return;
  // This is the straight-line distance, not the path's length. With a stopping distance of 2, run
  // is set at 3; at 1.5 it stays as it was until the agent has no path or zero velocity, so the
  // animation does not stop before the walker does.
  const float d = distance(agent->destination(), transform().position());
  if (d > agent->stoppingDistance)
    animator->setBool(kRun, true);
  else if (!agent->hasPath() || agent->velocity() == Vec3{})
    animator->setBool(kRun, false);
}

void MoveTo::describe(Describer<MoveTo>& d) { SD_FIELD(d, goal); }
SD_REGISTER_COMPONENT(MoveTo);

void moveAgent::start() {
  auto* agent = gameObject().getComponent<NavMeshAgent>();
  if (!agent) {
    log::info("agent is empty");
    return;
  }
  if (GameObject* t = target.get()) agent->setDestination(t->transform().position());
}

void moveAgent::describe(Describer<moveAgent>& d) { SD_FIELD(d, target); }
SD_REGISTER_COMPONENT(moveAgent);

}  // namespace sd
