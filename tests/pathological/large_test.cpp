// Inputs of gigabytes: built in and run only on request (ctest label "large";
// configure with -DTOPICSMITH_LARGE_TESTS=ON). They need about a minute and 5 GB of memory.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>

#include "conversion.h"
#include "fake_platform.h"
#include "platform.h"

namespace {

// Keeps no bytes: counts them and remembers the longest stretch between two
// paragraph ends, so that a 2 GB document needs no 2 GB copy.
class CountingSink : public OutputSink {
 public:
  CountingSink(long long& total, long long& longest, std::string& tail)
      : total_(total), longest_(longest), tail_(tail) {}
  void write(const char* data, std::size_t size) override {
    const std::string_view text(data, size);
    for (std::size_t at = 0;;) {
      const std::size_t par = text.find("\\par", at);
      const std::size_t upto = par == std::string_view::npos ? size : par;
      run_ += static_cast<long long>(upto - at);
      if (run_ > longest_) longest_ = run_;
      if (par == std::string_view::npos) break;
      run_ = 0;
      at = par + 4;
    }
    total_ += static_cast<long long>(size);
    tail_.append(text.substr(size > 16 ? size - 16 : 0));
    if (tail_.size() > 16) tail_.erase(0, tail_.size() - 16);
  }
  bool close(int&) override { return true; }

 private:
  long long& total_;
  long long& longest_;
  std::string& tail_;
  long long run_ = 0;
};

class CountingPlatform : public FakePlatform {
 public:
  long long total = 0;
  long long longest = 0;
  std::string tail;
  std::unique_ptr<OutputSink> create_file(const std::string&, int&) override {
    return std::make_unique<CountingSink>(total, longest, tail);
  }
};

// A paragraph longer than 2^31 bytes: positions that wrapped at 2 GiB once
// aborted the run. The document is large enough (over 21 MB) that the
// expansion bound allows it.
TEST(LargeDocuments, AParagraphPastTwoGibibytes) {
  const std::string words = [] {
    std::string text;
    for (int i = 0; i < (1 << 17); i++) text += "xxxxxxx ";  // 1 MiB
    return text;
  }();
  const int uses = 2100;  // 2100 MiB > 2^31 bytes
  std::string document = "@setfilename doc.rtf\n@set v " + words + "\n";
  for (int i = 0; i < uses; i++) document += "@value{v}";
  document += "\n@ignore\n" + std::string(24 << 20, 'f') + "\n@end ignore\n";
  CountingPlatform fake;
  fake.files["doc.scv"] = std::move(document);
  const int status = run_converter(fake, {"topicsmith", "doc.scv"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fake.err, "");
  EXPECT_GT(fake.longest, static_cast<long long>(INT_MAX));
  EXPECT_TRUE(fake.tail.ends_with("}\n")) << fake.tail;
}

// An endless stream read as a file is refused once its text passes 1 GiB, and
// nothing of it is kept.
TEST(LargeDocuments, AnEndlessStreamIsRefusedPastOneGibibyte) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::close(pipe_ends[0]);
    const std::string chunk(1 << 16, 's');
    while (::write(pipe_ends[1], chunk.data(), chunk.size()) > 0) {
    }
    std::_Exit(0);
  }
  ::close(pipe_ends[1]);
  const std::unique_ptr<Platform> posix = make_posix_platform();
  SourceText text;
  int error = 0;
  const bool read = posix->read_file("/dev/fd/" + std::to_string(pipe_ends[0]), 1LL << 30, text, error);
  ::close(pipe_ends[0]);
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  EXPECT_FALSE(read);
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(text.empty());

  // The conversion reports it as a file that cannot be read and goes on.
  FakePlatform fake;
  fake.files["big.scv"] = std::string((1LL << 30) + 1, 'b');
  fake.files["next.scv"] = "@setfilename next.rtf\nnext\n";
  const int status = run_converter(fake, {"topicsmith", "big.scv", "next.scv"});
  EXPECT_EQ(status, 2);
  EXPECT_EQ(fake.err, "big.scv: File too large\n");
  EXPECT_TRUE(is_whole_rtf(fake.outputs["next.rtf"]));
}

}  // namespace
