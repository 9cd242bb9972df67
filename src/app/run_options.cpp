/*
 * Works out the default folders from the environment, treating an empty variable as unset; it only
 * builds paths and creates nothing.
 */
#include "app/run_options.hpp"

#include <cstdlib>

namespace sd {

std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "stardom-street-days";
  const char* home = std::getenv("HOME");
  // Without HOME the path is relative to the working directory.
  return std::filesystem::path(home && *home ? home : ".") / ".local/share/stardom-street-days";
}

std::filesystem::path defaultCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "stardom-street-days";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".cache/stardom-street-days";
}

std::filesystem::path defaultContentDir() {
  // The environment wins over SD_CONTENT_DIR, which is fixed at build time.
  if (const char* env = std::getenv("STARDOM_CONTENT"); env && *env) return env;
  return SD_CONTENT_DIR;
}

}  // namespace sd
