/*
 * Formats messages, counts errors against the limit and writes the result to standard error. The
 * error reporters call count_error before they print, so the error that passes the limit throws
 * GaveUp and its own text is never written; warnings skip the count. Located errors and warnings
 * take their file name and line from the converter's input state at the time of the call. Running
 * out of memory has a path of its own, which uses neither the platform object nor exceptions.
 */
#include "driver/diagnostics.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "converter.h"

std::string format_text_v(const char* format, va_list args) {
  // Most texts are short: they are printed once into a buffer on the stack,
  // and only a longer one is printed again at its measured length.
  char small[256];
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy, and each return path
  // must end that copy.
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  // A negative length is a formatting failure; it gives an empty string, just as an empty result
  // does.
  if (length <= 0) {
    va_end(again);
    return std::string();
  }
  // The returned length leaves out the terminating null, so 255 characters still fit and 256 take
  // the second pass.
  if (static_cast<std::size_t>(length) < sizeof small) {
    va_end(again);
    return std::string(small, static_cast<std::size_t>(length));
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  // The extra one is for the terminating null, which lands on the null the string already keeps
  // after its last character.
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text_v(format, args);
  va_end(args);
  return text;
}

void count_error(Converter& cv) {
  cv.diagnostics.error_count++;
  int limit = cv.settings.error_limit;
  // A limit of 3 lets three errors through and gives up on the fourth; 0 means no limit.
  if (limit != 0 && cv.diagnostics.error_count > limit) {
    cv.platform.write_stderr("Too many errors!  Gave up.\n");
    throw GaveUp{};
  }
}

void report_error(Converter& cv, const char* format, ...) {
  count_error(cv);
  va_list args;
  va_start(args, format);
  std::string message = format_text_v(format, args);
  va_end(args);
  message += '\n';
  cv.platform.write_stderr(message);
}

// A message whose own format ends in a period gets no second one.
static const char* message_end(const char* format) {
  std::string_view text(format);
  return !text.empty() && text.back() == '.' ? "\n" : ".\n";
}

static std::string location_prefix(const Converter& cv, const char* kind) {
  return format_text("%s:%d: %s", cv.input.file_name.c_str(), cv.input.line, kind);
}

void report_located_error(Converter& cv, const char* format, ...) {
  count_error(cv);
  va_list args;
  va_start(args, format);
  std::string message = location_prefix(cv, "") + format_text_v(format, args) + message_end(format);
  va_end(args);
  cv.platform.write_stderr(message);
}

void report_warning(Converter& cv, const char* format, ...) {
  if (!cv.settings.warnings_enabled) return;
  va_list args;
  va_start(args, format);
  std::string message = location_prefix(cv, "Warning: ") + format_text_v(format, args) + message_end(format);
  va_end(args);
  cv.platform.write_stderr(message);
}

void report_system_error(Converter& cv, const std::string& name, int error) {
  count_error(cv);
  std::string text = cv.platform.error_text(error);
  cv.platform.write_stderr(name.empty() ? text + "\n" : name + ": " + text + "\n");
}

static Converter* active_converter = nullptr;

void set_active_converter(Converter* cv) { active_converter = cv; }

void memory_exhausted(const char* operation, std::size_t size) {
  // Nothing here may allocate: the message is formatted on the stack and
  // written straight to the standard error descriptor.
  Converter* cv = active_converter;
  // Cleared first, so a second call would find no converter and count nothing.
  active_converter = nullptr;
  if (cv != nullptr) {
    cv->diagnostics.error_count++;
    int limit = cv->settings.error_limit;
    if (limit != 0 && cv->diagnostics.error_count > limit) {
      static const char gave_up[] = "Too many errors!  Gave up.\n";
      ssize_t ignored = ::write(2, gave_up, sizeof gave_up - 1);
      (void)ignored;
      // Ends the process at once with status 1, without running destructors or exit handlers;
      // GaveUp is not thrown here.
      std::_Exit(1);
    }
  }
  char message[128];
  int length = std::snprintf(message, sizeof message,
                             "Virtual memory exhausted in %s ()!  Needed %zu bytes.\n",
                             operation, size);
  if (length > 0) {
    ssize_t ignored = ::write(2, message, static_cast<std::size_t>(length));
    (void)ignored;
  }
  std::abort();
}
