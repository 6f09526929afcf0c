# Resource tables: each module that has resources lists them in a manifest,
# one resource a line: "<number> <TYPE> <path>" (the path relative to the
# manifest's folder; '#' starts a comment). tessel_add_resources compiles the
# listed files into the module as one table that registers itself when the
# module is loaded (platform/system/ModuleResources.h); nothing reads the
# files from the source tree at run time.

set(TESSEL_EMBED_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ResourceManifest.cmake)

# tessel_add_resources(<target> MANIFEST <file>): the target's resource table.
function(tessel_add_resources target)
  cmake_parse_arguments(ARG "" "MANIFEST" "" ${ARGN})
  get_filename_component(manifest ${ARG_MANIFEST} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  tessel_parse_manifest(${manifest} ids types files)
  set(out ${TESSEL_GENERATED_DIR}/resources_${target}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DOUTPUT=${out} -P ${TESSEL_EMBED_RESOURCES_SCRIPT}
    DEPENDS ${manifest} ${files} ${TESSEL_EMBED_RESOURCES_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ResourceManifest.cmake
    COMMENT "Resource table of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE jqplatform)
endfunction()
