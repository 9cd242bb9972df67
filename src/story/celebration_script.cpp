/*
 * Circles a camera round the celebrating figure once isCelebrate is set from outside; until then
 * update() does nothing.
 */
#include "story/celebration_script.hpp"

#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "story/show.hpp"

namespace sd {
namespace {
constexpr float kOrbitDegreesPerSecond = 50;
}

void CelebrationScript::start() {
  level = world().prefs().getInt(levelKey);
  story::show(mainCamera, true);
}

void CelebrationScript::update() {
  if (!isCelebrate) return;
  story::show(mainCamera, false);
  // Levels 2 to 10 use the second camera and figure; 0, 1 and 11 use the first.
  const bool secondRig = level >= 2 && level <= 10;
  GameObject* cam = (secondRig ? rotatePlayer2Camera : rotatePlayer1Camera).get();
  GameObject* subject = (secondRig ? player2 : player1).get();
  if (!cam || !subject) return;
  cam->setActive(true);
  const Vec3 centre = subject->transform().position();
  cam->transform().lookAt(centre);
  // Scaling by frame time keeps the speed independent of frame rate: a 0.02 s frame turns 1
  // degree, a full circle takes 7.2 s.
  cam->transform().rotateAround(centre, Vec3::up(), kOrbitDegreesPerSecond * time().deltaTime);
}

void CelebrationScript::describe(Describer<CelebrationScript>& d) {
  SD_FIELD(d, isCelebrate);
  SD_FIELD(d, mainCamera);
  SD_FIELD(d, rotatePlayer1Camera);
  SD_FIELD(d, rotatePlayer2Camera);
  SD_FIELD(d, player1);
  SD_FIELD(d, player2);
  SD_FIELD(d, levelKey);
  SD_FIELD(d, level);
}
SD_REGISTER_COMPONENT(CelebrationScript);

}  // namespace sd
