// The few system services the converter needs, behind an interface so that
// tests and the fuzzer run whole conversions on an in-memory file system.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "source_text.h"

// Where RTF text goes: an output file or standard output.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void write(const char* data, std::size_t size) = 0;
  // Finishes the file. Returns false (and sets the error number) on failure.
  virtual bool close(int& error) = 0;
};

// A file read from its start in pieces, so that a large one is never held whole.
class InputStream {
 public:
  virtual ~InputStream() = default;
  // Reads up to size bytes into data: the number read, 0 at the end, -1 on
  // failure with the error number set.
  virtual long read(char* data, std::size_t size, int& error) = 0;
};

struct FileStatus {
  long long size = 0;
  bool is_directory = false;
  bool is_regular = true;  // false for a FIFO, a device, a socket or a terminal
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The status of a path (stat). On failure returns false and sets error.
  virtual bool file_status(const std::string& path, FileStatus& status, int& error) = 0;
  // Reads a file to its end, whatever its status says its size is (a pipe, a
  // /proc file). A text longer than max_size fails with EFBIG; on any failure
  // returns false and sets error.
  virtual bool read_file(const std::string& path, long long max_size, SourceText& text,
                         int& error) = 0;
  // Creates or truncates a file for binary writing; null and error set on failure.
  virtual std::unique_ptr<OutputSink> create_file(const std::string& path, int& error) = 0;
  // Creates a new file of its own beside target (in its directory), named in
  // path, for binary writing; null and error set on failure.
  virtual std::unique_ptr<OutputSink> create_temporary_file(const std::string& target, std::string& path,
                                                            int& error) = 0;
  // Gives a file a new name, replacing any file of that name at once.
  virtual bool rename_file(const std::string& from, const std::string& to, int& error) = 0;
  virtual void remove_file(const std::string& path) = 0;
  // Opens a file for reading in pieces; null and error set on failure.
  virtual std::unique_ptr<InputStream> open_file(const std::string& path, int& error) = 0;
  // Creates a new, empty folder of its own beside target, named in path; false
  // and error set on failure. rename_file moves a folder too, and onto an
  // empty folder.
  virtual bool create_temporary_folder(const std::string& target, std::string& path, int& error) = 0;
  // Removes a folder that holds only plain files, with those files.
  virtual void remove_folder(const std::string& path) = 0;

  virtual OutputSink& standard_output() = 0;
  virtual void write_stdout(std::string_view text) = 0;
  virtual void flush_stdout() = 0;
  // Flushes standard output; false, with the error of the first write to it
  // that failed, once any has.
  virtual bool stdout_healthy(int& error) = 0;
  virtual void write_stderr(std::string_view text) = 0;

  // An environment variable, or nullopt when it is unset.
  virtual std::optional<std::string> environment(const char* name) = 0;
  // The home directory of a user from the user database, or nullopt.
  virtual std::optional<std::string> user_home(const std::string& user) = 0;
  // The home directory of the user running the program, from the user database.
  virtual std::optional<std::string> current_user_home() = 0;
  // The calendar time now, broken down in local time.
  virtual std::tm local_time_now() = 0;
  // The system's text for an error number.
  virtual std::string error_text(int error) = 0;
};

// The real platform: POSIX calls and the C library's streams.
std::unique_ptr<Platform> make_posix_platform();
