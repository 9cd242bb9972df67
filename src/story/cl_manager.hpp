#pragma once
// The level-select screen ("CrazyLevelScene"): one entry per level, open up to the highest
// unlocked index ("SavedQuest") and locked beyond it; choosing an open entry stores it as the
// story position and loads the level through "Loading".
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class Text;

class CLManager : public Component {
 public:
  // The run's screen, set when one is created; null before.
  static CLManager* instance(World& world);

  static void describe(Describer<CLManager>& d);

  Handle<GameObject> Maincam;        // its audio source is muted by the global mute
  std::vector<Handle<Text>> lvlTxt;  // the level-number label of each entry
  int level = 0;                     // the story position read at start
  std::string levelKey = "Quest";
  std::vector<std::string> levelIcons;  // the picture of each open entry
  Handle<GameObject> container;         // child i is the entry of level index i, with an image
  std::string lockImage;
  AudioClip soundTouch;

  void setLevel(int selectedLevel);
  void ButtonClickSound();
  // The way back off the screen: the scene before it in build order, the player selection.
  void Back();

 protected:
  void awake() override;
  void start() override;
};

// A leftover level helper: at its start it switches on its first level's enemies, and when its
// death counter stands at 2 it moves the player and shows its panels.
class GameManager : public Component {
 public:
  static void describe(Describer<GameManager>& d);

  Handle<GameObject> instructPanel;
  Handle<GameObject> firstLevelEnemy;
  Handle<GameObject> congoPanel;
  bool changePosition = true;
  int countDeath = 0;
  Handle<GameObject> player;
  int level = 0;

  void ChangeLevel(int level);
  void OnPause();
  void OnStart();
  void OkButtonClick();
  void OnExit() {}

 protected:
  void start() override;
  void update() override;
};

}  // namespace sd
