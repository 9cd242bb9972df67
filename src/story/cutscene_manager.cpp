/*
 * Runs a timed camera shot on its own object. StartCutscene places the camera and starts the shot
 * routine, which raises and lowers `started`; update moves the camera only while that flag is up.
 */
#include "story/cutscene_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

void Scenes::describe(Describer<Scenes>& d) {
  SD_FIELD(d, actor);
  SD_FIELD(d, initialPoint);
}

const Scenes* CutsceneManager::current() const {
  if (questNo < 0 || static_cast<size_t>(questNo) >= scene.size()) return nullptr;
  return &scene[static_cast<size_t>(questNo)];
}

void CutsceneManager::StartCutscene(int quest, float time) {
  // The previous shot ended by switching this object off, so each start has to switch it on again.
  gameObject().setActive(true);
  questNo = quest;
  const Scenes* s = current();
  if (!s)
    log::error("CutsceneManager on '{}': no shot {} in 'scene'; the camera stays where it is",
               gameObject().path(), quest);
  if (s)
    if (GameObject* from = s->initialPoint.get()) transform().setPosition(from->transform().position());
  // The routine runs even when the shot is missing, so the object is still switched off at the
  // end.
  startRoutine(shot(time));
}

Routine CutsceneManager::shot(float time) {
  started = true;
  // With time = 4 the camera moves for 3.5 seconds, stands for 1 and goes off after 4.5.
  co_await Wait(time - 0.5);
  started = false;
  co_await Wait(1.0);
  gameObject().setActive(false);
}

void CutsceneManager::update() {
  if (!started) return;
  const Scenes* s = current();
  GameObject* actor = s ? s->actor.get() : nullptr;
  if (!actor) return;
  transform().lookAt(actor->transform().position());
  // Self space makes forward the direction lookAt has just set, so the step leads to the actor; at
  // speed 2 and a 0.02 second frame it is 0.04 units.
  transform().translate(Vec3::forward() * (speed * time().deltaTime), Space::Self);
}

void CutsceneManager::describe(Describer<CutsceneManager>& d) {
  SD_FIELD(d, started);
  SD_FIELD(d, questNo);
  SD_FIELD(d, speed);
  SD_FIELD(d, scene);
}
SD_REGISTER_COMPONENT(CutsceneManager);

}  // namespace sd
