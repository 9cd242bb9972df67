/*
 * Runs the city's small props, each a component that works alone from its own engine callback:
 * polling for keys and touches in update, one-off switching in awake or start, and reacting to
 * colliders in the trigger handlers. The props hold no state in common. ChangeTexture and LookAt
 * reach further, looking up the scene's dogsactive and the director once at start, then testing
 * the handle before use. A missing object, component or system makes a prop skip that step instead
 * of failing.
 */
#include "scripting/props.hpp"

#include <algorithm>

#include "platform/animation/animator.hpp"
#include "platform/camera/camera.hpp"
#include "platform/car/car_ai_control.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/screen_capture.hpp"
#include "scripting/dogsactive.hpp"
#include "scripting/move_to.hpp"
#include "scripting/useful_functions.hpp"
#include "story/show.hpp"

namespace sd {

// --- microdoor ---------------------------------------------------------------------------------

void microdoor::press() {
  static constexpr AnimatorId kOpen{"open"}, kClose{"close"};
  if (Animator* a = anim.get()) a->setTrigger(pressed ? kClose : kOpen);
  // Flips even when the animator is gone, so such a press still counts and the next one picks the
  // other trigger.
  pressed = !pressed;
}

void microdoor::describe(Describer<microdoor>& d) {
  SD_FIELD(d, anim);
  SD_FIELD(d, pressed);
  SD_OP(d, press);
}
SD_REGISTER_COMPONENT(microdoor);

// --- the chest ---------------------------------------------------------------------------------

void ActivateChest::Tap() { _open = canClose ? !_open : true; }

// Taps are handled before the lid is turned, so a tap that opens the chest moves the lid in the
// same frame.
void ActivateChest::update() {
  // A finger coming down on the chest's collider taps it.
  const Input& in = world().input();
  if (in.touchCount() > 0)
    if (const Camera* cam = Camera::main(world()))
      if (Physics* physics = world().system<Physics>())
        for (const Touch& t : in.touches()) {
          // Just the frame in which a finger lands counts. A resting finger would otherwise tap on
          // every frame and, with canClose, keep flipping the chest.
          if (t.phase != TouchPhase::Began) continue;
          const Ray ray = cam->screenPointToRay(t.position);
          // The ray ends at the camera's far plane, so nothing beyond the drawn range can be
          // tapped. A hit on a collider below the chest in the hierarchy counts as well as one on
          // the chest itself, so the lid may carry its own collider.
          if (auto hit = physics->raycast(ray.origin, ray.direction, cam->farClipPlane))
            if (hit->collider->transform().isChildOf(transform()) || hit->gameObject == &gameObject()) Tap();
        }
  if (!_open) return;
  GameObject* l = lid.get();
  if (!l) return;
  const Quat goal = Quat::euler(0, angletobe, 0);
  const Quat now = l->transform().rotation();
  if (now == goal) return;
  // The share of the remaining turn covered this frame: with openSpeed 5 and a frame of 0.02 s it
  // is 0.1, so the lid starts fast and slows as it nears the goal. The cap at 1 keeps a long
  // frame, over 0.2 s at that speed, from swinging past the goal.
  const float w = std::min(1.0f, time().deltaTime * openSpeed);
  // The linear blend of the two rotations, the shorter way round.
  const float sign = now.x * goal.x + now.y * goal.y + now.z * goal.z + now.w * goal.w < 0 ? -1.0f : 1.0f;
  const Quat blend{now.x + (goal.x * sign - now.x) * w, now.y + (goal.y * sign - now.y) * w,
                   now.z + (goal.z * sign - now.z) * w, now.w + (goal.w * sign - now.w) * w};
  // Blending two unit quaternions component by component gives one shorter than unit length, so it
  // is scaled back before it is stored as a rotation.
  l->transform().setRotation(blend.normalized());
}

void ActivateChest::describe(Describer<ActivateChest>& d) {
  SD_FIELD(d, lid);
  SD_FIELD(d, openSpeed);
  SD_FIELD(d, canClose);
  SD_FIELD(d, angletobe);
  SD_FIELD(d, _open);
  SD_OP(d, Tap);
}
SD_REGISTER_COMPONENT(ActivateChest);

// --- the screenshot key ------------------------------------------------------------------------

std::filesystem::path TakeScreenshot::nextFile() {
  std::filesystem::path file;
  // Counts up before testing, so screenshotCount ends as the number handed out. From 0, with
  // screenshot1.png and screenshot2.png on disk, the loop stops at screenshot3.png and the next
  // call begins at 4. The count never goes back, so a lower number freed by deleting a file is not
  // used again while this count lasts.
  do {
    ++screenshotCount;
    file = std::filesystem::path(folder) / ("screenshot" + std::to_string(screenshotCount) + ".png");
  } while (std::filesystem::exists(file));
  return file;
}

void TakeScreenshot::update() {
  if (!world().input().getKeyDown("f9")) return;
  const std::filesystem::path file = nextFile();
  if (auto* capture = world().system<ScreenCapture>()) capture->captureScreenshot(file);
}

void TakeScreenshot::describe(Describer<TakeScreenshot>& d) {
  SD_FIELD(d, screenshotCount);
  SD_FIELD(d, folder);
}
SD_REGISTER_COMPONENT(TakeScreenshot);

// --- switch-off list, spinning picture ---------------------------------------------------------

void OffOthers::awake() {
  for (const auto& o : offObjects) story::show(o, false);
}

void OffOthers::describe(Describer<OffOthers>& d) { SD_FIELD(d, offObjects); }
SD_REGISTER_COMPONENT(OffOthers);

void ImageRotator::update() {
  // The running angle is kept here and not read back from the transform, so a rotation set by
  // other code is overwritten at the next update. At a speed of 90, a frame of 0.02 s adds 1.8
  // degrees.
  rotationEuler_ += Vec3{0, 0, MoveDirectionSpeed * time().deltaTime};
  transform().setRotation(Quat::euler(rotationEuler_));
}

void ImageRotator::describe(Describer<ImageRotator>& d) { SD_FIELD(d, MoveDirectionSpeed); }
SD_REGISTER_COMPONENT(ImageRotator);

// --- skins of the player's doubles -------------------------------------------------------------

void ChangeTexture::start() {
  // Replaces whatever handle the field held before. With no dogsactive in the scene the doubles
  // keep the look they have.
  active = world().findObjectOfType<dogsactive>();
  if (dogsactive* roots = active.get()) roots->applySkin(playerMeshes);
}

void ChangeTexture::describe(Describer<ChangeTexture>& d) {
  SD_FIELD(d, active);
  SD_FIELD(d, playerMeshes);
}
SD_REGISTER_COMPONENT(ChangeTexture);

// --- zones -------------------------------------------------------------------------------------

void DetectVehicle::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(cutsceneCar_)) return;
  const GameObject& from = other.gameObject();
  // The tag is tested on the collider's own object, but the parts to stop are searched for up its
  // parents, since a car's collider can sit below its root. Each part is looked up by itself, so a
  // car lacking one is still stopped by the others.
  if (auto* ai = from.getComponentInParent<CarAIControl>()) ai->setEnabled(false);
  if (auto* car = from.getComponentInParent<CarController>()) car->setEngineRunning(false);
  if (auto* body = from.getComponentInParent<Rigidbody>())
    body->constraints = RigidbodyConstraints::FreezeAll;
}
SD_REGISTER_COMPONENT(DetectVehicle);

