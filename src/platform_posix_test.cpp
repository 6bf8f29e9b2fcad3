#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform.h"

namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string temporary_path() {
  char name[] = "/tmp/topicsmith-sink-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd >= 0) ::close(fd);
  return name;
}

// Pieces reach the file whole and in their order, whatever their sizes
// against the sink's storage: small ones gathered, ones as large as all of
// it, ones that need it emptied first.
TEST(FileSink, KeepsPiecesInOrder) {
  const std::unique_ptr<Platform> posix = make_posix_platform();
  const std::string path = temporary_path();
  int error = 0;
  std::unique_ptr<OutputSink> sink = posix->create_file(path, error);
  ASSERT_NE(sink, nullptr);
  std::string expected;
  int piece = 0;
  for (const std::size_t size : {5, 200000, 70000, 3, 1 << 18, 300000, 1 << 17, 1 << 17, 9, 1000000, 1}) {
    const std::string text(size, static_cast<char>('a' + piece % 26));
    piece++;
    expected += text;
    sink->write(text.data(), size);
  }
  ASSERT_TRUE(sink->close(error));
  EXPECT_EQ(file_text(path), expected);
  ::unlink(path.c_str());
}

// A full device fails the write; closing reports it.
TEST(FileSink, ReportsAFailedWriteAtClose) {
  const std::unique_ptr<Platform> posix = make_posix_platform();
  int error = 0;
  std::unique_ptr<OutputSink> sink = posix->create_file("/dev/full", error);
  if (sink == nullptr) GTEST_SKIP() << "no /dev/full here";
  const std::string text(1 << 20, 'x');
  sink->write(text.data(), 10);
  sink->write(text.data(), 500000);
  sink->write(text.data(), text.size());
  EXPECT_FALSE(sink->close(error));
  EXPECT_EQ(error, ENOSPC);
}

}  // namespace
