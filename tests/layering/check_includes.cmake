# Fails when a source file includes a header of a layer above its own. The
# libraries already refuse calls that run upward at link time; this also
# catches headers used only for their types or inline functions.
#
#   cmake -DSOURCE_ROOT=<repo>/src -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)

set(allowed_platform  platform)
set(allowed_container container platform)
set(allowed_payload   payload container platform)
set(allowed_strong    strong payload container platform)
set(allowed_texts     texts platform)
set(allowed_password  password)
set(allowed_engine    engine strong payload texts container platform)
set(allowed_jobs      jobs engine strong payload texts password container platform)
set(allowed_app       app jobs engine strong payload texts password container platform)
# zorvanel-cli stands beside the windows: none of their workflows in it.
set(allowed_cli       cli engine strong payload texts password container platform)
set(layers platform container payload strong texts password engine jobs app cli)

set(violations "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources "${SOURCE_ROOT}/${layer}/*.h" "${SOURCE_ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" included "${line}")
      if(NOT included IN_LIST layers)
        continue()  # a folder inside the layer, such as win32/ or posix/
      endif()
      if(NOT included IN_LIST allowed_${layer})
        file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${source}")
        string(APPEND violations "  ${shown}: ${layer} includes ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that run upward:\n${violations}")
endif()
message(STATUS "Every include runs downward")
