# The libraries of src/: the engine core, the engine services and the game folders, and what
# each one uses. A folder that does not exist yet is skipped (sd_library returns without a target).

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Debian ships Recast/Detour without a CMake or pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
find_package(CURL REQUIRED)
add_library(Recast::Detour INTERFACE IMPORTED)
target_include_directories(Recast::Detour INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(Recast::Detour INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# What each folder uses, one line per folder: the folders whose headers its code includes, and
# the outside libraries it calls (imported targets, the names with "::"). The layering test
# (scripts/check_layers.py, run by ctest) holds every include of src/ to these lines: a folder
# includes only what its line lists, its line lists nothing it does not include, engine folders
# use no game folder, nothing but the program uses app/, the uses form no cycle, and Bullet,
# Recast/Detour, SDL, OpenGL, ImGui, SQLite and libcurl stay inside the one folder that wraps
# each. A new folder's line is what the test's message for it says.
set(SD_USES_math)
set(SD_USES_prefs SQLite::SQLite3)
set(SD_USES_input math)
set(SD_USES_core input math prefs)
set(SD_USES_physics core math PkgConfig::BULLET)
set(SD_USES_navigation animation core math physics Recast::Detour)
set(SD_USES_animation core input math)
set(SD_USES_audio core input math)
set(SD_USES_camera core math physics)
set(SD_USES_render animation core input math)
set(SD_USES_ui camera core input math)
set(SD_USES_devices camera core input math physics ui)
set(SD_USES_car audio core physics ui PkgConfig::BULLET)
set(SD_USES_analytics core)
set(SD_USES_adsdk core math)
set(SD_USES_actionkit animation audio camera core physics ui)
set(SD_USES_clock core)
set(SD_USES_web core CURL::libcurl)
set(SD_USES_rewards clock core prefs)
set(SD_USES_story ads analytics animation audio camera core devices physics prefs ui)
set(SD_USES_scripting actionkit ads animation audio camera car core devices menus navigation physics prefs render story ui)
set(SD_USES_player actionkit animation audio camera core devices menus physics prefs scripting story ui)
set(SD_USES_enemies actionkit animation audio core menus navigation physics player scripting story ui)
set(SD_USES_vehicles actionkit animation car core devices enemies physics player render scripting story ui)
set(SD_USES_menus ads analytics animation audio camera clock core devices prefs rewards story ui)
set(SD_USES_ads adsdk core devices ui web)
set(SD_USES_app adsdk analytics animation audio camera car clock core devices input math navigation physics player
    prefs render story ui web CLI11::CLI11)
set(SD_USES_window adsdk app audio camera core devices input math physics prefs render ui web SDL2::SDL2 OpenGL::GL
    PkgConfig::IMGUI PkgConfig::STB)
set(SD_USES_stardom app core)
set(SD_USES_stardom_window app core window)


# The engine core, in dependency order.
set(SD_CORE_FOLDERS math prefs input core)
# Engine services, in dependency order.
set(SD_PLATFORM_FOLDERS physics animation navigation audio camera render ui devices car analytics adsdk actionkit
    clock web rewards)
# Game folders.
set(SD_GAME_FOLDERS story scripting player enemies vehicles menus ads)

set(SD_SUBSYSTEM_LIBS "")
foreach(folder ${SD_CORE_FOLDERS} ${SD_PLATFORM_FOLDERS})
  sd_library(sd_${folder} platform/${folder})
  if(TARGET sd_${folder})
    list(APPEND SD_SUBSYSTEM_LIBS sd_${folder})
  endif()
endforeach()
foreach(folder ${SD_GAME_FOLDERS})
  sd_library(sd_${folder} ${folder})
  if(TARGET sd_${folder})
    list(APPEND SD_SUBSYSTEM_LIBS sd_${folder})
  endif()
endforeach()

# The folders and their lines, for the layering test: "kind folder directory : uses...".
set(sd_layers "")
foreach(folder ${SD_CORE_FOLDERS} ${SD_PLATFORM_FOLDERS})
  string(APPEND sd_layers "platform ${folder} platform/${folder} : ${SD_USES_${folder}}\n")
endforeach()
foreach(folder ${SD_GAME_FOLDERS})
  string(APPEND sd_layers "game ${folder} ${folder} : ${SD_USES_${folder}}\n")
endforeach()
string(APPEND sd_layers "app app app : ${SD_USES_app}\n")
string(APPEND sd_layers "app window app/window : ${SD_USES_window}\n")
string(APPEND sd_layers "program stardom app/main.cpp : ${SD_USES_stardom}\n")
string(APPEND sd_layers "program stardom-window app/window_main.cpp : ${SD_USES_stardom_window}\n")
string(REPLACE ";" " " sd_layers "${sd_layers}")
file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${sd_layers}")

# What the tests of one folder (tests/platform/NAME, tests/.../NAME) link besides the game.
# The web request tests serve their pages from a cpp-httplib server on the loopback address.
if(SD_BUILD_TESTS)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  set(SD_TEST_DEPS_web PkgConfig::HTTPLIB)
  set(SD_TEST_DEPS_cross_promo PkgConfig::HTTPLIB)
endif()
