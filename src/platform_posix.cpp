#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform.h"

namespace {

// A failed write is remembered, so that closing the file reports it even when
// the stream's own flush at close succeeds. The RTF arrives a paragraph at a
// time; gathering it here sends it to the file in few large writes instead
// of one library call for each paragraph. The stream keeps no buffer of its
// own: each gathered piece goes straight to the system, copied once less.
class FileSink : public OutputSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file), pending_(new char[kPendingCapacity]) {
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }
  ~FileSink() override {
    if (file_ == nullptr) return;
    send_pending();
    std::fclose(file_);
  }
  void write(const char* data, std::size_t size) override {
    if (size > kPendingCapacity - used_) {
      send_pending();
      if (size >= kPendingCapacity) {
        send(data, size);
        return;
      }
    }
    std::memcpy(pending_.get() + used_, data, size);
    used_ += size;
  }
  bool close(int& error) override {
    send_pending();
    std::FILE* file = file_;
    file_ = nullptr;
    const int closed = std::fclose(file);
    if (error_ == 0 && closed != 0) error_ = errno;
    if (error_ == 0) return true;
    error = error_;
    return false;
  }

 private:
  static constexpr std::size_t kPendingCapacity = 1 << 18;

  void send(const char* data, std::size_t size) {
    if (size != 0 && std::fwrite(data, 1, size, file_) != size && error_ == 0) error_ = errno;
  }
  void send_pending() {
    send(pending_.get(), used_);
    used_ = 0;
  }

  std::FILE* file_;
  std::unique_ptr<char[]> pending_;  // not zero-filled: only the used part is ever read
  std::size_t used_ = 0;
  int error_ = 0;
};

// Standard output is shared by the progress lines and, with "-o -", the RTF
// text; the first write to it that fails is remembered.
class StandardOutput {
 public:
  void write(const char* data, std::size_t size) {
    if (size != 0 && std::fwrite(data, 1, size, stdout) != size) remember(errno);
  }
  void flush() {
    if (std::fflush(stdout) != 0) remember(errno);
  }
  bool healthy(int& error) {
    flush();
    if (error_ == 0 && std::ferror(stdout)) error_ = EIO;
    if (error_ == 0) return true;
    error = error_;
    return false;
  }

 private:
  void remember(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
  }
  int error_ = 0;
};

class StdoutSink : public OutputSink {
 public:
  explicit StdoutSink(StandardOutput& out) : out_(out) {}
  void write(const char* data, std::size_t size) override { out_.write(data, size); }
  bool close(int& error) override { return out_.healthy(error); }

 private:
  StandardOutput& out_;
};

class FileInput : public InputStream {
 public:
  explicit FileInput(int fd) : fd_(fd) {}
  ~FileInput() override { ::close(fd_); }
  long read(char* data, std::size_t size, int& error) override {
    for (;;) {
      const ssize_t got = ::read(fd_, data, size);
      if (got >= 0) return static_cast<long>(got);
      if (errno != EINTR) {
        error = errno;
        return -1;
      }
    }
  }

 private:
  int fd_;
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
    status.is_regular = S_ISREG(info.st_mode);
    return true;
  }

  bool read_file(const std::string& path, long long max_size, SourceText& text,
                 int& error) override {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
      error = errno;
      return false;
    }
    // The status gives a first size; a pipe or a /proc file says 0 and is read on.
    struct stat info {};
    std::size_t capacity = 1 << 16;
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= max_size) {
      capacity = static_cast<std::size_t>(info.st_size) + 1;
    }
    text.set_size(0);
    text.reserve(capacity);
    int failure = 0;
    std::size_t total = 0;
    for (;;) {
      ssize_t got = ::read(fd, text.data() + total, text.capacity() - total);
      if (got < 0) {
        if (errno == EINTR) continue;
        failure = errno;
        break;
      }
      if (got == 0) break;
      total += static_cast<std::size_t>(got);
      text.set_size(total);
      if (static_cast<long long>(total) > max_size) {
        failure = EFBIG;
        break;
      }
      // One byte past the limit is enough to know the text is too long.
      if (total == text.capacity()) {
        text.reserve(static_cast<std::size_t>(
            std::min<long long>(static_cast<long long>(text.capacity()) * 2, max_size + 1)));
      }
    }
    ::close(fd);
    if (failure != 0) {
      error = failure;
      text.release();
      return false;
    }
    return true;
  }

  std::unique_ptr<OutputSink> create_file(const std::string& path, int& error) override {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      error = errno;
      return nullptr;
    }
    return std::make_unique<FileSink>(file);
  }

  std::unique_ptr<OutputSink> create_temporary_file(const std::string& target, std::string& path,
                                                    int& error) override {
    std::string name = target + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
      error = errno;
      return nullptr;
    }
    // mkstemp makes the file private; the file it becomes gets the mode a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      error = errno;
      ::close(fd);
      ::unlink(name.c_str());
      return nullptr;
    }
    path = name;
    return std::make_unique<FileSink>(file);
  }
  bool rename_file(const std::string& from, const std::string& to, int& error) override {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
  }
  void remove_file(const std::string& path) override { ::unlink(path.c_str()); }
  std::unique_ptr<InputStream> open_file(const std::string& path, int& error) override {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
      error = errno;
      return nullptr;
    }
    return std::make_unique<FileInput>(fd);
  }
  bool create_temporary_folder(const std::string& target, std::string& path, int& error) override {
    std::string name = target + ".XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) {
      error = errno;
      return false;
    }
    // mkdtemp makes the folder private; the folder it becomes gets the mode a new folder gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(name.c_str(), 0777 & ~mask);
    path = name;
    return true;
  }
  void remove_folder(const std::string& path) override {
    if (DIR* folder = ::opendir(path.c_str())) {
      while (const struct dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") ::unlink((path + "/").append(name).c_str());
      }
      ::closedir(folder);
    }
    ::rmdir(path.c_str());
  }

  OutputSink& standard_output() override { return stdout_sink_; }
  void write_stdout(std::string_view text) override { stdout_.write(text.data(), text.size()); }
  void flush_stdout() override { stdout_.flush(); }
  bool stdout_healthy(int& error) override { return stdout_.healthy(error); }
  void write_stderr(std::string_view text) override {
    stdout_.flush();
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
  StandardOutput stdout_;
  StdoutSink stdout_sink_{stdout_};
};

}  // namespace

std::unique_ptr<Platform> make_posix_platform() { return std::make_unique<PosixPlatform>(); }
