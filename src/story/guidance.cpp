/*
 * Steers the player's attention with arrows, trigger zones and an introduction camera, and reveals
 * the last member of enemy groups. The arrow takes its target from the scene director when it has
 * none, while the zones only show or hide the object they are given. The introduction camera pairs
 * a timed routine with update through `started`. The group watcher keeps no state of its own and
 * works from the scene's objects each frame.
 */
#include "story/guidance.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "story/scene_parts.hpp"
#include "story/show.hpp"

namespace sd {

// --- the arrow ---------------------------------------------------------------------------------

void arrow::start() { myfunction = SceneDirector::Instance(world()); }

void arrow::update() {
  if (GameObject* t = target.get()) {
    transform().lookAt(t->transform().position());
    return;
  }
  // Nothing is turned in this frame; a target set by this call is looked at from the next update
  // on.
  if (SceneDirector* director = myfunction.get()) director->SetArrowTarget(director->guidanceIndex());
}

void arrow::describe(Describer<arrow>& d) {
  SD_FIELD(d, target);
  SD_FIELD(d, myfunction);
  SD_OP(d, setTarget);
}
SD_REGISTER_COMPONENT(arrow);

// --- the arrow zones ---------------------------------------------------------------------------

void destroyarrow::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(tags::Player)) story::show(Arrow, false);
}

void destroyarrow::describe(Describer<destroyarrow>& d) { SD_FIELD(d, Arrow); }
SD_REGISTER_COMPONENT(destroyarrow);

void directionarrow::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(tags::Player)) story::show(arrow_, true);
}

void directionarrow::describe(Describer<directionarrow>& d) { SD_FIELD(d, arrow_); }
SD_REGISTER_COMPONENT(directionarrow);

void directionarrowdisable::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(tags::Player) || other.gameObject().name == "PlayerVehicle")
    story::show(arrow_, false);
}

void directionarrowdisable::describe(Describer<directionarrowdisable>& d) { SD_FIELD(d, arrow_); }
SD_REGISTER_COMPONENT(directionarrowdisable);

// --- the enemy introduction camera -------------------------------------------------------------

void Enemies::describe(Describer<Enemies>& d) {
  SD_FIELD(d, actor);
  SD_FIELD(d, initialPoint);
}

void EnemyCutScene::StartCutscene(int quest, float time) {
  gameObject().setActive(true);
  EnemyNo = quest;
  if (quest < 0 || static_cast<size_t>(quest) >= enemy.size())
    log::error("EnemyCutScene on '{}': no shot {} in 'enemy'; the camera stays where it is",
               gameObject().path(), quest);
  else if (GameObject* from = enemy[static_cast<size_t>(quest)].initialPoint.get())
    transform().setPosition(from->transform().position());
  // A missing shot still runs its full time, so the gameplay camera comes back at the end.
  startRoutine(shot(time));
}

Routine EnemyCutScene::shot(float time) {
  started = true;
  co_await Wait(time - 0.5);
  // From here update no longer hides the gameplay camera, but it stays hidden through the last
  // second because it is shown only at the end. Lowering the flag first keeps update from hiding
  // it again.
  started = false;
  co_await Wait(1.0);
  gameObject().setActive(false);
  story::show(mainCam, true);
}

void EnemyCutScene::update() {
  if (!started) return;
  // Placed ahead of the index check so that the gameplay camera is off even for a shot number
  // outside the list.
  story::show(mainCam, false);
  if (EnemyNo < 0 || static_cast<size_t>(EnemyNo) >= enemy.size()) return;
  if (GameObject* actor = enemy[static_cast<size_t>(EnemyNo)].actor.get())
    transform().lookAt(actor->transform().position());
}

void EnemyCutScene::describe(Describer<EnemyCutScene>& d) {
  SD_FIELD(d, started);
  SD_FIELD(d, EnemyNo);
  SD_FIELD(d, speed);
  SD_FIELD(d, mainCam);
  SD_FIELD(d, enemy);
}
SD_REGISTER_COMPONENT(EnemyCutScene);

// --- the enemy-group watcher -------------------------------------------------------------------

void CountChild::update() {
  GameObject* first = mainLevels.empty() ? nullptr : mainLevels.front().get();
  if (GameObject* c = Car.get()) {
    // An empty list or a dead first handle counts as not shown, which hides the car.
    const bool shown = first && first->activeSelf();
    if (c->activeSelf() != shown) c->setActive(shown);
  }
  for (const auto& group : mainLevels) {
    GameObject* g = group.get();
    if (!g || !g->activeSelf()) continue;
    // A group with no children stops the scan too. Take an inactive group, then active ones with
    // 1, 3 and 1 children: the second group's child is shown, the third ends the loop and the
    // fourth is not looked at.
    if (g->transform().childCount() != 1) break;
    g->transform().child(0)->gameObject().setActive(true);
  }
}

void CountChild::describe(Describer<CountChild>& d) {
  SD_FIELD(d, mainLevels);
  SD_FIELD(d, Car);
}
SD_REGISTER_COMPONENT(CountChild);

}  // namespace sd
