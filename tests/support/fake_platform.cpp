/*
 * Answers the converter's file, stream and environment requests from maps and strings that a test
 * can fill and inspect. Reads come from files, while created files go to outputs through sinks
 * that append to the map's own strings. A temporary file is an ordinary output until rename_file
 * moves its contents to the target. Membership in the sets of paths decides which operation fails
 * and with which errno value.
 */
#include "fake_platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Paths are compared as written, except that a leading "./" is the same file.
std::string normal(const std::string& path) {
  std::string p = path;
  while (p.starts_with("./")) p.erase(0, 2);
  return p;
}

// Holds a reference into the outputs map. Adding other entries leaves it valid, but removing or
// renaming the file ends it, so close and drop the sink first.
class MapSink : public OutputSink {
 public:
  MapSink(std::string& target, bool full) : target_(target), full_(full) {}
  void write(const char* data, std::size_t size) override {
    if (!full_) target_.append(data, size);
  }
  bool close(int& error) override {
    // A full file drops each write silently and reports the failure only here, so a caller that
    // ignores close misses it.
    if (full_) error = ENOSPC;
    return !full_;
  }

 private:
  std::string& target_;
  bool full_;
};

}  // namespace

class FakePlatform::StdoutSink : public OutputSink {
 public:
  explicit StdoutSink(std::string& out) : out_(out) {}
  void write(const char* data, std::size_t size) override { out_.append(data, size); }
  bool close(int&) override { return true; }

 private:
  std::string& out_;
};

// The sink refers to out, which is declared earlier and so already exists. Months count from 0 and
// years from 1900, so 2 and 95 mean March 1995.
FakePlatform::FakePlatform() : stdout_sink_(std::make_unique<StdoutSink>(out)) {
  now.tm_mday = 5;
  now.tm_mon = 2;
  now.tm_year = 95;
}

bool FakePlatform::file_status(const std::string& path, FileStatus& status, int& error) {
  std::string p = normal(path);
  // Both spellings are looked up, since a test may have entered the path with its "./".
  // Directories win over files of the same name.
  if (directories.count(p) != 0 || directories.count(path) != 0) {
    status.size = 4096;
    status.is_directory = true;
    return true;
  }
  auto found = files.find(p);
  if (found == files.end()) found = files.find(path);
  if (found == files.end()) {
    error = ENOENT;
    return false;
  }
  // Only the status hides the size; read_file still delivers the full contents.
  const bool sizeless = sizeless_files.count(p) != 0 || sizeless_files.count(path) != 0;
  status.size = sizeless ? 0 : static_cast<long long>(found->second.size());
  status.is_directory = false;
  status.is_regular = special_files.count(p) == 0 && special_files.count(path) == 0;
  return true;
}

bool FakePlatform::read_file(const std::string& path, long long max_size, SourceText& text, int& error) {
  std::string p = normal(path);
  // Recorded as written and before any check, so failed reads are listed too.
  reads.push_back(path);
  if (directories.count(p) != 0 || directories.count(path) != 0) {
    error = EISDIR;
    return false;
  }
  auto found = files.find(p);
  if (found == files.end()) found = files.find(path);
  if (found == files.end()) {
    error = ENOENT;
    return false;
  }
  // A file of exactly max_size bytes is still read.
  if (static_cast<long long>(found->second.size()) > max_size) {
    error = EFBIG;
    return false;
  }
  text.assign(found->second);
  return true;
}

std::unique_ptr<OutputSink> FakePlatform::create_file(const std::string& path, int& error) {
  std::string p = normal(path);
  if (p.empty()) {  // as the system's open refuses an empty name
    error = ENOENT;
    return nullptr;
  }
  if (unwritable.count(p) != 0 || directories.count(p) != 0) {
    error = unwritable.count(p) != 0 ? EACCES : EISDIR;
    return nullptr;
  }
  std::size_t slash = p.rfind('/');
  // The parent must be listed as a directory: "a/b.rtf" needs "a", while "b.rtf" and "/b.rtf" need
  // nothing.
  if (slash != std::string::npos && slash != 0 && directories.count(p.substr(0, slash)) == 0) {
    error = ENOENT;
    return nullptr;
  }
  // Creating empties an existing file at once, and the entry exists even if nothing is ever
  // written.
  outputs[p].clear();
  return std::make_unique<MapSink>(outputs[p], full_files.count(p) != 0);
}

std::unique_ptr<OutputSink> FakePlatform::create_temporary_file(const std::string& target, std::string& path,
                                                              int& error) {
  // A target that cannot be created stands for a directory that cannot be written.
  if (unwritable.count(normal(target)) != 0) {
    error = EACCES;
    return nullptr;
  }
  // The number keeps names apart, as in "doc.rtf.tmp1". Going through create_file applies its
  // checks to the temporary name as well.
  std::string name = target + ".tmp" + std::to_string(++temporary_count);
  std::unique_ptr<OutputSink> sink = create_file(name, error);
  if (sink) {
    path = normal(name);
    temporaries.insert(path);
  }
  return sink;
}

bool FakePlatform::rename_file(const std::string& from, const std::string& to, int& error) {
  const std::string source = normal(from), target = normal(to);
  if (unrenamable.count(target) != 0 || directories.count(target) != 0) {
    error = unrenamable.count(target) != 0 ? EACCES : EISDIR;
    return false;
  }
  auto found = outputs.find(source);
  if (found == outputs.end()) {
    error = ENOENT;
    return false;
  }
  // The contents are taken out before the erase and stored after it, so renaming a file onto
  // itself keeps them.
  std::string contents = std::move(found->second);
  outputs.erase(found);
  outputs[target] = std::move(contents);
  return true;
}

void FakePlatform::remove_file(const std::string& path) { outputs.erase(normal(path)); }

OutputSink& FakePlatform::standard_output() { return *stdout_sink_; }

bool FakePlatform::stdout_healthy(int& error) {
  if (stdout_error != 0) error = stdout_error;
  return stdout_error == 0;
}

std::optional<std::string> FakePlatform::environment(const char* name) {
  auto found = env.find(name);
  if (found == env.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> FakePlatform::user_home(const std::string& user) {
  auto found = homes.find(user);
  if (found == homes.end()) return std::nullopt;
  return found->second;
}

// The text is copied into a string at once, because a later strerror call may overwrite its
// buffer.
std::string FakePlatform::error_text(int error) { return std::strerror(error); }
