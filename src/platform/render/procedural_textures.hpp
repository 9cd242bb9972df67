#pragma once
// The city's pictures, made by our own code: building facades with windows, road surfaces with
// lane markings, zebra crossings, paving, grass and water. Each is generated the same from its
// name every time (hash noise, no random state), tiles seamlessly, and says how many metres one
// repeat covers on a box, so a long road or a tall wall repeats it instead of stretching it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/vec.hpp"

namespace sd {

struct ProceduralTexture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the bottom (v = 0) up, as GL takes them
  // Metres one repeat covers along a face's width and height (u, v).
  Vec2 tileMetres{1, 1};
  // Facades: the picture goes on a box's sides; its top (a roof) shows the tint alone.
  bool sidesOnly = false;

  Color at(int x, int y) const;
};

// False for a name that is none of the city's pictures.
bool makeProceduralTexture(std::string_view name, ProceduralTexture& out);

// Every name makeProceduralTexture knows.
std::vector<std::string_view> proceduralTextureNames();

}  // namespace sd
