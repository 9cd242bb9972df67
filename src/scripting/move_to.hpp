#pragma once
// Followers on a navigation agent. MoveTo walks to its `goal` without end while enabled (the
// camera man, the girlfriend, the bodyguards), running its animator's "run" state while it is
// far from the goal and stopping it once its agent has stopped or lost its path. moveAgent
// sends its agent once to `target` when it starts.
#include "platform/core/reflect.hpp"

namespace sd {

class Animator;
class NavMeshAgent;

class MoveTo : public Component {
 public:
  static void describe(Describer<MoveTo>& d);

  Handle<GameObject> goal;

 protected:
  void start() override;
  void update() override;

 private:
  Handle<NavMeshAgent> agent_;
  Handle<Animator> animator_;
};

class moveAgent : public Component {
 public:
  static void describe(Describer<moveAgent>& d);

  Handle<GameObject> target;

 protected:
  void start() override;
};

}  // namespace sd
