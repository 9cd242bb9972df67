# Libraries of the engine services and the game folders, each built on sd_core.
# A folder that does not exist yet is skipped (sd_library returns without a target).

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Debian ships Recast/Detour without a CMake or pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)

sd_library(sd_physics platform/physics sd_core PkgConfig::BULLET)
sd_library(sd_navigation platform/navigation sd_core ${RECAST_LIBRARY} ${DETOUR_LIBRARY} ${DETOUR_CROWD_LIBRARY})
if(TARGET sd_navigation)
  target_include_directories(sd_navigation PUBLIC ${RECAST_INCLUDE_DIR})
endif()
sd_library(sd_animation platform/animation sd_core)
sd_library(sd_audio platform/audio sd_core)
# The UI model, cameras and touch devices; pointer picking ray-casts through physics.
sd_library(sd_ui platform/ui sd_core sd_physics)
set(SD_TEST_DEPS_ui sd_physics)

set(SD_SUBSYSTEM_LIBS "")
foreach(lib sd_physics sd_navigation sd_animation sd_audio sd_ui)
  if(TARGET ${lib})
    list(APPEND SD_SUBSYSTEM_LIBS ${lib})
  endif()
endforeach()
