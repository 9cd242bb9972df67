// The player's combo chains, skills, knock-back and aim mode, on a player on a floor.
#include <vector>

#include "platform/actionkit/character_motor.hpp"
#include "platform/actionkit/orbit_camera.hpp"
#include "platform/animation/animator.hpp"
#include "platform/camera/camera.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "player/player_world.hpp"

namespace sd::test {
namespace {

// Game times at which hits appeared while `run` steps the world.
std::vector<double> hitTimes(PlayerWorld& w, int frames) {
  std::vector<double> times;
  // Starts from the hits already there, so only new ones are timed; two hits in one frame give two
  // entries with the same time.
  int seen = w.hits();
  for (int i = 0; i < frames; ++i) {
    w.step();
    const int now = w.hits();
    for (; seen < now; ++seen) times.push_back(w.world.time().time);
  }
  return times;
}

TEST(AttackCombo, HeldAttackHitsEveryQuarterSecondAndLocksAfterTheChain) {
  PlayerWorld w;
  // The key is queued now but first seen in the next step, one kDt later.
  const double pressed = w.world.time().time + kDt;
  w.down("j");
  const std::vector<double> t = hitTimes(w, 100);
  ASSERT_GE(t.size(), 4u);
  EXPECT_NEAR(t[0] - pressed, 0.1, 0.021) << "a hit 0.1 s after its animation starts";
  // Each wait may end a frame late: a quarter second plus one to three frames.
  EXPECT_NEAR(t[1] - t[0], 0.25 + 2 * kDt, 0.021);
  EXPECT_NEAR(t[2] - t[1], 0.25 + 2 * kDt, 0.021);
  // The third hit ends the chain: 0.6 s of lock, then the usual 0.1 s before the next hit, plus
  // about two frames.
  EXPECT_NEAR(t[3] - t[2], 0.6 + 0.1 + 2 * kDt, 0.041) << "the chain's end locks for the last clip's length";
  EXPECT_EQ(w.player->tag, "Player");
}

TEST(AttackCombo, AGapOfMoreThanHalfASecondRestartsTheChain) {
  for (const double gap : {0.3, 0.9}) {
    SCOPED_TRACE(gap);
    PlayerWorld w;
    w.tap("j");
    w.seconds(gap);
    // The index is 1 after either gap: time alone does not reset it. The next press decides
    // whether to go on to Punch2 or start over at Punch1.
    EXPECT_EQ(w.attack->c, 1);
    w.down("j");
    w.step();
    w.up("j");
    EXPECT_TRUE(w.anim->isPlaying(gap < 0.5 ? "Punch2" : "Punch1"));
  }
}

TEST(AttackCombo, TheOtherChainGoesOnFromTheSharedIndex) {
  // Both chains count with the same index, so after one punch the kick chain begins at its second
  // entry and leaves the index at 2.
  PlayerWorld w([](PlayerWorld& p) { p.attack->attackCombo1 = {{"Kick1"}, {"Kick2"}, {"Kick3"}}; });
  w.tap("j");
  w.seconds(0.3);
  w.down("k");
  w.step();
  w.up("k");
  EXPECT_TRUE(w.anim->isPlaying("Kick2"));
  w.seconds(0.3);
  EXPECT_EQ(w.attack->c, 2);
  EXPECT_EQ(w.hits(), 2);
}

TEST(AttackCombo, KnockBackSlidesOnePointTwoUnitsExceptDuringTheChainLock) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "free");
    PlayerWorld w;
    if (locked) {
      // The third hit closes the chain and starts the lock; the key is then released so that no
      // new punch mixes with the knock-back.
      w.down("j");
      while (w.hits() < 3) w.step();
      w.up("j");
      ASSERT_TRUE(w.attack->atkDelay);
    }
    const Vec3 at = w.position();
    w.player->sendMessage("Flinch", Vec3{1, 0, 0});
    // The flag is raised and cleared in the locked case too; only the movement is left out.
    EXPECT_TRUE(w.attack->flinch);
    w.seconds(0.3);
    EXPECT_FALSE(w.attack->flinch);
    EXPECT_NEAR(w.position().x - at.x, locked ? 0 : 1.2f, 0.13f);
  }
}

TEST(AttackCombo, WithoutAnAttackPointThePlayerNeverAttacks) {
  // The capture must exist before the world, because the message is logged while the player is
  // being set up.
  log::Capture capture;
  PlayerWorld w([](PlayerWorld& p) { p.attack->attackPointPrefab = nullptr; });
  EXPECT_TRUE(capture.contains("Please assign Attack Point"));
  EXPECT_TRUE(w.attack->freeze);
  w.down("j");
  w.down("1");
  w.seconds(1);
  EXPECT_EQ(w.hits(), 0);
}

