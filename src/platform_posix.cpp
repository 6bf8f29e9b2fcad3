#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace {

class FileSink : public OutputSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  ~FileSink() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  void write(const char* data, std::size_t size) override {
    if (size != 0) std::fwrite(data, 1, size, file_);
  }
  bool close(int& error) override {
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) {
      error = errno;
      return false;
    }
    return true;
  }

 private:
  std::FILE* file_;
};

// Standard output is shared by the progress lines and, with "-o -", the RTF text.
class StdoutSink : public OutputSink {
 public:
  void write(const char* data, std::size_t size) override {
    if (size != 0) std::fwrite(data, 1, size, stdout);
  }
  bool close(int&) override {
    std::fflush(stdout);
    return true;
  }
};

class PosixPlatform : public Platform {
 public:
  bool file_status(const std::string& path, FileStatus& status, int& error) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
      error = errno;
      return false;
    }
    status.size = static_cast<long long>(info.st_size);
    status.is_directory = S_ISDIR(info.st_mode);
    return true;
  }

  bool read_file(const std::string& path, long long max_size, std::string& text,
                 int& error) override {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
      error = errno;
      return false;
    }
    // One byte more than the file: the reader puts a newline after the text.
    text.reserve(static_cast<std::size_t>(max_size) + 1);
    text.assign(static_cast<std::size_t>(max_size), '\0');
    long long total = 0;
    while (total < max_size) {
      ssize_t got = ::read(fd, text.data() + total, static_cast<std::size_t>(max_size - total));
      if (got < 0) {
        if (errno == EINTR) continue;
        error = errno;
        ::close(fd);
        text.clear();
        return false;
      }
      if (got == 0) break;
      total += got;
    }
    // A directory, or any file that stat calls empty, still has to be readable.
    if (max_size == 0) {
      char probe;
      if (::read(fd, &probe, 0) < 0) {
        error = errno;
        ::close(fd);
        return false;
      }
    }
    ::close(fd);
    text.resize(static_cast<std::size_t>(total));
    return true;
  }

  std::unique_ptr<OutputSink> create_file(const std::string& path, int& error) override {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      error = errno;
      return nullptr;
    }
    static constexpr std::size_t kBufferSize = 1 << 16;
    std::setvbuf(file, nullptr, _IOFBF, kBufferSize);
    return std::make_unique<FileSink>(file);
  }

  OutputSink& standard_output() override { return stdout_sink_; }
  void write_stdout(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  void flush_stdout() override { std::fflush(stdout); }
  void write_stderr(std::string_view text) override {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
  }

  std::optional<std::string> environment(const char* name) override {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }
  std::optional<std::string> user_home(const std::string& user) override {
    struct passwd* entry = ::getpwnam(user.c_str());
    if (entry == nullptr || entry->pw_dir == nullptr) return std::nullopt;
    return std::string(entry->pw_dir);
  }
  std::optional<std::string> current_user_home() override {
    struct passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr) return std::nullopt;
    return std::string(entry->pw_dir);
  }
  std::tm local_time_now() override {
    std::time_t now = std::time(nullptr);
    std::tm result{};
    ::localtime_r(&now, &result);
    return result;
  }
  std::string error_text(int error) override {
    const char* text = std::strerror(error);
    return text != nullptr ? std::string(text) : std::string();
  }

 private:
  StdoutSink stdout_sink_;
};

}  // namespace

std::unique_ptr<Platform> make_posix_platform() { return std::make_unique<PosixPlatform>(); }
