/*
 * Writes the text to a temporary file and renames it over the target, so a failure leaves an older
 * file whole.
 */
#include "driver/replace_file.h"

#include "converter.h"

bool replace_file(Converter& cv, const std::string& path, std::string_view text) {
  Platform& platform = cv.platform;
  std::string temporary;
  int error = 0;
  std::unique_ptr<OutputSink> sink = platform.create_temporary_file(path, temporary, error);
  if (!sink) {
    report_system_error(cv, path, error);
    return false;
  }
  sink->write(text.data(), text.size());
  const bool closed = sink->close(error);
  sink.reset();
  // A failed close skips the rename and keeps its own error for the report.
  if (!closed || !platform.rename_file(temporary, path, error)) {
    platform.remove_file(temporary);
    report_system_error(cv, path, error);
    return false;
  }
  return true;
}