TEST(AttackCombo, TheMeleeLungeMovesOneUnitForward) {
  PlayerWorld w([](PlayerWorld& p) { p.attack->whileAttack = whileAtk::MeleeFwd; });
  const Vec3 at = w.position();
  w.tap("j");
  // The lunge takes control away while it moves the player and has to give it back at its end.
  EXPECT_FALSE(w.motor->canControl);
  w.seconds(0.5);
  EXPECT_NEAR(w.position().z - at.z, 1, 0.12f);
  EXPECT_TRUE(w.motor->canControl);
}

// Key 1 casts entry 0 for 30 mana and key 2 casts entry 1 for 40; the third slot stays without a
// clip.
void withSkill(PlayerWorld& p) {
  p.attack->skillPrefab[0] = p.hit;
  p.attack->skillPrefab[1] = p.hit;
  p.attack->skillAnimation = {{"Cast"}, {"Cast"}, {}};
  p.attack->manaCost = {30, 40, 0};
}

TEST(AttackSkill, ACostEqualToTheManaIsRefusedAndManaIsTakenAtTheEnd) {
  // The cost is 30: with 30 mana the skill is refused and nothing is taken, with 31 it is cast and
  // leaves 1.
  for (const int mana : {30, 31}) {
    SCOPED_TRACE(mana);
    PlayerWorld w(withSkill);
    w.status->mana = mana;
    w.tap("1");
    w.seconds(0.5);
    EXPECT_EQ(w.hits(), mana > 30 ? 1 : 0);
    // At this point the hit is already out but the routine is still running; the cost goes off
    // when it finishes.
    EXPECT_EQ(w.status->mana, mana) << "not yet taken";
    w.seconds(0.3);
    EXPECT_EQ(w.status->mana, mana > 30 ? mana - 30 : mana);
    EXPECT_FALSE(w.attack->isCasting);
  }
}

TEST(AttackSkill, RefusedWhileSilencedOrRunning) {
  for (const bool silenced : {true, false}) {
    SCOPED_TRACE(silenced ? "silenced" : "running");
    PlayerWorld w([](PlayerWorld& p) {
      withSkill(p);
      p.player->addComponent<Animator>().controller = "character";
    });
    if (silenced)
      w.status->silence = true;
    else
      w.player->getComponent<Animator>()->setBool("run", true);
    // This skill costs 40 and the player has 100, so a lack of mana cannot be the reason for the
    // refusal.
    w.tap("2");
    w.seconds(1);
    EXPECT_EQ(w.hits(), 0);
    EXPECT_EQ(w.status->mana, 100);
  }
}

TEST(AttackSkill, TheWindUpStandsTheJoystickStill) {
  PlayerWorld w([](PlayerWorld& p) {
    withSkill(p);
    p.attack->useMecanim = true;
    GameObject& stick = p.world.createObject("Stick");
    p.attack->moveJoystick = &stick.addComponent<VirtualJoystick>();
  });
  VirtualJoystick* stick = w.attack->moveJoystick.get();
  w.tap("2");  // skill 1: 0.4 s wind-up
  // Five frames fall inside the wind-up; once it is over, the stick's speeds return and the hit
  // appears.
  w.step(5);
  EXPECT_EQ(stick->speed.x, 0);
  EXPECT_EQ(stick->speed.y, 0);
  w.seconds(0.4);
  EXPECT_EQ(stick->speed.x, 100);
  EXPECT_EQ(stick->speed.y, 10);
  EXPECT_EQ(w.hits(), 1);
}

TEST(AttackSkill, ACombostartedInTheSameFrameBlocksTheSkill) {
  PlayerWorld w(withSkill);
  // Both keys go down before a single step, so they are seen in the same frame. The combo claims
  // it, and the untouched mana shows that the skill never began.
  w.down("j");
  w.down("1");
  w.step();
  w.up("j");
  w.up("1");
  w.seconds(1);
  EXPECT_EQ(w.hits(), 1) << "the punch only";
  EXPECT_EQ(w.status->mana, 100);
}

// The player's object switched off mid-attack (getting into the car, a cut-scene) ends the
// attack's routine; when it comes back it can move and attack again.
TEST(AttackCutShort, APlayerSwitchedOffMidAttackComesBackFreeToMoveAndAttack) {
  // The two keys cover the combo's routine and the skill's. Each sets isCasting and takes control
  // away, and a routine cut short can no longer undo that itself, so the component has to do it.
  for (const char* key : {"j", "2"}) {
    SCOPED_TRACE(key);
    PlayerWorld w(withSkill);
    w.tap(key);
    w.step(3);
    ASSERT_TRUE(w.attack->isCasting);
    w.player->setActive(false);
    w.step();
    w.player->setActive(true);
    w.step();
    EXPECT_FALSE(w.attack->isCasting);
    EXPECT_TRUE(w.player->getComponent<CharacterMotor>()->canControl);
    w.seconds(1);  // past the attack's own delay before the next one
    const int before = w.hits();
    w.tap("j");
    w.seconds(0.5);
    EXPECT_GT(w.hits(), before) << "a punch lands again";
  }
}

