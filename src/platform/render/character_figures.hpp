#pragma once
// Characters (objects with an Animator) drawn as simple figures: a capsule body, a head and a
// marker pointing the way the character faces, posed by the name of its animator's current
// state. Feet at the object's position, about 1.8 units tall at scale 1.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/math/quat.hpp"

namespace sd {

class World;
class RenderList;

enum class FigurePose : uint8_t { Idle, Run, Jump, Attack, Hurt, Dead };

// By words in the state name: "run", "walk", "sprint" run; "jump", "fly", "fall" jump;
// "attack", "punch", "kick", "hit", "shoot", "skill", "combo" attack; "hurt", "damage",
// "flinch", "knock" hurt; "die", "death", "dead" lie down; anything else stands idle.
FigurePose poseForState(std::string_view stateName);

struct FigureColours {
  Color body, head, marker;
};
// By tag: the player, enemies, allies and everyone else look different.
FigureColours figureColours(std::string_view tag);

// Adds the parts of one figure. `time` (seconds) moves the idle breath and the run's bob.
void addFigure(RenderList& list, Vec3 feet, Quat facing, float scale, FigurePose pose, double time,
               const FigureColours& colours);

class CharacterFigures {
 public:
  // A figure for each enabled animator whose object has no MeshRenderer of its own.
  void add(RenderList& list, const World& world);

 private:
  FigurePose pose(uint32_t stateHash, std::string_view stateName);

  std::unordered_map<uint32_t, FigurePose> poses_;  // by state name hash: the words are read once
  bool reportedNoList_ = false;
};

}  // namespace sd
