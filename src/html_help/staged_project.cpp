/*
 * Writes pages and single files under temporary names and moves them to their final places only in
 * commit(). Call begin() first, since pages are created in the folder it makes, then add pages and
 * files, then commit(). The destructor removes what is still staged, so a conversion given up
 * before commit() leaves the previous output in place. Errors are reported under the final path,
 * not the temporary one.
 */
#include "html_help/staged_project.h"

#include <cerrno>

#include "converter.h"

StagedProject::StagedProject(Converter& cv, std::string folder) : cv_(cv), folder_(std::move(folder)) {}

StagedProject::~StagedProject() {
  Platform& platform = cv_.platform;
  if (!staged_folder_.empty()) platform.remove_folder(staged_folder_);
  for (const auto& [temporary, target] : staged_files_) platform.remove_file(temporary);
}

bool StagedProject::begin() {
  int error = 0;
  if (!cv_.platform.create_temporary_folder(folder_, staged_folder_, error)) {
    staged_folder_.clear();
    report_system_error(cv_, folder_, error);
    return false;
  }
  return true;
}

bool StagedProject::add_page(const std::string& name, std::string_view text) {
  if (!open_page(name)) return false;
  write_page(text);
  return close_page();
}

bool StagedProject::open_page(const std::string& name) {
  int error = 0;
  page_name_ = name;
  page_ = cv_.platform.create_file(staged_folder_ + "/" + name, error);
  if (page_) return true;
  report_system_error(cv_, folder_ + "/" + name, error);
  return false;
}

// Needs a page that open_page() opened successfully; page_ is null again after close_page().
void StagedProject::write_page(std::string_view text) { page_->write(text.data(), text.size()); }

bool StagedProject::close_page() {
  int error = 0;
  const bool closed = page_->close(error);
  page_.reset();
  if (!closed) report_system_error(cv_, folder_ + "/" + page_name_, error);
  return closed;
}

bool StagedProject::add_file(const std::string& path, std::string_view text) {
  return add_file(path, [text](OutputSink& sink) { sink.write(text.data(), text.size()); });
}

bool StagedProject::add_file(const std::string& path, const std::function<void(OutputSink&)>& write) {
  int error = 0;
  std::string temporary;
  std::unique_ptr<OutputSink> sink = cv_.platform.create_temporary_file(path, temporary, error);
  if (sink) {
    // Recorded before anything is written, so the destructor removes the temporary file if closing
    // it fails.
    staged_files_.emplace_back(temporary, path);
    write(*sink);
    if (sink->close(error)) return true;
  }
  report_system_error(cv_, path, error);
  return false;
}

bool StagedProject::commit() {
  Platform& platform = cv_.platform;
  int error = 0;
  FileStatus status;
  const bool exists = platform.file_status(folder_, status, error);
  if (exists && !status.is_directory) {
    report_system_error(cv_, folder_, ENOTDIR);
    return false;
  }
  // The old folder steps aside into a new empty one, so that it can come back.
  std::string old_folder;
  if (exists) {
    if (!platform.create_temporary_folder(folder_, old_folder, error)) {
      report_system_error(cv_, folder_, error);
      return false;
    }
    if (!platform.rename_file(folder_, old_folder, error)) {
      platform.remove_folder(old_folder);
      report_system_error(cv_, folder_, error);
      return false;
    }
  }
  if (!platform.rename_file(staged_folder_, folder_, error)) {
    if (exists) {
      // A separate error number, so that the report below tells why the new folder could not be
      // moved in, not how moving the old one back went.
      int ignored = 0;
      platform.rename_file(old_folder, folder_, ignored);
    }
    report_system_error(cv_, folder_, error);
    return false;
  }
  // The folder now has its final name, so the destructor must not look for the staged one.
  staged_folder_.clear();
  if (exists) platform.remove_folder(old_folder);
  // The new folder stays from here on. A file that cannot be moved is reported and the loop goes
  // on, so false can mean that the other files are in place.
  bool all = true;
  for (const auto& [temporary, target] : staged_files_) {
    if (!platform.rename_file(temporary, target, error)) {
      platform.remove_file(temporary);
      report_system_error(cv_, target, error);
      all = false;
    }
  }
  staged_files_.clear();
  return all;
}
