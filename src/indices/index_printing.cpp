#include "indices/index_printing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "converter.h"
#include "indices/plain_entry_text.h"
#include "nodes/cross_references.h"
#include "output/paragraph_buffer.h"
#include "output/paragraph_format.h"
#include "reader/input_sources.h"
#include "reader/macros.h"
#include "reader/reader.h"
#include "reader/scanning.h"

namespace {

constexpr std::array<unsigned char, 256> kFoldedBytes = [] {
  std::array<unsigned char, 256> table{};
  for (int byte = 0; byte < 256; byte++) {
    table[static_cast<std::size_t>(byte)] =
        static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
  }
  return table;
}();

}  // namespace

// The line's markup read as any generated text is.
[[gnu::noinline]] static void read_entry_text(Converter& cv, const IndexEntry& entry) {
  // Built as strings, not formatted: a text may hold any byte, a zero too.
  std::string markup(entry.code_font ? "* @code{" : "* ");
  markup.append(entry.text).append(entry.code_font ? "}: " : ": ");
  interpret_text(cv, std::move(markup));
}

void write_entry_text(Converter& cv, const IndexEntry& entry) {
  // Most texts read as typed: looked at once, printed as they stand. While an
  // index is printed @code writes nothing, unless a macro takes its place.
  if (!may_print_instead_of_reading(cv) || !reads_as_typed(entry.text) ||
      (entry.code_font && (!cv.indices.index_printing || lookup_macro(cv, "code") != nullptr))) {
    return read_entry_text(cv, entry);
  }
  const std::size_t markup_size = entry.text.size() + std::string_view(entry.code_font ? "* @code{}: " : "* : ").size();
  print_as_read(cv, markup_size, {"* ", entry.text, ": "});
}

static void write_entry_line(Converter& cv, const IndexEntry& entry) {
  write_entry_text(cv, entry);
  emit_raw(cv, "\\tab ");
  if (entry.node_name != nullptr) {
    write_jump_line(cv, *entry.node_name);
  } else {
    // Made before the first node: there is no topic to jump to.
    put_char(cv, '\n');
  }
}

namespace {

// As compare_index_entries, for texts whose first start bytes fold the same.
int compare_folded_from(std::string_view x, std::string_view y, std::size_t start) {
  const std::size_t common = std::min(x.size(), y.size());
  std::size_t i = start;
  // Equal texts are common: eight bytes that are the same fold the same.
  while (i + 8 <= common && std::memcmp(x.data() + i, y.data() + i, 8) == 0) i += 8;
  for (; i < common; i++) {
    const int left = kFoldedBytes[static_cast<unsigned char>(x[i])];
    const int right = kFoldedBytes[static_cast<unsigned char>(y[i])];
    if (left != right) return left - right;
  }
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

// Eight bytes with A to Z made a to z, each byte on its own: a byte below 128
// is raised by 32 when it lies in A..Z, the others stay.
std::uint64_t fold_eight_bytes(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x80 * kOnes;
  // Seven bits per byte: the sums below carry into no other byte.
  const std::uint64_t low = bytes & (0x7F * kOnes);
  const std::uint64_t at_least_a = low + (0x80 - 'A') * kOnes;
  const std::uint64_t above_z = low + (0x80 - 'Z' - 1) * kOnes;
  const std::uint64_t upper = at_least_a & ~above_z & ~bytes & kHighBits;
  return bytes | (upper >> 2);
}

// The first sixteen folded bytes of a text, padded with zero bytes past its
// end, as two numbers that order like the bytes: the first in the highest.
void folded_key(std::string_view text, std::uint64_t& high, std::uint64_t& low) {
  unsigned char bytes[16] = {};
  // An empty view may hold no pointer at all, which memcpy must not be given.
  if (!text.empty()) std::memcpy(bytes, text.data(), std::min(text.size(), sizeof bytes));
  std::uint64_t first, second;
  std::memcpy(&first, bytes, 8);
  std::memcpy(&second, bytes + 8, 8);
  if constexpr (std::endian::native == std::endian::little) {
    first = __builtin_bswap64(first);
    second = __builtin_bswap64(second);
  }
  high = fold_eight_bytes(first);
  low = fold_eight_bytes(second);
}

constexpr std::size_t kKeyBytes = 16;

// An entry as the sort sees it: its plain text and the first sixteen folded
// bytes of that, so that most comparisons look at this record alone.
struct SortRecord {
  std::uint64_t high;
  std::uint64_t low;
  std::string_view plain;
  const IndexEntry* entry;
};

bool sorts_before(const SortRecord& a, const SortRecord& b) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  const std::size_t a_size = a.plain.size(), b_size = b.plain.size();
  // Equal keys: a text that fits in its key is the other's beginning.
  if (a_size != b_size && std::min(a_size, b_size) <= kKeyBytes) return a_size < b_size;
  if (a_size > kKeyBytes) {
    const int order = compare_folded_from(a.plain, b.plain, kKeyBytes);
    if (order != 0) return order < 0;
  }
  return a.entry->sequence < b.entry->sequence;
}

}  // namespace

