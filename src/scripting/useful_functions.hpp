#pragma once
// The scene director: the hub through which the story drives the city scene. It holds what the
// story switches on and off, and offers the switch between walking and driving (with the
// run-wide driving flag), HUD switching, guidance (the level's targets the arrows point at) and
// the level's outcome. The story's timed sequences run on it.
//
// Modes: walking (player, walking camera and joystick on, car controls canvas disabled, the
// walking arrow's model shown) and driving (vehicle set and driving camera on, player and
// joystick off, car controls canvas enabled, the driving arrow's model shown). EnableVehicle
// goes from walking to driving, EnablePlayer back; the vehicle stays where it was left.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"
#include "story/scene_parts.hpp"

namespace sd {

class Button;
class Animator;
class Canvas;
class Collider;
class Image;
class Slider;
class Text;
class VirtualJoystick;

// One level's opening cut-scene set and how long it runs.
struct StartCutscene_class {
  Handle<GameObject> cutsceneParent;
  float cutsceneTime = 0;  // seconds
  static void describe(Describer<StartCutscene_class>& d);
};

// One level's guidance targets, in the order the player reaches them.
struct ArrowTargets {
  std::vector<Handle<GameObject>> targets;
  static void describe(Describer<ArrowTargets>& d);
};

// A conversation: its lines alternate between two speakers unless isTwoPerson is false.
struct Conversations {
  std::string person1Image;  // picture names
  std::string person2Image;
  std::vector<std::string> convoText;
  bool isTwoPerson = true;
  static void describe(Describer<Conversations>& d);
};

class UsefulFunctions : public SceneDirector {
 public:
  // The scene's director, looked up by type when nothing live is cached; null when none.
  static UsefulFunctions* Instance(World& world);
  // The driving flag is SceneDirector::car(world) (UsefulFunctions::car names the same): run-wide,
  // and only EnableCarControls and DisableCarControls change it.

