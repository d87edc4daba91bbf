# gridora_sources(<out-var> <dir>...): the .cpp files of the given folders and
# their subfolders. Folders are globbed so that adding a file to an area needs
# no edit here; a folder that does not exist is a mistake in the list.
function(gridora_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "gridora_sources: no folder ${dir}")
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# gridora_precompile(<target> <header>...): with clang (the sanitizer build,
# which CI compiles from scratch), the given headers are parsed once per target
# instead of once per file; a library file spends some 30-40% of its compile
# time on the standard headers. The gcc builds go without: their files come
# from the compiler cache, which takes gcc's precompiled headers poorly.
set(GRIDORA_STD_HEADERS <algorithm> <array> <cstddef> <cstdint> <functional> <map> <memory>
    <optional> <span> <string> <string_view> <utility> <vector>)
function(gridora_precompile target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${target} PRIVATE ${ARGN})
    # Without its build time inside, the header can come from the cache.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# gridora_deliverable(NAME <name> EXPORTS <map> DIRS <dir>... [EXTRA_SOURCES <file>...])
# Builds the sources once as objects with hidden symbols, then:
#   <name>         a shared library without "lib" prefix (what the desktop loads by path),
#   <name>_static  a static library of the same objects, for the unit tests.
# The shared library exports exactly the names in the linker version script
# <map> (its entry points, marked GRIDORA_EXPORT in the code): hidden visibility
# alone lets weak template instantiations from the standard headers through.
function(gridora_deliverable)
  cmake_parse_arguments(D "" "NAME;EXPORTS" "DIRS;EXTRA_SOURCES" ${ARGN})
  if(NOT D_EXPORTS)
    message(FATAL_ERROR "gridora_deliverable(${D_NAME}): EXPORTS <version script> is required")
  endif()
  set(exports_map ${CMAKE_SOURCE_DIR}/${D_EXPORTS})
  gridora_sources(srcs ${D_DIRS})
  list(APPEND srcs ${D_EXTRA_SOURCES})
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${D_NAME}_objects OBJECT ${srcs})
  target_include_directories(${D_NAME}_objects PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${D_NAME}_objects PUBLIC gridora_platform)
  gridora_precompile(${D_NAME}_objects ${GRIDORA_STD_HEADERS})

  add_library(${D_NAME} SHARED $<TARGET_OBJECTS:${D_NAME}_objects>)
  set_target_properties(${D_NAME} PROPERTIES PREFIX "")
  target_link_libraries(${D_NAME} PRIVATE gridora_platform)
  target_link_options(${D_NAME} PRIVATE ${GRIDORA_NO_UNDEFINED} -Wl,--version-script=${exports_map})
  set_property(TARGET ${D_NAME} APPEND PROPERTY LINK_DEPENDS ${exports_map})

  add_library(${D_NAME}_static STATIC $<TARGET_OBJECTS:${D_NAME}_objects>)
  target_link_libraries(${D_NAME}_static PUBLIC ${D_NAME}_objects)
endfunction()
