// Run-wide values (the failure counter, the driving flag, the chosen character, the mute, the
// singletons) belong to one world: two worlds in one process share none of them, and a new
// world starts with the values of a fresh program start.
#include "level_fixture.hpp"
#include "platform/audio/audio_source.hpp"

namespace sd::test {
namespace {

std::vector<QuestDef> storyQuests() { return std::vector<QuestDef>(10, QuestDef{"A level", {{"Thug", 1}}}); }

AudioSource& withMainCamera(Level& l) {
  auto& cam = l.world.createObject("Main Camera");
  cam.tag = "MainCamera";
  return cam.addComponent<AudioSource>();
}

class RunWideValues : public StoryTest {};

TEST_F(RunWideValues, TwoWorldsInOneProcessKeepTheirOwn) {
  Level a(storyQuests(), 2), b(storyQuests(), 2);
  a.withAds();
  b.withAds();
  AudioSource& soundA = withMainCamera(a);
  AudioSource& soundB = withMainCamera(b);
  QuestManager::skipvalue(a.world) = 1;
  sound::muted(a.world) = true;
  UsefulFunctions::car(b.world) = true;
  a.startPlay();
  b.startPlay();

  EXPECT_EQ(QuestManager::Instance(a.world), a.qm);
  EXPECT_EQ(QuestManager::Instance(b.world), b.qm);
  EXPECT_EQ(UsefulFunctions::Instance(a.world), a.director);
  EXPECT_EQ(UsefulFunctions::Instance(b.world), b.director);
  ASSERT_NE(AdSdkManager::instance(a.world), nullptr);
  ASSERT_NE(AdSdkManager::instance(b.world), nullptr);
  EXPECT_EQ(&AdSdkManager::instance(a.world)->world(), &a.world);
  EXPECT_EQ(&AdSdkManager::instance(b.world)->world(), &b.world);

  EXPECT_TRUE(soundA.mute);
  EXPECT_FALSE(soundB.mute);

  // Only the driving world hands the car controls back when the pause menu closes.
  a.qm->PauseMenu();
  a.qm->Resume();
  b.qm->PauseMenu();
  b.qm->Resume();
  EXPECT_FALSE(a.carControls->getComponent<Canvas>()->enabled());
  EXPECT_TRUE(b.carControls->getComponent<Canvas>()->enabled());

  // Only the world that failed before offers the skip at once.
  a.qm->GameOver();
  b.qm->GameOver();
  EXPECT_TRUE(a.skipWindow->gameObject().activeSelf());
  EXPECT_FALSE(b.skipWindow->gameObject().activeSelf());
  EXPECT_EQ(QuestManager::skipvalue(a.world), 1);
  EXPECT_EQ(QuestManager::skipvalue(b.world), 1) << "its first failure counted";
}

TEST_F(RunWideValues, ANewWorldAfterARunStartsWithTheProgramStartValues) {
  {
    Level run(storyQuests(), 2);
    run.withAds();
    run.startPlay();
    run.qm->GameOver();
    UsefulFunctions::car(run.world) = true;
    gameplay::count(run.world) = 2;
    sound::muted(run.world) = true;
    ASSERT_EQ(QuestManager::skipvalue(run.world), 1);
    ASSERT_NE(AdSdkManager::instance(run.world), nullptr);
  }
  World fresh;
  EXPECT_EQ(QuestManager::skipvalue(fresh), 0);
  EXPECT_FALSE(UsefulFunctions::car(fresh));
  EXPECT_EQ(gameplay::count(fresh), 0);
  EXPECT_FALSE(sound::muted(fresh));
  EXPECT_EQ(AdSdkManager::instance(fresh), nullptr);
  EXPECT_EQ(QuestManager::Instance(fresh), nullptr);
  EXPECT_EQ(UsefulFunctions::Instance(fresh), nullptr);

  // A level in it plays as on a fresh start: the first failure waits for its screen.
  Level l(storyQuests(), 2, &fresh);
  l.startPlay();
  EXPECT_EQ(QuestManager::Instance(fresh), l.qm);
  l.qm->GameOver();
  EXPECT_FALSE(l.skipWindow->gameObject().activeSelf());
}

}  // namespace
}  // namespace sd::test
