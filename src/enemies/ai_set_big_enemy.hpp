#pragma once
// The big enemy's brain: it punches a target within 4 units with a melee hit (a clip drawn
// from its attack clips) and shoots one farther away, within approachDistance. After a strike
// it attacks again only while the target stays within 2 units; otherwise it walks, and the
// walk starts the next attack as soon as the target is within approachDistance.
#include <vector>

#include "enemies/enemy_brain.hpp"

namespace sd {

class AIsetC_ForBigEnemy : public EnemyBrain {
 public:
  static void describe(Describer<AIsetC_ForBigEnemy>& d);

  std::vector<AnimationClip> attackAnimation;  // melee attacks
  AnimationClip fireAnimation;                 // the ranged attack
  Handle<GameObject> MeleePrefab;              // the melee hit

 protected:
  Routine attack() override;
};

}  // namespace sd
