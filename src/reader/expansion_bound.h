// The amplification bound. Markup can make text out of text (values, macros,
// files included again and again) until it is far larger than the files it
// came from. For one input file, the text pushed as sources and the RTF bytes
// written are counted; once either passes a floor it may not exceed a fixed
// multiple of the size of the distinct files read. The counting happens where
// whole texts are pushed or written, never per byte.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

struct Converter;

inline constexpr long long kExpansionFloor = 8LL << 20;
inline constexpr long long kExpansionFactor = 100;

struct ExpansionBound {
  long long text_pushed = 0;  // each file's size each time it is read, each generated text
  long long rtf_written = 0;
  long long file_bytes = 0;   // the total size of the distinct files read
  std::unordered_set<std::string> files;
  bool stopped = false;       // reading has stopped: what follows finishes the file unchecked
};

// How far either count may go.
inline long long expansion_allowance(const ExpansionBound& bound) {
  const long long multiple = kExpansionFactor * bound.file_bytes;
  return multiple > kExpansionFloor ? multiple : kExpansionFloor;
}
// Adds size to count (one of bound's) and is true when that stays within the
// bound, or reading has stopped already; else changes nothing and is false.
inline bool add_within_bound(ExpansionBound& bound, long long& count, std::size_t size) {
  const long long total = count + static_cast<long long>(size);
  if (!bound.stopped && total > expansion_allowance(bound)) return false;
  count = total;
  return true;
}
// A file of this size has been read; only its first reading adds to file_bytes.
void note_file_read(Converter& cv, const std::string& path, std::size_t size);
// Counts a source about to be pushed. Past the bound, reports it at the
// current place and throws ReadingStopped; nothing has been pushed then.
void count_source_text(Converter& cv, std::size_t size);
// Counts RTF bytes about to be written; past the bound as count_source_text.
void count_rtf_written(Converter& cv, std::size_t size);
void reset_expansion_bound(Converter& cv);
