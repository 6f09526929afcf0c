#include "platform/crash/ErrorLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/crash/ElfFacts.h"
#include "platform/crash/FaultDescription.h"
#include "platform/crash/SafeText.h"

namespace platform::crash {
namespace {

// At most 3072 eight-byte words are dumped, that is 24 KiB of stack.
constexpr int kStackWords = 3072;
constexpr int kWordsPerLine = 4;
// Processor type of the x86-64 family in the original's system information.
constexpr int kProcessorTypeAmd64 = 8664;
// The user half of the x86-64 address space: 128 TiB.
constexpr uint64_t kUserAddressSpace = uint64_t{1} << 47;
constexpr uint64_t kMebibyte = 1024 * 1024;

// Collects output and writes it in pieces of about 7 KB, as the report was
// always written.
class FileSink : public TextSink {
 public:
  // The sink does not own fd; the caller closes it after the sink is destroyed.
  explicit FileSink(int fd) : fd_(fd) {}
  // The destructor writes what is still buffered, so the sink must go out of scope before the
  // caller closes fd.
  ~FileSink() override { Flush(); }
  // Flushes when the 8192-byte buffer fills and again after any Append that leaves more than 7168
  // bytes held.
  void Append(const char* bytes, size_t length) override {
    for (size_t i = 0; i < length; ++i) {
      buffer_[size_++] = bytes[i];
      if (size_ == sizeof buffer_) Flush();
    }
    if (size_ > 7168) Flush();
  }
  // Retries partial writes; on an error or a zero-byte write the unwritten rest is dropped and the
  // buffer is emptied anyway.
  void Flush() {
    size_t done = 0;
    while (done < size_) {
      ssize_t wrote = write(fd_, buffer_ + done, size_ - done);
      if (wrote <= 0) break;
      done += static_cast<size_t>(wrote);
    }
    size_ = 0;
  }

