#pragma once
// Small interactive props of the city scene: a door opened and closed by a button, a chest
// whose lid swings open on a tap, the screenshot key, a switch-off list, a spinning picture, the
// chosen skin on the player's doubles, a zone that stops story cars, a zone that halts the
// bodyguards, a camera switched on at start, an object kept across scene loads, an object that
// keeps facing the player or the car, and the mini-map key.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class Animator;
class UsefulFunctions;
class dogsactive;

// The first press fires the animator trigger "open", the second "close", and so on.
class microdoor : public Component {
 public:
  Handle<Animator> anim;
  bool pressed = false;
  void press();
  static void describe(Describer<microdoor>& d);
};

// A tap on the chest's collider opens it (or, with canClose, flips it); while open the lid
// turns towards `angletobe` degrees about the world's up axis, and stops where it is when
// closed.
class ActivateChest : public Component {
 public:
  Handle<GameObject> lid;
  float openSpeed = 5;
  bool canClose = false;
  float angletobe = 0;  // degrees
  bool _open = false;

  void Tap();
  static void describe(Describer<ActivateChest>& d);

 protected:
  void update() override;
};

// "f9" writes the screen to "screenshot" + N + ".png", N the next number without a file.
class TakeScreenshot : public Component {
 public:
  int screenshotCount = 0;
  std::string folder;  // where the files go; empty: the working folder

  // The file the next shot goes to; moves the count past the files already there.
  std::filesystem::path nextFile();
  static void describe(Describer<TakeScreenshot>& d);

 protected:
  void update() override;
};

// Switches its list off when its object comes to life.
class OffOthers : public Component {
 public:
  std::vector<Handle<GameObject>> offObjects;
  static void describe(Describer<OffOthers>& d);

 protected:
  void awake() override;
};

// Spins its object about Z at MoveDirectionSpeed degrees per second, from (0, 0, 0).
class ImageRotator : public Component {
 public:
  float MoveDirectionSpeed = 0;
  static void describe(Describer<ImageRotator>& d);

 protected:
  void update() override;

 private:
  Vec3 rotationEuler_;
};

// Doubles of the player wear the chosen character's skin from the scene's dogsactive.
class ChangeTexture : public Component {
 public:
  Handle<dogsactive> active;
  std::vector<Handle<GameObject>> playerMeshes;
  static void describe(Describer<ChangeTexture>& d);

 protected:
  void start() override;
};

// A story car (collider tagged "cutsceneCar") driving in is stopped for good: its AI driver off,
// its engine off, its body frozen.
class DetectVehicle : public Component {
 public:
  static void describe(Describer<DetectVehicle>&) {}
  void onTriggerEnter(Collider& other) override;

 private:
  Tag cutsceneCar_{"cutsceneCar"};
};

// The player walking in halts the first two bodyguards; walking out sends them on again.
class enterbodygurad : public Component {
 public:
  std::vector<Handle<GameObject>> bodyguard;
  static void describe(Describer<enterbodygurad>& d);
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  void follow(bool on);
};

class ActiveOnStart : public Component {
 public:
  Handle<GameObject> carviewCamera;
  static void describe(Describer<ActiveOnStart>& d);

 protected:
  void start() override;
};

class DontDestroyOnloadC : public Component {
 public:
  static void describe(Describer<DontDestroyOnloadC>&) {}

 protected:
  void awake() override;
};

// Faces the director's player (isPlayer) or main vehicle every frame, also while that object
// is switched off (its last place).
class LookAt : public Component {
 public:
  bool isPlayer = false;
  static void describe(Describer<LookAt>& d);

 protected:
  void start() override;
  void update() override;

 private:
  Handle<UsefulFunctions> director_;
};

// "m" switches the mini-map camera on and off.
class MinimapOnOffC : public Component {
 public:
  Handle<GameObject> minimapCam;
  void OnOffCamera();
  static void describe(Describer<MinimapOnOffC>& d);

 protected:
  void update() override;
};

// The four description lines of a character in the character data.
struct TextDialogue {
  std::string textLine1, textLine2, textLine3, textLine4;
  static void describe(Describer<TextDialogue>& d);
};

}  // namespace sd