  // --- scene references, in the scene's order --------------------------------------------------
  Handle<GameObject> vehicleCamera;
  Handle<GameObject> joystickk;  // walking controls, shown again on leaving a vehicle
  Handle<GameObject> PlayerVehicleParent;
  Handle<GameObject> PlayerCamera;
  std::vector<StartCutscene_class> strtCutscenes;  // by story position
  std::vector<int> activePlayerIndex;              // the character model of each level
  Handle<GameObject> player;                       // the walking player
  Handle<GameObject> playerpos;                    // where the player gets out of a vehicle
  Handle<GameObject> _carSceneManager;             // held for the scene
  Handle<Canvas> canvas_hud;
  Handle<GameObject> joystic;  // the joystick group; its first child carries the joystick
  Handle<Canvas> carControlsCanvas;
  std::vector<ArrowTargets> arrowTargets;  // by story position
  std::vector<Handle<GameObject>> currentTargets;
  int currentTargetIndex = 0;
  Handle<GameObject> arrow;     // the walking arrow (tag "arrow"), found at start
  Handle<GameObject> arrowCar;  // the driving arrow (tag "arrowCar"), found at start
  Handle<GameObject> converationPanel;
  Handle<Text> conversText;
  Handle<Image> person1Image;
  Handle<Image> person2Image;
  Handle<GameObject> shopCutscene;  // held for the scene
  Handle<GameObject> buyCanvas;
  std::vector<Handle<GameObject>> vehiclePosition;  // the main vehicle's start, by story position
  Handle<GameObject> mainVehicle;
  std::string doorOpenRight;   // the state PlayMainDoorAnim plays
  std::string doorCloseRight;  // held for the scene
  Handle<GameObject> mainDoorAnim;
  Handle<GameObject> carCutscene_parent;  // held for the scene
  Handle<VirtualJoystick> moveJoystick;
  Handle<GameObject> audience;  // held for the scene
  Handle<GameObject> explosionPrtcles_parent;
  Handle<GameObject> dancingPlayer;
  Handle<GameObject> danceFollowCam;
  Handle<GameObject> bodyguardsFollow;
  Handle<GameObject> bodyguardsOnStage;
  Conversations playerWithcamMan_Convo;
  Handle<GameObject> handshakePlayer;
  Handle<GameObject> handshake_cameraMan;
  Handle<GameObject> panel_camera;
  Handle<GameObject> camManSnapPos;
  Handle<GameObject> playerWithPos;
  Handle<GameObject> snapImage_Parent;
  Handle<GameObject> snapPictureCamera;
  Handle<Button> camButton;
  Handle<GameObject> camAnglePoint1;
  Handle<GameObject> camAnglePoint2;
  Handle<GameObject> officeDoor;
  Handle<GameObject> cameraManSitting;
  Handle<GameObject> playerSitInOffice;
  Handle<GameObject> officeCutsceneParent;
  Handle<GameObject> cameraManWalkinglvl4;
  Handle<GameObject> uploadPanel;
  Handle<Slider> uploadSlider;
  bool isUpload = false;
  Handle<Button> uploadBtn;
  Handle<Image> poinOutImg;
  Handle<Text> likeText;
  Handle<Text> subscriberText;
  Handle<Text> followText;
  bool increaseSocialMedia = false;
  std::vector<Handle<GameObject>> aiFollowPlayer;  // held for the scene
  Handle<GameObject> followPoint;                  // held for the scene
  Handle<GameObject> fearGirl;
  Handle<GameObject> fearMan;
  Handle<GameObject> sideCamera;
  Handle<GameObject> sideCamera2;
  Handle<GameObject> playerThrowSpider;
  Handle<GameObject> playerThrowSpider2;
  Handle<GameObject> dropSpider;
  Handle<GameObject> dropSpider2;
  Handle<GameObject> frontCamWithStand;
  Conversations talkOnFrontCam;
  Conversations sayThanks;
  bool isFirsPerson = false;
  bool finishLevel = false;  // the next conversation to end in level 5 completes it
  Handle<GameObject> officeDoorAnim;
  Handle<GameObject> cameraManFollowing;
  Handle<GameObject> gfFollowing;
  Handle<GameObject> sitingPlayerAndGf;
  Conversations talkWithGF_convo;
  Handle<GameObject> shopMainGate;
  Handle<GameObject> followingGflvl7;
  Handle<GameObject> showRoomCars;
  Handle<Button> buy_button;
  Handle<GameObject> buyPanel;
  Handle<GameObject> buyCloth_p;
  Handle<GameObject> buyCar_p;
  Handle<GameObject> garageGate;
  bool isCloth = false;
  Handle<GameObject> camAnglePoint1lvl8;
  Handle<GameObject> camAnglePoint2lvl8;
  Handle<GameObject> schoolDoor;
  Handle<GameObject> schoolInnerDoor;
  Handle<GameObject> handshakeParent;
  Handle<GameObject> teacherIdle;
  Handle<GameObject> camManFollowinglvl9;
  Handle<GameObject> camManTakingSnaplvl9;
  Handle<GameObject> ClassRoomcamera;
  Handle<GameObject> check;
  Handle<GameObject> teacherHandshake;
  Handle<GameObject> playerhandshakelvl10;
  Handle<GameObject> cameraManFollowingLvl10;
  Handle<GameObject> cameraManSittingLvl10;
  Handle<GameObject> playerSitInOfficeLvl10;
  Handle<GameObject> officeCutsceneParentLvl10;

  // --- guidance and outcome -------------------------------------------------------------------
  // Points both arrows at target `index` and activates it; an index past the end, or a target
  // that is gone, changes nothing.
  void SetArrowTarget(int index) override;
  int guidanceIndex() const override { return currentTargetIndex; }
  // The main vehicle to the marker's world position, with the marker's local rotation.
  void ChangeVehiclePosition(GameObject* newPos);
  // The story declares the level won; the quest controller completes it on its next frame.
  void SuccessLevel();
  void GameFail();

  // --- walking and driving --------------------------------------------------------------------
  void EnableVehicle();
  void EnablePlayer();
  void EnableCarControls();
  void DisableCarControls();
  void ChangePlayerPos();
  // Freezes the main vehicle's position (its rotation stays free); MoveCar clears every
  // constraint of its body.
  void StopCar();
  void MoveCar();

