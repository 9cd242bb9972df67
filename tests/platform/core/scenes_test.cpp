/*
 * Drives scene loading and template cloning on small content fixtures and checks what ends up in
 * the world. Each test builds its own World over the fixture folder; requests made with loadScene
 * or loadSceneAsync are carried through by world.step, while loadNow opens a scene within the call
 * and so serves as set-up. Probe is the component whose fields show which values, references and
 * awake calls arrived. Tests of bad content read the messages through a log::Capture, which has to
 * exist before the load that logs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace sd {

// Has a number, a text and an object reference for content to fill. awakes and seenTarget stay out
// of describe(), so they change through awake() and not through a content file.
class Probe : public Component {
 public:
  // The defaults differ from what First is expected to give (7 and "hub"), so a field that was not
  // read shows up as 1 or "none".
  int health = 1;
  std::string title = "none";
  Handle<GameObject> target;
  int awakes = 0;
  // The strings are the keys used in content: 'helth' in BadFields matches none of them and is
  // logged as an unknown field.
  static void describe(Describer<Probe>& d) {
    d.field("health", &Probe::health);
    d.field("title", &Probe::title);
    d.field("target", &Probe::target);
  }

 protected:
  // Counts its calls so that a test can tell one awake from a repeated one. The target is sampled
  // here because a look after the load could not tell whether it was resolved in time.
  void awake() override {
    ++awakes;
    // Every reference of the file is resolved before the first awake.
    seenTarget = target.get() != nullptr;
  }

 public:
  bool seenTarget = false;
};
// Makes the type known to the loader by name; a component name it does not know is logged and
// skipped, as NoSuchComponent is in BadFields.
SD_REGISTER_COMPONENT(Probe);

namespace {

constexpr float kDt = 1.0f / 60.0f;

WorldConfig fixtures() { return WorldConfig{"tests/fixtures/core/content"}; }

// Keeps the order of openScenes(). The tests compare whole lists, so they also pin that an added
// scene comes after the one already open.
std::vector<std::string> openSceneNames(World& w) {
  std::vector<std::string> names;
  for (Scene* s : w.scenes().openScenes()) names.push_back(s->name());
  return names;
}

TEST(Scenes, SingleLoadReplacesTheOpenScenesAtTheEndOfTheFrame) {
  World world(fixtures());
  int loaded = 0;
  world.scenes().sceneLoaded.connect([&](Scene& s, LoadSceneMode) {
    ++loaded;
    // Checked inside the callback: the new scene must already be the active one when listeners
    // hear of it.
    EXPECT_EQ(s.name(), world.scenes().activeScene()->name());
  });
  world.scenes().loadScene("First");
  EXPECT_EQ(world.find("Hub"), nullptr) << "nothing changes before the end of the frame";
  world.step(kDt);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(openSceneNames(world), std::vector<std::string>{"First"});
  GameObject* hub = world.find("Hub");
  ASSERT_NE(hub, nullptr);
  auto* probe = hub->getComponent<Probe>();
  EXPECT_EQ(probe->health, 7);
  EXPECT_EQ(probe->title, "hub");
  EXPECT_TRUE(probe->seenTarget);
  EXPECT_EQ(probe->target.get(), world.findByPath("Hub/Spoke"));
  EXPECT_FALSE(world.findByPath("Hub/Spoke")->activeSelf());
  EXPECT_EQ(world.findByPath("Hub/Spoke")->transform().position(), (Vec3{1, 3, 3}));

  // A handle can still be asked after its object is destroyed, which the raw pointer cannot; it
  // must read false once Second has replaced First.
  Handle<GameObject> oldHub = hub;
  world.scenes().loadScene(1);  // "Second" by build index
  world.step(kDt);
  EXPECT_FALSE(oldHub);
  EXPECT_EQ(openSceneNames(world), std::vector<std::string>{"Second"});
  EXPECT_EQ(world.findWithTag("Player")->name, "Other");
}

TEST(Scenes, TheLaterOfTwoSingleLoadsInOneFrameWins) {
  World world(fixtures());
  std::vector<std::string> loaded;
  // Every finished load leaves an entry, so a single "Second" shows that First was dropped before
  // loading, not loaded and then replaced.
  world.scenes().sceneLoaded.connect([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
  world.scenes().loadScene("First");
  world.scenes().loadScene("Second");
  world.step(kDt);
  EXPECT_EQ(loaded, std::vector<std::string>{"Second"});
  EXPECT_EQ(world.findObjectsOfType<Probe>().size(), 1u) << "no object of the first scene was ever built";
}

TEST(Scenes, AdditiveLoadKeepsTheOpenScenesAndObjectsKeptAcrossLoadsSurvive) {
  World world(fixtures());
  world.scenes().loadNow("First");
  GameObject& keeper = world.createObject("Keeper");
  // Set before both loads: the additive one has to leave the object alone, and the single load of
  // Big closes First and Second but must not take it along.
  world.dontDestroyOnLoad(keeper);
  world.scenes().loadScene("Second", LoadSceneMode::Additive);
  world.step(kDt);
  EXPECT_EQ(openSceneNames(world), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(world.scenes().activeScene()->name(), "First") << "an additive load leaves the active scene";
  world.scenes().loadScene("Big");
  world.step(kDt);
  EXPECT_EQ(openSceneNames(world), std::vector<std::string>{"Big"});
  EXPECT_NE(world.find("Keeper"), nullptr);
}

TEST(Scenes, AsynchronousLoadReportsProgressOverFrames) {
  World world(fixtures());
  world.scenes().loadNow("First");
  // Big has 10 objects, so the steps reach 3, 6, 9 and 10: the fourth finishes the load, and the
  // three before it still show the old scene.
  world.scenes().objectsPerFrame = 3;
  auto op = world.scenes().loadSceneAsync("Big");
  std::vector<float> progress;
  int framesWithOldScene = 0;
  // The bound of 20 frames ends the loop if the load never finishes; the assertion after it then
  // fails instead of the test hanging.
  while (!op->isDone && progress.size() < 20) {
    world.step(kDt);
    progress.push_back(op->progress);
    if (world.find("Hub")) ++framesWithOldScene;
    EXPECT_EQ(world.find("B0") != nullptr, op->isDone)
        << "the new scene's objects appear only when it is done";
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(progress.size(), 4u) << "10 objects at 3 a frame";
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.front(), 0.0f);
  // Index 2 is the last frame before completion: progress must not read 1 while an object is still
  // to be built.
  EXPECT_LT(progress[2], 1.0f);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(framesWithOldScene, 3);
  EXPECT_EQ(world.findObjectsOfType<Probe>().size(), 10u);
  // Building is spread over four frames, but each object may wake only once.
  for (Probe* p : world.findObjectsOfType<Probe>()) EXPECT_EQ(p->awakes, 1);
}

TEST(Scenes, BrokenOrUnknownFilesLeaveTheOpenScenes) {
  log::Capture logged;
  World world(fixtures());
  world.scenes().loadNow("First");
  // Three requests fail in three ways within one frame: an unreadable file, no file, and an index
  // out of range. Each must be logged although a later single load replaces an earlier one, and
  // none may close First.
  world.scenes().loadScene("Broken");
  world.scenes().loadScene("Missing");
  world.scenes().loadScene(17);
  world.step(kDt);
  EXPECT_EQ(openSceneNames(world), std::vector<std::string>{"First"});
  EXPECT_TRUE(logged.contains("scenes/Broken.json: broken content file"));
  EXPECT_TRUE(logged.contains("scenes/Missing.json: content file not found"));
  EXPECT_TRUE(logged.contains("no scene at build index 17"));
}

// A screen that asks again every frame (a splash whose fade has ended) gets one line per scene,
// not one per frame, and an asynchronous load of it says that it failed.
TEST(Scenes, AScenesThatCannotLoadIsReportedOnceHoweverOftenItIsAskedFor) {
  log::Capture logged;
  World world(fixtures());
  world.scenes().loadNow("First");
  // Ends up holding the last frame's operation: a request whose failure was logged long before
  // must still come back marked as failed.
  std::shared_ptr<AsyncOperation> op;
  for (int frame = 0; frame < 30; ++frame) {
    world.scenes().loadScene("Broken");
    world.scenes().loadScene("Missing");
    op = world.scenes().loadSceneAsync("Broken", LoadSceneMode::Additive);
    world.step(kDt);
  }
  // Counts matching lines, since contains() could not tell one report from thirty.
  const auto count = [&](std::string_view fragment) {
    return std::count_if(logged.lines().begin(), logged.lines().end(),
                         [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  };
  EXPECT_EQ(count("scene 'Broken' cannot be loaded"), 1);
  EXPECT_EQ(count("scene 'Missing' cannot be loaded"), 1);
  // Broken is asked for twice a frame, 60 times in all, by the plain and the asynchronous call
  // together, and still gives one line.
  EXPECT_EQ(count("scenes/Broken.json: broken content file"), 1);
  EXPECT_TRUE(op->failed);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(openSceneNames(world), std::vector<std::string>{"First"});
  // Earlier failures must not mark a request for another scene.
  auto good = world.scenes().loadSceneAsync("Second", LoadSceneMode::Additive);
  EXPECT_FALSE(good->failed);
}

TEST(Scenes, BadFieldsAreLoggedOnceWithTheirPlaceAndTheLoadGoesOn) {
  log::Capture logged;
  World world(fixtures());
  world.scenes().loadNow("BadFields");
  ASSERT_NE(world.find("Good"), nullptr);
  EXPECT_EQ(world.find("Good")->getComponent<Probe>()->health, 5);
  auto* typo = world.find("Typo")->getComponent<Probe>();
  ASSERT_NE(typo, nullptr) << "an unknown component is skipped, the next one still loads";
  EXPECT_EQ(typo->health, 1) << "a value that does not fit keeps the default";
  EXPECT_EQ(typo->title, "kept");
  EXPECT_TRUE(logged.contains("object 'Typo' (id 2): unknown component type 'NoSuchComponent'"));
  EXPECT_TRUE(logged.contains("component 'Probe', field 'helth': unknown field"));
  EXPECT_TRUE(logged.contains("field 'health': value does not fit"));
  EXPECT_TRUE(logged.contains("field 'target': reference to unknown object id 99"));
}

TEST(Scenes, ValuesOfTheWrongShapeAreLoggedAndTheLoadGoesOn) {
  log::Capture logged;
  World world(fixtures());
  // Not null, since wrong values inside a readable file are logged one by one and do not fail the
  // load as a broken file does.
  ASSERT_NE(world.scenes().loadNow("WrongTypes"), nullptr);
  EXPECT_TRUE(logged.contains("object #0: \"name\" must be a text"));
  EXPECT_TRUE(logged.contains("unknown component type ''"));
  EXPECT_TRUE(logged.contains("field 'title': value does not fit"));
  EXPECT_TRUE(logged.contains("field 'target': not an object reference"));
  EXPECT_TRUE(logged.contains("field 'parent': not an object reference"));
  EXPECT_TRUE(logged.contains("id must be a unique integer"));
  // The object whose name was not a text is still built, under the name GameObject.
  ASSERT_NE(world.find("GameObject"), nullptr);
  ASSERT_NE(world.find("Kept"), nullptr);
  EXPECT_EQ(world.find("Kept")->getComponent<Probe>()->target.get(), nullptr)
      << "a malformed live handle reads as none";
  EXPECT_EQ(world.find("AlsoKept")->getComponent<Probe>()->health, 12);
}

TEST(Scenes, TemplatesAreClonedWithTheirInnerReferences) {
  World world(fixtures());
  GameObject* a = world.instantiateTemplate("Crate", {5, 0, 0}, Quat{});
  GameObject* b = world.instantiateTemplate("Crate", {-5, 0, 0}, Quat{});
  ASSERT_TRUE(a && b);
  // The target has to be the Lid of the same copy; a reference carried over unchanged would point
  // both crates at one Lid.
  EXPECT_EQ(a->getComponent<Probe>()->target.get(), &a->transform().find("Lid")->gameObject());
  EXPECT_EQ(b->getComponent<Probe>()->target.get(), &b->transform().find("Lid")->gameObject());
  // b stands at (-5, 0, 0) without rotation and its Lid lies 1 above it, which gives (-5, 1, 0).
  EXPECT_EQ(b->transform().find("Lid")->position(), (Vec3{-5, 1, 0}));
  log::Capture logged;
  EXPECT_EQ(world.instantiateTemplate("Nope", {}, Quat{}), nullptr);
  EXPECT_TRUE(logged.contains("templates/Nope.json: content file not found"));
}

// The level loads beside the loading screen, which stays the active scene: copies made for the
// level (hits, bodies, respawns) must join it, as each scene is its own physics space.
TEST(Scenes, CopiesJoinTheirParentsSceneElseTheirOriginalsElseTheActiveOne) {
  World world(fixtures());
  world.scenes().loadNow("First");
  Scene& loading = *world.scenes().activeScene();
  world.scenes().loadNow("Second", LoadSceneMode::Additive);
  Scene& level = *world.scenes().sceneByName("Second");
  // The cases rest on this: with the level active, a copy that fell back to the active scene would
  // look like one that followed its original.
  ASSERT_EQ(world.scenes().activeScene(), &loading);
  GameObject& levelTemplate = world.createObject("Punch", &level);
  GameObject& screenObject = world.createObject("Bar", &loading);
  GameObject& kept = world.createObject("Kept");
  world.dontDestroyOnLoad(kept);

  struct Case {
    const char* what;
    GameObject* copy;
    Scene* home;
  };
  // In the second and third case the parent and the original live in different scenes, so they
  // show that the parent decides. A kept object and a content template lend no scene of their own,
  // so without a parent their copies go to the active one.
  const Case cases[] = {
      {"a copy of a level's object", &world.instantiate(levelTemplate, {}, Quat{}), &level},
      {"a copy of it under the screen's object",
       &world.instantiate(levelTemplate, {}, Quat{}, &screenObject.transform()), &loading},
      {"a copy of the screen's object under the level's",
       &world.instantiate(screenObject, {}, Quat{}, &levelTemplate.transform()), &level},
      {"a copy of an object kept across loads", &world.instantiate(kept, {}, Quat{}), &loading},
      {"a content template", world.instantiateTemplate("Crate", {}, Quat{}), &loading},
      {"a content template under the level's object",
       world.instantiateTemplate("Crate", {}, Quat{}, &levelTemplate.transform()), &level},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.copy, nullptr) << c.what;
    EXPECT_EQ(c.copy->scene(), c.home) << c.what;
    // Crate brings a Lid, so the template cases have a child to check; a copy whose root alone was
    // moved to the right scene would fail here.
    for (const Transform* child : c.copy->transform().children())
      EXPECT_EQ(child->gameObject().scene(), c.home) << c.what << ": its children too";
  }
}

}  // namespace
}  // namespace sd
