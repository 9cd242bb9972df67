#pragma once
// Articulated figures: a character model's proportions and colours, poses as joint angles,
// keyframed clips that pose a figure over time, and the parts (head, torso, upper and lower
// arms and legs, feet) a pose places. Models and clips are content, made by
// scripts/content/make_figures.py: content/figures/models.json and content/figures/clips.json.
//
// A figure stands with its feet at its origin and faces +Z; at rest its arms hang and its legs
// stand straight. Angles are degrees: a positive shoulder or hip angle swings the limb forward,
// a positive elbow or knee bends it (elbows forwards, knees backwards), armOut and legOut lift
// the limb sideways, away from the body.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/tag.hpp"
#include "platform/input/input.hpp"
#include "platform/math/quat.hpp"

namespace sd {

class RenderList;
class ContentLibrary;

enum class FigureChannel : uint8_t {
  RootY,  // metres the hips are lowered (negative) or raised
  RootPitch,
  RootYaw,
  RootRoll,
  SpinePitch,
  SpineYaw,
  HeadPitch,
  HeadYaw,
  ShoulderL,
  ArmOutL,
  ElbowL,
  ShoulderR,
  ArmOutR,
  ElbowR,
  HipL,
  LegOutL,
  KneeL,
  HipR,
  LegOutR,
  KneeR,
  Count
};
inline constexpr size_t kFigureChannels = static_cast<size_t>(FigureChannel::Count);

// The content name of a channel ("rootY", "shoulderL", "kneeR"...).
std::string_view figureChannelName(FigureChannel c);

struct FigurePose {
  std::array<float, kFigureChannels> v{};
  float operator[](FigureChannel c) const { return v[static_cast<size_t>(c)]; }
  float& operator[](FigureChannel c) { return v[static_cast<size_t>(c)]; }
};
// `a` blended towards `b` by `t` (0 gives a, 1 gives b).
FigurePose blend(const FigurePose& a, const FigurePose& b, float t);

struct FigureClip {
  struct Key {
    float time = 0;  // seconds from the clip's start, increasing
    FigurePose pose;
  };
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<Key> keys;

  // The pose at `normalizedTime` (1 per pass through the clip): a looping clip wraps, and
  // between its last key and its end it moves back towards its first; another holds its
  // last key after its end. Keys are eased in and out.
  FigurePose sample(float normalizedTime) const;
};

struct FigureModel {
  std::string name;
  float height = 1.8f;  // metres, feet to the top of the head
  float build = 1;      // breadth of the body and limbs
  Color skin, hair, shirt, trousers, shoes, hat;
  bool hasHat = false;
  bool longHair = false;
};

// Parts of one posed figure, in world space, added to a draw list (12 to 14 instances).
void addFigure(RenderList& list, const FigureModel& model, const FigurePose& pose, Vec3 feet, Quat facing,
               float scale);

// The rotations of a figure's parts relative to its facing; index 0 of a pair is the left.
// At rest every one is the identity; limbs hang along -Y from their joint.
struct FigurePartRotations {
  Quat hips, chest, head;
  std::array<Quat, 2> upperArm, lowerArm, upperLeg, lowerLeg;
};
FigurePartRotations figurePartRotations(const FigurePose& pose);
// The pose that puts the parts as near as the figure's joints allow to the given rotations: the
// inverse of figurePartRotations for every pose with pitches and swings inside ±90 degrees. A
// twist of a limb about its own length, which a figure's joints cannot show, is dropped, and an
// elbow or knee bends in the plane its upper part gives it. Ragdolls are drawn with this.
FigurePose figurePoseFromParts(const FigurePartRotations& parts);
// Height above the feet of the middle of the torso with the hips, at rest, for a model of
// height `height` (a ragdoll's torso body stands for both).
float figureTorsoCentre(float height);

// Reach: poses that turn part of a figure towards a point in the world, for a figure placed as
// addFigure places it. Each blends the pose by `weight` (0 leaves it, 1 goes all the way).
//
// Bends the shoulder and the elbow so that the hand (the end of the lower arm) reaches
// `target`; a target out of the arm's reach gets the arm stretched straight towards it. The
// figure has no wrists: a hand's rotation is not shown.
void reachFor(FigurePose& pose, const FigureModel& model, bool right, Vec3 target, float weight, Vec3 feet,
              Quat facing, float scale);
// Turns the head towards `target`, as far as a neck turns (75 degrees sideways, 45 up or down).
void lookTowards(FigurePose& pose, const FigureModel& model, Vec3 target, float weight, Vec3 feet,
                 Quat facing, float scale);
// Where the hand of a posed figure is, in world space.
Vec3 figureHand(const FigureModel& model, const FigurePose& pose, bool right, Vec3 feet, Quat facing,
                float scale);
// Which way the head of a posed figure faces, in world space.
Vec3 figureGaze(const FigureModel& model, const FigurePose& pose, Quat facing);

// The clip a state of that name shows, by the words in it ("Run" and "fastRun" run, "attack2"
// punches, "Death" dies...), for states whose clip the library does not have by name.
std::string_view clipForState(std::string_view stateName);

// The models and clips of the content folder, read once.
class FigureLibrary {
 public:
  // Reads content/figures/models.json and clips.json; a file that is missing or broken logs
  // one line and leaves the figures with the built-in fallback (one plain model, a still pose).
  void load(ContentLibrary& content);

  // By name, else null.
  const FigureModel* model(std::string_view name) const;
  const FigureClip* clip(std::string_view name) const;
  // The "idle" clip, which a model without an animation stands in; null when there is none.
  const FigureClip* idle() const { return idle_; }
  // The model for a character without one of its own, by its tag ("Player", "Enemy", "Ally",
  // anything else a bystander); `variety` picks among the bystanders.
  const FigureModel& modelForTag(Tag tag, uint32_t variety) const;
  // For a state name: the clip of that name, else the one clipForState names, else none.
  const FigureClip* clipForStateName(std::string_view stateName) const;

 private:
  std::vector<FigureModel> models_;
  std::vector<FigureClip> clips_;
  StringMap<size_t> modelIndex_, clipIndex_;
  std::vector<size_t> bystanders_;
  FigureModel fallback_;
  // Looked up once the files are read, as every frame asks for them.
  const FigureClip* idle_ = nullptr;
  const FigureModel *player_ = nullptr, *enemy_ = nullptr, *ally_ = nullptr;
};

}  // namespace sd
