/*
 * Reads two identifying facts about an ELF image for the crash report: the GNU build id from the
 * copy mapped into this process, read through ReadOwnMemory, and a 16-byte version record from the
 * file on disk, read through pread. ReadBuildId reads the ELF header, derives the load bias from
 * the first PT_LOAD segment with file offset 0, then hands each PT_NOTE segment to
 * FindBuildIdNote. ReadVersionRecord walks the section headers, looking each name up in the
 * section-name string table. Both accept only 64-bit little-endian ELF, cap how many headers they
 * read, and allocate nothing.
 */
#include "platform/crash/ElfFacts.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/crash/ProcessMaps.h"

namespace platform::crash {
namespace {

// Program headers past the 64th are never read, so a build-id note listed after them is not found.
constexpr uint32_t kMaxPhdrs = 64;
constexpr uint32_t kMaxShdrs = 4096;

template <typename T>
bool ReadAt(uint64_t address, T* out) {
  // A partial read counts as failure, so callers never use a half-filled header.
  return ReadOwnMemory(address, out, sizeof(T)) == sizeof(T);
}

// Looks for the build-id note in one note segment of memory.
size_t FindBuildIdNote(uint64_t start, uint64_t size, uint8_t* out, size_t capacity) {
  uint64_t cursor = start;
  // A further note is read only while a whole note header still fits inside the segment.
  while (cursor + sizeof(Elf64_Nhdr) <= start + size) {
    Elf64_Nhdr note;
    if (!ReadAt(cursor, &note)) return 0;
    uint64_t name_at = cursor + sizeof note;
    // Name and descriptor are each padded to 4 bytes: n_namesz 4 puts the descriptor at name_at +
    // 4, n_namesz 5 at name_at + 8.
    uint64_t desc_at = name_at + ((note.n_namesz + 3u) & ~3u);
    char name[4] = {};
    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && ReadOwnMemory(name_at, name, 4) == 4 &&
        name[0] == 'G' && name[1] == 'N' && name[2] == 'U' && name[3] == '\0') {
      // A 20-byte id with capacity 64 copies 20 bytes; a longer id is cut to capacity, and the
      // result is what ReadOwnMemory actually copied.
      size_t length = note.n_descsz < capacity ? note.n_descsz : capacity;
      return ReadOwnMemory(desc_at, out, length);
    }
    // Steps past the padded descriptor to the next note header.
    cursor = desc_at + ((note.n_descsz + 3u) & ~3u);
  }
  return 0;
}

bool PreadAll(int fd, void* out, size_t length, uint64_t offset) {
  // A short read counts as failure; pread leaves the file offset untouched.
  return pread(fd, out, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
}

bool IsElf64(const Elf64_Ehdr& header) {
  return header.e_ident[EI_MAG0] == ELFMAG0 && header.e_ident[EI_MAG1] == ELFMAG1 &&
         header.e_ident[EI_MAG2] == ELFMAG2 && header.e_ident[EI_MAG3] == ELFMAG3 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB;
}

}  // namespace

size_t ReadBuildId(uint64_t base, uint8_t* out, size_t capacity) {
  Elf64_Ehdr header;
  // The entry size must equal Elf64_Phdr, because each program header's address is computed as
  // e_phoff + i * sizeof phdr.
  if (!ReadAt(base, &header) || !IsElf64(header) || header.e_phentsize != sizeof(Elf64_Phdr)) return 0;
  uint32_t count = header.e_phnum < kMaxPhdrs ? header.e_phnum : kMaxPhdrs;
  // The image's load bias: where its first loadable segment went.
  uint64_t bias = base;
  for (uint32_t i = 0; i < count; ++i) {
    Elf64_Phdr phdr;
    if (!ReadAt(base + header.e_phoff + i * sizeof phdr, &phdr)) return 0;
    // For a shared object linked at address 0 the bias equals base; for an executable linked at
    // its load address the bias is 0. Without such a segment the bias stays base.
    if (phdr.p_type == PT_LOAD && phdr.p_offset == 0) {
      bias = base - phdr.p_vaddr;
      break;
    }
  }
  for (uint32_t i = 0; i < count; ++i) {
    Elf64_Phdr phdr;
    if (!ReadAt(base + header.e_phoff + i * sizeof phdr, &phdr)) return 0;
    if (phdr.p_type != PT_NOTE) continue;
    // A note's runtime address is the load bias plus its link-time address; the first note segment
    // that yields an id wins.
    size_t length = FindBuildIdNote(bias + phdr.p_vaddr, phdr.p_memsz, out, capacity);
    if (length > 0) return length;
  }
  return 0;
}

bool ReadVersionRecord(const char* path, uint32_t out[4]) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  Elf64_Ehdr header;
  bool found = false;
  // The bound on e_shstrndx keeps the string-table header inside the section table read below.
  if (fstat(fd, &info) == 0 && PreadAll(fd, &header, sizeof header, 0) && IsElf64(header) &&
      header.e_shentsize == sizeof(Elf64_Shdr) && header.e_shnum < kMaxShdrs &&
      header.e_shstrndx < header.e_shnum) {
    uint64_t file_size = static_cast<uint64_t>(info.st_size);
    Elf64_Shdr names;
    // This section header locates the string table that holds every section's name.
    if (PreadAll(fd, &names, sizeof names, header.e_shoff + header.e_shstrndx * sizeof names)) {
      for (uint32_t i = 0; i < header.e_shnum && !found; ++i) {
        Elf64_Shdr section;
        char name[12] = {};
        if (!PreadAll(fd, &section, sizeof section, header.e_shoff + i * sizeof section)) break;
        // Skips names whose offset lies outside the string table or whose 11 bytes would run past
        // the end of the file.
        if (section.sh_name >= names.sh_size || names.sh_offset + section.sh_name + 11 > file_size) continue;
        if (!PreadAll(fd, name, 11, names.sh_offset + section.sh_name)) continue;
        const char* wanted = ".jqversion";
        bool same = true;
        // All 11 bytes are compared, the terminating NUL included, so a longer name that merely
        // starts with ".jqversion" does not match.
        for (int k = 0; k < 11; ++k) same = same && name[k] == wanted[k];
        // The first 16 bytes are copied as four 32-bit numbers in the file's byte order; a
        // successful read sets found, which ends the loop.
        if (same && section.sh_size >= 16 && section.sh_offset + 16 <= file_size)
          found = PreadAll(fd, out, 16, section.sh_offset);
      }
    }
  }
  // Reached on every path after a successful open, so the descriptor is always closed.
  close(fd);
  return found;
}

}  // namespace platform::crash
