#include "platform/crash/ProcessMaps.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include "platform/crash/SafeText.h"

namespace platform::crash {

bool ProcessMaps::Read() {
  text_size_ = 0;
  paths_size_ = 0;
  mapping_count_ = 0;
  module_count_ = 0;
  int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  for (;;) {
    ssize_t got = read(fd, text_ + text_size_, kTextBytes - 1 - text_size_);
    if (got <= 0) break;
    text_size_ += static_cast<size_t>(got);
  }
  close(fd);
  // NOTE: a table larger than the buffer is cut at its last whole line.
  while (text_size_ > 0 && text_[text_size_ - 1] != '\n') --text_size_;
  text_[text_size_] = '\0';
  Parse();
  CollectModules();
  return true;
}

void ProcessMaps::Parse() {
  // Lines: "start-end perms offset dev inode   path"; the path ends the line.
  const char* line = text_;
  const char* end = text_ + text_size_;
  while (line < end && mapping_count_ < kMaxMappings) {
    const char* newline = line;
    while (newline < end && *newline != '\n') ++newline;
    const char* p = line;
    Mapping& m = mappings_[mapping_count_];
    m.start = ReadHex(&p);
    if (*p == '-') ++p;
    m.end = ReadHex(&p);
    while (*p == ' ') ++p;
    m.readable = p[0] == 'r';
    m.executable = p[2] == 'x';
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
    m.offset = ReadHex(&p);
    for (int field = 0; field < 2; ++field) {  // device and inode
      while (*p == ' ') ++p;
      while (*p && *p != ' ' && *p != '\n') ++p;
    }
    while (*p == ' ') ++p;
    // Paths are copied into their own pool; the text stays whole for the dump.
    m.path = "";
    size_t length = p < newline ? static_cast<size_t>(newline - p) : 0;
    if (length > 0 && paths_size_ + length + 1 <= kTextBytes) {
      char* copy = paths_ + paths_size_;
      for (size_t i = 0; i < length; ++i) copy[i] = p[i];
      copy[length] = '\0';
      paths_size_ += length + 1;
      m.path = copy;
    }
    if (m.end > m.start) ++mapping_count_;
    line = newline + 1;
  }
}

void ProcessMaps::CollectModules() {
  for (size_t i = 0; i < mapping_count_ && module_count_ < kMaxModules; ++i) {
    const Mapping& m = mappings_[i];
    if (m.offset != 0 || m.path[0] != '/' || !m.readable) continue;
    unsigned char magic[4] = {};
    if (ReadOwnMemory(m.start, magic, 4) != 4 || magic[0] != 0x7F || magic[1] != 'E' || magic[2] != 'L' ||
        magic[3] != 'F')
      continue;
    Module& module = modules_[module_count_++];
    module.base = m.start;
    module.end = m.end;
    module.path = m.path;
    for (size_t j = i + 1; j < mapping_count_; ++j) {
      const char* a = mappings_[j].path;
      const char* b = m.path;
      while (*a && *a == *b) ++a, ++b;
      if (*a == *b) module.end = mappings_[j].end;
    }
  }
}

const Mapping* ProcessMaps::Find(uint64_t address) const {
  for (size_t i = 0; i < mapping_count_; ++i)
    if (address >= mappings_[i].start && address < mappings_[i].end) return &mappings_[i];
  return nullptr;
}

const Mapping* ProcessMaps::FindStack(uint64_t stack_pointer) const {
  constexpr uint64_t kOverflowReach = 64 * 1024;
  // The table is in address order, as the kernel lists it.
  size_t i = 0;
  while (i < mapping_count_ && stack_pointer >= mappings_[i].end) ++i;
  if (i < mapping_count_ && stack_pointer >= mappings_[i].start && mappings_[i].readable)
    return &mappings_[i];
  // Past the end of its stack the pointer lies in a gap or in a thread's
  // guard page; the stack is the readable mapping just above.
  for (; i < mapping_count_ && mappings_[i].start <= stack_pointer + kOverflowReach; ++i)
    if (mappings_[i].readable && mappings_[i].start > stack_pointer) return &mappings_[i];
  return nullptr;
}

const Module* ProcessMaps::FindModule(uint64_t address) const {
  for (size_t i = 0; i < module_count_; ++i)
    if (address >= modules_[i].base && address < modules_[i].end) return &modules_[i];
  return nullptr;
}

size_t ReadOwnMemory(uint64_t address, void* out, size_t length) {
  // The kernel copies and reports unreadable pages as a short read, so a bad
  // address never faults inside the handler.
  iovec local{out, length};
  iovec remote{reinterpret_cast<void*>(address), length};
  ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

size_t ReadProcFile(const char* path, char* buffer, size_t capacity) {
  size_t size = 0;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ssize_t got;
    while (size + 1 < capacity && (got = read(fd, buffer + size, capacity - 1 - size)) > 0)
      size += static_cast<size_t>(got);
    close(fd);
  }
  buffer[size] = '\0';
  return size;
}

uint64_t FindProcNumber(const char* text, const char* name) {
  for (const char* p = text; *p; ++p) {
    if ((p == text || p[-1] == '\n') && StartsWith(p, name)) {
      p += TextLength(name);
      while (*p == ' ' || *p == '\t') ++p;
      return ReadDec(&p);
    }
  }
  return 0;
}

const char* BaseName(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/') name = p + 1;
  return name;
}

}  // namespace platform::crash
