# Script mode: cmake -DMANIFEST=<file> -DOUTPUT=<file.cpp> -P EmbedResources.cmake
# Writes the C++ source of one module's resource table (see TesselResources.cmake).

get_filename_component(dir ${MANIFEST} DIRECTORY)
file(STRINGS ${MANIFEST} lines)
set(arrays "")
set(records "")
set(count 0)
foreach(line ${lines})
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)[ \t]+([^ \t]+)[ \t]+(.+)$")
    message(FATAL_ERROR "${MANIFEST}: cannot read the line \"${line}\"")
  endif()
  set(id ${CMAKE_MATCH_1})
  set(type ${CMAKE_MATCH_2})
  set(path ${dir}/${CMAKE_MATCH_3})
  file(SIZE ${path} size)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
  # A terminating zero that is not counted in the size keeps empty files valid arrays.
  string(APPEND arrays "// ${CMAKE_MATCH_3}\nconst std::uint8_t kBytes${count}[] = {\n    ${bytes}0x00};\n")
  string(APPEND records "    {${id}u, \"${type}\", kBytes${count}, ${size}u},\n")
  math(EXPR count "${count} + 1")
endforeach()

if(count EQUAL 0)
  set(table "const platform::ModuleResourceTable kTable = {nullptr, 0};\n")
else()
  set(table "const platform::ModuleResource kResources[] = {\n${records}};\nconst platform::ModuleResourceTable kTable = {kResources, ${count}};\n")
endif()

file(WRITE ${OUTPUT}.tmp
  "// Generated from ${MANIFEST}: this module's resource table.\n"
  "#include <cstdint>\n\n#include \"platform/system/ModuleResources.h\"\n\nnamespace {\n\n"
  "${arrays}\n${table}\n"
  "struct Registration {\n"
  "  Registration() { platform::RegisterModuleResources(&kTable); }\n"
  "  ~Registration() { platform::UnregisterModuleResources(&kTable); }\n"
  "};\nconst Registration kRegistration;\n\n}  // namespace\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