int compare_index_entries(std::string_view a, std::string_view b) { return compare_folded_from(a, b, 0); }

std::vector<const IndexEntry*> sorted_index_entries(Converter& cv, const EntryList& list) {
  // The plain texts that must be read go into one string, and are seen there
  // once it is whole; an entry that is its own plain text is seen as it is.
  std::string read_texts;
  std::vector<std::size_t> read_ends;
  std::string& plain = cv.indices.keyword_scratch;
  for (const IndexEntry* entry = list.head; entry != nullptr; entry = entry->next) {
    if (entry->is_plain) continue;
    plain_entry_text_by_reading(cv, entry->text, entry->code_font != 0, cv.format.in_fixed_width_font, plain);
    read_texts += plain;
    read_ends.push_back(read_texts.size());
  }
  std::vector<SortRecord> records;
  records.reserve(list.count);
  std::size_t read_index = 0, read_begin = 0;
  for (const IndexEntry* entry = list.head; entry != nullptr; entry = entry->next) {
    SortRecord& record = records.emplace_back(SortRecord{0, 0, entry->text, entry});
    if (!entry->is_plain) {
      const std::size_t read_end = read_ends[read_index++];
      record.plain = std::string_view(read_texts).substr(read_begin, read_end - read_begin);
      read_begin = read_end;
    }
    folded_key(record.plain, record.high, record.low);
  }
  std::sort(records.begin(), records.end(), sorts_before);
  std::vector<const IndexEntry*> entries;
  entries.reserve(records.size());
  for (const SortRecord& record : records) entries.push_back(record.entry);
  return entries;
}

void printindex_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  if (cv.indices.index_printing) {
    // An entry's text that prints an index again would print without end.
    std::string name;
    read_line_argument(cv, name);
    report_located_error(cv, "@printindex inside an index entry");
    return;
  }
  const int saved_fill = cv.output.fill_mode;
  const int saved_suppress_indent = cv.format.suppress_indent;
  end_paragraph(cv);
  std::string name;
  read_line_argument(cv, name);
  const IndexDef* def = lookup_index_def(cv, name);
  if (def == nullptr) {
    report_located_error(cv, "Unknown index name `%s'", name.c_str());
    return;
  }
  // Entries made while the index is printed (an entry's text may make one) wait for the next print.
  const std::vector<const IndexEntry*> entries = sorted_index_entries(cv, index_list_of(cv, *def));

  cv.output.fill_mode = 0;
  cv.format.suppress_indent = 1;
  end_paragraph(cv);
  put_string(cv, "* Menu:\n\n");
  cv.indices.index_printing = true;
  // Each entry's braces open and close within its line: one left open would
  // close after the printing, writing the font change the printing kept out.
  const std::size_t saved_floor = cv.reader.brace_floor;
  for (const IndexEntry* entry : entries) {
    const int saved_line = cv.input.line;
    cv.input.line = entry->line;
    cv.reader.brace_floor = cv.reader.brace_frames.size();
    write_entry_line(cv, *entry);
    close_braces_above(cv, cv.reader.brace_floor);
    cv.reader.brace_floor = saved_floor;
    cv.input.line = saved_line;
    flush_paragraph(cv);
  }
  cv.indices.index_printing = false;
  end_paragraph_tight(cv);
  cv.output.fill_mode = saved_fill;
  cv.format.suppress_indent = saved_suppress_indent;
}
