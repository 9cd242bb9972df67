# The window client: an SDL2 window with an OpenGL 3.3 core context, the scene renderer, UI
# drawing with Dear ImGui, and the developer inspector. Only this library knows SDL, OpenGL and
# ImGui; the game libraries run the same without it.
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)  # libimgui.a holds the SDL2 and OpenGL3 backends
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)      # libstb holds stb_image and stb_image_write

sd_library(sd_window app/window)
# Mesa exports the GL 3.3 entry points from libGL, so no loader is needed.
target_compile_definitions(sd_window PUBLIC GL_GLEXT_PROTOTYPES)

# The game in a window; `stardom` starts it, so building one builds both.
add_executable(stardom-window ${CMAKE_SOURCE_DIR}/src/app/window_main.cpp)
sd_link_whole(stardom-window ${SD_GAME_LIBS} sd_window)
add_dependencies(stardom stardom-window)

# The window tests run `stardom` under their own X server; the frame-time benchmark draws
# in-process.
if(TARGET test_app_window)
  sd_link_whole(test_app_window sd_window)
  add_dependencies(test_app_window stardom)
  target_compile_definitions(test_app_window PRIVATE SD_STARDOM_PATH="$<TARGET_FILE:stardom>"
                             SD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
if(TARGET render_bench)
  sd_link_whole(render_bench sd_window)
endif()
if(TARGET audio_bench)
  sd_link_whole(audio_bench sd_window)
endif()
if(TARGET city_bench)
  sd_link_whole(city_bench sd_window)
endif()
