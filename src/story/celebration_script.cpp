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
  const bool secondRig = level >= 2 && level <= 10;
  GameObject* cam = (secondRig ? rotatePlayer2Camera : rotatePlayer1Camera).get();
  GameObject* subject = (secondRig ? player2 : player1).get();
  if (!cam || !subject) return;
  cam->setActive(true);
  const Vec3 centre = subject->transform().position();
  cam->transform().lookAt(centre);
  cam->transform().rotateAround(centre, Vec3::up(), kOrbitDegreesPerSecond * time().deltaTime);
}

void CelebrationScript::describe(Describer<CelebrationScript>& d) {
  d.field("isCelebrate", &CelebrationScript::isCelebrate);
  d.field("mainCamera", &CelebrationScript::mainCamera);
  d.field("rotatePlayer1Camera", &CelebrationScript::rotatePlayer1Camera);
  d.field("rotatePlayer2Camera", &CelebrationScript::rotatePlayer2Camera);
  d.field("player1", &CelebrationScript::player1);
  d.field("player2", &CelebrationScript::player2);
  d.field("levelKey", &CelebrationScript::levelKey);
  d.field("level", &CelebrationScript::level);
}
SD_REGISTER_COMPONENT(CelebrationScript);

}  // namespace sd
