// The pieces the fault handler is built from, checked on their own: number
// and date formatting against the C library, the fault descriptions, the
// mapping table and the ELF facts of this very process.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <random>
#include <string>

#include "platform/crash/ElfFacts.h"
#include "platform/crash/FaultDescription.h"
#include "platform/crash/FaultHandler.h"
#include "platform/crash/ProcessMaps.h"
#include "platform/crash/SafeText.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Library.h"
#include "tools/testsupport/CommandOutput.h"
#include "tools/testsupport/TempDir.h"

namespace {

using namespace platform::crash;

// Read fills this object in place, and each test that uses it calls Read again first.
ProcessMaps g_maps;  // large: kept out of the test's stack

// Each case writes into a fresh 64-byte text. Hex pads with zeros up to the width but never cuts,
// so 0x123456789 at width 2 stays nine digits. Dec pads only when asked to. PaddedStr pads on the
// right with spaces and keeps a longer string whole.
TEST(SafeText, FormatsLikePrintf) {
  struct Case {
    void (*write)(TextSink&);
    const char* printf_result;
  } cases[] = {
      {[](TextSink& t) { t.Hex(0xC0000005u, 8); }, "c0000005"},
      {[](TextSink& t) { t.Hex(0x33, 4); }, "0033"},
      {[](TextSink& t) { t.Hex(0xFFFFFFFFFFFFFFFFull, 16); }, "ffffffffffffffff"},
      {[](TextSink& t) { t.Hex(0x123456789ull, 2); }, "123456789"},
      {[](TextSink& t) { t.Dec(7, 2, true); }, "07"},
      {[](TextSink& t) { t.Dec(0); }, "0"},
      {[](TextSink& t) { t.Dec(18446744073709551615ull); }, "18446744073709551615"},
      {[](TextSink& t) { t.SignedDec(-9223372036854775807LL - 1); }, "-9223372036854775808"},
      {[](TextSink& t) { t.PaddedStr("219056", 10); }, "219056    "},
      {[](TextSink& t) { t.PaddedStr("12345678901", 10); }, "12345678901"},
  };
  for (const Case& c : cases) {
    FixedText<64> text;
    c.write(text);
    EXPECT_STREQ(text.c_str(), c.printf_result);
  }
}

// Six bytes leave room for the terminator, so five characters fit: all of "abc" and only "de" of
// "defgh".
TEST(SafeText, AFixedTextCutsWhatDoesNotFit) {
  FixedText<6> text;
  text.Str("abc");
  text.Str("defgh");
  EXPECT_STREQ(text.c_str(), "abcde");
  EXPECT_EQ(text.size(), 5u);
}

// The fixed seed makes every run the same. The first four values are the last second before each
// of the first day boundaries (-1, 86399, 172799, 259199).
TEST(SafeText, CivilTimeAgreesWithTheCLibrary) {
  std::mt19937_64 random(22);
  std::uniform_int_distribution<int64_t> seconds(-4102444800LL, 8000000000LL);
  for (int i = 0; i < 20000; ++i) {
    int64_t value = i < 4 ? int64_t{i} * 86400 - 1 : seconds(random);
    time_t t = static_cast<time_t>(value);
    tm expected{};
    gmtime_r(&t, &expected);
    CivilTime actual = CivilFromSeconds(value);
    // The time of day is compared as seconds since midnight. The input value is streamed so that a
    // failure names it.
    ASSERT_EQ(actual.year, expected.tm_year + 1900) << value;
    ASSERT_EQ(actual.month, expected.tm_mon + 1) << value;
    ASSERT_EQ(actual.day, expected.tm_mday) << value;
    ASSERT_EQ(actual.hour * 3600 + actual.minute * 60 + actual.second,
              expected.tm_hour * 3600 + expected.tm_min * 60 + expected.tm_sec)
        << value;
  }
}

// A SIGABRT sent by a thread kill has no matching entry and gets the unknown phrase.
TEST(FaultDescription, NamesEachSignalAfterTheNearestException) {
  struct Case {
    int signal, si_code;
    uint32_t code;
    const char* text;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0xC0000005, "an Access Violation"},
      {SIGSEGV, SEGV_ACCERR, 0xC0000005, "an Access Violation"},
      {SIGBUS, BUS_ADRALN, 0x80000002, "a Datatype Misalignment"},
      {SIGBUS, BUS_ADRERR, 0xC0000006, "an In Page Error"},
      {SIGILL, ILL_ILLOPN, 0xC000001D, "an Illegal Instruction"},
      {SIGILL, ILL_PRVOPC, 0xC0000096, "a Privileged Instruction"},
      {SIGFPE, FPE_INTDIV, 0xC0000094, "an Integer Divide by Zero"},
      {SIGFPE, FPE_INTOVF, 0xC0000095, "an Integer Overflow"},
      {SIGFPE, FPE_FLTDIV, 0xC000008E, "a Float Divide by Zero"},
      {SIGFPE, FPE_FLTINV, 0xC0000090, "a Float Invalid Operation"},
      {SIGABRT, SI_TKILL, 0x40000015, "an Unknown exception type"},
  };
  for (const Case& c : cases) {
    FaultDescription d = DescribeFault(c.signal, c.si_code);
    EXPECT_EQ(d.code, c.code) << c.text;
    EXPECT_STREQ(d.text, c.text);
  }
  // With the overflow flag set, a SIGSEGV takes a code of its own, while a bus error keeps its
  // usual code.
  EXPECT_EQ(DescribeFault(SIGSEGV, SEGV_MAPERR, true).code, 0xC00000FDu);
  EXPECT_EQ(DescribeFault(SIGBUS, BUS_ADRERR, true).code, 0xC0000006u)
      << "only a segmentation fault overflows";
  EXPECT_STREQ(ExceptionText(0xE06D7363), "a Microsoft C++ Exception");
  EXPECT_STREQ(ExceptionText(0x12345678), "an Unknown exception type");
}

