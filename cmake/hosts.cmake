# The hosts a plug-in is built for. The embedded host is always there; GNU
# Octave when mkoctfile is found; MATLAB when FindMatlab finds it.
#
# Built toolbox folders (also what `cmake --install` lays out under the prefix):
#   <build>/toolbox/octave    NAME.mex beside NAME.m, ready for addpath
#   <build>/toolbox/embedded  NAME.so for the embedded host
#   <build>/toolbox/matlab    NAME.mexa64 beside NAME.m (when MATLAB is found)
set(VESK_TOOLBOX_DIR ${CMAKE_BINARY_DIR}/toolbox)
set(VESK_PLUGIN_MAP ${CMAKE_CURRENT_LIST_DIR}/plugin.map)

set(VESK_HAVE_OCTAVE OFF)
if(VESK_OCTAVE)
  find_program(MKOCTFILE mkoctfile)
  find_program(OCTAVE_EXECUTABLE octave-cli NAMES octave-cli octave)
  if(MKOCTFILE)
    execute_process(COMMAND ${MKOCTFILE} -p OCTINCLUDEDIR OUTPUT_VARIABLE _oct_inc OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${MKOCTFILE} -p OCTLIBDIR OUTPUT_VARIABLE _oct_lib OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(EXISTS "${_oct_inc}/mex.h")
      set(VESK_HAVE_OCTAVE ON)
      set(OCTAVE_INCLUDE_DIR ${_oct_inc} ${_oct_inc}/..)
      find_library(OCTAVE_OCTINTERP octinterp PATHS ${_oct_lib} NO_DEFAULT_PATH)
      find_library(OCTAVE_OCTAVE octave PATHS ${_oct_lib} NO_DEFAULT_PATH)
      message(STATUS "vesk: GNU Octave plug-ins enabled (${_oct_inc})")
    endif()
  endif()
endif()

set(VESK_HAVE_MATLAB OFF)
if(VESK_MATLAB)
  find_package(Matlab QUIET COMPONENTS MX_LIBRARY)
  if(Matlab_FOUND)
    set(VESK_HAVE_MATLAB ON)
    message(STATUS "vesk: MATLAB plug-ins enabled (${Matlab_ROOT_DIR})")
  endif()
endif()

# vesk_add_plugin(NAME [LIBS lib...]): plugins/NAME.cpp with help plugins/NAME.m,
# built for every host that is found.
function(vesk_add_plugin name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  set(src ${CMAKE_SOURCE_DIR}/plugins/${name}.cpp)
  set(help ${CMAKE_SOURCE_DIR}/plugins/${name}.m)
  set_property(GLOBAL APPEND PROPERTY VESK_PLUGINS ${name}_embedded)
  if(VESK_HAVE_OCTAVE)
    set_property(GLOBAL APPEND PROPERTY VESK_PLUGINS ${name}_octave)
  endif()

  # Embedded host.
  add_library(${name}_embedded MODULE ${src})
  target_link_libraries(${name}_embedded PRIVATE vesk_gateway_embedded vesk_core ${P_LIBS})
  # The gateway keeps default visibility so that mexFunction is seen; the
  # version script then leaves mexFunction as the only exported symbol.
  set_target_properties(${name}_embedded PROPERTIES OUTPUT_NAME ${name} PREFIX "" CXX_VISIBILITY_PRESET default
    LIBRARY_OUTPUT_DIRECTORY ${VESK_TOOLBOX_DIR}/embedded)
  target_link_options(${name}_embedded PRIVATE -Wl,--version-script=${VESK_PLUGIN_MAP})
  install(TARGETS ${name}_embedded LIBRARY DESTINATION toolbox/embedded)

  if(VESK_HAVE_OCTAVE)
    add_library(${name}_octave MODULE ${src})
    target_link_libraries(${name}_octave PRIVATE vesk_gateway_octave vesk_core ${P_LIBS})
    set_target_properties(${name}_octave PROPERTIES OUTPUT_NAME ${name} PREFIX "" SUFFIX ".mex" CXX_VISIBILITY_PRESET default
      LIBRARY_OUTPUT_DIRECTORY ${VESK_TOOLBOX_DIR}/octave)
    target_link_options(${name}_octave PRIVATE -Wl,--version-script=${VESK_PLUGIN_MAP})
    add_custom_command(TARGET ${name}_octave POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help} ${VESK_TOOLBOX_DIR}/octave/${name}.m)
    install(TARGETS ${name}_octave LIBRARY DESTINATION toolbox/octave)
    install(FILES ${help} DESTINATION toolbox/octave)
  endif()

  if(VESK_HAVE_MATLAB)
    matlab_add_mex(NAME ${name}_matlab SRC ${src} OUTPUT_NAME ${name}
      LINK_TO vesk_gateway_matlab vesk_core ${P_LIBS})
    set_target_properties(${name}_matlab PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VESK_TOOLBOX_DIR}/matlab
      CXX_VISIBILITY_PRESET default)
    add_custom_command(TARGET ${name}_matlab POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help} ${VESK_TOOLBOX_DIR}/matlab/${name}.m)
    install(TARGETS ${name}_matlab LIBRARY DESTINATION toolbox/matlab)
    install(FILES ${help} DESTINATION toolbox/matlab)
  endif()
endfunction()
