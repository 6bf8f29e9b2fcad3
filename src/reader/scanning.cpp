/*
 * Reads arguments out of the source for command handlers, tidies the strings they get, and decides
 * whether generated text can be printed without being read. The scanning functions share the
 * position, length and line number in cv.input: they start at the position, move it, and add the
 * newlines passed to the line number. Code that moves the position some other way has to keep the
 * line number in step itself. For generated text, interpret_as_markup first asks whether printing
 * is allowed now, then whether the bytes would print unchanged, and otherwise has the text
 * interpreted.
 */
#include "reader/scanning.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "converter.h"
#include "reader/text_rules.h"

// Counts in the half-open range from..to, so a newline at to is left for whoever passes it; an
// empty or reversed range gives 0.
static int count_newlines(const char* text, long from, long to) {
  // Arguments seldom hold a newline: one search usually answers.
  int count = 0;
  while (from < to) {
    const void* found = std::memchr(text + from, '\n', static_cast<std::size_t>(to - from));
    if (found == nullptr) break;
    count++;
    from = static_cast<const char*>(found) - text + 1;
  }
  return count;
}

// Positions returned count from the beginning of text, not from start. An empty needle matches at
// start itself, even when that is the end of the text.
static long find_in(const char* text, long len, std::string_view needle, long start) {
  if (start < 0) start = 0;
  if (needle.empty()) return start <= len ? start : -1;
  if (start >= len) return -1;
  if (needle.size() == 1) {
    const void* found = std::memchr(text + start, needle[0], static_cast<std::size_t>(len - start));
    return found == nullptr ? -1 : static_cast<const char*>(found) - text;
  }
  std::string_view haystack(text + start, static_cast<std::size_t>(len - start));
  std::size_t found = haystack.find(needle);
  return found == std::string_view::npos ? -1 : start + static_cast<long>(found);
}

long find_forward(const Converter& cv, std::string_view text, long start) {
  return find_in(cv.input.text, cv.input.len, text, start);
}

void skip_past(Converter& cv, std::string_view text) {
  Input& in = cv.input;
  long found = find_forward(cv, text, in.pos);
  if (found >= 0) {
    // The text itself is passed too, so skipping past "\n" counts that newline.
    long end = found + static_cast<long>(text.size());
    in.line += count_newlines(in.text, in.pos, end);
    in.pos = end;
    return;
  }
  in.line += count_newlines(in.text, in.pos, in.len);
  in.pos = in.len;
  if (text != "\n") {
    report_located_error(cv, "Expected `%.*s'", static_cast<int>(text.size()), text.data());
  }
}

long read_up_to(Converter& cv, std::string_view text, std::string& out) {
  Input& in = cv.input;
  long found = find_forward(cv, text, in.pos);
  long p = found >= 0 ? found : in.len;
  out.assign(in.text + in.pos, static_cast<std::size_t>(std::max(0L, p - in.pos)));
  // With "abc@end" read from 0 up to "@end", p is 3 and the target 6, the "d". When nothing is
  // found p is the length, and the minimum keeps the target from going past it.
  long target = std::min(in.len, p + static_cast<long>(text.size()) - 1);
  // An empty text would put the target one byte before the position; reading must not move
  // backwards.
  target = std::max(target, in.pos);
  in.line += count_newlines(in.text, in.pos, target);
  in.pos = target;
  return p;
}

long read_up_to_in_line(Converter& cv, std::string_view text, std::string& out) {
  Input& in = cv.input;
  long line_end = find_forward(cv, "\n", in.pos);
  if (line_end < 0) line_end = in.len;
  if (text.size() == 1) {
    // One byte searched for within the line: no newline is passed, none counted.
    long p = find_in(in.text, line_end, text, in.pos);
    if (p < 0) p = line_end;
    out.assign(in.text + in.pos, static_cast<std::size_t>(std::max(0L, p - in.pos)));
    in.pos = std::max(p, in.pos);
    return p;
  }
  long real_len = in.len;
  // Shortening the source for a moment makes read_up_to take the line's end for the end of input,
  // so a failed search stops there and returns that position. The real length must be put back
  // before anything else reads.
  in.len = line_end;
  long p = read_up_to(cv, text, out);
  in.len = real_len;
  return p;
}