 private:
  int fd_;
  char buffer_[8192];
  size_t size_ = 0;
};

// Uses the UTC offset fixed at install, so a clock change after install does not show. Format is
// M/D/YYYY HH:MM:SS with the date parts unpadded.
void LocalTime(TextSink& out, int64_t utc_seconds, long utc_offset) {
  CivilTime t = CivilFromSeconds(utc_seconds + utc_offset);
  // NOTE: seconds in 2-second steps, as the file-time conversion always gave them.
  out.Dec(static_cast<uint64_t>(t.month));
  out.Str("/");
  out.Dec(static_cast<uint64_t>(t.day));
  out.Str("/");
  out.Dec(static_cast<uint64_t>(t.year));
  out.Str(" ");
  out.Dec(static_cast<uint64_t>(t.hour), 2, true);
  out.Str(":");
  out.Dec(static_cast<uint64_t>(t.minute), 2, true);
  out.Str(":");
  // Rounds seconds down to even: 37 prints as 36.
  out.Dec(static_cast<uint64_t>(t.second / 2 * 2), 2, true);
}

// A missing mapping counts as unreadable. Only SIGSEGV is tested for a stack overflow; other
// signals go straight to DescribeFault.
FaultDescription Describe(const FaultContext& fault) {
  uint64_t address = reinterpret_cast<uint64_t>(fault.info->si_addr);
  const Mapping* mapping = fault.maps->Find(address);
  bool overflow = fault.signal == SIGSEGV &&
                  IsStackOverflow(address, fault.StackPointer(), mapping != nullptr && mapping->readable);
  return DescribeFault(fault.signal, fault.info->si_code, overflow);
}

void Header(TextSink& out, const FaultContext& fault) {
  FaultDescription what = Describe(fault);
  // The module is the one that holds the instruction pointer, not the faulting data address.
  const Module* module = fault.maps->FindModule(fault.InstructionPointer());
  out.Str(fault.facts->executable);
  out.Str(" caused ");
  out.Str(what.text);
  out.Str(" (0x");
  out.Hex(what.code, 8);
  out.Str(") \r\nin module ");
  out.Str(module ? BaseName(module->path) : "Unknown");
  out.Str(" at ");
  // The low 16 bits of this register hold the code segment selector, which Registers also prints
  // as SegCs.
  out.Hex(fault.Register(REG_CSGSFS) & 0xFFFF, 4);
  out.Str(":");
  out.Hex(fault.InstructionPointer(), 16);
  out.Str(".\r\n\r\n");
}

// Values of /proc/meminfo in kB, by name ("MemTotal:").
struct MemoryFacts {
  uint64_t total = 0, available = 0, swap_total = 0, swap_free = 0, process_size = 0;
};

MemoryFacts ReadMemoryFacts() {
  // Static, so the 8 KB buffer lives outside the handler's stack; it is reused for both files, so
  // meminfo's text is overwritten after its numbers are taken.
  static char text[8192];
  MemoryFacts facts;
  ReadProcFile("/proc/meminfo", text, sizeof text);
  facts.total = FindProcNumber(text, "MemTotal:");
  facts.available = FindProcNumber(text, "MemAvailable:");
  facts.swap_total = FindProcNumber(text, "SwapTotal:");
  facts.swap_free = FindProcNumber(text, "SwapFree:");
  ReadProcFile("/proc/self/status", text, sizeof text);
  facts.process_size = FindProcNumber(text, "VmSize:");
  return facts;
}

void MebibyteLine(TextSink& out, uint64_t bytes, const char* what) {
  // Rounds up: 1 byte prints 1 MBytes, 1048577 bytes print 2, 0 prints 0.
  out.Dec((bytes + kMebibyte - 1) / kMebibyte);
  out.Str(" MBytes ");
  out.Str(what);
  out.Str(".\r\n");
}

void SystemBlock(TextSink& out, const FaultContext& fault) {
  const InstallFacts& facts = *fault.facts;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  out.Str("Error occurred at ");
  LocalTime(out, now.tv_sec, facts.utc_offset);
  out.Str(".\r\n");
  out.Str(facts.executable);
  out.Str(", run by ");
  out.Str(facts.user);
  out.Str(".\r\nOperating system:  ");
  out.Str(facts.os_name);
  out.Str(" (");
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out.Str(".");
    out.Dec(facts.os_version[i]);
  }
  out.Str(").\r\n");
  out.Dec(static_cast<uint64_t>(facts.processor_count));
  out.Str(" processor(s), type ");
  out.Dec(kProcessorTypeAmd64);
  out.Str(".\r\n");
  MemoryFacts memory = ReadMemoryFacts();
  // Clamps to 0 if available exceeds total; total 16000000 kB with 4000000 available prints 75%,
  // and a zero total prints 0 instead of dividing.
  uint64_t used = memory.total > memory.available ? memory.total - memory.available : 0;
  out.Dec(memory.total ? used * 100 / memory.total : 0);
  out.Str("% memory in use.\r\n");
  // VmSize is in kB, converted to bytes to compare with the 128 TiB address space.
  uint64_t process_bytes = memory.process_size * 1024;
  MebibyteLine(out, memory.total * 1024, "physical memory");
  MebibyteLine(out, memory.available * 1024, "physical memory free");
  MebibyteLine(out, memory.swap_total * 1024, "paging file");
  MebibyteLine(out, memory.swap_free * 1024, "paging file free");
  MebibyteLine(out, kUserAddressSpace, "user address space");
  // Free user space is the fixed 128 TiB less the process's virtual size, clamped at 0.
  MebibyteLine(out, process_bytes < kUserAddressSpace ? kUserAddressSpace - process_bytes : 0,
               "user address space free");
}

// Describe is recomputed here rather than passed in. A si_code of 0 or below marks a signal sent
// by a process, which carries no fault address.
void AccessLine(TextSink& out, const FaultContext& fault) {
  // Only an access violation names the access; a stack overflow does not.
  if (Describe(fault).code != 0xC0000005 || fault.info->si_code <= 0) return;
  // Bit 1 of the page-fault error code tells a write from a read.
  bool write = (fault.Register(REG_ERR) & 2) != 0;
  out.Str(write ? "Write to" : "Read from");
  out.Str(" location ");
  out.Hex(reinterpret_cast<uint64_t>(fault.info->si_addr), 16);
  out.Str(" caused an access violation.\r\n");
}

void RegisterPair(TextSink& out, const char* name, uint64_t value) {
  out.Str(name);
  out.Str("0x");
  out.Hex(value, 16);
}

void Registers(TextSink& out, const FaultContext& fault) {
  uint64_t segments = fault.Register(REG_CSGSFS);
  // The stack segment selector sits in bits 48 to 63; when it reads as zero a fixed value is
  // printed instead.
  uint64_t ss = (segments >> 48) & 0xFFFF;
  struct Line {
    const char* names[3];
    uint64_t values[3];
  } lines[] = {
      {{"RDI:    ", "  RSI: ", "  RAX:   "},
       {fault.Register(REG_RDI), fault.Register(REG_RSI), fault.Register(REG_RAX)}},
      {{"RBX:    ", "  RCX: ", "  RDX:   "},
       {fault.Register(REG_RBX), fault.Register(REG_RCX), fault.Register(REG_RDX)}},
      {{"RIP:    ", "  RBP: ", "  SegCs: "},
       {fault.Register(REG_RIP), fault.Register(REG_RBP), segments & 0xFFFF}},
      {{"EFlags: ", "  RSP: ", "  SegSs: "},
       {fault.Register(REG_EFL), fault.Register(REG_RSP), ss ? ss : 0x2B}},
      {{"R8:     ", "  R9:  ", "  R10:   "},
       {fault.Register(REG_R8), fault.Register(REG_R9), fault.Register(REG_R10)}},
      {{"R11:    ", "  R12: ", "  R13:   "},
       {fault.Register(REG_R11), fault.Register(REG_R12), fault.Register(REG_R13)}},
  };
  // Six lines of three registers, then R14 and R15 on a final line.
  out.Str("\r\nContext:\r\n");
  for (const Line& line : lines) {
    for (int i = 0; i < 3; ++i) RegisterPair(out, line.names[i], line.values[i]);
    out.Str("\r\n");
  }
  RegisterPair(out, "R14:    ", fault.Register(REG_R14));
  RegisterPair(out, "  R15: ", fault.Register(REG_R15));
  out.Str("\r\n");
}

void CodeBytes(TextSink& out, const FaultContext& fault) {
  out.Str("\r\nBytes at CS:RIP:\r\n");
  for (int i = 0; i < 16; ++i) {
    unsigned char byte = 0;
    if (ReadOwnMemory(fault.InstructionPointer() + static_cast<uint64_t>(i), &byte, 1) == 1) {
      out.Hex(byte, 2);
      out.Str(" ");
    } else {
      out.Str("?? ");
    }
  }
}

// A short last line pads each missing word with 17 spaces, 16 hex digits plus a separator, so the
// character column lines up; only bytes 32 to 126 print as themselves.
void StackLine(TextSink& out, uint64_t address, const uint64_t* words, int count) {
  out.Str("0x");
  out.Hex(address, 16);
  out.Str(": ");
  for (int i = 0; i < kWordsPerLine; ++i) {
    if (i < count) {
      out.Hex(words[i], 16);
      out.Str(" ");
    } else {
      out.Repeat(' ', 17);
    }
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(words);
  for (int i = 0; i < count * 8; ++i) {
    char c = bytes[i] < 32 || bytes[i] >= 127 ? '.' : static_cast<char>(bytes[i]);
    out.Append(&c, 1);
  }
  out.Str("\r\n");
}

// Dumps upward from the stack pointer, moved up to the stack's start when it lies below it, to the
// lower of 24 KiB further or the stack's end. With no stack mapping the top equals the start and
// nothing is dumped.
void Stack(TextSink& out, const FaultContext& fault) {
  out.Str("\r\n\r\nStack:\r\n");
  // NOTE: after a stack overflow the stack pointer lies below the stack;
  // the dump then starts where the stack begins.
  uint64_t address = fault.StackPointer();
  const Mapping* stack = fault.maps->FindStack(address);
  if (stack && address < stack->start) address = stack->start;
  uint64_t top = stack ? stack->end : address;
  uint64_t limit = address + kStackWords * 8;
  if (limit > top) limit = top;
  while (address < limit) {
    uint64_t words[kWordsPerLine] = {};
    // With 40 bytes left, 5 words remain and 4 are read; with 16 left, 2 are read.
    uint64_t left = (limit - address) / 8;
    int count = left < kWordsPerLine ? static_cast<int>(left) : kWordsPerLine;
    size_t got = ReadOwnMemory(address, words, static_cast<size_t>(count) * 8);
    // Stops when not even one whole word could be read; a partial read prints only its whole
    // words.
    if (got < 8) break;
    StackLine(out, address, words, static_cast<int>(got / 8));
    address += got;
  }
}

void VersionLine(TextSink& out, const char* name, const uint32_t* version) {
  out.Str(name);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) out.Str(".");
    out.Dec(version[i]);
  }
  out.Str("\r\n");
}

