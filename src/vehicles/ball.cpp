/*
 * Swaps the player between robot and ball, rolls the ball and keeps its camera at a fixed
 * distance. Each conversion is a timed routine that shows an effect, waits, then exchanges the two
 * sets of objects. While the ball rolls, MoveBall turns held buttons into forces and sorts what it
 * hits: traffic cars are hidden, listed and replaced by short-lived wrecks until a repeating timer
 * shows them again, and people are left to ExplosionScript.
 */
#include "vehicles/ball.hpp"

#include "platform/actionkit/spawn.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "scripting/dogsactive.hpp"
#include "story/show.hpp"
#include "vehicles/explosion.hpp"

namespace sd {

namespace {
constexpr double kPoseSeconds = 0.7;     // the robot's conversion pose before the effect
constexpr double kEffectSeconds = 0.2;   // the effect before the ball appears
constexpr double kBackSeconds = 0.5;     // the effect of turning back
constexpr double kBlastSeconds = 1;      // the blast effect shows this long
constexpr double kWreckSeconds = 5;      // a wreck stays this long
constexpr double kCarReturnPeriod = 10;  // knocked-out cars come back on these ticks

using story::show;
// Copies the position only: the rotation stays, and nothing moves when either object is missing.
void placeAt(const Handle<GameObject>& o, const Handle<GameObject>& at) {
  GameObject* g = o.get();
  GameObject* a = at.get();
  if (g && a) g->transform().setPosition(a->transform().position());
}
}  // namespace

GameObject* BallTransformation::robot() {
  if (GameObject* r = RobotPlayer.get()) return r;
  // The search is repeated while the handle is empty, so a later call can still find roots that
  // were absent earlier.
  if (!roots_) roots_ = world().findObjectOfType<dogsactive>();
  const dogsactive* roots = roots_.get();
  return roots ? roots->getActivePlayer() : nullptr;
}

void BallTransformation::ConvetToBall() {
  startRoutine(toBall());
  // People knocked down earlier are tidied up on the usual timers.
  if (auto* explosion = gameObject().getComponent<ExplosionScript>()) {
    explosion->DestroyRagDolls();
    explosion->ActiveChracters();
  }
}

void BallTransformation::ConvetToRobot() { startRoutine(toRobot()); }

Routine BallTransformation::toBall() {
  // Kept as a handle because the routine spans two waits, 0.9 seconds in all, in which the player
  // may be destroyed; the later steps then skip it.
  const Handle<GameObject> player = robot();
  if (GameObject* r = player.get())
    if (auto* animator = r->getComponentInChildren<Animator>(); animator && !RobotToBallAnim.empty())
      animator->play(RobotToBallAnim.name);
  co_await Wait(kPoseSeconds);
  show(convertParticle, true);
  co_await Wait(kEffectSeconds);
  for (const auto* o : {&flybtn, &ballBtn, &cfpp, &joystick}) show(*o, false);
  show(player, false);
  // The ball and its camera are moved before they are shown, so they do not appear first where
  // they were last left.
  placeAt(ball, player);
  placeAt(BallCamera, BallCameraPoition);
  for (const auto* o : {&ball, &Ball_canva, &BallCamera}) show(*o, true);
  show(convertParticle, false);
}

Routine BallTransformation::toRobot() {
  const Handle<GameObject> player = robot();
  // An inactive ball may still hold an old position, so it is not used to place the player.
  if (GameObject* b = ball.get(); b && b->activeInHierarchy()) placeAt(player, ball);
  show(ballConvertParticle, true);
  co_await Wait(kBackSeconds);
  show(ballConvertParticle, false);
  for (const auto* o : {&Fly_canva, &flybtn, &ballBtn, &cfpp}) show(*o, true);
  // Whenever MainCamera is set, this replaces the position taken from the ball before the wait.
  placeAt(player, MainCamera);
  show(player, true);
  show(joystick, true);
  for (const auto* o : {&BallCamera, &ball, &Ball_canva}) show(*o, false);
}

void BallTransformation::describe(Describer<BallTransformation>& d) {
  SD_FIELD(d, Ball_canva);
  SD_FIELD(d, Fly_canva);
  SD_FIELD(d, flybtn);
  SD_FIELD(d, ballBtn);
  SD_FIELD(d, cfpp);
  SD_FIELD(d, RobotPlayer);
  SD_FIELD(d, ball);
  SD_FIELD(d, joystick);
  SD_FIELD(d, MainCamera);
  SD_FIELD(d, BallCamera);
  SD_FIELD(d, BallCameraPoition);
  SD_FIELD(d, RobotToBallAnim);
  SD_FIELD(d, convertParticle);
  SD_FIELD(d, ballConvertParticle);
  SD_OP(d, ConvetToBall);
  SD_OP(d, ConvetToRobot);
}
SD_REGISTER_COMPONENT(BallTransformation);

void MoveBall::start() {
  body_ = gameObject().getComponent<Rigidbody>();
  exp = world().findObjectOfType<ExplosionScript>();
  // The ticks count from start, not from the hit: a car hit at 12 seconds is back at 20, one hit
  // at 19 after a single second.
  invokeRepeating(&MoveBall::bringCarsBack, kCarReturnPeriod, kCarReturnPeriod);
}

void MoveBall::update() {
  Rigidbody* body = body_.get();
  if (!body) return;
  // The first held button wins; the directions are the world's, whatever the camera shows.
  Vec3 direction;
  if (move)
    direction = {-1, 0, 0};
  else if (leftMove)
    direction = {0, 0, 1};
  else if (RightMove)
    direction = {0, 0, -1};
  else if (backMove)
    direction = {1, 0, 0};
  else
    return;
  body->addForce(direction * speed, ForceMode::Force);
}

void MoveBall::onCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other) return;
  if (other->compareTag(tags::TrafficCar)) {
    destroyedCars.push_back(other);
    const Vec3 at = other->transform().position();
    if (GameObject* blast = BlastParticle.get()) {
      blast->transform().setPosition(at);
      blast->setActive(true);
      invoke(&MoveBall::hideBlast, kBlastSeconds);
    }
    // The car is hidden, not destroyed, so that bringCarsBack can show the same object again.
    other->setActive(false);
    const std::string& name = other->name;
    // Hybrid is tested first: a name holding both words does not count as an SUV and gets
    // BlastCarPrefab.
    const bool hybrid = name.find("Hybrid") != std::string::npos;
    const bool suv = !hybrid && name.find("Suv") != std::string::npos;
    const GameObject* wreck = suv ? suvBlastCarPrefab.get() : BlastCarPrefab.get();
    if (wreck) {
      // An SUV wreck takes over the car's rotation, while the other wreck keeps the one stored in
      // its prefab.
      const Quat rotation = suv ? other->transform().rotation() : wreck->transform().rotation();
      // The copy goes on its own 5-second timer, whether or not the car has come back by then.
      world().destroy(spawnCopy(*wreck, at, rotation), kWreckSeconds);
    }
  } else if (other->compareTag(tags::Enemy) || other->compareTag(tags::civil)) {
    if (ExplosionScript* e = exp.get()) e->StartExplosion();
  }
}

