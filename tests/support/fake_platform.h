// An in-memory platform: files in a map, streams captured, a fixed clock.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform.h"

class FakePlatform : public Platform {
 public:
  std::map<std::string, std::string> files;    // path -> contents
  std::set<std::string> directories{"."};      // paths that are directories
  std::map<std::string, std::string> outputs;  // what each created file holds
  std::set<std::string> unwritable;            // paths that cannot be created
  std::set<std::string> special_files;         // of files: FIFOs and devices
  std::vector<std::string> reads;              // every path read_file was asked for
  std::set<std::string> sizeless_files;        // of files: their status says 0 bytes (/proc)
  std::set<std::string> full_files;            // of outputs: writing them fails with ENOSPC
  int stdout_error = 0;                        // when set, writing standard output fails with it
  std::set<std::string> unrenamable;           // rename onto these fails with EACCES
  std::size_t read_piece = 4096;               // the most an open_file stream reads at once
  int temporary_count = 0;
  std::set<std::string> temporaries;  // every temporary file made, by its path
  std::map<std::string, std::string> env;
  std::map<std::string, std::string> homes;    // user -> home directory
  std::string current_home = "/home/self";
  std::string out;  // standard output, RTF sent there included
  std::string err;
  bool keep_err = true;  // false drops what is written to standard error (huge runs of messages)
  std::tm now{};    // 5 March 1995 unless a test changes it

  FakePlatform();

  bool file_status(const std::string& path, FileStatus& status, int& error) override;
  bool read_file(const std::string& path, long long max_size, SourceText& text, int& error) override;
  std::unique_ptr<OutputSink> create_file(const std::string& path, int& error) override;
  // Temporary files are outputs named target + ".tmp" and a number.
  std::unique_ptr<OutputSink> create_temporary_file(const std::string& target, std::string& path,
                                                    int& error) override;
  bool rename_file(const std::string& from, const std::string& to, int& error) override;
  void remove_file(const std::string& path) override;
  // Reads an output first (what the run wrote), else a file.
  std::unique_ptr<InputStream> open_file(const std::string& path, int& error) override;
  // Temporary folders are directories named target + ".tmp" and a number.
  bool create_temporary_folder(const std::string& target, std::string& path, int& error) override;
  void remove_folder(const std::string& path) override;
  OutputSink& standard_output() override;
  void write_stdout(std::string_view text) override { out.append(text); }
  void flush_stdout() override {}
  bool stdout_healthy(int& error) override;
  void write_stderr(std::string_view text) override {
    if (keep_err) err.append(text);
  }
  std::optional<std::string> environment(const char* name) override;
  std::optional<std::string> user_home(const std::string& user) override;
  std::optional<std::string> current_user_home() override { return current_home; }
  std::tm local_time_now() override { return now; }
  std::string error_text(int error) override;

 private:
  class StdoutSink;
  std::unique_ptr<OutputSink> stdout_sink_;
};
