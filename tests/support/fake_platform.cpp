/*
 * Stands in for the file system, streams, clock and environment with plain containers that a test
 * fills beforehand and examines afterwards. Input comes from files, while whatever is created goes
 * to outputs, through sinks that append straight into the map entry. Sets of paths choose which
 * calls fail and with which errno value. Temporary files and folders begin under a numbered name
 * and reach their target through rename_file, which moves the entries to new keys.
 */
#include "fake_platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace {

// Paths are compared as written, except that a leading "./" is the same file.
std::string normal(const std::string& path) {
  // "././a" becomes "a", while "a/./b" and a plain "." stay as they are.
  std::string p = path;
  while (p.starts_with("./")) p.erase(0, 2);
  return p;
}

// Holds a reference to a map entry. Adding other entries leaves it valid, but the entry must not
// be erased or renamed before the last write.
class MapSink : public OutputSink {
 public:
  MapSink(std::string& target, bool full) : target_(target), full_(full) {}
  void write(const char* data, std::size_t size) override {
    // A full file drops the bytes silently; the failure shows only when close returns false.
    if (!full_) target_.append(data, size);
  }
  bool close(int& error) override {
    if (full_) error = ENOSPC;
    return !full_;
  }

 private:
  std::string& target_;
  bool full_;
};

