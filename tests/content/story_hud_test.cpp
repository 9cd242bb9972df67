// The shipped city's HUD under the story's panels: while the stage show, the photo panel or the
// upload panel is up, none of the on-screen action buttons is drawn or takes a touch; they come
// back with the HUD.
#include <gtest/gtest.h>

#include <string>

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
    quest->StartOk();
    seconds(0.5f);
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

}  // namespace
}  // namespace sd
