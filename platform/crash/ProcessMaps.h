// The mappings of the running process, read from /proc/self/maps inside a
// fault handler: a static buffer and a fixed table, nothing allocated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::crash {

struct Mapping {
  uint64_t start;
  uint64_t end;
  uint64_t offset;
  bool readable;
  bool executable;
  // The file or pseudo-name ("[stack]"); empty for anonymous memory.
  const char* path;
};

// One image (an ELF file mapped from offset 0) and the span of its mappings.
struct Module {
  uint64_t base;
  uint64_t end;
  const char* path;
};

class ProcessMaps {
 public:
  static constexpr size_t kMaxMappings = 8192;
  static constexpr size_t kMaxModules = 1024;
  static constexpr size_t kTextBytes = 1u << 20;

  // Reads the table anew. False when /proc/self/maps cannot be read.
  bool Read();

  size_t MappingCount() const { return mapping_count_; }
  const Mapping& MappingAt(size_t index) const { return mappings_[index]; }
  // The mapping holding `address`, or null.
  const Mapping* Find(uint64_t address) const;
  // The stack that `stack_pointer` belongs to: the readable mapping holding
  // it, or after a stack overflow the readable one starting just above it
  // (beyond a gap or a guard page); null if neither.
  const Mapping* FindStack(uint64_t stack_pointer) const;
  // The images: each file whose first mapping starts at offset 0 and holds an
  // ELF header, spanning to the end of its last mapping.
  size_t ModuleCount() const { return module_count_; }
  const Module& ModuleAt(size_t index) const { return modules_[index]; }
  // The image holding `address`, or null.
  const Module* FindModule(uint64_t address) const;
  // The raw text as read (for the dump's maps stream).
  const char* Text() const { return text_; }
  size_t TextSize() const { return text_size_; }

 private:
  void Parse();
  void CollectModules();

  char text_[kTextBytes];
  size_t text_size_ = 0;
  char paths_[kTextBytes];
  size_t paths_size_ = 0;
  Mapping mappings_[kMaxMappings];
  size_t mapping_count_ = 0;
  Module modules_[kMaxModules];
  size_t module_count_ = 0;
};

// Copies `length` bytes at `address` of this process into `out` without
// faulting: unreadable memory makes it return fewer bytes (0 when none).
size_t ReadOwnMemory(uint64_t address, void* out, size_t length);

// Reads a small file of /proc into `buffer` (NUL-terminated, cut to fit) and
// returns its length; 0 when it cannot be read.
size_t ReadProcFile(const char* path, char* buffer, size_t capacity);

// The number after "Name:" at the start of a line of a /proc text such as
// /proc/self/status ("VmSize:", "TracerPid:"); 0 when the line is missing.
uint64_t FindProcNumber(const char* text, const char* name);

// File name part of a path (after the last '/').
const char* BaseName(const char* path);

}  // namespace platform::crash
