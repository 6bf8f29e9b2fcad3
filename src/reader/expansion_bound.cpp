/*
 * Keeps the running counts for the current input and turns a passed bound into a located error
 * followed by a ReadingStopped exception.
 */
#include "reader/expansion_bound.h"

#include <algorithm>

#include "converter.h"

void note_file_read(Converter& cv, const std::string& path, std::size_t size) {
  ExpansionBound& bound = cv.input.bound;
  if (bound.files.insert(path).second) bound.file_bytes += static_cast<long long>(size);
}

static void count_within_bound(Converter& cv, long long& count, std::size_t size) {
  ExpansionBound& bound = cv.input.bound;
  if (!add_within_bound(bound, count, size)) {
    // Once set, add_within_bound accepts every further size, so the output that finishes the file
    // is still counted but cannot report or throw here again.
    bound.stopped = true;
    report_located_error(cv, "Text expands beyond %lld times the size of its files; reading stopped",
                         kExpansionFactor);
    throw ReadingStopped{};
  }
}

void count_source_text(Converter& cv, std::size_t size) { count_within_bound(cv, cv.input.bound.text_pushed, size); }

void count_rtf_written(Converter& cv, std::size_t size) { count_within_bound(cv, cv.input.bound.rtf_written, size); }

void reset_expansion_bound(Converter& cv) { cv.input.bound = ExpansionBound{}; }
