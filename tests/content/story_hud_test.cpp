// The shipped city's HUD under the story's panels: while the stage show, the photo panel or the
// upload panel is up, none of the on-screen action buttons is drawn or takes a touch; they come
// back with the HUD. While the player drives, only the car's controls are on screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/actionkit/touch_button.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "scripting/useful_functions.hpp"
#include "story/quest_manager.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

// Drawn: active in the hierarchy and under no switched-off canvas.
bool drawn(const GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (const auto* c = t->gameObject().getComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
}

class StoryHud : public ::testing::Test {
 protected:
  void SetUp() override {
    test::loadShippedCity(world_, 0.05f);
    director_ = world_.findObjectOfType<UsefulFunctions>();
    ASSERT_NE(director_, nullptr);
    buttons_ = world_.findObjectsOfType<TouchButton>(true);
    ASSERT_GE(buttons_.size(), 4u) << "the scene's action buttons";
    // In play: the opening cut-scene, then the information box confirmed.
    auto* quest = world_.findObjectOfType<QuestManager>();
    ASSERT_NE(quest, nullptr);
    seconds(5);
    ASSERT_TRUE(quest->infoBox.get() && drawn(quest->infoBox.get()->gameObject()));
    EXPECT_EQ(shownButtons(), "") << "none over the information box";
    quest_ = quest;
    quest->StartOk();
    seconds(0.5f);
  }
  // The objects at `paths`, looked up while all of them are active (the scene keeps them).
  std::vector<const GameObject*> objects(const std::vector<std::string>& paths) const {
    std::vector<const GameObject*> found;
    for (const std::string& p : paths) {
      found.push_back(world_.find(p));
      EXPECT_NE(found.back(), nullptr) << p;
    }
    return found;
  }
  // The names of those of `objects` drawn now.
  static std::string shown(const std::vector<const GameObject*>& objects) {
    std::string names;
    for (const GameObject* o : objects)
      if (o && drawn(*o)) names += o->name + " ";
    return names;
  }
  // The action buttons drawn now, by path.
  std::string shownButtons() const {
    std::string shown;
    for (const TouchButton* b : buttons_)
      if (drawn(b->gameObject())) shown += b->gameObject().path() + " ";
    return shown;
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 20); ++i) world_.step(0.05f);
  }

  World world_;
  UsefulFunctions* director_ = nullptr;
  QuestManager* quest_ = nullptr;
  std::vector<TouchButton*> buttons_;
};

TEST_F(StoryHud, PhotoPanelHidesTheActionButtonsAndTheShutterBringsThemBack) {
  EXPECT_NE(shownButtons(), "") << "in play the action buttons show";
  director_->EnableCameraPanel();
  world_.step(0.05f);
  ASSERT_TRUE(drawn(*director_->panel_camera.get()));
  EXPECT_EQ(shownButtons(), "");
  director_->DisableCameraPanel();
  world_.step(0.05f);
  EXPECT_NE(shownButtons(), "");
}

TEST_F(StoryHud, StageShowHidesTheActionButtons) {
  director_->startStageShow();
  seconds(3);
  ASSERT_TRUE(drawn(*director_->dancingPlayer.get()));
  EXPECT_EQ(shownButtons(), "");
}

TEST_F(StoryHud, UploadPanelHidesTheActionButtons) {
  director_->OfficeCutsceneLvl4();
  seconds(7.5f);
  ASSERT_TRUE(drawn(*director_->uploadPanel.get()));
  EXPECT_EQ(shownButtons(), "");
}

// Every on-foot control, the move stick and the ball and flight buttons included, against the
// car's own: a touch meant for GAS must never land on PUNCH.
TEST_F(StoryHud, WhileDrivingOnlyTheCarControlsShow) {
  const std::string foot = "HudCanvas/Joystick/";
  const std::string buttons = foot + "ActionButtonsCanvas/";
  const auto onFoot = objects({foot + "MoveStick", buttons + "PunchButton", buttons + "KickButton",
                               buttons + "JumpButton", buttons + "Skill1Button", buttons + "Skill2Button",
                               buttons + "SprintButton", buttons + "AimButton", buttons + "PowerButton",
                               buttons + "FlyButton", buttons + "BallButton"});
  const auto car = objects({"CarControlsCanvas/Gas", "CarControlsCanvas/Brake", "CarControlsCanvas/Handbrake",
                            "CarControlsCanvas/TouchSteering/Left", "CarControlsCanvas/TouchSteering/Right"});
  const std::string allOnFoot =
      "MoveStick PunchButton KickButton JumpButton Skill1Button Skill2Button "
      "SprintButton AimButton PowerButton FlyButton BallButton ";
  const std::string allCar = "Gas Brake Handbrake Left Right ";
  const GameObject* door = world_.findWithTag("sitInCar");
  ASSERT_NE(door, nullptr);
  struct Moment {
    const char* what;
    std::function<void()> act;
    float settle;  // seconds of play after the act
    std::string footShown, carShown;
  };
  const std::vector<Moment> moments = {
      {"walking", [] {}, 0.1f, allOnFoot, ""},
      // Onto the car's door zone, which the route then leaves behind.
      {"get in the car",
       [&] { director_->player.get()->transform().setPosition(door->transform().position()); }, 0.5f, "",
       allCar},
      {"pause while driving", [&] { quest_->PauseMenu(); }, 0.5f, "", ""},
      {"resume while driving", [&] { quest_->Resume(); }, 1.0f, "", allCar},
      {"quest panel while driving", [&] { quest_->OpenInfoPanel(); }, 0.5f, "", ""},
      {"close the quest panel", [&] { quest_->CloseInfoPanel(); }, 1.0f, "", allCar},
      // Slow motion: 4 seconds of game time at 0.4.
      {"stunt cut-scene while driving", [&] { director_->StuntCutScene(); }, 11.0f, "", allCar},
      {"get out", [&] { director_->EnablePlayer(); }, 0.5f, allOnFoot, ""},
      {"pause on foot", [&] { quest_->PauseMenu(); }, 0.5f, "", ""},
      {"resume on foot", [&] { quest_->Resume(); }, 1.0f, allOnFoot, ""},
  };
  for (const Moment& m : moments) {
    m.act();
    seconds(m.settle);
    EXPECT_EQ(shown(onFoot), m.footShown) << m.what;
    EXPECT_EQ(shown(car), m.carShown) << m.what;
  }
}

}  // namespace
}  // namespace sd
