// The rolling ball: which push wins, the wreck a car's name gives, cars coming back on the
// ten-second ticks, and the conversions' timing.
#include "vehicles/ball.hpp"

#include "platform/physics/rigidbody.hpp"
#include "support/live_copies.hpp"
#include "vehicle_fixture.hpp"

namespace sd::test {
namespace {

// A ball on the floor with its two wreck templates and its blast, all three hidden. The wrecks are
// spawned as copies, while the blast object itself is switched on and off, so tests count the
// former and look at activeSelf() of the latter.
struct BallWorld : VehicleWorld {
  BallWorld() {
    ball = &object("Ball", {0, 0.5f, 0});
    ball->addComponent<SphereCollider>();
    body = &ball->addComponent<Rigidbody>();
    mover = &ball->addComponent<MoveBall>();
    wreck = &object("Wreck");
    suvWreck = &object("SuvWreck");
    wreck->setActive(false);
    suvWreck->setActive(false);
    blast = &object("Blast");
    blast->setActive(false);
    mover->BlastCarPrefab = wreck;
    mover->suvBlastCarPrefab = suvWreck;
    mover->BlastParticle = blast;
  }
  // A car for the ball to hit. Its box is 1.5 m high, so a car placed at height 0.75 has its
  // underside at 0.
  GameObject& car(std::string name, Vec3 at) {
    GameObject& c = object(std::move(name), at);
    c.tag = "TrafficCar";
    c.addComponent<BoxCollider>().size = {2, 1.5f, 4};
    return c;
  }
  // The whole name has to match: "Wreck" looks for 12 characters, so "SuvWreck(Clone)" with its 15
  // is not counted as an ordinary wreck.
  int copies(const std::string& name) const { return test::liveCopies(world, name); }
  // Hits `c` as the physics would report it.
  void hit(GameObject& c) {
    // The collision is made by hand and given straight to MoveBall, so a test chooses the moment
    // of the hit and need not roll the ball into the car. Only the object and its collider are
    // filled in.
    Collision collision;
    collision.gameObject = &c;
    collision.collider = c.getComponent<Collider>();
    mover->onCollisionEnter(collision);
  }
  GameObject *ball, *wreck, *suvWreck, *blast;
  Rigidbody* body;
  MoveBall* mover;
};

TEST(MoveBall, TheFirstHeldButtonWinsAndPushesAlongItsWorldDirection) {
  struct Case {
    bool move, left, right, back;
    Vec3 direction;
  };
  // The first three cases hold two buttons at once, each next to the one that follows it in the
  // order move, leftMove, RightMove, backMove. The expected direction is that of the earlier
  // button; the last case shows what backMove does alone. Each case has a new world, so no speed
  // is carried over.
  for (const Case c :
       {Case{true, true, false, false, {-1, 0, 0}}, Case{false, true, true, false, {0, 0, 1}},
        Case{false, false, true, true, {0, 0, -1}}, Case{false, false, false, true, {1, 0, 0}}}) {
    BallWorld w;
    w.step(5);  // settles on the floor
    w.mover->move = c.move;
    w.mover->leftMove = c.left;
    w.mover->RightMove = c.right;
    w.mover->backMove = c.back;
    w.seconds(0.5);
    const Vec3 v = w.body->velocity();
    // Only the heading matters here, so height is dropped and the length made 1. A dot product
    // above 0.99 allows about 8 degrees of drift.
    const Vec3 flat = Vec3{v.x, 0, v.z}.normalized();
    EXPECT_GT(dot(flat, c.direction), 0.99f) << c.direction.x << "," << c.direction.z;
  }
}

TEST(MoveBall, ACarsNameChoosesItsWreck) {
  struct Case {
    const char* name;
    bool suv;
  };
  // "Suv" somewhere in the name is not enough: "SuvHybrid" leaves the ordinary wreck, just as
  // "Sedan" does.
  for (const Case c : {Case{"TrafficSuv2", true}, Case{"SuvHybrid", false}, Case{"Sedan", false}}) {
    BallWorld w;
    GameObject& car = w.car(c.name, {10, 0.75f, 0});
    car.transform().setEulerAngles({0, 30, 0});
    w.step();
    w.hit(car);
    w.step();
    EXPECT_FALSE(car.activeSelf());
    EXPECT_EQ(w.copies("SuvWreck"), c.suv ? 1 : 0) << c.name;
    EXPECT_EQ(w.copies("Wreck"), c.suv ? 0 : 1) << c.name;
    EXPECT_TRUE(w.blast->activeSelf());
  }
}

// Times on the world's clock: hit at 9 s, looked at at 9.5 s, 10.1 s and 14.1 s. The blast's
// second ends at 10 s and the wreck's five at 14 s, but the car returns with the tick at 10 s,
// after only one second away, because the ticks do not start from the hit.
TEST(MoveBall, AKnockedOutCarComesBackAtTheNextTickWhileItsWreckStays) {
  BallWorld w;
  GameObject& car = w.car("Sedan", {10, 0.75f, 0});
  w.seconds(9);  // one second before the first tick at 10 s
  w.hit(car);
  w.seconds(0.5);
  EXPECT_FALSE(car.activeSelf());
  EXPECT_TRUE(w.blast->activeSelf()) << "shown for a second";
  w.seconds(0.6);
  EXPECT_FALSE(w.blast->activeSelf());
  EXPECT_TRUE(car.activeSelf()) << "back at the tick";
  EXPECT_TRUE(w.mover->destroyedCars.empty());
  EXPECT_EQ(w.copies("Wreck"), 1) << "the wreck stays its five seconds";
  w.seconds(4);
  EXPECT_EQ(w.copies("Wreck"), 0);
}

// The player on foot, with the ball, its camera and its canvas hidden. Robot, ball, camera mark
// and main camera all stand at different places, so a position found after a conversion tells
// which object it was taken from.
struct Conversion : VehicleWorld {
  Conversion() {
    auto& t = object("Controller").addComponent<BallTransformation>();
    transform = &t;
    // Each pair holds the address of one of the component's fields, so a single loop can make the
    // named object and store it in that field.
    for (auto [field, name] : {std::pair{&t.Ball_canva, "BallCanvas"},
                               {&t.Fly_canva, "FlyCanvas"},
                               {&t.flybtn, "FlyButton"},
                               {&t.ballBtn, "BallButton"},
                               {&t.cfpp, "Cfpp"},
                               {&t.joystick, "Joystick"},
                               {&t.convertParticle, "Effect"},
                               {&t.ballConvertParticle, "BackEffect"}})
      *field = &object(name);
    robot = &object("Robot", {5, 1, 5});
    ball = &object("Ball", {40, 0.5f, 0});
    camera = &object("BallCam");
    marker = &object("BallCamMark", {3, 9, 3});
    mainCamera = &object("MainCamera", {-7, 1, 2});
    t.RobotPlayer = robot;
    t.ball = ball;
    t.BallCamera = camera;
    t.BallCameraPoition = marker;
    t.MainCamera = mainCamera;
    ball->setActive(false);
    camera->setActive(false);
    t.Ball_canva->setActive(false);
  }
  BallTransformation* transform;
  GameObject *robot, *ball, *camera, *marker, *mainCamera;
};

TEST(BallTransformation, BecomesABallAfterNineTenthsOfASecondAtTheRobotsPlace) {
  Conversion w;
  w.transform->ConvetToBall();
  w.seconds(0.8);
  EXPECT_TRUE(w.robot->activeSelf());
  EXPECT_TRUE(w.transform->convertParticle->activeSelf()) << "the effect after the pose";
  // The two waits add up to 1.0 s and fall on either side of the change at 0.9 s: the robot must
  // still be there at 0.8 s and gone now.
  w.seconds(0.2);
  EXPECT_FALSE(w.robot->activeSelf());
  EXPECT_TRUE(w.ball->activeSelf());
  EXPECT_TRUE(w.camera->activeSelf());
  EXPECT_FALSE(w.transform->joystick->activeSelf());
  // The ball was waiting at x 40, so this shows that it was moved to the robot, and the next check
  // that the camera went to its mark rather than to the ball.
  EXPECT_EQ(w.ball->transform().position(), (Vec3{5, 1, 5}));
  EXPECT_EQ(w.camera->transform().position(), (Vec3{3, 9, 3}));
}

// The ball was never switched on here and waits at {40, 0.5, 0}. Had the robot taken its place
// from it, x would be 40; instead it keeps 5 after the first frame and gets the main camera's -7
// within the next half second.
TEST(BallTransformation, TurningBackWhileTheBallIsHiddenLeavesTheRobotUntilTheSecondStep) {
  Conversion w;
  w.transform->ConvetToRobot();
  w.step();
  EXPECT_EQ(w.robot->transform().position(), (Vec3{5, 1, 5})) << "the inactive ball gives no place";
  w.seconds(0.5);
  EXPECT_EQ(w.robot->transform().position(), (Vec3{-7, 1, 2})) << "put at the MainCamera object";
  EXPECT_TRUE(w.transform->joystick->activeSelf());
  EXPECT_FALSE(w.ball->activeSelf());
}

}  // namespace
}  // namespace sd::test
