// Documents written to break the converter, and systems that fail under it:
// each case ends with its messages, a sound status and, unless the error
// limit gave up, a complete RTF file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "conversion.h"
#include "fake_platform.h"
#include "peak_memory.h"
#include "platform.h"
#include "reader/handler.h"
#include "text_helpers.h"

namespace {

// Positions that the input controls do not wrap at 2 GiB.
static_assert(sizeof(Pos) == 8);

// A platform whose file status fails in a way no conversion plans for.
class ThrowingPlatform : public FakePlatform {
 public:
  bool file_status(const std::string& path, FileStatus& status, int& error) override {
    if (path.find("boom") != std::string::npos) throw std::runtime_error("the disk caught fire");
    return FakePlatform::file_status(path, status, error);
  }
};

TEST(InternalError, IsReportedOnceAndTheFileIsStillFinished) {
  ThrowingPlatform fake;
  fake.files["doc.scv"] = "@setfilename doc.rtf\n@code{open\n@include boom.scv\nnever read\n";
  fake.files["later.scv"] = "@setfilename later.rtf\nlater\n";
  const int status = run_converter(fake, {"topicsmith", "doc.scv", "later.scv"});
  EXPECT_EQ(status, 2);
  EXPECT_EQ(fake.err, "internal error: the disk caught fire\n");
  const std::string& rtf = fake.outputs["doc.rtf"];
  EXPECT_TRUE(is_whole_rtf(rtf)) << rtf;
  EXPECT_NE(rtf.find("{\\f1 open"), std::string::npos) << "the buffered text is kept: " << rtf;
  EXPECT_EQ(rtf.find("never"), std::string::npos);
  EXPECT_EQ(fake.outputs.count("later.rtf"), 0u) << "the run ends there";
}

TEST(IncludeNesting, AFileOpenAfterARefusalIsRefusedAtOnceAndAClosedOneIsIncluded) {
  const std::map<std::string, std::string> files = {{"self.scv", "S\n@include self.scv\n"},
                                                    {"other.scv", "O\n"}};
  const std::string document = "@setfilename doc.rtf\n@include self.scv\n@include other.scv\n@include self.scv\n";
  std::map<std::string, std::string> all = files;
  all["doc.scv"] = document;
  all["two.scv"] = "@setfilename two.rtf\n@include self.scv\n";
  const auto result = run_words({"doc.scv", "two.scv"}, all);
  // First chain: 32 copies, the last one refused. other.scv is not open: included.
  // Second chain: self.scv is closed, so it opens once; its own include is then
  // refused at once. two.scv starts afresh: 32 copies again.
  const std::string body = rtf_body(result.outputs.at("doc.rtf"));
  EXPECT_EQ(count_of(body, "S"), 33u) << body;
  EXPECT_EQ(count_of(body, "O"), 1u) << body;
  EXPECT_EQ(count_of(result.err, "`@include self.scv' nests files too deeply (more than 32 open); not included"),
            3u)
      << result.err;
  EXPECT_EQ(count_of(result.err, "\n"), 3u) << result.err;
  EXPECT_EQ(count_of(rtf_body(result.outputs.at("two.rtf")), "S"), 32u);
}

TEST(IncludeNesting, MacroExpansionsAreNotCountedAsNestedFiles) {
  const auto result = convert_body("@macro m x\n" + repeated("@m ", 40) + "@include inc.scv\n", {},
                                   {{"inc.scv", "INCLUDED\n"}});
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.rtf.find("INCLUDED"), std::string::npos);
}

TEST(RunawayExpansion, IsForgottenOnceAnyMacroOrVariableChanges) {
  struct Case {
    const char* document;
    std::size_t refusals;
  } const cases[] = {
      {"@macro a @b\n@macro b @a\n@a\n@macro b fine\n@a\n", 1},
      {"@macro a @b\n@macro b @a\n@a\n@unmacro b\n@macro b fine\n@a\n", 1},
      {"@set a @value{b}\n@set b @value{a}\n@value{a}\n@set b fine\n@value{a}\n", 1},
      // A change elsewhere forgets too; the runaway then runs away once more.
      {"@macro a @a\n@a\n@set x 1\n@a\n", 2},
  };
  for (const Case& c : cases) {
    const auto result = convert_body(c.document);
    EXPECT_EQ(count_of(result.err, "expands too deeply (more than 1000 levels); expansion stopped"), c.refusals)
        << c.document << result.err;
    if (c.refusals == 1) {
      EXPECT_NE(result.rtf.find("fine"), std::string::npos) << c.document;
    }
  }
}

TEST(RunawayExpansion, StaysRefusedWhileNothingChanges) {
  const auto result = convert_body("@macro a @b\n@macro b @a\n@a\n@a\n@a\n");
  EXPECT_EQ(count_of(result.err, "expands too deeply"), 3u) << result.err;
  // Messages inside an expansion carry the line after the call; a refused use
  // reads no level, so its message stands on the line after its own.
  EXPECT_EQ(count_of(result.err, "doc.scv:6:"), 1u) << "refused at once: " << result.err;
  EXPECT_EQ(count_of(result.err, "doc.scv:7:"), 1u) << "refused at once: " << result.err;
}