// The build id comes from the mapped image, while size, time and version come from the file at the
// module's path; when stat fails the size prints 0 and the time is left blank.
void ModuleEntry(TextSink& out, int number, const Module& module, long utc_offset) {
  out.Str("Module ");
  out.Dec(static_cast<uint64_t>(number));
  out.Str("\r\n");
  out.Str(module.path);
  out.Str("\r\nImage Base: 0x");
  out.Hex(module.base, 16);
  out.Str("  Image Size: 0x");
  out.Hex(module.end - module.base, 8);
  out.Str("\r\nBuild ID:   ");
  uint8_t id[64];
  size_t id_length = ReadBuildId(module.base, id, sizeof id);
  for (size_t i = 0; i < id_length; ++i) out.Hex(id[i], 2);
  struct stat info {};
  bool known = stat(module.path, &info) == 0;
  out.Str("\r\nFile Size:  ");
  FixedText<24> size;
  size.Dec(known ? static_cast<uint64_t>(info.st_size) : 0);
  // The size is formatted first so it can be padded to a 10-character column.
  out.PaddedStr(size.c_str(), 10);
  out.Str("  File Time:  ");
  if (known) LocalTime(out, info.st_mtim.tv_sec, utc_offset);
  out.Str("\r\nVersion Information:\r\n   Company:    \r\n   Product:    \r\n   FileDesc:   \r\n");
  uint32_t version[4] = {};
  ReadVersionRecord(module.path, version);
  VersionLine(out, "   FileVer:    ", version);
  VersionLine(out, "   ProdVer:    ", version);
  out.Str("\r\n");
}

}  // namespace

// Sections are written in report order, modules numbered from 1; leaving this scope flushes the
// last buffered bytes.
void WriteErrorLog(int fd, const FaultContext& fault) {
  FileSink out(fd);
  Header(out, fault);
  SystemBlock(out, fault);
  AccessLine(out, fault);
  Registers(out, fault);
  CodeBytes(out, fault);
  Stack(out, fault);
  for (size_t i = 0; i < fault.maps->ModuleCount(); ++i)
    ModuleEntry(out, static_cast<int>(i + 1), fault.maps->ModuleAt(i), fault.facts->utc_offset);
  out.Str("\r\n===== [end of ERRORLOG.TXT] =====\r\n");
}

}  // namespace platform::crash
