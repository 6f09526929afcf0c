# Script mode: cmake -DMANIFEST=<file> -DOUTPUT=<file.cpp> -P EmbedResources.cmake
# Writes the C++ source of one module's resource table (see TesselResources.cmake).

include(${CMAKE_CURRENT_LIST_DIR}/ResourceManifest.cmake)
tessel_parse_manifest(${MANIFEST} ids types paths)
set(arrays "")
set(records "")
set(count 0)
foreach(path ${paths})
  list(GET ids ${count} id)
  list(GET types ${count} type)
  file(SIZE ${path} size)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
  # A terminating zero that is not counted in the size keeps empty files valid arrays.
  string(APPEND arrays "// ${path}\nconst std::uint8_t kBytes${count}[] = {\n    ${bytes}0x00};\n")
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
