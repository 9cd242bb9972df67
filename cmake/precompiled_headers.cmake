# nlohmann/json and fmt (and the standard headers they bring) are parsed once per build instead
# of once per source file: four source files in five include the JSON header through the core's
# headers, half of them fmt. Every source file gets them, so a forgotten include of either still
# compiles here; the fuzz preset (clang, no precompiled header) and SD_PCH=OFF catch it.
#
# Every C++ target reuses the header of a small host library made with the same position
# independence and compile options (GCC refuses a header made with -fPIC in a compile without
# it), so there are only as many headers as kinds of compile: two in the development build, the
# shared libraries' objects and the programs'.
if(NOT SD_PCH)
  return()
endif()

# Whether a target compiles with fmt's definitions (FMT_SHARED): a header made with them is
# refused by a compile without them, so only such targets reuse it.
function(sd_pch_sees_fmt target out)
  set(${out} OFF PARENT_SCOPE)
  if(target STREQUAL "fmt::fmt")
    set(${out} ON PARENT_SCOPE)
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  set(links "")
  if(NOT imported)
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(link ${links} ${interface})
    if(TARGET ${link})
      sd_pch_sees_fmt(${link} sees)
      if(sees)
        set(${out} ON PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

set(sd_pch_headers <nlohmann/json.hpp> <fmt/format.h>)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/sd_pch_host.cpp CONTENT "// Compiled only to make the precompiled header.\n")
set(sd_pch_source ${CMAKE_BINARY_DIR}/sd_pch_host.cpp)
set(sd_pch_kinds "")  # one "PIC OPTIONS..." entry per host, in the order the hosts were made
get_property(sd_pch_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(target ${sd_pch_targets})
  get_target_property(type ${target} TYPE)
  get_target_property(sources ${target} SOURCES)
  if(NOT type MATCHES "^(OBJECT_LIBRARY|STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$" OR NOT sources)
    continue()  # the shared libraries of the tests are made of object libraries and compile nothing
  endif()
  sd_pch_sees_fmt(${target} sees_fmt)
  if(NOT sees_fmt)
    continue()  # the test helpers
  endif()
  get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(NOT pic)
    set(pic OFF)
  endif()
  string(REPLACE ";" " " kind "${pic} ${options}")
  list(FIND sd_pch_kinds "${kind}" index)
  if(index EQUAL -1)
    list(LENGTH sd_pch_kinds index)
    list(APPEND sd_pch_kinds "${kind}")
    # A host compiles the header and an empty source; nothing links its object.
    add_library(sd_pch_${index} OBJECT ${sd_pch_source})
    target_link_libraries(sd_pch_${index} PRIVATE nlohmann_json::nlohmann_json fmt::fmt)
    set_target_properties(sd_pch_${index} PROPERTIES POSITION_INDEPENDENT_CODE ${pic} COMPILE_OPTIONS "${options}")
    target_precompile_headers(sd_pch_${index} PRIVATE ${sd_pch_headers})
  endif()
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM sd_pch_${index})
endforeach()