  // --- HUD and panels -------------------------------------------------------------------------
  void EnableCanvas_Hud() override;
  void DisableCanvas_Hud();
  void EnableCameraPanel();
  void DisableCameraPanel();
  void AlignPictureCamera();
  void EnableBuyPanel();
  void DisableBuyPanel();
  void EnableShoppingCanvas() { DisableCanvas_Hud(); }
  void DisableShoppingCanvas() { EnableCanvas_Hud(); }
  void FinishToShop();

  // --- entry points for the scene's buttons and animation events ------------------------------
  void EnableObjects(GameObject* o);
  void DisableObjects(GameObject* o);
  void DisableButton(Button* b);
  void PlayMainDoorAnim();
  void ChangeTigerSize();

  // --- the story's timed sequences ------------------------------------------------------------
  // The level's opening cut-scene, then the quest statement in the controller's information
  // box. A timed sequence: run it with startRoutine on this director.
  Routine StartLevelCutscene() override;
  Canvas* hudCanvas() const override { return canvas_hud.get(); }
  Canvas* carControls() const override { return carControlsCanvas.get(); }
  // The sequences of the story levels' scenes that the zones and buttons start, one group per
  // file.

  // Conversations and the small scene-event sequences (conversations.cpp).
  // Starts a conversation: the panel shows one line every 3 seconds of game time with its
  // speaker's portrait (lines alternate between two speakers, the first one first, unless
  // isTwoPerson is false), then the level's end action runs and the HUD comes back. There is no
  // skipping; each call runs its own copy, and a conversation without lines ends at once.
  void StartConversations(const Conversations& c);
  // Timed sequences for scene events (an operation called by name starts them on the director).
  Routine DisableJoyStick();
  // Opens the door of `door`'s object for 2 seconds, with its box collider off meanwhile.
  Routine OpenDoor(Handle<Collider> door);
  Routine OpenKitchenDoor(Handle<Collider> door);
  // The current character model picks the luggage up and reaches for it; `name` is not read.
  Routine PickLagguage(std::string name);

  // The video upload's button (upload.cpp); the bar and the counters are uploadVideo's.
  void StartUpload_BtnClick();

  // The stage show, the camera-man meeting and the photo shoot (stage_and_photo.cpp).
  void startStageShow();
  void StartDance();
  void MeetWithCameraMan();
  void StartSnapCutscene();
  void Cam_Btn_Click();

  // The stunt drive and the office visit (stunt_and_office.cpp).
  void StuntCutScene();
  void DetectStuntVehicle();
  void OpenOfficeDoor();
  void OfficeCutsceneLvl4();
  // Their timed sequences: the slow-motion jump with its two cameras (4 s of game time), the
  // stop at the landing (11.5 s to the level's success), the seated office scene (7 s).
  Routine stuntCameras();
  Routine stuntFinish();
  Routine officeCutscene();

  // The pranks, the camera talk, the restaurant, the shopping and the school (pranks_and_visits.cpp).
  void FearGirl();
  void EnableFrontCam();
  void SitAndTalkRestaurant();
  void BuyBtn_Click();
  void Temp_Buy_Panel();
  void SchoolMeetCutscene();

  static void describe(Describer<UsefulFunctions>& d);

 protected:
  void start() override;

 private:
  // The stage show, the camera-man meeting and the photo shoot (stage_and_photo.cpp).
  Routine dance();
  Routine handshake();
  Routine photoShoot();
  Routine shutter();

  // The pranks, the camera talk, the restaurant, the shopping and the school (pranks_and_visits.cpp).
  Routine prank();
  Routine frontCamTalk();
  Routine restaurantDate();
  Routine purchase();
  Routine tempBuyPanel();
  Routine teacherMeeting();
  GameObject* walkingCharacter() const;

  // Conversations and the small scene-event sequences (conversations.cpp).
  Routine conversation(Conversations con);
  // The animator of the character model the level uses (entry `Quest` of activePlayerIndex in
  // the player's switcher, or the player's own model when it has no switcher); null when there
  // is none.
  Animator* currentModelAnimator() const;

  void dropJoystickFinger();
  void showArrowModels(bool walking);

  Tag camPoint_{"camPoint"};
};

}  // namespace sd
