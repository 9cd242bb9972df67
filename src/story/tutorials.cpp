/*
 * Steps through the children of the tutorial panel, one page per OK, then hands the saved quest
 * number to the quest manager.
 */
#include "story/tutorials.hpp"

#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "story/quest_manager.hpp"
#include "story/saved_state.hpp"
#include "story/scene_parts.hpp"
#include "story/show.hpp"

namespace sd {

void Tutorials::tutorialOk() {
  world().prefs().setInt(keys::Tutorial, 0);
  Image* p = tutorialPanel.get();
  const int pages = p ? p->transform().childCount() : 0;
  // With three pages, calls one to three show children 0, 1 and 2, and the fourth finds progress 3
  // above 2 and ends the tutorial. A missing or childless panel ends it on the first call.
  if (!p || progress > pages - 1) {
    if (QuestManager* q = QuestManager::Instance(world())) q->setQuestID(world().prefs().getInt(keys::Quest));
    story::show(tutorialPanel, false);
    story::show(joystick, false);
    if (SceneDirector* director = SceneDirector::Instance(world())) story::show(director->hudCanvas(), false);
    return;
  }
  story::show(joystick, true);
  story::show(tutorialPanel, true);
  p->transform().child(progress)->gameObject().setActive(true);
  if (progress > 0) p->transform().child(progress - 1)->gameObject().setActive(false);
  ++progress;
}

void Tutorials::describe(Describer<Tutorials>& d) {
  SD_FIELD(d, tutorialPanel);
  SD_FIELD(d, joystick);
  SD_FIELD(d, progress);
  SD_OP(d, tutorialOk);
}
SD_REGISTER_COMPONENT(Tutorials);

}  // namespace sd