// Each call takes the rest of its line along; the text of a source that a new
// expansion has wholly taken in is not held meanwhile. Both documents end at
// the expansion bound or the depth limit, whichever comes first, with the file finished.
TEST(MacroMemory, ARestOfTheLineIsNotKeptOnceForEveryLevel) {
  const std::string line = "@setfilename doc.rtf\n@macro m x\n" + repeated("@m ", 999) + std::string(1 << 20, 'y') + "\n";
  const std::string self = "@setfilename doc.rtf\n@macro m @m " + std::string(4000, 'z') + "\n@m\n";
  auto peak_of = [](const std::string& document) {
    return peak_memory_of([&] {
      const auto result = run_words({"doc.scv"}, {{"doc.scv", document}});
      if (result.status == 0 || !is_whole_rtf(result.rtf)) std::_Exit(1);
    });
  };
  const long long line_peak = peak_of(line);
  const long long self_peak = peak_of(self);
  if (TOPICSMITH_SANITIZED) GTEST_SKIP() << "no memory figures in a sanitizer build";
  ASSERT_GE(line_peak, 0) << "the conversion failed";
  ASSERT_GE(self_peak, 0) << "the conversion failed";
  EXPECT_LT(line_peak, 3 * static_cast<long long>(line.size()) + (16LL << 20));
  EXPECT_LT(self_peak, 100LL << 20);
}

TEST(LineEnds, ACrLfDocumentGivesWhatItsLfTwinGives) {
  const std::string lf =
      "@setfilename twin.rtf\n"
      "@node Top, First, (DIR), (DIR)\n@top Twin\n\n@menu\n* First::   The first.\n@end menu\n\n"
      "@node First, , Top, Top\n@chapter First\nSee @ref{Top}.\n@cindex entry\n@nosuch\n"
      "A lone\rCR stays.\n@bye\n";
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // The lone CR was not part of a pair: it stays a lone CR in the twin.
  const auto plain = run_words({"--verbose", "doc.scv"}, {{"doc.scv", lf}});
  const auto windows = run_words({"--verbose", "doc.scv"}, {{"doc.scv", crlf}});
  ASSERT_EQ(plain.outputs.count("twin.rtf"), 1u);
  ASSERT_EQ(windows.outputs.count("twin.rtf"), 1u) << "no CR in the output name";
  EXPECT_EQ(windows.outputs.at("twin.rtf"), plain.outputs.at("twin.rtf"));
  EXPECT_EQ(windows.err, plain.err);
  EXPECT_NE(windows.err.find(std::to_string(lf.size()) + " characters"), std::string::npos) << windows.err;
  EXPECT_EQ(windows.status, plain.status);
}

TEST(IncludedFiles, MustBeRegularFilesOrAreRefusedBeforeAnyRead) {
  FakePlatform fake;
  fake.files["doc.scv"] = "@setfilename doc.rtf\n@include fifo\n@include dir\n@include proc.scv\nafter\n";
  fake.files["fifo"] = "never read";
  fake.special_files.insert("fifo");
  fake.directories.insert("dir");
  fake.files["proc.scv"] = "from proc\n";
  fake.sizeless_files.insert("proc.scv");
  const int status = run_converter(fake, {"topicsmith", "doc.scv"});
  EXPECT_EQ(status, 2);
  EXPECT_EQ(fake.err,
            "doc.scv:3: `@include fifo': Not a regular file.\n"
            "doc.scv:4: `@include dir': Is a directory.\n");
  for (const std::string& path : fake.reads) EXPECT_EQ(path.find("fifo"), std::string::npos) << path;
  EXPECT_NE(fake.outputs["doc.rtf"].find("from proc"), std::string::npos) << "a sizeless file is read whole";
  EXPECT_NE(fake.outputs["doc.rtf"].find("after"), std::string::npos);
}

// The system's file reading: to the end whatever the status says, and never past the limit.
TEST(SystemFiles, AreReadToTheirEndAndRefusedPastTheLimit) {
  const std::unique_ptr<Platform> posix = make_posix_platform();
  char name[] = "/tmp/topicsmith-read-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  const std::string content(200000, 'q');
  ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  ::close(fd);
  SourceText text;
  int error = 0;
  EXPECT_TRUE(posix->read_file(name, 200000, text, error));
  EXPECT_EQ(text.view(), content);
  EXPECT_FALSE(posix->read_file(name, 199999, text, error));
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(text.empty()) << "nothing of a refused file is kept";
  // /proc files say 0 bytes in their status and hold text.
  EXPECT_TRUE(posix->read_file("/proc/self/status", 1 << 20, text, error));
  EXPECT_NE(text.view().find("Name:"), std::string::npos);
  ::unlink(name);
}

TEST(FailedWrites, StandardOutputIsReportedOnceAndCounted) {
  FakePlatform fake;
  fake.files["a.scv"] = "@setfilename a.rtf\na\n";
  fake.files["b.scv"] = "@setfilename b.rtf\nb\n";
  fake.stdout_error = ENOSPC;
  const int status = run_converter(fake, {"topicsmith", "a.scv", "b.scv"});
  EXPECT_EQ(status, 2);
  EXPECT_EQ(fake.err, "standard output: No space left on device\n");
}

TEST(FailedWrites, AnOutputFileIsReportedWithItsName) {
  FakePlatform fake;
  fake.files["a.scv"] = "@setfilename a.rtf\na\n";
  fake.files["b.scv"] = "@setfilename b.rtf\nb\n";
  fake.full_files.insert("a.rtf");
  const int status = run_converter(fake, {"topicsmith", "a.scv", "b.scv"});
  EXPECT_EQ(status, 2);
  EXPECT_EQ(fake.err, "a.rtf: No space left on device\n");
  EXPECT_TRUE(is_whole_rtf(fake.outputs["b.rtf"])) << "the next file is converted";
}

}  // namespace