static bool is_blank_or_newline(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void read_line_argument(Converter& cv, std::string& out) {
  Input& in = cv.input;
  // Past this test the remaining length is positive; a negative one would turn into a huge size in
  // the search below.
  if (in.pos >= in.len) {
    out.clear();
    return;
  }
  // The line's end, then only the trimmed part copied: no newline lies
  // before the end, so the line number stays.
  const char* start = in.text + in.pos;
  const void* newline = std::memchr(start, '\n', static_cast<std::size_t>(in.len - in.pos));
  const char* end = newline != nullptr ? static_cast<const char*>(newline) : in.text + in.len;
  // Set before trimming, which moves end back over trailing blanks.
  in.pos = end - in.text;
  while (start < end && is_blank_or_newline(*start)) start++;
  while (end > start && is_blank_or_newline(end[-1])) end--;
  out.assign(start, static_cast<std::size_t>(end - start));
  if (in.pos < in.len && in.text[in.pos] == '\n') {
    in.line++;
    in.pos++;
  }
}

// The bytes a balanced read up to a comma must look at; it passes all others.
constexpr std::array<bool, 256> kBalancedCommaStops = [] {
  std::array<bool, 256> stops{};
  for (unsigned char c : std::string_view("{}\n,")) stops[c] = true;
  return stops;
}();

void read_balanced_up_to(Converter& cv, std::string_view text, std::string& out) {
  out.assign(read_balanced_view(cv, text));
}

// The stopping byte is not consumed: "a{b,c}d,e" read up to "," gives "a{b,c}d" and leaves the
// position on the second comma. The view points into the source, so it lasts no longer than that
// storage.
std::string_view read_balanced_view(Converter& cv, std::string_view text) {
  Input& in = cv.input;
  long depth = 0;
  long i = in.pos;
  if (text == ",") {
    // The arguments of a braced command, the usual case, in one pass over the bytes that matter.
    for (; i < in.len; i++) {
      const char c = in.text[i];
      if (!kBalancedCommaStops[static_cast<unsigned char>(c)]) continue;
      if (c == '{') {
        depth++;
      } else if (c == '}') {
        // An unmatched "}" ends the read before i moves on, leaving the brace to be read next.
        if (--depth < 0) break;
      } else if (c == '\n') {
        in.line++;
      } else if (depth == 0) {
        break;
      }
    }
  } else {
    for (; i < in.len; i++) {
      const char c = in.text[i];
      if (c == '{') depth++;
      if (c == '}') depth--;
      if (c == '\n') in.line++;
      if (depth < 0) break;
      // An empty text matches nowhere, so only an unbalanced "}" or the end of the source stops
      // that read.
      if (depth == 0 && !text.empty() &&
          std::string_view(in.text + i, static_cast<std::size_t>(in.len - i)).starts_with(text)) {
        break;
      }
    }
  }
  const std::string_view read(in.text + in.pos, static_cast<std::size_t>(i - in.pos));
  in.pos = i;
  return read;
}

void step_back(Converter& cv) {
  Input& in = cv.input;
  // At the start there is no byte to go back to, and the index below would be -1.
  if (in.pos == 0) return;
  in.pos--;
  if (in.text[in.pos] == '\n') in.line--;
}

namespace {

// How reads_as_typed takes each byte, by the reader's text rules: most print
// as they stand, markup stops it, and a few print as they stand unless paired.
enum TypedClass : unsigned char { TYPED_AS_IS, TYPED_NEVER, TYPED_UNLESS_PAIRED };

constexpr std::array<unsigned char, 256> kTypedClass = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; c++) {
    const char byte = static_cast<char>(c);
    table[static_cast<std::size_t>(c)] =
        is_markup(byte) ? TYPED_NEVER : may_pair(byte) ? TYPED_UNLESS_PAIRED : TYPED_AS_IS;
  }
  return table;
}();

}  // namespace

