/*
 * Polls each frame until the awaited object is active, then starts a timed routine that hands the
 * sound over to the rider and back again. Two members guard the start: introRun_ while the routine
 * plays, start_ once it has finished.
 */
#include "scripting/start_bike.hpp"

#include "platform/audio/audio_source.hpp"
#include "story/show.hpp"

namespace sd {

namespace {

constexpr double kIntroSeconds = 4;

void enableSound(const Handle<GameObject>& h, bool on) {
  if (GameObject* o = h.get())
    if (auto* s = o->getComponent<AudioSource>()) s->setEnabled(on);
}

}  // namespace

void startBike::update() {
  if (!start_ || (introRun_ && isRoutineRunning(introRun_))) return;
  GameObject* due = level.get();
  if (due && due->activeInHierarchy()) introRun_ = startRoutine(intro());
}

Routine startBike::intro() {
  enableSound(gameManager, false);
  enableSound(player, false);
  enableSound(mainCamera, false);
  enableSound(bikePlayer, true);
  story::show(bikePlayer, true);
  co_await Wait(kIntroSeconds);
  story::show(bikePlayer, false);
  enableSound(bikePlayer, false);
  enableSound(gameManager, true);
  enableSound(player, true);
  enableSound(mainCamera, true);
  // Cleared last, so a routine cut short before this point leaves the intro due to play again.
  start_ = false;
}

void startBike::describe(Describer<startBike>& d) {
  SD_FIELD(d, level);
  SD_FIELD(d, bikePlayer);
  SD_FIELD(d, player);
  SD_FIELD(d, gameManager);
  SD_FIELD(d, mainCamera);
  SD_FIELD(d, start_);
}
SD_REGISTER_COMPONENT(startBike);

}  // namespace sd
