# Libraries of the engine services and the game folders, each built on sd_core.
# A folder that does not exist yet is skipped (sd_library returns without a target).

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Debian ships Recast/Detour without a CMake or pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
find_package(CURL REQUIRED)

add_library(sd_externals INTERFACE)
target_include_directories(sd_externals INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(sd_externals INTERFACE PkgConfig::BULLET ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY}
                      ${RECAST_LIBRARY} CURL::libcurl)

# Engine services, in dependency order.
set(SD_PLATFORM_FOLDERS physics navigation animation audio camera render ui devices car analytics adsdk actionkit
    clock web rewards)
# Game folders.
set(SD_GAME_FOLDERS story scripting player enemies vehicles menus ads)

set(SD_SUBSYSTEM_LIBS "")
foreach(folder ${SD_PLATFORM_FOLDERS})
  sd_library(sd_${folder} platform/${folder} sd_core sd_externals)
  if(TARGET sd_${folder})
    list(APPEND SD_SUBSYSTEM_LIBS sd_${folder})
  endif()
endforeach()
foreach(folder ${SD_GAME_FOLDERS})
  sd_library(sd_${folder} ${folder} sd_core sd_externals)
  if(TARGET sd_${folder})
    list(APPEND SD_SUBSYSTEM_LIBS sd_${folder})
  endif()
endforeach()

# What the tests of one service folder (tests/platform/NAME) link besides sd_core and sd_NAME.
set(SD_TEST_DEPS_ui sd_camera)
set(SD_TEST_DEPS_devices sd_ui sd_camera sd_physics)
set(SD_TEST_DEPS_navigation sd_physics)
set(SD_TEST_DEPS_render sd_camera sd_animation)
set(SD_TEST_DEPS_actionkit sd_physics sd_animation sd_camera sd_ui)
set(SD_TEST_DEPS_rewards sd_clock)
# The web request tests serve their pages from a cpp-httplib server on the loopback address.
if(SD_BUILD_TESTS)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  set(SD_TEST_DEPS_web PkgConfig::HTTPLIB)
  set(SD_TEST_DEPS_cross_promo PkgConfig::HTTPLIB)
endif()
set(SD_TEST_DEPS_car sd_physics sd_audio sd_ui sd_camera)
