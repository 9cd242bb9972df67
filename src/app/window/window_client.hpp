#pragma once
// The game in a window: the same world as the headless runner (services, saved state,
// content, first scene), stepped by the real frame time and drawn after every step.
#include <optional>

#include "app/run_options.hpp"

namespace sd {

// Plays in a window until it is closed; the process exit code. Null, after one line saying
// why, when no window can be opened here: the caller then runs headless.
std::optional<int> runWindow(const RunOptions& run, const WindowOptions& window);

}  // namespace sd
