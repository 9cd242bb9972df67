// The scene roots' skins and hide sequence, and the small props.
#include "scripting/props.hpp"

#include <filesystem>
#include <fstream>

#include "director_fixture.hpp"
#include "menus/gameplay.hpp"
#include "platform/car/car_ai_control.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scripting/dogsactive.hpp"
#include "scripting/move_to.hpp"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// Tests the small scene components one by one, each in a fresh world or director scene: set up the
// objects, step some frames, then read the flags, rotations or textures the component changed. The
// key helper sends the press and the release in separate frames, so that a second call counts as a
// new press. Most tests step the world before checking because the components do their work in its
// update, though a few calls, such as asking for the next screenshot name, answer at once.
void key(World& w, const char* name) {
  InputEvent down;
  down.kind = InputEvent::Kind::KeyDown;
  down.name = name;
  w.input().queue(down);
  w.step(kDt);
  InputEvent up = down;
  up.kind = InputEvent::Kind::KeyUp;
  w.input().queue(up);
  w.step(kDt);
}

TEST(Props, ScreenshotNumberSkipsTheFilesAlreadyOnDisk) {
  // The process number in the name keeps test runs going on side by side out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("stardom-shots-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* f : {"screenshot1.png", "screenshot2.png"}) std::ofstream(dir / f) << "x";
  World w;
  auto& shots = w.createObject("ScreenshotKey").addComponent<TakeScreenshot>();
  shots.folder = dir.string();
  EXPECT_EQ(shots.nextFile(), dir / "screenshot3.png");
  EXPECT_EQ(shots.screenshotCount, 3);
  std::ofstream(dir / "screenshot4.png") << "x";
  // Number 3 was handed out but never written to disk, so a search from the start would give 3
  // again. The answer 5 shows that the count goes on from 3 and steps over the 4 that is now
  // taken.
  EXPECT_EQ(shots.nextFile(), dir / "screenshot5.png");
  fs::remove_all(dir);
}

TEST(Props, ChestThatCannotCloseOpensOnceAndIgnoresLaterTaps) {
  struct Case {
    bool canClose;
    bool openAfterTwoTaps;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.canClose);
    World w;
    GameObject& chest = w.createObject("Chest");
    GameObject& lid = w.createObject("Lid");
    lid.transform().setParent(&chest.transform(), false);
    auto& box = chest.addComponent<ActivateChest>();
    box.lid = &lid;
    box.canClose = c.canClose;
    box.angletobe = 90;
    box.Tap();
    for (int i = 0; i < 30; ++i) w.step(kDt);
    const float half = angleBetween(lid.transform().rotation(), Quat::identity());
    EXPECT_GT(half, 45.0f) << "the lid swings towards its angle";
    // The second tap is ignored by the chest that cannot close, so _open stays true and the lid
    // goes on to 90 degrees. The other chest turns _open false, and its lid stops short of 90.
    box.Tap();
    for (int i = 0; i < 60; ++i) w.step(kDt);
    EXPECT_EQ(box._open, c.openAfterTwoTaps);
    const float after = angleBetween(lid.transform().rotation(), Quat::euler(0, 90, 0));
    if (c.openAfterTwoTaps)
      EXPECT_LT(after, 1.0f);
    else
      EXPECT_GT(after, 0.01f) << "closed midway, it stays where it was";
  }
}

TEST(Props, BodyguardZoneHaltsOnlyTheFirstTwo) {
  DirectorScene s;
  GameObject& zone = s.zone("Untagged", {-60, 1, 0}, "GuardsStop");
  auto& stop = zone.addComponent<enterbodygurad>();
  std::vector<MoveTo*> walkers;
  for (int i = 0; i < 3; ++i) {
    GameObject& g = s.world.createObject("Bodyguard" + std::to_string(i));
    walkers.push_back(&g.addComponent<MoveTo>());
    stop.bodyguard.emplace_back(&g);
  }
  s.step();
  s.moveTo(*s.player, {-60, 1, 0});
  EXPECT_FALSE(walkers[0]->enabled());
  EXPECT_FALSE(walkers[1]->enabled());
  EXPECT_TRUE(walkers[2]->enabled()) << "the third is not touched";
  // Leaving the zone sets the two halted guards walking again.
  s.moveTo(*s.player, {0, 1, 0});
  s.step();
  EXPECT_TRUE(walkers[0]->enabled());
  EXPECT_TRUE(walkers[1]->enabled());
}

TEST(Props, LookAtFacesThePlayerEvenWhenItIsSwitchedOff) {
  DirectorScene s;
  GameObject& board = s.world.createObject("FanBoard");
  board.transform().setPosition({0, 1, 30});
  board.addComponent<LookAt>().isPlayer = true;
  s.step();
  s.player->transform().setPosition({30, 1, 30});
  // Moved and switched off before the next step, so the board can find the new place only from a
  // player that is off. From (0, 1, 30) to (30, 1, 30) the direction is +x.
  s.player->setActive(false);
  s.step();
  EXPECT_GT(dot(board.transform().forward(), Vec3(1, 0, 0)), 0.999f);
  // Without isPlayer set, the board turns to the vehicle instead.
  auto& carBoard = s.world.createObject("CarBoard").addComponent<LookAt>();
  s.step(2);
  const Vec3 towards = (s.vehicle->transform().position() - carBoard.transform().position()).normalized();
  EXPECT_GT(dot(carBoard.transform().forward(), towards), 0.999f);
}

