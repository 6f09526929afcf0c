// The records of the minidump file format, x86-64 flavour, with the stream
// numbers that debuggers read for Linux processes.
#pragma once

#include <cstdint>

namespace platform::crash::minidump {

inline constexpr uint32_t kSignature = 0x504D444D;  // "MDMP"
// Written into the header's version field.
inline constexpr uint32_t kVersion = 0xA793;

// The two large values are the Linux-specific streams that debuggers read.
enum StreamType : uint32_t {
  kThreadList = 3,
  kModuleList = 4,
  kMemoryList = 5,
  kException = 6,
  kSystemInfo = 7,
  kMiscInfo = 15,
  kLinuxProcStatus = 0x47670005,
  kLinuxMaps = 0x47670009,
};

inline constexpr uint16_t kArchitectureAmd64 = 9;
inline constexpr uint32_t kPlatformLinux = 0x8201;
inline constexpr uint32_t kContextAmd64 = 0x00100000;
// Each flag combines the architecture bit with a section bit, so a set flag also names the
// architecture.
inline constexpr uint32_t kContextControl = kContextAmd64 | 0x1;
inline constexpr uint32_t kContextInteger = kContextAmd64 | 0x2;
inline constexpr uint32_t kContextSegments = kContextAmd64 | 0x4;
inline constexpr uint32_t kContextFloatingPoint = kContextAmd64 | 0x8;
// Code-view record of an ELF image: "BpEL" followed by the build id.
inline constexpr uint32_t kCvSignatureElfBuildId = 0x4270454C;
inline constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
inline constexpr uint32_t kMiscProcessId = 0x1;

#pragma pack(push, 4)

// With 4-byte packing, 64-bit fields need no 8-byte alignment; the static_asserts below lock each
// record to its file size.
struct Header {
  uint32_t signature;
  uint32_t version;
  uint32_t stream_count;
  uint32_t stream_directory_rva;
  uint32_t checksum;
  uint32_t time_date_stamp;
  uint64_t flags;
};

// Size in bytes and offset from the file start of a block.
struct Location {
  uint32_t data_size;
  uint32_t rva;
};

struct Directory {
  uint32_t stream_type;
  Location location;
};

// A saved range of process memory: its address in the process and where its bytes lie in the file.
struct MemoryDescriptor {
  uint64_t start;
  Location memory;
};

struct Thread {
  uint32_t thread_id;
  uint32_t suspend_count;
  uint32_t priority_class;
  uint32_t priority;
  uint64_t teb;
  MemoryDescriptor stack;
  Location context;
};

struct FixedFileInfo {
  uint32_t signature;
  uint32_t struct_version;
  uint32_t file_version_high;
  uint32_t file_version_low;
  uint32_t product_version_high;
  uint32_t product_version_low;
  uint32_t flags_mask;
  uint32_t flags;
  uint32_t os;
  uint32_t type;
  uint32_t subtype;
  uint32_t date_high;
  uint32_t date_low;
};

// 108 bytes when packed. Natural alignment would pad before reserved0 and at the end, making it
// 112 and shifting every record after the first in the module list.
struct Module {
  uint64_t base;
  uint32_t size;
  uint32_t checksum;
  uint32_t time_date_stamp;
  uint32_t name_rva;
  FixedFileInfo version;
  Location cv_record;
  Location misc_record;
  uint64_t reserved0;
  uint64_t reserved1;
};

struct Exception {
  uint32_t code;
  uint32_t flags;
  uint64_t record;
  uint64_t address;
  uint32_t parameter_count;
  uint32_t unused_alignment;
  uint64_t information[15];
};

// 4 + 4 + 152 + 8 = 168 bytes. The context Location points at the register record shared with the
// thread list.
struct ExceptionStream {
  uint32_t thread_id;
  uint32_t alignment;
  Exception record;
  Location context;
};

struct SystemInfo {
  uint16_t processor_architecture;
  uint16_t processor_level;
  uint16_t processor_revision;
  uint8_t processor_count;
  uint8_t product_type;
  uint32_t major_version;
  uint32_t minor_version;
  uint32_t build_number;
  uint32_t platform_id;
  uint32_t csd_version_rva;
  uint16_t suite_mask;
  uint16_t reserved;
  uint32_t vendor_id[3];
  uint32_t version_information;
  uint32_t feature_information;
  uint32_t amd_extended_features;
};

struct MiscInfo {
  uint32_t size;
  uint32_t flags;
  uint32_t process_id;
  uint32_t process_create_time;
  uint32_t process_user_time;
  uint32_t process_kernel_time;
};

// 1232 bytes: 256 up to and including rip, then 512 of float_save, 416 of vector registers and 48
// of control values.
struct ContextAmd64 {
  uint64_t home[6];
  uint32_t context_flags;
  uint32_t mx_csr;
  uint16_t cs, ds, es, fs, gs, ss;
  uint32_t eflags;
  uint64_t dr0, dr1, dr2, dr3, dr6, dr7;
  uint64_t rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi;
  uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
  uint64_t rip;
  uint8_t float_save[512];
  uint8_t vector_registers[26 * 16];
  uint64_t vector_control;
  uint64_t debug_control;
  uint64_t last_branch_to_rip;
  uint64_t last_branch_from_rip;
  uint64_t last_exception_to_rip;
  uint64_t last_exception_from_rip;
};

#pragma pack(pop)

static_assert(sizeof(Header) == 32);
static_assert(sizeof(Thread) == 48);
static_assert(sizeof(Module) == 108);
static_assert(sizeof(ExceptionStream) == 168);
static_assert(sizeof(SystemInfo) == 56);
static_assert(sizeof(ContextAmd64) == 1232);

}  // namespace platform::crash::minidump