// The same for the melee lunge and a knock-back: switched off while they move the player, it
// comes back standing still (no glide along its heading or the knock) and free to attack.
TEST(AttackCutShort, APlayerSwitchedOffMidLungeOrKnockBackComesBackStandingStill) {
  for (const bool knocked : {false, true}) {
    SCOPED_TRACE(knocked ? "knock-back" : "lunge");
    PlayerWorld w([](PlayerWorld& p) { p.attack->whileAttack = whileAtk::MeleeFwd; });
    if (knocked)
      w.attack->Flinch({1, 0, 0});
    else
      w.tap("j");
    w.step(2);
    // Makes sure the switch-off really lands in the middle of the movement; otherwise the rest
    // would pass without testing anything.
    ASSERT_TRUE(knocked ? w.attack->flinch : w.attack->meleefwd);
    w.player->setActive(false);
    w.step();
    w.player->setActive(true);
    w.step();
    // Taken after the return, so the distance covered before the switch-off does not count.
    const Vec3 at = w.position();
    w.seconds(1);
    EXPECT_LT((w.position() - at).length(), 0.05f) << "the player stays where it came back";
    const int before = w.hits();
    w.tap("j");
    w.seconds(0.5);
    EXPECT_GT(w.hits(), before) << "a punch lands again";
  }
}

TEST(AttackAim, PTogglesTheAimModeAndTheCameraFraming) {
  // The orbit camera starts on the player, and the zoom point is a child of the player, so it
  // moves along while aiming.
  PlayerWorld w([](PlayerWorld& p) {
    GameObject& cam = p.world.createObject("MainCamera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>();
    cam.addComponent<OrbitCamera>().target = p.player;
    p.attack->Maincam = &cam;
    GameObject& zoom = p.world.createObject("Zoom");
    zoom.transform().setParent(&p.player->transform());
    zoom.transform().setLocalPosition({0.6f, 1.4f, 0});
    p.attack->cameraZoomPoint = &zoom;
    p.player->addComponent<SwitchAimModeC>();
  });
  OrbitCamera* cam = w.attack->Maincam->getComponent<OrbitCamera>();
  w.tap("p");
  EXPECT_EQ(w.attack->aimingType, AimType::Raycast);
  EXPECT_EQ(cam->target, w.attack->cameraZoomPoint);
  EXPECT_EQ(cam->targetHeight, 1.2f);
  EXPECT_TRUE(cam->lockOn);
  // The second press has to undo all four changes: aiming type, target, target height and lock.
  w.tap("p");
  EXPECT_EQ(w.attack->aimingType, AimType::Normal);
  EXPECT_EQ(cam->target.get(), w.player);
  EXPECT_EQ(cam->targetHeight, 1.6f);
  EXPECT_FALSE(cam->lockOn);
}

TEST(AttackAim, TheRaycastModeTurnsTheAttackPointAtWhatTheScreenCentreShows) {
  PlayerWorld w([](PlayerWorld& p) {
    GameObject& cam = p.world.createObject("MainCamera");
    // With the camera to one side, its view and the player's forward direction are parallel but
    // apart, so an attack point that just faced forward would miss the spot.
    cam.transform().setPosition({1.5f, 1.5f, -4});  // over the shoulder
    cam.addComponent<Camera>();
    p.attack->Maincam = &cam;
    p.attack->aimingType = AimType::Raycast;
    GameObject& wall = p.world.createObject("Wall");
    wall.transform().setPosition({1.5f, 1.5f, 10});
    wall.addComponent<BoxCollider>().size = {20, 10, 1};
  });
  w.step();
  const Transform& point = w.attack->attackPoint->transform();
  // The wall's near face at z = 9.5 straight ahead of the camera: (1.5, 1.5, 9.5).
  const Vec3 toHit = Vec3{1.5f, 1.5f, 9.5f} - point.position();
  // The dot product of two unit vectors is 1 only when they point the same way.
  EXPECT_NEAR(dot(point.forward(), toHit.normalized()), 1, 1e-4);
}

TEST(AttackSetup, TheMinimapCameraFollowsThePlayer) {
  // The minimap camera's target is left unset here, so the player's own set-up has to find the
  // camera under the tagged object and link it.
  PlayerWorld w([](PlayerWorld& p) {
    GameObject& minimap = p.world.createObject("MinimapSwitch");
    minimap.tag = "Minimap";
    GameObject& cam = p.world.createObject("MinimapCam");
    cam.transform().setParent(&minimap.transform());
    cam.addComponent<MinimapCamera>();
  });
  GameObject* cam = w.world.find("MinimapCam");
  EXPECT_EQ(cam->getComponent<MinimapCamera>()->target.get(), w.player);
  // The camera hangs 60 units above the player, wherever the floor has put the player.
  EXPECT_NEAR(cam->transform().position().y, w.position().y + 60, 1e-3);
}

}  // namespace
}  // namespace sd::test
