#pragma once
namespace sd {

class World;

// Adds the engine services (physics, navigation, animation, audio, UI...) that every game
// world runs with; the headless runner, the window client and scene tests share this.
void installServices(World& world);

}  // namespace sd
