/*
 * Builds the dump by appending each stream's records in turn through DumpFile, which tracks the
 * next 8-byte-aligned file offset and writes with pwrite, while Streams collects where each stream
 * landed. The header and the stream directory are reserved at the front first and written last,
 * once every location is known. Registers, stack and code bytes come from the FaultContext, the
 * image list and the maps text from ProcessMaps, and the status text from /proc. Buffers too large
 * for a signal stack are static, so only one dump can be written at a time.
 */
#include "platform/crash/MiniDump.h"

#include <cpuid.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/crash/ElfFacts.h"
#include "platform/crash/MiniDumpFormat.h"

namespace platform::crash {
namespace {

using namespace minidump;

// WriteMiniDump adds exactly this many streams; the directory space is reserved for this count,
// and Streams has no room for more.
constexpr int kStreamCount = 8;
// The faulting thread's stack is saved up to its top, but no more than this.
constexpr uint64_t kMaxStackBytes = 1u << 20;
// Below the stack pointer lies the red zone, which leaf functions use.
constexpr uint64_t kRedZone = 128;
// Code bytes saved around the instruction pointer, half before it: at 0x401000 the range is
// 0x400f80 up to 0x401080.
constexpr uint64_t kCodeAround = 256;

// Appends records to the dump file and patches the header at the end. Every
// write is a plain system call; nothing is allocated.
class DumpFile {
 public:
  explicit DumpFile(int fd) : fd_(fd) {}

  uint32_t Position() const { return position_; }
  // Moves the offset without writing; used for the header space and for records placed with
  // WriteAt.
  void Reserve(uint32_t bytes) { position_ += bytes; }

  // Short writes are retried. On an error the loop stops, but the offset still moves by the full
  // size, so records after it keep the locations already computed.
  Location Append(const void* data, uint32_t size) {
    Location at{size, position_};
    const char* bytes = static_cast<const char*>(data);
    uint32_t done = 0;
    while (done < size) {
      ssize_t wrote = pwrite(fd_, bytes + done, size - done, position_ + done);
      if (wrote <= 0) break;
      done += static_cast<uint32_t>(wrote);
    }
    position_ += size;
    // Each record starts on an 8-byte boundary: 13 bytes written at offset 0 put the next record
    // at 16.
    Align();
    return at;
  }

  // Copies memory of this process; unreadable pages are saved as zeros.
  Location AppendMemory(uint64_t address, uint32_t size) {
    // Static rather than on the stack, which keeps the handler's stack use small.
    static char chunk[65536];
    Location at{size, position_};
    for (uint32_t done = 0; done < size;) {
      uint32_t piece = size - done < sizeof chunk ? size - done : sizeof chunk;
      size_t got = ReadOwnMemory(address + done, chunk, piece);
      if (got < piece) std::memset(chunk + got, 0, piece - got);
      Append(chunk, piece);
      done += piece;
      // Append aligned the offset after the piece; resetting it keeps the pieces back to back, so
      // the range is one block of `size` bytes as its Location says.
      position_ = at.rva + done;
    }
    Align();
    return at;
  }

  // One pwrite with no retry; the append offset does not move.
  void WriteAt(uint32_t rva, const void* data, uint32_t size) { pwrite(fd_, data, size, rva); }

 private:
  void Align() { position_ = (position_ + 7u) & ~7u; }

  int fd_;
  uint32_t position_ = 0;
};

// A minidump string: a byte length, UTF-16 units and a terminating zero.
Location AppendString(DumpFile& file, const char* utf8) {
  // units[0] and units[1] hold the 32-bit byte length and the text starts at units[2]. The loop
  // stops at 4093 units so that a surrogate pair and the terminator still fit.
  static uint16_t units[4096 + 2];
  uint32_t count = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p && count + 2 < 4096) {
    uint32_t code = *p++;
    // The lead byte gives the number of continuation bytes, and the mask keeps its payload bits:
    // "é" (C3 A9) gives 0x03, then 0xE9.
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (extra > 0) code &= 0x3Fu >> extra;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) code = (code << 6) | (*p++ & 0x3Fu);
    // A cut-off sequence or a value above the Unicode range is stored as '?'.
    if (extra > 0 || code > 0x10FFFF) code = '?';
    // Above 0xFFFF a surrogate pair is written: U+1F600 becomes 0xD83D 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      units[2 + count++] = static_cast<uint16_t>(0xD800 + (code >> 10));
      units[2 + count++] = static_cast<uint16_t>(0xDC00 + (code & 0x3FF));
    } else {
      units[2 + count++] = static_cast<uint16_t>(code);
    }
  }
  units[2 + count] = 0;
  uint32_t bytes = count * 2;
  std::memcpy(units, &bytes, 4);
  // The stored length counts neither the length field nor the terminator: "ab" stores 4 and writes
  // 10 bytes.
  return file.Append(units, 4 + bytes + 2);
}

