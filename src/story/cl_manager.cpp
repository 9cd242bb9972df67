/*
 * Paints the level entries as open or locked from saved progress, and carries a small separate
 * level helper. On the screen, awake registers the component in StoryRun, where instance looks it
 * up, and start compares each child's index with SavedQuest. A choice goes through setLevel, which
 * applies the same limit again, stores the position under levelKey and then loads the next scene.
 * The helper waits for its death counter to stand at 2, and pauses and resumes through the world's
 * time scale.
 */
#include "story/cl_manager.hpp"

#include <fmt/format.h>

#include "platform/analytics/event_analytics.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "story/saved_state.hpp"
#include "story/story_run.hpp"

namespace sd {

CLManager* CLManager::instance(World& world) { return world.run().get<StoryRun>().levelSelect.get(); }

void CLManager::describe(Describer<CLManager>& d) {
  SD_FIELD(d, Maincam);
  SD_FIELD(d, lvlTxt);
  SD_FIELD(d, level);
  SD_FIELD(d, levelKey);
  SD_FIELD(d, levelIcons);
  SD_FIELD(d, container);
  SD_FIELD(d, lockImage);
  SD_FIELD(d, soundTouch);
  SD_OP(d, setLevel);
  SD_OP(d, ButtonClickSound);
  SD_OP(d, Back);
}
SD_REGISTER_COMPONENT(CLManager);

void CLManager::awake() { world().run().get<StoryRun>().levelSelect = this; }

void CLManager::start() {
  if (world().run().get<StoryRun>().muted)
    if (GameObject* cam = Maincam.get())
      if (auto* source = cam->getComponent<AudioSource>()) source->mute = true;
  // A pause sets the time scale to 0 and the value outlives the scene, so the screen restores
  // normal speed on entry.
  world().time().timeScale = 1;
  Preferences& prefs = world().prefs();
  level = prefs.getInt(levelKey);
  GameObject* entries = container.get();
  if (!entries) {
    log::error("CLManager on '{}': no container of level entries", gameObject().path());
    return;
  }
  const auto& children = entries->transform().children();
  // Child order is level order: with SavedQuest at 3, children 0 to 3 open and child 4 onwards is
  // locked. A child added in between would shift the level index of those behind it.
  for (size_t i = 0; i < children.size(); ++i) {
    const int index = static_cast<int>(i);
    auto* image = children[i]->gameObject().getComponent<Image>();
    // The label list may be shorter than the list of children; an entry without a label still gets
    // its picture.
    Text* label = i < lvlTxt.size() ? lvlTxt[i].get() : nullptr;
    if (index <= prefs.getInt(keys::SavedQuest)) {
      // An open entry past the end of levelIcons keeps the picture and label state it already has.
      if (i < levelIcons.size()) {
        if (image) image->sprite = levelIcons[i];
        if (label) label->gameObject().setActive(true);
      }
    } else {
      if (image) image->sprite = lockImage;
      if (label) label->gameObject().setActive(false);
    }
  }
}

void CLManager::setLevel(int selectedLevel) {
  Preferences& prefs = world().prefs();
  if (auto* a = world().system<EventAnalytics>())
    a->logEvent(fmt::format("Level{}selected", prefs.getInt(keys::Quest) + 1));
  // start changes only how a locked entry looks, so the limit is enforced here: with SavedQuest at
  // 3, index 3 passes and index 4 returns before the sound, the save and the load.
  if (prefs.getInt(keys::SavedQuest) < selectedLevel) {
    log::info("Level locked");
    return;
  }
  ButtonClickSound();
  prefs.setInt(levelKey, selectedLevel);
  world().scenes().loadScene("Loading");
}

void CLManager::Back() {
  ButtonClickSound();
  const Scene* here = gameObject().scene();
  world().scenes().loadScene(here ? here->buildIndex() - 1 : -1);
}

void CLManager::ButtonClickSound() {
  if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(soundTouch, 1);
}

// ---------------------------------------------------------------------------------------------

void GameManager::describe(Describer<GameManager>& d) {
  SD_FIELD(d, instructPanel);
  SD_FIELD(d, firstLevelEnemy);
  SD_FIELD(d, congoPanel);
  SD_FIELD(d, changePosition);
  SD_FIELD(d, countDeath);
  SD_FIELD(d, player);
  SD_FIELD(d, level);
  SD_OP(d, OnPause);
  SD_OP(d, OnStart);
  SD_OP(d, OkButtonClick);
  SD_OP(d, OnExit);
}
SD_REGISTER_COMPONENT(GameManager);

// The stored level counts from 0 and ChangeLevel from 1, so a stored 0 becomes 1 and switches on
// the first level's enemies.
void GameManager::start() {
  level = world().prefs().getInt(keys::level);
  ChangeLevel(level + 1);
}

void GameManager::ChangeLevel(int l) {
  if (l == 1)
    if (GameObject* enemies = firstLevelEnemy.get()) enemies->setActive(true);
}

void GameManager::update() {
  if (countDeath != 2) return;
  world().prefs().setInt(keys::Quest, 1);
  level = world().prefs().getInt(keys::Quest);
  // changePosition makes the move and the panels happen once; without it the player would be put
  // back every frame while the counter stands at 2.
  if (!changePosition) return;
  ChangeLevel(level);
  if (GameObject* o = instructPanel.get()) o->setActive(true);
  if (GameObject* o = congoPanel.get()) o->setActive(true);
  if (GameObject* p = player.get()) {
    // Only x and z are fixed; the player keeps its current height.
    const Vec3 at = p->transform().position();
    p->transform().setPosition({429, at.y, 571});
  }
  changePosition = false;
}

void GameManager::OnPause() { world().time().timeScale = 0; }

void GameManager::OnStart() {
  world().time().timeScale = 1;
  if (GameObject* o = congoPanel.get()) o->setActive(false);
}

void GameManager::OkButtonClick() {
  if (GameObject* o = instructPanel.get()) o->setActive(false);
}

}  // namespace sd
