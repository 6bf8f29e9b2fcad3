// The project's files written under temporary names and put in place
// together, so that an older project is replaced whole or not at all: the
// pages go into a new folder that replaces the old one whole (no stale page
// survives), the other files beside their targets, renamed last.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Converter;
class OutputSink;

class StagedProject {
 public:
  // folder: the path of the pages' folder, NAME.html.
  StagedProject(Converter& cv, std::string folder);
  // Removes whatever was written and not put in place (also when the run gives up).
  ~StagedProject();
  StagedProject(const StagedProject&) = delete;
  StagedProject& operator=(const StagedProject&) = delete;

  // Each false return has been reported as a system error.
  bool begin();
  bool add_page(const std::string& name, std::string_view text);
  // A page written a piece at a time: open, write, close.
  bool open_page(const std::string& name);
  void write_page(std::string_view text);
  bool close_page();
  bool add_file(const std::string& path, std::string_view text);
  // A file whose text write gives the sink, a piece at a time.
  bool add_file(const std::string& path, const std::function<void(OutputSink&)>& write);
  bool commit();

 private:
  Converter& cv_;
  std::string folder_;
  std::string staged_folder_;
  std::unique_ptr<OutputSink> page_;
  std::string page_name_;
  std::vector<std::pair<std::string, std::string>> staged_files_;  // temporary, target
};
