/*
 * Entering the trigger starts encounter(), which takes the controls away, shows the enemy camera
 * for a moment, returns to the main camera and opens the instruction panel. The controls stay off
 * after that routine ends; HideEnemyInsturctions() closes the panel and gives them back.
 * `isRotate` both arms the trigger and lets update() keep the enemy camera turned to the leader.
 */
#include "enemies/detect_player.hpp"

#include <array>
#include <string_view>

#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/text.hpp"
#include "scripting/dogsactive.hpp"
#include "story/show.hpp"

namespace sd {

namespace {
constexpr double kLeaderShotSeconds = 2;
// The gangs whose instruction is written in title case; every other gang gets the sentence case.
constexpr std::array<std::string_view, 8> kTitleCaseGangs = {
    "SpiderCollider",    "SpiderBoxCollider2", "IronBoxCollider1", "IronBoxCollider2",
    "WolveBoxCollider1", "WolveBoxCollider2",  "HulkBoxCollider1", "HulkBoxCollider2"};

using story::show;
}  // namespace

void DetectPlayer::start() { joyStickOff = world().findObjectOfType<dogsactive>(); }

void DetectPlayer::update() {
  // Not tied to the shot: while armed, the camera follows the leader on every frame, so it is
  // already aimed when the view cuts to it.
  if (!isRotate) return;
  GameObject* leader = targetObject.get();
  GameObject* camera = EnemyCamera.get();
  if (leader && camera) camera->transform().lookAt(leader->transform().position());
}

void DetectPlayer::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Player) || !isRotate) return;
  GameObject* leader = targetObject.get();
  // A leader that is destroyed or inactive counts as beaten, and walking in then starts nothing.
  if (!leader || !leader->activeInHierarchy()) return;
  startRoutine(encounter());
}

Routine DetectPlayer::encounter() {
  if (dogsactive* roots = joyStickOff.get()) roots->disableComponents();
  show(MainCamera, false);
  show(EnemyCamera, true);
  co_await Wait(kLeaderShotSeconds);
  show(MainCamera, true);
  show(EnemyCamera, false);
  isRotate = true;
  // The text is set before the panel opens, so the panel never appears with the previous wording.
  SetInstructText();
  show(EnemyInstruction, true);
}

void DetectPlayer::SetInstructText() {
  // The second bound allows a list with fewer than two entries.
  for (size_t i = 0; i < 2 && i < boxes.size(); ++i) show(boxes[i], false);
  Text* text = instructText.get();
  if (!text) return;
  bool titleCase = false;
  // The object's name must match exactly: "HulkBoxCollider2" gets title case, while
  // "HulkBoxCollider3" falls back to sentence case.
  for (const std::string_view name : kTitleCaseGangs) titleCase = titleCase || gameObject().name == name;
  text->text = titleCase ? "Kill Leader To Jump To Next Level" : "Kill Leader to Jump to next level";
}

void DetectPlayer::HideEnemyInsturctions() {
  show(EnemyInstruction, false);
  if (dogsactive* roots = joyStickOff.get()) roots->enableComponents();
}

void DetectPlayer::describe(Describer<DetectPlayer>& d) {
  SD_FIELD(d, MainCamera);
  SD_FIELD(d, EnemyCamera);
  SD_FIELD(d, targetObject);
  SD_FIELD(d, EnemyInstruction);
  SD_FIELD(d, instructText);
  SD_FIELD(d, boxes);
  SD_FIELD(d, isRotate);
  SD_FIELD(d, joyStickOff);
  SD_OP(d, SetInstructText);
  SD_OP(d, HideEnemyInsturctions);
}
SD_REGISTER_COMPONENT(DetectPlayer);

// Sets both cameras explicitly, so the starting view does not depend on the state they were saved
// in.
void DetectDistance::start() {
  show(MainCamera, true);
  show(EnemyCamera, false);
}

void DetectDistance::describe(Describer<DetectDistance>& d) {
  SD_FIELD(d, mainObject);
  SD_FIELD(d, targetObject);
  SD_FIELD(d, MainCamera);
  SD_FIELD(d, EnemyCamera);
  SD_FIELD(d, isRotate);
  SD_FIELD(d, distanceRange);
}
SD_REGISTER_COMPONENT(DetectDistance);

}  // namespace sd
