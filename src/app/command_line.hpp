#pragma once
// The command line of `stardom` and of its window program: both read the same options.
#include <optional>

#include "app/run_options.hpp"

namespace sd {

// Fills the options from the command line; the exit code when the program should stop here
// (--help, or a bad argument, after one line saying why).
std::optional<int> parseCommandLine(int argc, char** argv, RunOptions& run, WindowOptions& window);

// True when the environment names a display (X11, Wayland, or an SDL video driver) that a
// window could open on.
bool displayNamed();

}  // namespace sd
