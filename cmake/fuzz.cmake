# Fuzz targets. Their bodies (fuzz/fuzz_targets.cpp) are built into every test build, where
# test_fuzz replays the inputs kept under tests/fixtures/fuzz/TARGET/; with
# SD_FUZZ (the "fuzz" preset, clang) each is also a libFuzzer program fuzz_NAME.
set(SD_FUZZ_TARGETS scene:scene template:templateClone input_script:inputScript preferences:preferences
                    adsdk_settings:adSdkSettings cross_promo:crossPromo)
# The targets whose input is one JSON document mutate it as JSON (fuzz/json_mutator.cpp).
set(SD_FUZZ_JSON_TARGETS scene template adsdk_settings cross_promo)

if(TARGET test_fuzz)
  target_sources(test_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/fuzz_targets.cpp)
  target_include_directories(test_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  target_compile_definitions(test_fuzz PRIVATE SD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

if(SD_FUZZ)
  add_library(sd_fuzz_targets OBJECT ${CMAKE_SOURCE_DIR}/fuzz/fuzz_targets.cpp)
  target_link_libraries(sd_fuzz_targets PUBLIC sd_core ${SD_SUBSYSTEM_LIBS} sd_app)
  foreach(entry ${SD_FUZZ_TARGETS})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 function)
    add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_main.cpp)
    if(name IN_LIST SD_FUZZ_JSON_TARGETS)
      target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/json_mutator.cpp)
      target_link_libraries(fuzz_${name} PRIVATE nlohmann_json::nlohmann_json)
    endif()
    target_compile_definitions(fuzz_${name} PRIVATE SD_FUZZ_RUN=sd::fuzz::${function})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    sd_link_whole(fuzz_${name} sd_fuzz_targets ${SD_GAME_LIBS})
  endforeach()
endif()
