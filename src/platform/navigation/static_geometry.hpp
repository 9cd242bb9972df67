#pragma once
// The static world as the navigation mesh sees it: every solid (non-trigger) box collider of the
// loaded scenes' active objects that no simulated rigid body or keyframed track moves, in world
// space.
#include <vector>

#include "platform/navigation/nav_mesh_builder.hpp"

namespace sd {

class World;

std::vector<NavBox> gatherStaticBoxes(const World& world);

}  // namespace sd