ContextAmd64 ThreadContext(const FaultContext& fault) {
  ContextAmd64 c{};
  const greg_t* r = fault.context->uc_mcontext.gregs;
  c.context_flags = kContextControl | kContextInteger | kContextSegments;
  // REG_CSGSFS packs 16-bit cs, gs and fs from the low end, with ss in the top field; a zero ss is
  // replaced by a fixed selector.
  uint64_t segments = static_cast<uint64_t>(r[REG_CSGSFS]);
  c.cs = static_cast<uint16_t>(segments);
  c.gs = static_cast<uint16_t>(segments >> 16);
  c.fs = static_cast<uint16_t>(segments >> 32);
  c.ss = static_cast<uint16_t>(segments >> 48) ? static_cast<uint16_t>(segments >> 48) : 0x2B;
  c.eflags = static_cast<uint32_t>(r[REG_EFL]);
  c.rax = r[REG_RAX], c.rcx = r[REG_RCX], c.rdx = r[REG_RDX], c.rbx = r[REG_RBX];
  c.rsp = r[REG_RSP], c.rbp = r[REG_RBP], c.rsi = r[REG_RSI], c.rdi = r[REG_RDI];
  c.r8 = r[REG_R8], c.r9 = r[REG_R9], c.r10 = r[REG_R10], c.r11 = r[REG_R11];
  c.r12 = r[REG_R12], c.r13 = r[REG_R13], c.r14 = r[REG_R14], c.r15 = r[REG_R15];
  c.rip = r[REG_RIP];
  // fpregs can be null; the floating-point flag is then left out, so float_save is not read as
  // valid. Otherwise the 512-byte image is copied whole.
  if (const auto* fpu = fault.context->uc_mcontext.fpregs) {
    static_assert(sizeof *fpu == sizeof c.float_save);
    std::memcpy(c.float_save, fpu, sizeof c.float_save);
    c.mx_csr = fpu->mxcsr;
    c.context_flags |= kContextFloatingPoint;
  }
  return c;
}

// Directory entries in the order they were added; count becomes the header's stream count.
struct Streams {
  Directory entries[kStreamCount];
  int count = 0;
  void Add(uint32_t type, Location location) { entries[count++] = {type, location}; }
};

// The faulting thread's stack, from just below the stack pointer to the top
// of its mapping.
MemoryDescriptor SaveStack(DumpFile& file, const FaultContext& fault) {
  // Starts below the red zone. After an overflow FindStack returns the mapping above the pointer,
  // so start is raised to that mapping's start.
  uint64_t start = fault.StackPointer() - kRedZone;
  const Mapping* mapping = fault.maps->FindStack(fault.StackPointer());
  // With no stack mapping found, one page above the pointer is saved.
  uint64_t end = mapping ? mapping->end : fault.StackPointer() + 4096;
  if (mapping && start < mapping->start) start = mapping->start;
  // The cap is counted from the low end, so the frames nearest the fault are kept.
  if (end - start > kMaxStackBytes) end = start + kMaxStackBytes;
  return {start, file.AppendMemory(start, static_cast<uint32_t>(end - start))};
}

// Names and code-view records are appended first, because the list itself must be one block: the
// count followed directly by the records.
Location ModuleList(DumpFile& file, const ProcessMaps& maps) {
  static minidump::Module records[ProcessMaps::kMaxModules];
  uint32_t count = static_cast<uint32_t>(maps.ModuleCount());
  for (uint32_t i = 0; i < count; ++i) {
    const platform::crash::Module& image = maps.ModuleAt(i);
    minidump::Module& m = records[i];
    m = minidump::Module{};
    m.base = image.base;
    m.size = static_cast<uint32_t>(image.end - image.base);
    m.name_rva = AppendString(file, image.path).rva;
    struct {
      uint32_t signature;
      uint8_t id[64];
    } cv{kCvSignatureElfBuildId, {}};
    size_t id_length = ReadBuildId(image.base, cv.id, sizeof cv.id);
    // The code-view record is the signature followed by the build id, 4 + id_length bytes; an
    // image without a build id gets an empty cv_record.
    if (id_length > 0) m.cv_record = file.Append(&cv, static_cast<uint32_t>(4 + id_length));
    uint32_t version[4];
    if (ReadVersionRecord(image.path, version)) {
      m.version.signature = kFixedFileInfoSignature;
      m.version.struct_version = 0x10000;
      m.version.file_version_high = m.version.product_version_high = version[0] << 16 | (version[1] & 0xFFFF);
      m.version.file_version_low = m.version.product_version_low = version[2] << 16 | (version[3] & 0xFFFF);
    }
  }
  uint32_t start = file.Position();
  file.Append(&count, 4);
  // The records follow the count directly, without padding.
  uint32_t size = 4 + count * static_cast<uint32_t>(sizeof(minidump::Module));
  // Appending the count moved the offset to start + 8, but the records begin at start + 4. They
  // are therefore placed with WriteAt, and Reserve brings the offset to start + size: with 2
  // modules that is start + 220.
  file.WriteAt(start + 4, records, count * static_cast<uint32_t>(sizeof(minidump::Module)));
  file.Reserve(size - 8);
  return {size, start};
}