class StringInput : public InputStream {
 public:
  StringInput(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
  long read(char* data, std::size_t size, int&) override {
    // Ten bytes with a piece of 4 arrive as 4, 4, 2 and then 0, which marks the end.
    const std::size_t n = std::min({size, piece_, text_.size() - at_});
    std::memcpy(data, text_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// The outputs that lie inside folder, by their paths.
std::vector<std::string> outputs_inside(const std::map<std::string, std::string>& outputs, const std::string& folder) {
  std::vector<std::string> inside;
  // The slash keeps "ab/x" out of folder "a". Sorted keys put all paths with this prefix side by
  // side, so the loop can stop at the first mismatch.
  const std::string prefix = folder + "/";
  for (auto it = outputs.lower_bound(prefix); it != outputs.end() && it->first.starts_with(prefix); ++it) {
    inside.push_back(it->first);
  }
  return inside;
}

}  // namespace

class FakePlatform::StdoutSink : public OutputSink {
 public:
  explicit StdoutSink(std::string& out) : out_(out) {}
  void write(const char* data, std::size_t size) override { out_.append(data, size); }
  bool close(int&) override { return true; }

 private:
  std::string& out_;
};

// The sink refers to out, which is declared before it and so already exists here. Months count
// from 0 and years from 1900, hence 2 for March and 95 for 1995.
FakePlatform::FakePlatform() : stdout_sink_(std::make_unique<StdoutSink>(out)) {
  now.tm_mday = 5;
  now.tm_mon = 2;
  now.tm_year = 95;
}

bool FakePlatform::file_status(const std::string& path, FileStatus& status, int& error) {
  std::string p = normal(path);
  // Both spellings are tried, since a test may have entered the path with its "./". A path that is
  // also in files counts as a directory.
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
  // Only the reported size becomes 0; read_file still delivers the full contents.
  const bool sizeless = sizeless_files.count(p) != 0 || sizeless_files.count(path) != 0;
  status.size = sizeless ? 0 : static_cast<long long>(found->second.size());
  status.is_directory = false;
  status.is_regular = special_files.count(p) == 0 && special_files.count(path) == 0;
  return true;
}

bool FakePlatform::read_file(const std::string& path, long long max_size, SourceText& text, int& error) {
  std::string p = normal(path);
  // Recorded before any check, as the caller spelled it, so failed attempts appear too.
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
  // A file of exactly max_size bytes is accepted; one byte more is refused.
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
  // Only the immediate parent is checked: "out/a.rtf" needs "out" in directories. A bare name or
  // one directly under the root needs nothing.
  if (slash != std::string::npos && slash != 0 && directories.count(p.substr(0, slash)) == 0) {
    error = ENOENT;
    return nullptr;
  }
  // An existing output is emptied, and the entry exists even if nothing is ever written.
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
  // The number rises even if creation then fails, and folders share the counter. The first one for
  // "doc.rtf" is "doc.rtf.tmp1".
  std::string name = target + ".tmp" + std::to_string(++temporary_count);
  std::unique_ptr<OutputSink> sink = create_file(name, error);
  if (sink) {
    // The caller gets the normalized name, the same key that outputs uses, and only on success.
    path = normal(name);
    temporaries.insert(path);
  }
  return sink;
}

bool FakePlatform::rename_file(const std::string& from, const std::string& to, int& error) {
  const std::string source = normal(from), target = normal(to);
  // A folder has no entry of its own in outputs, so moving one means giving each path beneath it a
  // new key. Every refusal comes before the first change, so a failed rename leaves all as it was.
  if (directories.count(source) != 0) {
    if (unrenamable.count(target) != 0) {
      error = EACCES;
      return false;
    }
    if (outputs.count(target) != 0 || files.count(target) != 0) {
      error = ENOTDIR;
      return false;
    }
    // An existing target folder may be replaced only while no output lies in it.
    if (directories.count(target) != 0 && !outputs_inside(outputs, target).empty()) {
      error = ENOTEMPTY;
      return false;
    }
    // The list holds copies of the paths, so entries can be erased during the loop. From
    // "doc.tmp1" to "doc", the path "doc.tmp1/a.rtf" keeps its tail "/a.rtf" and becomes
    // "doc/a.rtf".
    for (const std::string& path : outputs_inside(outputs, source)) {
      outputs[target + path.substr(source.size())] = std::move(outputs[path]);
      outputs.erase(path);
    }
    directories.erase(source);
    directories.insert(target);
    return true;
  }
  if (unrenamable.count(target) != 0 || directories.count(target) != 0) {
    error = unrenamable.count(target) != 0 ? EACCES : EISDIR;
    return false;
  }
  auto found = outputs.find(source);
  if (found == outputs.end()) {
    error = ENOENT;
    return false;
  }
  // Taken out before the erase, so renaming a file onto itself keeps its contents.
  std::string contents = std::move(found->second);
  outputs.erase(found);
  outputs[target] = std::move(contents);
  return true;
}

// Touches outputs alone, never the input files; an unknown path is ignored.
void FakePlatform::remove_file(const std::string& path) { outputs.erase(normal(path)); }

std::unique_ptr<InputStream> FakePlatform::open_file(const std::string& path, int& error) {
  const std::string p = normal(path);
  // The stream owns a copy of the text, so a later rename or removal does not disturb it.
  if (auto found = outputs.find(p); found != outputs.end()) return std::make_unique<StringInput>(found->second, read_piece);
  if (auto found = files.find(p); found != files.end()) return std::make_unique<StringInput>(found->second, read_piece);
  error = directories.count(p) != 0 ? EISDIR : ENOENT;
  return nullptr;
}

bool FakePlatform::create_temporary_folder(const std::string& target, std::string& path, int& error) {
  if (unwritable.count(normal(target)) != 0) {
    error = EACCES;
    return false;
  }
  path = normal(target) + ".tmp" + std::to_string(++temporary_count);
  directories.insert(path);
  temporaries.insert(path);
  return true;
}

void FakePlatform::remove_folder(const std::string& path) {
  const std::string p = normal(path);
  // Contents go along with the folder, so it need not be empty.
  for (const std::string& inside : outputs_inside(outputs, p)) outputs.erase(inside);
  directories.erase(p);
}

OutputSink& FakePlatform::standard_output() { return *stdout_sink_; }

bool FakePlatform::stdout_healthy(int& error) {
  if (stdout_error != 0) error = stdout_error;
  return stdout_error == 0;
}

std::optional<std::string> FakePlatform::environment(const char* name) {
  auto found = env.find(name);
  // A variable set to an empty string is still returned; only a missing one gives nullopt.
  if (found == env.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> FakePlatform::user_home(const std::string& user) {
  auto found = homes.find(user);
  if (found == homes.end()) return std::nullopt;
  return found->second;
}

std::string FakePlatform::error_text(int error) { return std::strerror(error); }