void MoveBall::hideBlast() { show(BlastParticle, false); }

void MoveBall::bringCarsBack() {
  if (destroyedCars.empty()) return;
  for (const Handle<GameObject>& car : destroyedCars)
    if (GameObject* c = car.get()) c->setActive(true);
  // Without this, every tick would switch on all cars hit earlier, even ones hidden since for
  // another reason.
  destroyedCars.clear();
}

void MoveBall::describe(Describer<MoveBall>& d) {
  SD_FIELD(d, speed);
  SD_FIELD(d, BlastCarPrefab);
  SD_FIELD(d, suvBlastCarPrefab);
  SD_FIELD(d, BlastParticle);
  SD_FIELD(d, move);
  SD_FIELD(d, leftMove);
  SD_FIELD(d, RightMove);
  SD_FIELD(d, backMove);
  SD_FIELD(d, destroyedCars);
  SD_FIELD(d, exp);
  SD_OP(d, OnMoveButtonDown);
  SD_OP(d, OnMoveButtonUp);
  SD_OP(d, OnLeftButtonDown);
  SD_OP(d, OnLeftButtonUp);
  SD_OP(d, OnRightButtonDown);
  SD_OP(d, OnRightButtonUp);
  SD_OP(d, OnBackButtonDown);
  SD_OP(d, OnBackButtonUp);
}
SD_REGISTER_COMPONENT(MoveBall);

void BallCamera::start() {
  // A camera at (0, 5, -8) and a ball at (0, 1, 0) give the offset (0, 4, -8). Without a ball the
  // offset keeps its stored value.
  if (GameObject* b = BallPlayer.get()) offset = transform().position() - b->transform().position();
}

void BallCamera::lateUpdate() {
  // The rotation is not set here, so the view does not spin with the rolling ball.
  if (GameObject* b = BallPlayer.get()) transform().setPosition(b->transform().position() + offset);
}

void BallCamera::describe(Describer<BallCamera>& d) {
  SD_FIELD(d, BallPlayer);
  SD_FIELD(d, offset);
}
SD_REGISTER_COMPONENT(BallCamera);

}  // namespace sd
