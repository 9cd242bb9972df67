/*
 * Extends the director scene with the objects that conversations and cut-scenes switch on and off,
 * and wires them into the director, the quest controller and the scene roots. The constructor does
 * all the building: first the animator document, then the panel, followers and models, then one
 * entry per level in the parallel lists, and last the director's references. What a sequence is
 * meant to reveal or start begins hidden or disabled, so a test can see the change. The helpers at
 * the end turn that state into simple answers. The world owns the objects; the fixture only keeps
 * pointers to them.
 */
#pragma once
// The director's small city scene (director_fixture.hpp) with what conversations and the opening
// cut-scene switch: the conversation panel with its text and two portrait slots, the camera man
// and the girlfriend who start following, the bodyguards, the quest controller's cut-scene camera
// and information box, the scene roots with the gameplay cameras, and a player whose switcher
// holds two character models with animators.
#include <string>
#include <vector>

#include "../director/director_fixture.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/content_library.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "player/spawning.hpp"
#include "scripting/dogsactive.hpp"
#include "scripting/ikscript.hpp"
#include "scripting/move_to.hpp"
#include "story/quests.hpp"

namespace sd::test {

// A character model's controller: the parameters and states the story's sequences drive.
inline constexpr const char* kModelController = R"({
  "parameters": [{"name": "run", "type": "bool", "default": false},
                 {"name": "RightDoor", "type": "bool", "default": false}],
  "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "pickAndStand"}],
              "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "run", "mode": "if"}]},
                              {"from": "Run", "to": "Idle", "conditions": [{"parameter": "run", "mode": "ifNot"}]}]}]
})";

// The second portrait is named even for a one-person talk, so a test can tell whether isTwoPerson,
// and not a missing image, keeps that slot hidden.
inline Conversations conversation(std::vector<std::string> lines, bool twoPeople = true) {
  Conversations c;
  c.person1Image = "portraitHero";
  c.person2Image = "portraitFriend";
  c.convoText = std::move(lines);
  c.isTwoPerson = twoPeople;
  return c;
}

struct ConversationScene : DirectorScene {
  explicit ConversationScene(int quest = 0) : DirectorScene(quest) {
    world.addSystem<AnimationSystem>(world);
    // The document has to be in the content library before the models below ask for "storyModel",
    // the file's name without folder and extension.
    world.content().addDocument("animators/storyModel.json", nlohmann::json::parse(kModelController));

    GameObject& dialog = world.createObject("DialogCanvas");
    panel = &world.createObject("ConversationPanel");
    panel->transform().setParent(&dialog.transform(), false);
    // The panel is switched off by itself and also hangs under the dialog canvas, which the scene
    // roots receive further down. It is visible in the world only when both are active.
    panel->setActive(false);
    text = &child(*panel, "Line").addComponent<Text>();
    slot1 = &child(*panel, "Person1").addComponent<Image>();
    slot2 = &child(*panel, "Person2").addComponent<Image>();

    cameraMan = &follower("CameraMan");
    girlfriend = &follower("Girlfriend");
    bodyguards = &world.createObject("Bodyguards");

    // Two character models under the player, each with an animator; the level uses model 1.
    for (int i = 0; i < 2; ++i) {
      GameObject& m = child(*player, "Model" + std::to_string(i));
      models.push_back(&m);
      auto& a = m.addComponent<Animator>();
      a.setController("storyModel");
      animators.push_back(&a);
    }
    switcher = &player->addComponent<ChangePlayer>();
    for (GameObject* m : models) {
      // Only the model is filled in; the capsule values keep their defaults, as these scenes are
      // about which model is shown.
      Players p;
      p.mainPlayer = m;
      switcher->players.push_back(p);
    }

    cutSceneCam = &world.createObject("CutSceneCam");
    cutSceneCam->setActive(false);
    infoBox = &world.createObject("InfoBox").addComponent<Image>();
    infoBox->gameObject().setActive(false);
    statement = &child(infoBox->gameObject(), "Statement").addComponent<Text>();
    quest_->CutSceneCam = cutSceneCam;
    quest_->infoBox = infoBox;
    cams = &world.createObject("GameplayCameras");
    cams->setActive(false);
    GameObject& controller = director->gameObject();
    roots = &controller.addComponent<dogsactive>();
    roots->cams = cams;
    roots->canva_Dialogbox = &dialog;
    auto& quests = controller.addComponent<Quests>();
    // Entries the component may come with are dropped, so that the index in this list equals the
    // level index used below.
    quests.allQuests.clear();
    // Quest statement, cut-scene and player index are added together, so one level index from 0 to
    // 10 fits all three lists. The statement text counts from 1: index 4 reads "Statement of level
    // 5".
    for (int level = 0; level < 11; ++level) {
      AllQuests q;
      q.statement = "Statement of level " + std::to_string(level + 1);
      quests.allQuests.push_back(q);
      GameObject& set = world.createObject("CutsceneSet" + std::to_string(level));
      set.setActive(false);
      sets.push_back(&set);
      StartCutscene_class c;
      c.cutsceneParent = &set;
      c.cutsceneTime = 2;
      director->strtCutscenes.push_back(c);
      // Model 1 is chosen at every level because a switcher with no active model reports 0; a
      // switch that never happened would otherwise look right.
      director->activePlayerIndex.push_back(1);
    }

    director->converationPanel = panel;
    director->conversText = text;
    director->person1Image = slot1;
    director->person2Image = slot2;
    director->handshake_cameraMan = cameraMan;
    director->gfFollowing = girlfriend;
    director->bodyguardsFollow = bodyguards;
  }

  GameObject& child(GameObject& parent, const std::string& name) {
    GameObject& o = world.createObject(name);
    o.transform().setParent(&parent.transform(), false);
    return o;
  }
  GameObject& follower(const std::string& name) {
    GameObject& o = world.createObject(name);
    o.addComponent<MoveTo>().setEnabled(false);
    return o;
  }
  // Following means that MoveTo is enabled. Ask this only of objects made by follower(); the
  // bodyguards are a plain object without that component.
  bool following(GameObject* who) const { return who->getComponent<MoveTo>()->enabled(); }
  bool hudShown() const { return hud->gameObject().activeSelf() && joystick->activeSelf(); }
  // The conversation panel as the player sees it.
  struct Shown {
    // Holds each object's own active flag and the current line. The defaulted comparison lets a
    // test check the whole panel against one expected value.
    bool panel, first, second;
    std::string line;
    bool operator==(const Shown&) const = default;
  };
  // Reads activeSelf, so an inactive dialog canvas above the panel does not change the answer.
  Shown shown() const {
    return {panel->activeSelf(), slot1->gameObject().activeSelf(), slot2->gameObject().activeSelf(),
            text->text};
  }

  GameObject *panel, *cameraMan, *girlfriend, *bodyguards, *cutSceneCam, *cams;
  Text *text, *statement;
  Image *slot1, *slot2, *infoBox;
  std::vector<GameObject*> models, sets;
  std::vector<Animator*> animators;
  ChangePlayer* switcher;
  dogsactive* roots;
};

}  // namespace sd::test