// Agent, walking script and run animation must switch together, or a guard would run on the spot
// or glide along in a standing pose.
void enterbodygurad::follow(bool on) {
  static constexpr AnimatorId kRun{"run"};
  // A list shorter than two, even an empty one, is fine; entries after the second are left alone.
  const size_t n = std::min<size_t>(2, bodyguard.size());
  for (size_t i = 0; i < n; ++i) {
    GameObject* g = bodyguard[i].get();
    if (!g) continue;
    if (auto* agent = g->getComponent<NavMeshAgent>()) agent->setEnabled(on);
    if (auto* walker = g->getComponent<MoveTo>()) walker->setEnabled(on);
    if (auto* a = g->getComponentInChildren<Animator>(true)) a->setBool(kRun, on);
  }
}

void enterbodygurad::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(tags::Player)) follow(false);
}

// No earlier state is remembered: leaving the zone sets both guards running, even if they stood
// still before the player came in.
void enterbodygurad::onTriggerExit(Collider& other) {
  if (other.gameObject().compareTag(tags::Player)) follow(true);
}

void enterbodygurad::describe(Describer<enterbodygurad>& d) { SD_FIELD(d, bodyguard); }
SD_REGISTER_COMPONENT(enterbodygurad);

// --- start-up helpers ----------------------------------------------------------------------------

void ActiveOnStart::start() { story::show(carviewCamera, true); }

void ActiveOnStart::describe(Describer<ActiveOnStart>& d) { SD_FIELD(d, carviewCamera); }
SD_REGISTER_COMPONENT(ActiveOnStart);

void DontDestroyOnloadC::awake() { world().dontDestroyOnLoad(gameObject()); }
SD_REGISTER_COMPONENT(DontDestroyOnloadC);

// --- facing the player or the car --------------------------------------------------------------

void LookAt::start() { director_ = UsefulFunctions::Instance(world()); }

void LookAt::update() {
  const UsefulFunctions* f = director_.get();
  if (!f) return;
  // The target is read from the director every frame, so a player or vehicle exchanged there is
  // followed from the next update on.
  if (GameObject* o = (isPlayer ? f->player : f->mainVehicle).get())
    transform().lookAt(o->transform().position());
}

void LookAt::describe(Describer<LookAt>& d) { SD_FIELD(d, isPlayer); }
SD_REGISTER_COMPONENT(LookAt);

// --- the mini-map key ----------------------------------------------------------------------------

void MinimapOnOffC::OnOffCamera() {
  // Flips the camera object's own switch, which changes even while an inactive parent keeps it
  // from showing.
  if (GameObject* cam = minimapCam.get()) cam->setActive(!cam->activeSelf());
}

void MinimapOnOffC::update() {
  if (world().input().getKeyDown("m") && minimapCam) OnOffCamera();
}

void MinimapOnOffC::describe(Describer<MinimapOnOffC>& d) {
  SD_FIELD(d, minimapCam);
  SD_OP(d, OnOffCamera);
}
SD_REGISTER_COMPONENT(MinimapOnOffC);

// Plain data and not a component, so it is described here but not registered.
void TextDialogue::describe(Describer<TextDialogue>& d) {
  SD_FIELD(d, textLine1);
  SD_FIELD(d, textLine2);
  SD_FIELD(d, textLine3);
  SD_FIELD(d, textLine4);
}

}  // namespace sd