TEST(Props, StoryCarDrivingInIsStoppedForGood) {
  DirectorScene s;
  s.box("StuntEnd", {5, 1, 20}, {20, 4, 4}, true).addComponent<DetectVehicle>();
  GameObject& route = s.world.createObject("Route");
  GameObject& p = s.world.createObject("P");
  p.transform().setParent(&route.transform());
  // The route's only point is at z = 300, far beyond the zone at z = 20, so a car that was not
  // stopped would keep driving during the 8 seconds.
  p.transform().setPosition({0, 0, 300});
  s.vehicle->tag = "cutsceneCar";
  auto& ai = s.vehicle->addComponent<CarAIControl>();
  ai.route = &route;
  s.seconds(8);
  EXPECT_FALSE(ai.enabled());
  EXPECT_FALSE(s.car->engineRunning);
  EXPECT_EQ(s.body->constraints, RigidbodyConstraints::FreezeAll);
  EXPECT_LT(s.vehicle->transform().position().z, 40.0f);
}

TEST(Props, MinimapKeyFlipsTheMinimapCamera) {
  World w;
  GameObject& cam = w.createObject("MinimapCamera");
  cam.setActive(false);
  w.createObject("MinimapKey").addComponent<MinimapOnOffC>().minimapCam = &cam;
  // Lets the component run a frame before the first key arrives.
  w.step(kDt);
  key(w, "m");
  EXPECT_TRUE(cam.activeSelf());
  key(w, "m");
  EXPECT_FALSE(cam.activeSelf());
}

TEST(SceneRoots, ChosenCharactersSkinGoesOnTheMeshesAndTheDoubles) {
  for (int chosen = 0; chosen < 3; ++chosen) {
    SCOPED_TRACE(chosen);
    World w;
    gameplay::count(w) = chosen;
    GameObject& c = w.createObject("LevelController");
    auto& roots = c.addComponent<dogsactive>();
    roots.playerTexture = {"skin0", "skin1", "skin2"};
    GameObject& model = w.createObject("Model");
    GameObject& mesh = w.createObject("Mesh");
    mesh.transform().setParent(&model.transform(), false);
    auto& drawn = mesh.addComponent<MeshRenderer>();
    // The list holds the model, while the renderer is on its child, so the skin has to reach
    // renderers below the listed object. The dancer further down lists itself and has its own
    // renderer.
    roots.playerMeshes.emplace_back(&model);
    GameObject& dancer = w.createObject("DancingDouble");
    auto& dancerMesh = dancer.addComponent<MeshRenderer>();
    dancer.addComponent<ChangeTexture>().playerMeshes.emplace_back(&dancer);
    // Starts the world paused, to show that the first frame also sets the time scale back to 1.
    w.time().timeScale = 0;
    w.step(kDt);
    EXPECT_EQ(drawn.texture, roots.playerTexture[static_cast<size_t>(chosen)]);
    EXPECT_EQ(dancerMesh.texture, roots.playerTexture[static_cast<size_t>(chosen)]);
    EXPECT_EQ(w.time().timeScale, 1.0f);
  }
}

TEST(SceneRoots, SkinIndexOutsideTheTexturesLogsAndChangesNothing) {
  log::Capture logs;
  World w;
  // Three textures allow the indices 0 to 2, so 3 is the first one outside.
  gameplay::count(w) = 3;
  auto& roots = w.createObject("LevelController").addComponent<dogsactive>();
  roots.playerTexture = {"skin0", "skin1", "skin2"};
  auto& mesh = w.createObject("Mesh").addComponent<MeshRenderer>();
  mesh.texture = "own";
  roots.playerMeshes.emplace_back(&mesh.gameObject());
  w.step(kDt);
  EXPECT_EQ(mesh.texture, "own");
  EXPECT_TRUE(logs.contains("no skin 3"));
}

TEST(SceneRoots, HidingWaitsHalfASecond) {
  World w;
  auto& roots = w.createObject("LevelController").addComponent<dogsactive>();
  GameObject& hud = w.createObject("Hud");
  GameObject& stick = w.createObject("Joystick");
  roots.canva_hud = &hud;
  roots.joysticks = &stick;
  w.step(kDt);
  roots.disableComponents();
  // With frames of 1/60 s, 20 of them are 0.33 s, before the half second is up, and the 20 after
  // that make 0.67 s.
  for (int i = 0; i < 20; ++i) w.step(kDt);
  EXPECT_TRUE(hud.activeSelf());
  for (int i = 0; i < 20; ++i) w.step(kDt);
  EXPECT_FALSE(hud.activeSelf());
  EXPECT_FALSE(stick.activeSelf());
  // Showing has no delay: the joystick is checked without another step.
  roots.enableComponents();
  EXPECT_TRUE(stick.activeSelf());
}

}  // namespace
}  // namespace sd::test
