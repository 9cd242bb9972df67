/*
 * Translates trigger contacts into calls on the scene director. On entry, the zone's tag is looked
 * up in a fixed table and the resulting kind selects a case, which may start a sequence, play a
 * door animation, or advance the guidance and destroy the zone. Leaving the car runs as a routine,
 * because its camera view is held for some seconds before the player returns. The story position
 * in the preferences decides which companion is hidden on getting in and shown again on getting
 * out.
 */
#include "scripting/player_collider.hpp"

#include <array>
#include <string_view>

#include "platform/animation/animator.hpp"
#include "platform/car/car_camera.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/ui/button.hpp"
#include "scripting/useful_functions.hpp"
#include "story/saved_state.hpp"
#include "story/show.hpp"

namespace sd {
namespace {

enum class Zone {
  SitInCar,
  SitOutCar,
  MallOutside,
  MallInside,
  PickPoint,
  Success,
  Path,
  StageEnter,
  MeetWithCamMan,
  Snap,
  StuntCutscene,
  DetectStuntVehicle,
  OfficeDoor,
  NearOfficeChair,
  FearGirl,
  FronCam,
  SayThanks,
  RestaurantDoor,
  TalkWithGF,
  SitAndTalkRestourant,
  ShopDoor,
  BuyCar,
  GarageGate,
  SchoolDoor,
  SchoolInnerDoor,
  HandShakeLvl9,
  None,
};

struct ZoneTag {
  std::string_view tag;
  Zone zone;
};

// Row order is shared with the component's interned tags: tag i must belong to row i. A new zone
// needs a row here, an enumerator, a case in onTriggerEnter and a larger kZoneCount in the header.
constexpr std::array kZones{
    ZoneTag{"sitInCar", Zone::SitInCar},
    ZoneTag{"sitOutCar", Zone::SitOutCar},
    ZoneTag{"mallOutside", Zone::MallOutside},
    ZoneTag{"mallInside", Zone::MallInside},
    ZoneTag{"pickPoint", Zone::PickPoint},
    ZoneTag{"success", Zone::Success},
    ZoneTag{"path", Zone::Path},
    ZoneTag{"stageEnter", Zone::StageEnter},
    ZoneTag{"meetWithCamMan", Zone::MeetWithCamMan},
    ZoneTag{"Snap", Zone::Snap},
    ZoneTag{"stuntCutscene", Zone::StuntCutscene},
    ZoneTag{"DetectStuntVehicle", Zone::DetectStuntVehicle},
    ZoneTag{"officeDoor", Zone::OfficeDoor},
    ZoneTag{"nearOfficeChair", Zone::NearOfficeChair},
    ZoneTag{"fearGirl", Zone::FearGirl},
    ZoneTag{"fronCam", Zone::FronCam},
    ZoneTag{"sayThanks", Zone::SayThanks},
    ZoneTag{"restaurantDoor", Zone::RestaurantDoor},
    ZoneTag{"talkWithGF", Zone::TalkWithGF},
    ZoneTag{"sitAndTalkRestourant", Zone::SitAndTalkRestourant},
    ZoneTag{"shopDoor", Zone::ShopDoor},
    ZoneTag{"buyCar", Zone::BuyCar},
    ZoneTag{"GarageGate", Zone::GarageGate},
    ZoneTag{"schoolDoor", Zone::SchoolDoor},
    ZoneTag{"schoolInnerDoor", Zone::SchoolInnerDoor},
    ZoneTag{"HandShakeLvl9", Zone::HandShakeLvl9},
};

// Scans in table order and returns the first match, or None for an object with no zone tag. The
// assertion stops the build if the tag array and the table differ in length, which would otherwise
// leave rows unmatched or read past the table's end.
template <size_t N>
Zone zoneOf(const std::array<Tag, N>& zoneTags, const GameObject& o) {
  static_assert(N == kZones.size());
  for (size_t i = 0; i < N; ++i)
    if (o.compareTag(zoneTags[i])) return kZones[i].zone;
  return Zone::None;
}

void playState(const Handle<GameObject>& door, std::string_view state) {
  if (GameObject* d = door.get())
    if (auto* a = d->getComponent<Animator>()) a->play(state);
}

// The companion who walks with the player in levels 4, 6, 7 and 10 (story positions 3, 5, 6, 9).
GameObject* companion(const UsefulFunctions& f, int level) {
  // Positions without a companion give null, so callers must test the result.
  switch (level) {
    case 3:
      return f.cameraManWalkinglvl4.get();
    case 5:
      return f.cameraManFollowing.get();
    case 6:
      return f.followingGflvl7.get();
    case 9:
      return f.cameraManFollowingLvl10.get();
    default:
      return nullptr;
  }
}

void setFog(World& world, bool on) {
  if (auto* settings = world.system<RenderSettings>()) settings->fog = on;
}

}  // namespace

PlayerCollider::PlayerCollider() {
  for (size_t i = 0; i < kZones.size(); ++i) zoneTags_[i] = Tag(kZones[i].tag);
}

void PlayerCollider::start() { myfunctions = UsefulFunctions::Instance(world()); }

// The index moves on before it is passed along: from 2, the arrow is set to target 3. The zone is
// destroyed even when there is no director, so callers should use this only for zones meant to act
// once.
void PlayerCollider::ChangeArrow(GameObject& zone) {
  if (UsefulFunctions* f = myfunctions.get()) {
    ++f->currentTargetIndex;
    f->SetArrowTarget(f->currentTargetIndex);
  }
  world().destroy(zone);
}

void PlayerCollider::onTriggerEnter(Collider& collider) {
  GameObject& zone = collider.gameObject();
  const int level = world().prefs().getInt(keys::Quest);
  UsefulFunctions* f = myfunctions.get();
  // The walking player: named "Player", or one of the scene's selectable characters (tagged
  // "Player") that stand in for it; the vehicle is neither.
  const bool walking = gameObject().name == "Player" || gameObject().compareTag(tags::Player);
  // Without a director no tagged zone does anything, yet the lake check below still runs because
  // it stands outside this branch.
  if (f) switch (zoneOf(zoneTags_, zone)) {
      case Zone::SitInCar:
        f->EnableVehicle();
        // The companion is hidden for the drive; changeCamera brings it back using the same
        // lookup.
        if (GameObject* c = companion(*f, level)) c->setActive(false);
        ChangeArrow(zone);
        break;
      case Zone::SitOutCar:
        // The routine spans several seconds, and the guidance advances here without waiting for it
        // to finish.
        startRoutine(changeCamera());
        ChangeArrow(zone);
        break;
      case Zone::MallOutside:
      case Zone::MallInside:
        if (!walking) break;
        // The zone's fourth child is where the player arrives.
        if (zone.transform().childCount() > 3) transform().setPosition(zone.transform().child(3)->position());
        // Reached even if the zone has fewer than four children; the player then stays put but the
        // guidance still advances.
        ChangeArrow(zone);
        break;
      case Zone::PickPoint:
        if (walking) ChangeArrow(zone);
        break;
      case Zone::Success:
        if (!walking) break;
        f->SuccessLevel();
        ChangeArrow(zone);
        break;
      case Zone::Path:
        ChangeArrow(zone);
        break;
      case Zone::StageEnter:
        f->startStageShow();
        world().destroy(zone);
        break;
      case Zone::MeetWithCamMan:
        f->MeetWithCameraMan();
        ChangeArrow(zone);
        break;
      case Zone::Snap:
        f->StartSnapCutscene();
        world().destroy(zone);
        break;
      case Zone::StuntCutscene:
        f->StuntCutScene();
        break;
      case Zone::DetectStuntVehicle:
        f->DetectStuntVehicle();
        world().destroy(zone);
        break;
      case Zone::OfficeDoor:
        f->OpenOfficeDoor();
        break;
      case Zone::NearOfficeChair:
        f->OfficeCutsceneLvl4();
        world().destroy(zone);
        break;
      case Zone::FearGirl:
        f->FearGirl();
        ChangeArrow(zone);
        break;
      case Zone::FronCam:
        f->EnableFrontCam();
        ChangeArrow(zone);
        break;
      case Zone::SayThanks:
        // Must be set before the conversation's last line has been shown: at story position 4 the
        // conversation then checks this flag to decide whether to complete the level.
        f->finishLevel = true;
        f->StartConversations(f->sayThanks);
        world().destroy(zone);
        break;
      case Zone::RestaurantDoor:
        playState(f->officeDoorAnim, "RestourantAnim");
        break;
      case Zone::TalkWithGF:
        f->StartConversations(f->talkWithGF_convo);
        ChangeArrow(zone);
        break;
      case Zone::SitAndTalkRestourant:
        f->SitAndTalkRestaurant();
        world().destroy(zone);
        break;
      case Zone::ShopDoor:
        playState(f->shopMainGate, "shopAnimator");
        break;
      case Zone::BuyCar:
        story::show(f->buy_button, true);
        break;
      case Zone::GarageGate:
        playState(f->garageGate, "garageGateOpen");
        break;
      case Zone::SchoolDoor:
        playState(f->schoolDoor, "schoolDoorOpen");
        break;
      case Zone::SchoolInnerDoor:
        playState(f->schoolInnerDoor, "schoolInnerDoor_open");
        break;
      case Zone::HandShakeLvl9:
        f->SchoolMeetCutscene();
        world().destroy(zone);
        break;
      case Zone::None:
        break;
    }
  // The lake is recognised by object name, not by tag, so it needs no row in the zone table.
  if (zone.name == "lake") setFog(world(), true);
}

void PlayerCollider::onTriggerExit(Collider& collider) {
  GameObject& zone = collider.gameObject();
  if (zoneOf(zoneTags_, zone) == Zone::BuyCar)
    if (UsefulFunctions* f = myfunctions.get()) story::show(f->buy_button, false);
  if (zone.name == "lake") setFog(world(), false);
}

// Everything needed after a wait is held as a handle, since the director, car or camera may be
// gone when the routine resumes. The engine is stopped and the controls are disabled before the
// overhead view, then the player, car and engine are restored after it.
Routine PlayerCollider::changeCamera() {
  // Read once before the wait, so a story position that changes meanwhile does not alter which
  // companion returns.
  const int level = world().prefs().getInt(keys::Quest);
  Handle<UsefulFunctions> director = myfunctions;
  UsefulFunctions* f = director.get();
  if (!f) co_return;
  Handle<CarController> car;
  if (GameObject* v = f->mainVehicle.get()) car = v->getComponent<CarController>();
  if (CarController* c = car.get()) c->setEngineRunning(false);
  f->StopCar();
  f->DisableCarControls();
  Handle<CarCamera> camera = world().findObjectOfType<CarCamera>();
  if (CarCamera* c = camera.get()) c->setMode(CarCameraMode::TopDown);
  co_await Wait(3.0);
  // The raw pointer from before the wait may be stale, so it is fetched again and the routine ends
  // if the director has gone.
  f = director.get();
  if (!f) co_return;
  if (CarCamera* c = camera.get()) c->setMode(CarCameraMode::ThirdPerson);
  f->EnablePlayer();
  f->MoveCar();
  if (CarController* c = car.get()) c->setEngineRunning(true);
  // The companion who was hidden while the player drove comes back.
  switch (level) {
    case 5: {
      // This copy lets the later steps work without touching the director again across the two
      // short waits. Counted from the start of the routine, the companion appears at about 3
      // seconds, disappears at 3.5 and reappears at 3.6.
      Handle<GameObject> cameraMan = f->cameraManFollowing;
      story::show(cameraMan, true);
      co_await Wait(0.5);
      story::show(cameraMan, false);
      co_await Wait(0.1);
      story::show(cameraMan, true);
      break;
    }
    // Has its own case because the showroom cars must appear along with the companion.
    case 6:
      story::show(f->followingGflvl7, true);
      story::show(f->showRoomCars, true);
      break;
    // Positions 3 and 9 find their companion here; the remaining ones get null and show nothing.
    default:
      if (GameObject* c = companion(*f, level)) c->setActive(true);
      break;
  }
}

void PlayerCollider::describe(Describer<PlayerCollider>& d) { SD_FIELD(d, myfunctions); }
SD_REGISTER_COMPONENT(PlayerCollider);

}  // namespace sd
