#include "indices/index_printing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "converter.h"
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

// How the reader takes each byte of an entry's text, as far as printing it
// goes: most bytes print as they stand; a hyphen or a quote may pair with the
// next; a brace, an "@" or a newline may do more.
enum EntryByte : unsigned char { ENTRY_AS_IS, ENTRY_STOP, ENTRY_AT, ENTRY_CLOSE, ENTRY_HYPHEN, ENTRY_QUOTE };

constexpr std::array<unsigned char, 256> kEntryBytes = [] {
  std::array<unsigned char, 256> bytes{};
  bytes['{'] = bytes['\n'] = ENTRY_STOP;
  bytes['@'] = ENTRY_AT;
  bytes['}'] = ENTRY_CLOSE;
  bytes['-'] = ENTRY_HYPHEN;
  bytes['`'] = bytes['\''] = ENTRY_QUOTE;
  return bytes;
}();

// What reading "* TEXT: " prints between "* " and ": ", when that is all it
// does: the text's bytes, with the second of a row of hyphens dropped and a
// doubled quote made one '"' outside fixed-width text, as the reader takes
// them. The text may hold @code{...} groups (has_code_groups tells), which
// print their argument and nothing of their own while an index is printed;
// the "@" and the braces keep the argument's bytes from pairing with their
// neighbours. False for a text whose reading could do more: any other
// command, any other brace, a newline. Every blank of the text prints, as a
// byte that is no blank always follows its last one. The printed bytes are
// the text itself when it prints as it stands, else they are made in storage.
bool entry_text_as_read(std::string_view text, bool fixed_width, std::string& storage, std::string_view& printed,
                        bool& has_code_groups) {
  static constexpr std::string_view kCodeOpen = "@code{";
  storage.clear();
  const std::size_t size = text.size();
  std::size_t kept_from = 0;  // bytes from here on print as they stand
  auto keep_up_to = [&](std::size_t end) { storage.append(text.data() + kept_from, end - kept_from); };
  bool in_group = false;
  for (std::size_t i = 0; i < size;) {
    if (kEntryBytes[static_cast<unsigned char>(text[i])] == ENTRY_AS_IS) {
      i++;
      continue;
    }
    switch (kEntryBytes[static_cast<unsigned char>(text[i])]) {
      case ENTRY_AT:
        if (in_group || text.substr(i, kCodeOpen.size()) != kCodeOpen) return false;
        has_code_groups = true;
        keep_up_to(i);
        i += kCodeOpen.size();
        kept_from = i;
        in_group = true;
        break;
      case ENTRY_CLOSE:
        if (!in_group) return false;
        keep_up_to(i);
        kept_from = ++i;
        in_group = false;
        break;
      case ENTRY_HYPHEN: {
        // Any other byte ends a row of hyphens: a row is seen whole here.
        std::size_t row_end = i + 1;
        while (row_end < size && text[row_end] == '-') row_end++;
        if (row_end - i >= 2 && !fixed_width) {
          keep_up_to(i + 1);
          kept_from = i + 2;
        }
        i = row_end;
        break;
      }
      case ENTRY_QUOTE:
        // The byte after the text is ':' or '}', never a quote.
        if (!fixed_width && i + 1 < size && text[i + 1] == text[i]) {
          keep_up_to(i);
          storage.push_back('"');
          kept_from = i += 2;
        } else {
          i++;
        }
        break;
      default:
        return false;
    }
  }
  if (in_group) return false;
  if (kept_from == 0) {
    printed = text;
  } else {
    keep_up_to(size);
    printed = storage;
  }
  return true;
}

}  // namespace

// The line's markup read as any generated text is.
[[gnu::noinline]] static void read_entry_text(Converter& cv, const IndexEntry& entry) {
  // Built as strings, not formatted: a text may hold any byte, a zero too.
  std::string markup(entry.code_font ? "* @code{" : "* ");
  markup.append(entry.text).append(entry.code_font ? "}: " : ": ");
  interpret_text(cv, std::move(markup));
}

void write_entry_text(Converter& cv, const IndexEntry& entry) {
  if (!may_print_instead_of_reading(cv)) return read_entry_text(cv, entry);
  // Most texts read as typed: looked at once, printed as they stand.
  std::string_view printed = entry.text;
  bool has_code_groups = false;
  if (!reads_as_typed(entry.text) &&
      !entry_text_as_read(entry.text, cv.format.in_fixed_width_font != 0, cv.indices.printed_scratch, printed,
                          has_code_groups)) {
    return read_entry_text(cv, entry);
  }
  // While an index is printed @code writes nothing, unless a macro takes the
  // command's place.
  if ((entry.code_font || has_code_groups) && (!cv.indices.index_printing || lookup_macro(cv, "code") != nullptr)) {
    return read_entry_text(cv, entry);
  }
  const std::size_t markup_size = entry.text.size() + std::string_view(entry.code_font ? "* @code{}: " : "* : ").size();
  print_as_read(cv, markup_size, {"* ", printed, ": "});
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

// An entry as the sort sees it: its first sixteen folded bytes and its size,
// so that most comparisons look at this record alone.
struct SortRecord {
  std::uint64_t high;
  std::uint64_t low;
  std::uint64_t size;
  const IndexEntry* entry;
};

bool sorts_before(const SortRecord& a, const SortRecord& b) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  // Equal keys: a text that fits in its key is the other's beginning.
  if (a.size != b.size && std::min(a.size, b.size) <= kKeyBytes) return a.size < b.size;
  if (a.size > kKeyBytes) {
    const int order = compare_folded_from(a.entry->text, b.entry->text, kKeyBytes);
    if (order != 0) return order < 0;
  }
  return a.entry->sequence < b.entry->sequence;
}

}  // namespace

int compare_index_entries(const IndexEntry& a, const IndexEntry& b) { return compare_folded_from(a.text, b.text, 0); }
int compare_index_texts(std::string_view a, std::string_view b) { return compare_folded_from(a, b, 0); }

std::vector<const IndexEntry*> sorted_index_entries(const EntryList& list) {
  std::vector<SortRecord> records;
  records.reserve(list.count);
  for (const IndexEntry* entry = list.head; entry != nullptr; entry = entry->next) {
    SortRecord& record = records.emplace_back();
    folded_key(entry->text, record.high, record.low);
    record.size = entry->text.size();
    record.entry = entry;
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
  const std::vector<const IndexEntry*> entries = sorted_index_entries(index_list_of(cv, *def));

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