// Unreadable addresses up to 60000 bytes below the stack pointer, or 900 above it, count as an
// overflow. A readable address does not, and neither does one 200000 below, null, or one a
// megabyte above.
TEST(FaultDescription, AStackOverflowFaultsCloseToTheStackPointer) {
  const uint64_t sp = 0x7ffd00010000;
  struct {
    uint64_t address;
    bool readable;
    bool overflow;
  } cases[] = {
      {sp - 8, false, true},   {sp - 4096, false, true},      {sp - 60000, false, true},
      {sp - 8, true, false},   {sp - 200000, false, false},   {0, false, false},
      {sp + 900, false, true}, {sp + 0x100000, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsStackOverflow(c.address, sp, c.readable), c.overflow) << std::hex << c.address;
}

// The module holding a function of the platform library must agree with the loader's path for that
// address. The stack is found from the address of a local.
TEST(ProcessMaps, FindsTheImagesAndTheStackOfThisProcess) {
  ASSERT_TRUE(g_maps.Read());
  const void* code = reinterpret_cast<const void*>(&platform::ReadFileVersionRecord);
  const Module* library = g_maps.FindModule(reinterpret_cast<uint64_t>(code));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(std::string(library->path), platform::Library::PathOfAddress(code));
  EXPECT_EQ(std::string(BaseName(library->path)).rfind("libjqplatform.so", 0), 0u) << library->path;
  int local = 0;
  const Mapping* stack = g_maps.Find(reinterpret_cast<uint64_t>(&local));
  ASSERT_NE(stack, nullptr);
  EXPECT_STREQ(stack->path, "[stack]");
  EXPECT_EQ(g_maps.FindStack(reinterpret_cast<uint64_t>(&local)), stack);
  // FindStack also takes a pointer just below the mapping's start.
  EXPECT_EQ(g_maps.FindStack(stack->start - 256), stack) << "a stack pointer that ran over the end";
  EXPECT_EQ(g_maps.FindStack(0), nullptr);
  EXPECT_EQ(g_maps.FindModule(0), nullptr);
  EXPECT_EQ(g_maps.Text()[g_maps.TextSize() - 1], '\n') << "the raw text stays whole";
}

// A name counts only at the start of a line, so "XVmSize:" is not taken, and spaces before the
// number are skipped. A missing name gives 0, the same as TracerPid's real 0.
TEST(ProcessMaps, NumbersOfProcTextsAreFoundByLineName) {
  const char* status = "Name:\tx\nXVmSize:\t1 kB\nVmSize:\t  2048 kB\nTracerPid:\t0\n";
  EXPECT_EQ(FindProcNumber(status, "VmSize:"), 2048u) << "only a name at the start of a line counts";
  EXPECT_EQ(FindProcNumber(status, "TracerPid:"), 0u);
  EXPECT_EQ(FindProcNumber(status, "VmRSS:"), 0u);
  char own[16384];
  ASSERT_GT(ReadProcFile("/proc/self/status", own, sizeof own), 0u);
  EXPECT_EQ(FindProcNumber(own, "Pid:"), static_cast<uint64_t>(getpid()));
  char tiny[8];
  // An eight-byte buffer takes seven bytes and the terminator, and the count leaves out the NUL. A
  // file that cannot be opened gives 0.
  EXPECT_EQ(ReadProcFile("/proc/self/status", tiny, sizeof tiny), 7u) << "cut to fit, NUL-terminated";
  EXPECT_EQ(ReadProcFile("/proc/self/no-such-file", tiny, sizeof tiny), 0u);
}

// Unmapped low addresses give 0 bytes instead of a signal. A readable buffer is copied whole,
// terminator included.
TEST(ProcessMaps, ReadingOwnMemoryNeverFaults) {
  char out[16] = {};
  EXPECT_EQ(ReadOwnMemory(0, out, sizeof out), 0u);
  EXPECT_EQ(ReadOwnMemory(0x10, out, sizeof out), 0u);
  const char text[] = "readable";
  EXPECT_EQ(ReadOwnMemory(reinterpret_cast<uint64_t>(text), out, sizeof text), sizeof text);
  EXPECT_STREQ(out, "readable");
}

// The build ID, as two lowercase hex digits per byte, must appear in readelf's note listing of the
// same file.
TEST(ElfFacts, BuildIdAndVersionRecordMatchTheFile) {
  ASSERT_TRUE(g_maps.Read());
  const Module* library = g_maps.FindModule(
      reinterpret_cast<uint64_t>(reinterpret_cast<const void*>(&platform::ReadFileVersionRecord)));
  ASSERT_NE(library, nullptr);
  uint8_t id[64];
  size_t length = ReadBuildId(library->base, id, sizeof id);
  ASSERT_GT(length, 0u);
  FixedText<160> hex;
  for (size_t i = 0; i < length; ++i) hex.Hex(id[i], 2);
  std::string notes = testsupport::RunCommand("readelf -n " + std::string(library->path)).out;
  EXPECT_NE(notes.find(std::string("Build ID: ") + hex.c_str()), std::string::npos) << notes;

  uint32_t version[4] = {};
  ASSERT_TRUE(ReadVersionRecord(library->path, version));
  auto expected = platform::ReadFileVersionRecord(library->path);
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ((std::array<uint32_t, 4>{version[0], version[1], version[2], version[3]}), *expected);
}

// Empty, plain text, the library's first 64 bytes and its first half, a missing path and a system
// shell all give no record.
TEST(ElfFacts, FilesWithoutARecordGiveNone) {
  testsupport::TempDir dir;
  std::string library =
      platform::Library::PathOfAddress(reinterpret_cast<const void*>(&platform::ReadFileVersionRecord));
  std::string whole = testsupport::ReadFileBytes(library);
  uint32_t version[4];
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty", ""},
               {"text", "not an ELF file at all"},
               {"head", whole.substr(0, 64)},
               {"cut", whole.substr(0, whole.size() / 2)}};
  for (const auto& c : cases)
    EXPECT_FALSE(ReadVersionRecord(dir.WriteFile(c.name, c.bytes).c_str(), version)) << c.name;
  EXPECT_FALSE(ReadVersionRecord("/no/such/file", version));
  EXPECT_FALSE(ReadVersionRecord("/bin/sh", version)) << "a system file has no record";
}

// A dump folder path of 5005 characters is refused, and so is an empty one.
TEST(FaultHandler, RefusesSettingsThatDoNotFitItsBuffers) {
  FaultHandlerSettings settings;
  settings.dump_folder = "/tmp/" + std::string(5000, 'x');
  EXPECT_FALSE(InstallFaultHandler(settings));
  settings.dump_folder = "";
  EXPECT_FALSE(InstallFaultHandler(settings));
}

}  // namespace
