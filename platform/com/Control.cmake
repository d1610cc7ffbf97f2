# Control libraries. See platform/com/README.md.
#
# casino_control(NAME target OUTPUT file SOURCES ... [LIBS ...] [RESOURCES file.rc]
#                [CODEPAGE n] [OUTPUT_DIRECTORY dir])
#   A game control: the shared object named exactly OUTPUT ("Roulette.ocx"), in the
#   installation folder unless OUTPUT_DIRECTORY says otherwise. It gets the six entry
#   points (DllRegisterServer, DllUnregisterServer, DllGetClassObject, DllCanUnloadNow,
#   DllInstallControl, DllUninstallControl) and exports nothing else; it stays loaded
#   once loaded (-z nodelete). RESOURCES are its own resources (casino_module_resources:
#   the control is a module with its own chain); LIBS are linked privately (its
#   language packs, the client-services library). Do not call casino_module_resources
#   on the target again.

set(CASINO_COM_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE INTERNAL "")

function(casino_control)
  cmake_parse_arguments(C "" "NAME;OUTPUT;RESOURCES;CODEPAGE;OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT C_NAME OR NOT C_OUTPUT)
    message(FATAL_ERROR "casino_control needs NAME and OUTPUT")
  endif()
  add_library(${C_NAME} SHARED ${C_SOURCES} "${CASINO_COM_DIR}/ControlEntry.cpp")
  set_target_properties(${C_NAME} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME "${C_OUTPUT}")
  if(C_OUTPUT_DIRECTORY)
    set_target_properties(${C_NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${C_OUTPUT_DIRECTORY}")
  endif()
  target_include_directories(${C_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${C_NAME} PRIVATE platform ${C_LIBS})

  set(script "${CASINO_COM_DIR}/control.exports")
  target_link_options(${C_NAME} PRIVATE "-Wl,--version-script=${script}" "-Wl,-z,nodelete")
  set_target_properties(${C_NAME} PROPERTIES LINK_DEPENDS "${script}")

  set(args)
  if(C_RESOURCES)
    list(APPEND args SOURCE "${C_RESOURCES}")
  endif()
  if(C_CODEPAGE)
    list(APPEND args CODEPAGE ${C_CODEPAGE})
  endif()
  casino_module_resources(${C_NAME} ${args})
endfunction()
