#include "reader/expansion_bound.h"

#include <algorithm>

#include "converter.h"

long long expansion_allowance(const ExpansionBound& bound) {
  return std::max(kExpansionFloor, kExpansionFactor * bound.file_bytes);
}

void note_file_read(Converter& cv, const std::string& path, std::size_t size) {
  ExpansionBound& bound = cv.input.bound;
  if (bound.files.insert(path).second) bound.file_bytes += static_cast<long long>(size);
}

static void add_within_bound(Converter& cv, long long& count, std::size_t size) {
  ExpansionBound& bound = cv.input.bound;
  const long long total = count + static_cast<long long>(size);
  if (!bound.stopped && total > expansion_allowance(bound)) {
    bound.stopped = true;
    report_located_error(cv, "Text expands beyond %lld times the size of its files; reading stopped",
                         kExpansionFactor);
    throw ReadingStopped{};
  }
  count = total;
}

void count_source_text(Converter& cv, std::size_t size) { add_within_bound(cv, cv.input.bound.text_pushed, size); }

void count_rtf_written(Converter& cv, std::size_t size) { add_within_bound(cv, cv.input.bound.rtf_written, size); }

void reset_expansion_bound(Converter& cv) { cv.input.bound = ExpansionBound{}; }
