# Resource packs and the own resources of modules. See platform/res/README.md.
#
# casino_module_resources(target [SOURCE file.rc] [CODEPAGE n] [EXTENSION] [SYSTEM])
#   Gives an executable or shared library target its resource record: rescomp compiles
#   SOURCE (texts converted to code page n, 1252 by default) and the blob is pulled
#   into the target with .incbin. An executable's resources are the application
#   module's; a shared library is a module of its own with its own chain (a control),
#   or with EXTENSION a library that joins the current module's chain when it is
#   loaded (the client-services library). SYSTEM marks the platform's own libraries,
#   which the sound and bitmap walks skip. Without SOURCE the module holds nothing but
#   still has its record (platform::res::ThisModule()).
#
# casino_pack(NAME name SOURCE file.rc [CODEPAGE n] [OUTPUT_NAME file]
#             [BINDING_CLASS cls | EXPORT_CLASS cls] [SOURCES ...] [SYSTEM])
#   A resource-only language pack: the shared object <OUTPUT_NAME or NAME>.dll, an
#   extension library that joins the chain of the module current when it is loaded.
#   BINDING_CLASS generates the pack's binding class (constructor taking the join flag,
#   assignment) and exports it; EXPORT_CLASS exports a class that SOURCES define. Nothing
#   else is exported.

# Generated inputs are written only when their content changes, so configuring again
# rebuilds nothing.
set(CASINO_RES_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE INTERNAL "")

function(_casino_res_generate target kind)
  cmake_parse_arguments(R "SYSTEM" "SOURCE;CODEPAGE;CLASS" "" ${ARGN})
  get_target_property(done ${target} CASINO_RES_DONE)
  if(done)
    message(FATAL_ERROR "${target} already has its resources")
  endif()
  set_target_properties(${target} PROPERTIES CASINO_RES_DONE ON)
  if(NOT R_CODEPAGE)
    set(R_CODEPAGE 1252)
  endif()
  set(gen "${CMAKE_CURRENT_BINARY_DIR}/${target}.res.d")
  file(MAKE_DIRECTORY "${gen}")
  if(R_SOURCE)
    get_filename_component(source "${R_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  else()
    set(source "${gen}/empty.rc")
    file(CONFIGURE OUTPUT "${source}" CONTENT "")
  endif()
  set(blob "${gen}/${target}.res")
  add_custom_command(
    OUTPUT "${blob}"
    COMMAND rescomp --codepage ${R_CODEPAGE} --depfile "${blob}.dep" -o "${blob}" "${source}"
    DEPENDS rescomp "${source}"
    DEPFILE "${blob}.dep"
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)

  set(CASINO_RES_TARGET ${target})
  set(CASINO_RES_KIND ${kind})
  set(CASINO_RES_BLOB "${blob}")
  set(CASINO_RES_NAME "$<TARGET_FILE_NAME:${target}>")
  if(R_SYSTEM)
    set(CASINO_RES_SYSTEM true)
  else()
    set(CASINO_RES_SYSTEM false)
  endif()
  set(CASINO_RES_ATTACH "")
  if(kind STREQUAL "Extension")
    # Loading an extension library joins it to the chain of the module current then.
    set(CASINO_RES_ATTACH "  platform::res::JoinChain(g_module);")
  endif()
  set(CASINO_RES_BINDING "")
  if(R_CLASS)
    set(CASINO_RES_CLASS ${R_CLASS})
    configure_file("${CASINO_RES_DIR}/Binding.cpp.in" "${gen}/binding.txt" @ONLY)
    file(READ "${gen}/binding.txt" CASINO_RES_BINDING)
  endif()
  configure_file("${CASINO_RES_DIR}/ModuleEntry.cpp.in" "${gen}/entry.cpp.in" @ONLY)
  file(GENERATE OUTPUT "${gen}/entry.cpp" INPUT "${gen}/entry.cpp.in")
  configure_file("${CASINO_RES_DIR}/ModuleBlob.S.in" "${gen}/blob.S" @ONLY)
  set_source_files_properties("${gen}/blob.S" PROPERTIES OBJECT_DEPENDS "${blob}")
  target_sources(${target} PRIVATE "${gen}/entry.cpp" "${gen}/blob.S" "${blob}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE platform)
endfunction()

function(casino_module_resources target)
  cmake_parse_arguments(M "EXTENSION;SYSTEM" "SOURCE;CODEPAGE" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(kind Application)
  elseif(M_EXTENSION)
    set(kind Extension)
  else()
    set(kind Own)
  endif()
  set(args)
  if(M_SOURCE)
    list(APPEND args SOURCE "${M_SOURCE}")
  endif()
  if(M_CODEPAGE)
    list(APPEND args CODEPAGE ${M_CODEPAGE})
  endif()
  if(M_SYSTEM)
    list(APPEND args SYSTEM)
  endif()
  _casino_res_generate(${target} ${kind} ${args})
endfunction()

function(casino_pack)
  cmake_parse_arguments(P "SYSTEM" "NAME;SOURCE;CODEPAGE;OUTPUT_NAME;BINDING_CLASS;EXPORT_CLASS" "SOURCES" ${ARGN})
  if(NOT P_NAME OR NOT P_SOURCE)
    message(FATAL_ERROR "casino_pack needs NAME and SOURCE")
  endif()
  if(P_BINDING_CLASS AND P_EXPORT_CLASS)
    message(FATAL_ERROR "casino_pack: BINDING_CLASS or EXPORT_CLASS, not both")
  endif()
  if(NOT P_OUTPUT_NAME)
    set(P_OUTPUT_NAME ${P_NAME})
  endif()
  add_library(${P_NAME} SHARED ${P_SOURCES})
  set_target_properties(${P_NAME} PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "${P_OUTPUT_NAME}")

  set(exported ${P_BINDING_CLASS}${P_EXPORT_CLASS})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}.exports")
  if(exported)
    file(CONFIGURE OUTPUT "${script}" CONTENT "{\n  global:\n    extern \"C++\" {\n      ${exported}::*;\n    };\n  local: *;\n};\n")
  else()
    file(CONFIGURE OUTPUT "${script}" CONTENT "{\n  local: *;\n};\n")
  endif()
  target_link_options(${P_NAME} PRIVATE "-Wl,--version-script=${script}")
  set_target_properties(${P_NAME} PROPERTIES LINK_DEPENDS "${script}")

  set(args SOURCE "${P_SOURCE}")
  if(P_CODEPAGE)
    list(APPEND args CODEPAGE ${P_CODEPAGE})
  endif()
  if(P_SYSTEM)
    list(APPEND args SYSTEM)
  endif()
  if(P_BINDING_CLASS)
    list(APPEND args CLASS ${P_BINDING_CLASS})
  endif()
  _casino_res_generate(${P_NAME} Extension ${args})
endfunction()
