// Every message about the document or the run goes through these reporters.
#pragma once

#include <cstddef>
#include <string>

struct Converter;

struct Diagnostics {
  int error_count = 0;
  bool stdout_failure_reported = false;
};

// Thrown by count_error once the error limit is passed; caught where the run started.
struct GaveUp {};
// Thrown once a document's text expands past its bound (its message given):
// the run ends as with GaveUp, but the RTF file is finished.
struct ReadingStopped {};

#define TOPICSMITH_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// printf into a growing string: no length limit on formatted text.
std::string format_text(const char* format, ...) TOPICSMITH_PRINTF(1, 2);
std::string format_text_v(const char* format, va_list args) TOPICSMITH_PRINTF(1, 0);

void count_error(Converter& cv);
void report_error(Converter& cv, const char* format, ...) TOPICSMITH_PRINTF(2, 3);
void report_located_error(Converter& cv, const char* format, ...) TOPICSMITH_PRINTF(2, 3);
void report_warning(Converter& cv, const char* format, ...) TOPICSMITH_PRINTF(2, 3);
// "name: system text" for the error number of the failed system call.
void report_system_error(Converter& cv, const std::string& name, int error);

// Out of memory: the message, counted, then abort. Never returns.
[[noreturn]] void memory_exhausted(const char* operation, std::size_t size);

// The converter whose error count a memory failure is charged to, while a run is on.
void set_active_converter(Converter* cv);
