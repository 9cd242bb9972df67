// The video upload with its counters and the bike intro, on the small director scene stepped at
// 60 frames a second.
#include "platform/audio/audio_source.hpp"
#include "scripting/start_bike.hpp"
#include "upload_scene.hpp"

namespace sd::test {
namespace {

using Counters = std::vector<std::string>;

TEST(Upload, CountersClimbFromTheLikeCounterAndStopOnANonNumber) {
  struct Case {
    const char* likes;
    int frames;
    Counters after;
  };
  const Case cases[] = {
      {"0", 1, {"4", "2", "1"}},
      {"0", 2, {"8", "6", "5"}},
      {"37", 1, {"41", "39", "38"}},
      {" 12 ", 1, {"16", "14", "13"}},  // blanks round a number still read as the number
      {"12k", 3, {"12k", "0", "0"}},    // not a whole number: no counter moves
      {"", 1, {"", "0", "0"}},
      {"2147483647", 2, {"2147483651", "2147483649", "2147483648"}},  // past 32 bits: one step, then none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.likes);
    UploadScene s;
    s.likes->text = c.likes;
    s.director->increaseSocialMedia = true;
    s.step(c.frames);
    EXPECT_EQ(s.counters(), c.after);
  }

  // A counter that reads a number again climbs again.
  UploadScene s;
  s.likes->text = "many";
  s.director->increaseSocialMedia = true;
  s.step();
  s.likes->text = "100";
  s.step();
  EXPECT_EQ(s.counters(), (Counters{"104", "102", "101"}));
}

TEST(Upload, ButtonWorksOnceAndFillsTheBarByHalfAUnitAFrame) {
  UploadScene s;
  s.director->StartUpload_BtnClick();
  EXPECT_TRUE(s.director->isUpload);
  EXPECT_FALSE(s.button->interactable);
  EXPECT_FALSE(s.hint->gameObject().activeSelf());
  s.step();
  EXPECT_FLOAT_EQ(s.bar->value(), 0.5f);
  s.step(198);
  EXPECT_FLOAT_EQ(s.bar->value(), 99.5f);
  EXPECT_FALSE(s.director->increaseSocialMedia);
  s.step();
  EXPECT_FLOAT_EQ(s.bar->value(), 100) << "200 frames from empty to full";
  EXPECT_FALSE(s.director->increaseSocialMedia) << "the full bar is seen on the next frame";
  s.step();
  EXPECT_TRUE(s.director->increaseSocialMedia);
  EXPECT_EQ(s.counters(), (Counters{"4", "2", "1"})) << "the climb starts on the frame it is switched on";
}

TEST(Upload, FullBarClimbsFourSecondsThenClosesThePanelAndEndsTheLevelOnce) {
  UploadScene s;
  s.bar->setValue(100);
  s.director->StartUpload_BtnClick();
  EXPECT_FALSE(s.director->increaseSocialMedia);
  s.step();
  EXPECT_TRUE(s.director->increaseSocialMedia) << "a full bar starts the follow-up on the next frame";
  s.seconds(4.0f - 2 * kDt);
  EXPECT_TRUE(s.director->increaseSocialMedia);
  EXPECT_FALSE(s.flagRaised());
  EXPECT_TRUE(s.panel->activeSelf());
  s.step(2);
  EXPECT_FALSE(s.director->increaseSocialMedia);
  EXPECT_FALSE(s.director->isUpload);
  EXPECT_FALSE(s.panel->activeSelf());
  EXPECT_TRUE(s.flagRaised());
  // About 4 seconds of frames at 4 likes each.
  const int likes = std::stoi(s.likes->text);
  EXPECT_GE(likes, 4 * 239);
  EXPECT_LE(likes, 4 * 242);
  EXPECT_EQ(std::stoi(s.followers->text), likes - 2);
  EXPECT_EQ(std::stoi(s.subscribers->text), likes - 3);

  // Nothing ends the level a second time, and the counters have stopped.
  s.quest_->isSuccess = false;
  const Counters final = s.counters();
  s.seconds(6);
  EXPECT_FALSE(s.flagRaised());
  EXPECT_EQ(s.counters(), final);
}

// The bike intro on a small set: a rider with its engine, three sounds muted meanwhile.
struct BikeScene : DirectorScene {
  BikeScene() {
    level = &world.createObject("LevelSet");
    level->setActive(false);
    rider = &world.createObject("BikeRider");
    rider->setActive(false);
    riderSound = &sound(*rider, false);
    for (GameObject* o : {player, &quest_->gameObject(), playerCamera}) muted.push_back(&sound(*o, true));
    bike = &world.createObject("BikeStart").addComponent<startBike>();
    bike->level = level;
    bike->bikePlayer = rider;
    bike->player = player;
    bike->gameManager = &quest_->gameObject();
    bike->mainCamera = playerCamera;
  }
  AudioSource& sound(GameObject& o, bool enabled) {
    auto& a = o.addComponent<AudioSource>();
    a.playOnAwake = false;
    a.setEnabled(enabled);
    return a;
  }
  bool othersMuted() const {
    for (AudioSource* a : muted)
      if (a->enabled()) return false;
    return true;
  }
  bool othersSounding() const {
    for (AudioSource* a : muted)
      if (!a->enabled()) return false;
    return true;
  }

  GameObject *level, *rider;
  AudioSource* riderSound;
  std::vector<AudioSource*> muted;
  startBike* bike;
};

TEST(Bike, IntroWaitsForItsLevelObjectThenPlaysOnceForFourSeconds) {
  BikeScene s;
  s.seconds(2);
  EXPECT_FALSE(s.rider->activeSelf()) << "the level object is not active yet";
  EXPECT_TRUE(s.othersSounding());
  s.level->setActive(true);
  s.step();
  EXPECT_TRUE(s.rider->activeSelf());
  EXPECT_TRUE(s.riderSound->enabled());
  EXPECT_TRUE(s.othersMuted());
  EXPECT_TRUE(s.bike->start_);
  s.seconds(4.0f - 2 * kDt);
  EXPECT_TRUE(s.rider->activeSelf());
  EXPECT_TRUE(s.othersMuted()) << "one intro at a time, however many frames see the level active";
  s.step(2);
  EXPECT_FALSE(s.rider->activeSelf());
  EXPECT_FALSE(s.riderSound->enabled());
  EXPECT_TRUE(s.othersSounding());
  EXPECT_FALSE(s.bike->start_);

  // Once per scene: the level object coming back plays nothing.
  s.level->setActive(false);
  s.step();
  s.level->setActive(true);
  s.seconds(1);
  EXPECT_FALSE(s.rider->activeSelf());
  EXPECT_TRUE(s.othersSounding());
}

}  // namespace
}  // namespace sd::test
