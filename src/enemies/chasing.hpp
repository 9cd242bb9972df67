#pragma once
// A guard or gangster on a navigation agent: it walks a loop of waypoints (the children of
// `waypoint`, in child order, advanced whenever its trigger touches an object tagged
// "WayPoint"), or chases the active player, and it can hand over to the combat brain of its
// object and come back to its route afterwards (`script`).
//
// `lastpoint`, the waypoint index saved when a chaser leaves its route, is one value for all
// chasers of the run: the last one to leave decides where any of them resumes.
#include <cstdint>

#include "platform/core/enum_codec.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class Animation;
class Animator;
class EnemyBrain;
class NavMeshAgent;
class dogsactive;

enum class mode : int32_t { none = 0, chase = 1, waypoint = 2, runfromplayer = 3 };
SD_NAMED_ENUM(mode, "none", "chase", "waypoint", "runfromplayer");
enum class other_script : int32_t { none = 0, RPG = 1, normal = 2 };
SD_NAMED_ENUM(other_script, "none", "RPG", "normal");

class chasing : public Component {
 public:
  static void describe(Describer<chasing>& d);
  // The waypoint index saved by the last chaser that left its route.
  static int32_t& lastpoint(World& world);

  Handle<NavMeshAgent> nv;  // the own agent, looked up again whenever it is gone
  Handle<dogsactive> da;
  float dist = 0;  // to the player, refreshed every frame
  Handle<GameObject> mainmodal;
  Handle<GameObject> waypoint;  // the route's parent
  int32_t waypointNum = 0;
  int32_t lastwaypoint = 2;  // the route's last index from the start on
  Handle<GameObject> currentTarget;
  mode modee = mode::none;
  other_script script = other_script::none;
  bool use_mechanim = false;

  void startMovingOnWayPoint();
  void startchasingplayer();
  void stopMoving();
  void targetswitch_to_player();
  void detect_rpg();
  void again_to_waypoint_rpg();
  void waypoint_to_chase_norma();
  void again_to_waypoint_normal();

  void onTriggerEnter(Collider& other) override;

 protected:
  void start() override;
  void update() override;

 private:
  // Child `index` of the route, or null (after a log line) when the route lacks it.
  GameObject* routePoint(int32_t index) const;
  // Resumes the route or the chase after the brain went idle.
  void resume();
  void setAgentEnabled(bool on);
  void animateWalk(bool walking);

  Handle<EnemyBrain> brain_;
  Handle<Animator> animator_;
  Handle<Animation> legacy_;
  int8_t walking_ = -1;  // the walk state last set (-1 none yet), so a fade starts once
};

}  // namespace sd
