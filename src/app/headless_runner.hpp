#pragma once
#include "app/run_options.hpp"

namespace sd {

// Runs the game loop at a fixed frame time without a window; returns the process exit code.
// Deterministic: the same content, options, script and seed give the same dump.
int runHeadless(const RunOptions& options);

}  // namespace sd
