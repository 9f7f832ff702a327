// pictavo-replay run as a program on small transcripts.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one run of the tool left behind. An exitCode of -1 means that no ordinary exit was seen, so
// it matches none of the codes the tests expect.
struct RunResult {
  int exitCode = -1;
  std::string errors;
};

class ReplayTool : public testing::Test {
 protected:
  void SetUp() override {
    // ctest names the build folder; run by hand, the tests sit in its "tests" folder.
    const char* binary = std::getenv("PICTAVO_BINARY_DIR");
    // The link leads to the running test program, and each parent_path takes one part off:
    // build/tests/program becomes build/tests, then build.
    const fs::path build = binary ? fs::path(binary) : fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    tool = build / "tools" / "pictavo-replay";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    // The process id and the test's name keep the folders apart when several tests run at the same
    // time, since each of them writes names such as in.txt.
    dir = fs::temp_directory_path() / ("pictavo-replay-test-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  // A file that cannot be opened reads as an empty string, so the tests check the size before they
  // look at single bytes.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Runs the tool with args (already quoted), standard input from stdinFile when given.
  RunResult Run(const std::string& args, const fs::path& stdinFile = {}) {
    const fs::path errors = dir / "stderr.txt";
    std::string command = "'" + tool.string() + "' " + args + " 2>'" + errors.string() + "'";
    // With no input file the tool gets an immediate end of file, so a run that reads standard
    // input cannot wait for a terminal.
    command += stdinFile.empty() ? " </dev/null" : " <'" + stdinFile.string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself, so the code has to be taken out
    // with the macros. If no shell could be started the status is -1, which does not count as an
    // exit either.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(errors)};
  }
  // The single quotes keep spaces in a path from splitting it in the shell. The path itself must
  // hold no single quote.
  static std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

  fs::path tool, dir;
};

// Reads a little-endian number of at most 4 bytes, starting with the highest byte: 20 03 00 00
// gives 0x320, which is 800. The cast to unsigned char keeps bytes from 0x80 up from being
// sign-extended into the higher bits.
std::uint32_t LE(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(i)]);
  return v;
}

// The worked pencil example: a black line 5 pixels wide from (10, 20) to (40, 20).
const std::string kPencil = "[url=PFF00000005АКАФБИАФ]paint[/url]";

TEST_F(ReplayTool, WritesTheShownPictureAsA32BitBmp) {
  // The lines end in CR LF, in LF and, for the last, in nothing, and the first holds no command.
  // The undo and redo cancel out, so the line must be visible in the picture.
  const fs::path input = Write("in.txt", "hello\r\n" + kPencil + "\r\n[url=UNDO]paint[/url]\n[url=REDO]paint[/url]");
  const fs::path output = dir / "out.bmp";
  const RunResult r = Run(Quote(input) + " " + Quote(output));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const std::string bmp = Read(output);
  // 14 bytes of file header, 40 of info header and 4 for each pixel make 1920054. It is an ASSERT
  // because the reads below index into the string.
  ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 4u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(LE(bmp, 2, 4), bmp.size());
  EXPECT_EQ(LE(bmp, 10, 4), 54u);  // pixels right after the two headers
  EXPECT_EQ(LE(bmp, 14, 4), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(LE(bmp, 18, 4), 800u);
  EXPECT_EQ(LE(bmp, 22, 4), 600u);  // positive: bottom-up rows
  EXPECT_EQ(LE(bmp, 28, 2), 32u);
  EXPECT_EQ(LE(bmp, 30, 4), 0u);  // BI_RGB
  // Row 599 of the picture comes first in the file. Pixel (25, 20) is therefore in stored row 579,
  // at 54 + (579 * 800 + 25) * 4 = 1852954.
  const auto pixel = [&](int x, int y) { return LE(bmp, 54 + (std::size_t(599 - y) * 800 + std::size_t(x)) * 4, 4); };
  EXPECT_EQ(pixel(25, 20), 0xFF000000u);  // blue, green, red 0, alpha 255: the line, redone
  EXPECT_EQ(pixel(25, 30), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(0, 599), 0xFFFFFFFFu);
  // No partly written file may stay beside the finished one.
  EXPECT_FALSE(fs::exists(dir / "out.bmp.part"));
}

TEST_F(ReplayTool, ReadsStandardInputAndReportsStatsPerMessage) {
  // A TAB joins two commands; a bad line, broken UTF-8 among them, does not stop the run.
  const fs::path input = Write("in.txt",
                               "[url=PFF0000FF05ГДГДГДГД\tPFF00000005АКАФБИАФ]paint[/url]\n"
                               "[url=\xC3\x28\xFF]paint[/url]\n" +
                                   kPencil + "\n");
  const fs::path output = dir / "out.png";
  const RunResult r = Run("--stats - " + Quote(output), input);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.errors.find("line 1: "), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("UndoCount 2, redo entries 0"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("line 3: "), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("UndoCount 3, redo entries 0"), std::string::npos) << r.errors;
  const std::string png = Read(output);
  // The signature takes 8 bytes and the whole IHDR chunk 25, so the reads up to offset 23 stay
  // inside the string.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // PNG stores its numbers with the highest byte first, so LE cannot read them. Width and height
  // are the first two fields of IHDR's data, at 16 and 20.
  const auto be = [&](std::size_t at) {
    return (std::uint32_t(static_cast<unsigned char>(png[at])) << 24) |
           (std::uint32_t(static_cast<unsigned char>(png[at + 1])) << 16) |
           (std::uint32_t(static_cast<unsigned char>(png[at + 2])) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be(16), 800u);
  EXPECT_EQ(be(20), 600u);
}

TEST_F(ReplayTool, OnlyUnreadableInputOrUnwritableOutputFails) {
  const fs::path input = Write("in.txt", kPencil + "\n");
  struct Case {
    const char* name;
    std::string args;
    int exitCode;
    const char* says;
  };
  // A file that cannot be read or written gives exit code 1, a wrong command line gives 2.
  const Case cases[] = {
      {"missing input", Quote(dir / "none.txt") + " " + Quote(dir / "o.bmp"), 1, "cannot read"},
      {"output folder missing", Quote(input) + " " + Quote(dir / "no" / "o.bmp"), 1, "cannot write"},
      {"output is a folder", Quote(input) + " " + Quote(dir) + "/.bmp", 1, "cannot write"},
      {"unknown output kind", Quote(input) + " " + Quote(dir / "o.gif"), 2, "must end in .bmp or .png"},
      {"one path only", Quote(input), 2, "usage"},
      {"unknown option", "--fast " + Quote(input) + " " + Quote(dir / "o.bmp"), 2, "unknown option"},
  };
  // This folder takes the place of the output file in the third case: its name ends in .bmp, so
  // the run gets past the check of the ending and fails at writing.
  fs::create_directories(dir / ".bmp");
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.name << ": " << r.errors;
  }
  EXPECT_FALSE(fs::exists(dir / "o.bmp"));
}

}  // namespace