bool reads_as_typed(std::string_view text) {
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; i++) {
    const unsigned char kind = kTypedClass[static_cast<unsigned char>(text[i])];
    if (kind == TYPED_AS_IS) continue;
    // "a-b" passes, while "a--b" fails at its first hyphen. Fixed-width text keeps such pairs, but
    // refusing them there costs only the shortcut.
    if (kind == TYPED_NEVER || (i + 1 < size && pairs_with(text[i], text[i + 1]))) return false;
  }
  return keeps_its_last_blanks(text);
}

bool may_print_instead_of_reading(const Converter& cv) {
  return !cv.settings.general_steps_only && !cv.input.abandoning_expansion &&
         cv.input.interpret_depth < kMaxExpansionDepth;
}

// Tests nothing itself: the caller must already know that printing is allowed and that the pieces
// read as typed.
void print_as_read(Converter& cv, std::size_t markup_size, std::initializer_list<std::string_view> pieces) {
  count_source_text(cv, markup_size);
  for (std::string_view piece : pieces) put_text_run(cv, piece);
  cv.reader.command_name = "not bye";
}

void interpret_as_markup(Converter& cv, std::string_view text) {
  if (may_print_instead_of_reading(cv) && reads_as_typed(text)) {
    print_as_read(cv, text.size(), {text});
  } else {
    interpret_text(cv, std::string(text));
  }
}

void trim_blanks(std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && is_blank_or_newline(text[first])) first++;
  std::size_t last = text.size();
  while (last > first && is_blank_or_newline(text[last - 1])) last--;
  // The tail goes first, while last is still a valid index; erasing the front would shift it. In a
  // text of blanks alone first reaches the size, and the second erase empties it.
  text.erase(last);
  if (first > 0) text.erase(0, first);
}

bool blanks_collapsed(std::string_view text) {
  const std::size_t size = text.size();
  if (size == 0) return true;
  if (is_blank_or_newline(text[0]) || is_blank_or_newline(text[size - 1])) return false;
  // Both ends are known to be no blanks, so the loop needs only the bytes between them, and text[i
  // + 1] exists. A lone tab fails as well, since collapsing would make it a space.
  for (std::size_t i = 1; i + 1 < size; i++) {
    const char c = text[i];
    if (c == '\t' || c == '\n' || (c == ' ' && text[i + 1] == ' ')) return false;
  }
  return true;
}

void collapse_blanks(std::string& text) {
  if (blanks_collapsed(text)) return;
  trim_blanks(text);
  // In place: the text written never passes the text read.
  const std::size_t size = text.size();
  char* bytes = text.data();
  std::size_t out = 0;
  for (std::size_t i = 0; i < size; i++) {
    if (is_blank_or_newline(bytes[i])) {
      // "a \t\nb" becomes "a b": one space is written, then the rest of the run is skipped.
      bytes[out++] = ' ';
      while (i + 1 < size && is_blank_or_newline(bytes[i + 1])) i++;
    } else {
      bytes[out++] = bytes[i];
    }
  }
  text.resize(out);
}

// Needs a text ending in a zero byte. On false, value is left as it was.
bool parse_leading_int(const char* text, int& value) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
  const char* digits = p;
  if (*digits == '+' || *digits == '-') digits++;
  // Checked here because strtoll gives 0 both for "0" and for no number at all.
  if (*digits < '0' || *digits > '9') return false;
  errno = 0;
  // Starts at p, before the sign, so " -12abc" gives -12. Out-of-range input comes back as the
  // nearest long long limit, which the clamp then brings down to the int limit of the same sign.
  long long number = std::strtoll(p, nullptr, 10);
  value = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
  return true;
}