Location SystemInfoStream(DumpFile& file, const FaultContext& fault) {
  SystemInfo info{};
  info.processor_architecture = kArchitectureAmd64;
  info.processor_count =
      static_cast<uint8_t>(fault.facts->processor_count > 255 ? 255 : fault.facts->processor_count);
  info.major_version = fault.facts->os_version[0];
  info.minor_version = fault.facts->os_version[1];
  info.build_number = fault.facts->os_version[2];
  info.platform_id = kPlatformLinux;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // Leaf 0 gives the vendor text in ebx, edx, ecx order. In leaf 1, eax bits 8 to 11 are the
  // family and its low byte holds the model and stepping.
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx)) {
    info.vendor_id[0] = ebx, info.vendor_id[1] = edx, info.vendor_id[2] = ecx;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
      info.version_information = eax;
      info.feature_information = edx;
      info.processor_level = static_cast<uint16_t>((eax >> 8) & 0xF);
      info.processor_revision = static_cast<uint16_t>(eax & 0xFF);
    }
  }
  info.csd_version_rva = AppendString(file, fault.facts->os_full).rva;
  return file.Append(&info, sizeof info);
}

Location ExceptionRecord(DumpFile& file, const FaultContext& fault, Location context) {
  // The Linux flavour: the code is the signal number, the flags its si_code.
  ExceptionStream stream{};
  stream.thread_id = static_cast<uint32_t>(fault.thread_id);
  stream.record.code = static_cast<uint32_t>(fault.signal);
  stream.record.flags = static_cast<uint32_t>(fault.info->si_code);
  // For the fault signals, si_addr is the address that faulted.
  stream.record.address = reinterpret_cast<uint64_t>(fault.info->si_addr);
  stream.context = context;
  return file.Append(&stream, sizeof stream);
}

Location ProcStatus(DumpFile& file) {
  // A status text longer than 16 KiB is cut.
  static char text[16384];
  size_t size = ReadProcFile("/proc/self/status", text, sizeof text);
  return file.Append(text, static_cast<uint32_t>(size));
}

}  // namespace

void WriteMiniDump(int fd, const FaultContext& fault) {
  DumpFile file(fd);
  // Room for the header and the directory, which are filled in last.
  file.Reserve(sizeof(Header) + kStreamCount * sizeof(Directory));
  Streams streams;

  ContextAmd64 registers = ThreadContext(fault);
  Location context = file.Append(&registers, sizeof registers);
  // The stack range serves both the thread record and the memory list; the second range is the
  // code around the fault.
  MemoryDescriptor memory[2];
  memory[0] = SaveStack(file, fault);
  uint64_t code = fault.InstructionPointer() - kCodeAround / 2;
  memory[1] = {code, file.AppendMemory(code, kCodeAround)};

  struct {
    uint32_t count;
    Thread thread;
  } __attribute__((packed)) threads{1, Thread{}};
  threads.thread.thread_id = static_cast<uint32_t>(fault.thread_id);
  threads.thread.stack = memory[0];
  threads.thread.context = context;
  streams.Add(kThreadList, file.Append(&threads, sizeof threads));

  struct {
    uint32_t count;
    MemoryDescriptor ranges[2];
  } __attribute__((packed)) memory_list{2, {memory[0], memory[1]}};
  streams.Add(kMemoryList, file.Append(&memory_list, sizeof memory_list));
  streams.Add(kModuleList, ModuleList(file, *fault.maps));
  streams.Add(kException, ExceptionRecord(file, fault, context));
  streams.Add(kSystemInfo, SystemInfoStream(file, fault));
  // The flag marks the process id as the only valid field.
  MiscInfo misc{sizeof(MiscInfo), kMiscProcessId, static_cast<uint32_t>(getpid()), 0, 0, 0};
  streams.Add(kMiscInfo, file.Append(&misc, sizeof misc));
  streams.Add(kLinuxProcStatus, ProcStatus(file));
  streams.Add(kLinuxMaps, file.Append(fault.maps->Text(), static_cast<uint32_t>(fault.maps->TextSize())));

  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The directory follows the header at offset 32. The checksum is 0, and the time is cut to 32
  // bits.
  Header header{kSignature,
                kVersion,
                static_cast<uint32_t>(streams.count),
                sizeof(Header),
                0,
                static_cast<uint32_t>(now.tv_sec),
                0};
  // Written last, after every stream's location is known.
  file.WriteAt(0, &header, sizeof header);
  file.WriteAt(sizeof header, streams.entries, static_cast<uint32_t>(streams.count * sizeof(Directory)));
}

}  // namespace platform::crash
