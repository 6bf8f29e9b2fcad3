#include "output/paragraph_buffer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdarg>

#include "converter.h"
#include "output/flush_scan.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Pending brace starts beyond the end of the buffer are brought back to it,
// so that a close handler always finds its argument inside the buffer.
void clamp_brace_starts(Converter& cv, Pos length) {
  BraceStack& frames = cv.reader.brace_frames;
  if (!frames.empty()) frames.clamp(length);
}

void append_escape(ByteBuffer& buffer, unsigned char byte) {
  const char escape[4] = {'\\', '\'', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
  buffer.append(escape, 4);
}

// The columns of the bytes after the last line break, taken from column 0;
// control text and escapes count like text here, but a UTF-8 character, its
// escapes marked, counts one column.
long columns_after(const Converter& cv, std::size_t from) {
  const ByteBuffer& buffer = cv.output.paragraph_buffer;
  const char* const end = buffer.data() + buffer.size();
  long column = 0;
  for (std::size_t i = from; i < buffer.size(); i++) {
    char32_t code = 0;
    if (buffer[i] == '\\' && cv.output.characters_marked) {
      if (const std::size_t size = marked_character_size(buffer.data() + i, end, code)) {
        column++;
        i += size - 1;
        continue;
      }
    }
    column += char_width_at(cv, static_cast<unsigned char>(buffer[i]), column);
  }
  return column;
}

// Breaks the current line at its last space. Returns true when c, the
// character being added, is dropped because the break swallowed it.
bool break_line(Converter& cv, int c, long width) {
  Output& out = cv.output;
  ByteBuffer& buffer = out.paragraph_buffer;
  const Pos length = static_cast<Pos>(buffer.size());
  Pos space = -1;
  for (Pos i = length - 1; i >= out.break_scan_high && i >= 1; i--) {
    if (buffer[i] == '\n') {
      out.break_scan_low = i + 1;
      break;
    }
    if (buffer[i] == ' ') {
      space = i;
      break;
    }
  }
  if (space < 0) {
    out.break_scan_high = length;
    return false;
  }
  Pos first = space;
  while (first > 0 && is_blank(buffer[first - 1])) first--;
  Pos run_end = space;
  while (run_end < length && is_blank(buffer[run_end])) run_end++;
  // The run's first blank stays as the word space; the newline follows it.
  Pos removed = run_end - (first + 1);
  buffer.replace(static_cast<std::size_t>(first + 1), static_cast<std::size_t>(removed), 1, '\n');
  Pos shift = 1 - removed;
  cv.reader.brace_frames.remap_after(
      first, [&](Pos start) { return start >= run_end ? start + shift : first + 1; });
  out.break_scan_low = out.break_scan_high = first + 2;
  // A character being put lies after the break: it moves, and its escapes
  // so far now count as the recount below counts them.
  PendingCharacter& pending = out.pending_character;
  if (pending.start >= run_end) {
    pending.start += shift;
    pending.end += shift;
    pending.counted = 4L * pending.bytes;
  } else {
    pending.start = -1;
  }
  out.out_column = columns_after(cv, static_cast<std::size_t>(first + 2)) + width;
  return run_end == length && (c == ' ' || c == '\t');
}

}  // namespace

Pos paragraph_length(const Converter& cv) { return static_cast<Pos>(cv.output.paragraph_buffer.size()); }

long char_width(const Converter& cv, int c) { return char_width_at(cv, c, cv.output.out_column); }

long char_width_at(const Converter& cv, int c, long column) {
  const long fill = cv.settings.fill_column;
  if (c == '\t') {
    long next = (column + 8) / 8 * 8;
    if (next > fill) next = fill;
    return next - column;
  }
  if (c == '\n') return fill - column;
  if (c < 32) return 2;
  return 1;
}

void para_append_byte(Converter& cv, char byte) { cv.output.paragraph_buffer.push_back(byte); }

void emit_rawf(Converter& cv, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text_v(format, args);
  va_end(args);
  emit_raw(cv, text);
}

void emit_control_word(Converter& cv, std::string_view word, long value) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  ByteBuffer& buffer = cv.output.paragraph_buffer;
  buffer.append(word);
  buffer.append(digits, static_cast<std::size_t>(written.ptr - digits));
}

namespace {

// The bytes RTF text must write as a hex escape.
constexpr std::array<bool, 256> kNeedsEscape = [] {
  std::array<bool, 256> needs{};
  for (int byte = 0x80; byte < 256; byte++) needs[static_cast<std::size_t>(byte)] = true;
  needs['{'] = needs['}'] = needs['\\'] = true;
  return needs;
}();

char* write_escape(char* out, unsigned char byte) {
  out[0] = '\\';
  out[1] = '\'';
  out[2] = kHexDigits[byte >> 4];
  out[3] = kHexDigits[byte & 15];
  return out + 4;
}

// write_escaped from the first byte above 0x7F on: the escapes of a UTF-8
// character are marked, and one the help file's set lacks is reported.
[[gnu::noinline]] char* write_escaped_characters(Converter& cv, std::string_view text, char* out) {
  for (std::size_t i = 0; i < text.size(); i++) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (!kNeedsEscape[byte]) {
      *out++ = text[i];
      continue;
    }
    const Utf8Character character = byte >= 0x80 ? decode_utf8(text.substr(i)) : Utf8Character{};
    if (character.length == 0) {
      out = write_escape(out, byte);
      continue;
    }
    char* const lead = out;
    for (int k = 0; k < character.length; k++) {
      out = write_escape(out, static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]));
    }
    mark_character_escape(lead);
    cv.output.characters_marked = true;
    if (windows_1252_byte(character.code) == 0) report_unmapped_character(cv, character.code);
    i += static_cast<std::size_t>(character.length) - 1;
  }
  return out;
}

// Writes text at out, which has room for four bytes for each of its bytes.
char* write_escaped(Converter& cv, std::string_view text, char* out) {
  for (std::size_t i = 0; i < text.size(); i++) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (!kNeedsEscape[byte]) {
      *out++ = text[i];
    } else if (byte < 0x80) {
      out = write_escape(out, byte);
    } else {
      return write_escaped_characters(cv, text.substr(i), out);
    }
  }
  return out;
}

}  // namespace

void emit_escaped(Converter& cv, std::string_view text) {
  ByteBuffer& buffer = cv.output.paragraph_buffer;
  if (buffer.holds(text.data())) {
    emit_escaped(cv, std::string(text));
    return;
  }
  buffer.keep_written(write_escaped(cv, text, buffer.make_room(4 * text.size())));
}

// A newline ends a line of unfilled text, or becomes a space in filled text,
// and a second one in a row ends the paragraph.
[[gnu::noinline]] static void put_newline(Converter& cv) {
  Output& out = cv.output;
  ParagraphFormat& format = cv.format;
  format.paragraph_restarted = 0;
  if (out.fill_mode == 0) {
    emit_raw(cv, cv.references.menu_depth > 0 || cv.topic.topic_title_pending > 0 ? "\\par\n"
                                                                                  : "\\line\n");
    if (format.flush_right_depth > 0) {
      end_paragraph(cv);
      flush_paragraph(cv);
    }
    out.out_column = 0;
    if (format.suppress_paragraph_format == 0 && format.paragraph_open) {
      out.out_column = format.indent_columns;
    }
    return;
  }
  if (out.last_char == '.' || out.last_char == '?' || out.last_char == '!') {
    para_append_byte(cv, ' ');
    out.out_column++;
    out.last_char = '\n';
  }
  if (out.after_newline) {
    end_paragraph(cv);
    out.pending_spaces = 0;
    return;
  }
  out.after_newline = 1;
  para_append_byte(cv, ' ');
  out.out_column++;
}

// Whether byte, from the input, continues the character being put: it lies
// in the range the character needs next, and nothing was written since.
static bool continues_character(const Output& out, unsigned char byte) {
  const PendingCharacter& pending = out.pending_character;
  return pending.start >= 0 && byte >= pending.low && byte <= pending.high &&
         pending.end == static_cast<Pos>(out.paragraph_buffer.size()) &&
         pending.paragraphs_flushed == out.paragraphs_flushed;
}

// Appends the escape of an input byte above 0x7F, the file's byte. Each such
// byte counts two columns as it comes, as before: until a character is
// complete its bytes may be single bytes of a Windows-1252 or Latin-1 text
// ("\xE9\xBB", an accent and a guillemet, begins a UTF-8 character too). The
// byte that completes a well-formed character gives back all but one column
// and marks its lead's escape for the flush.
static void put_text_byte(Converter& cv, unsigned char byte, bool continues, long width) {
  Output& out = cv.output;
  ByteBuffer& buffer = out.paragraph_buffer;
  PendingCharacter& pending = out.pending_character;
  const Pos at = static_cast<Pos>(buffer.size());
  append_escape(buffer, byte);
  if (continues) {
    pending.code = pending.code << 6 | (byte & 0x3F);
    pending.end = at + 4;
    pending.low = 0x80;
    pending.high = 0xBF;
    pending.bytes++;
    pending.counted += width;
    if (--pending.remaining > 0) return;
    // A cut and a regrowth of the buffer may have left other bytes where the
    // character's escapes were: only escapes are marked.
    const char* const lead = buffer.data() + pending.start;
    bool escapes = pending.start >= 0 && pending.end - pending.start == 4L * pending.bytes;
    for (int i = 0; escapes && i < pending.bytes; i++) escapes = lead[4 * i] == '\\' && lead[4 * i + 1] == '\'';
    if (escapes) {
      mark_character_escape(buffer.begin() + pending.start);
      out.characters_marked = true;
      if (windows_1252_byte(pending.code) == 0) report_unmapped_character(cv, pending.code);
    }
    pending.start = -1;
    return;
  }
  const Utf8Lead lead = utf8_lead(byte);
  if (lead.continuations == 0) {
    pending.start = -1;
    return;
  }
  pending = PendingCharacter{at, at + 4, out.paragraphs_flushed, lead.bits, lead.continuations,
                             lead.low, lead.high, 1, width};
}

// Every step of put_char, for any character in any state.
[[gnu::noinline]] void put_char_in_general(Converter& cv, int c) {
  Output& out = cv.output;
  ParagraphFormat& format = cv.format;

  if (cv.settings.no_headers && cv.references.menu_depth > 0) return;
  if (out.item_text_pending && c != '\n') {
    out.item_text_pending = 0;
    format.restarted_empty = 0;
    if (out.out_column < format.indent_columns) out.out_column = format.indent_columns;
  }
  if (out.non_breaking_depth > 0 && (c == ' ' || c == '\t' || c == '\n')) c = NON_BREAKING_SPACE;
  format.paragraph_restarted = 0;

  if (c == '\n') {
    put_newline(cv);
    return;
  }

  long width = char_width(cv, c);
  if (c == ' ' && out.after_newline && !format.paragraph_open) {
    out.pending_spaces++;
    return;
  }
  if (!format.paragraph_open) {
    open_paragraph(cv);
    out.pending_spaces = 0;
  }

  // The byte that completes a character gives back what its bytes took
  // beyond one column.
  const bool continues = c < 0 && continues_character(out, static_cast<unsigned char>(c & 0xFF));
  if (continues && out.pending_character.remaining == 1) width = 1 - out.pending_character.counted;
  out.out_column += width;
  bool dropped = false;
  if (out.out_column > cv.settings.fill_column && out.fill_mode == 1) {
    dropped = break_line(cv, c, width);
  }
  if (!dropped) {
    ByteBuffer& buffer = out.paragraph_buffer;
    if (c == MARKED_PERIOD || c == MARKED_EXCLAMATION || c == MARKED_QUESTION) {
      buffer.push_back(static_cast<char>(c & 0xFF));
    } else if (c < 0) {
      put_text_byte(cv, static_cast<unsigned char>(c & 0xFF), continues, width);
    } else if (c == '{' || c == '}' || c == '\\' || c > 127) {
      append_escape(buffer, static_cast<unsigned char>(c & 0xFF));
    } else {
      buffer.push_back(static_cast<char>(c));
    }
    out.last_char = c;
  }
  out.after_newline = 0;
  format.restarted_empty = 0;
}

namespace {

// The states in which put_char takes its general steps for every character:
// no paragraph is open (the character opens one), an item's text is pending
// (the character goes on in the item's paragraph), or text is dropped (a menu
// written without headers). Every shortcut for plain text (put_char's,
// put_text_run's and put_plain_run's) asks this: a new state that must turn
// the shortcut off belongs here.
bool plain_text_shortcut_off(const Converter& cv) {
  return !cv.format.paragraph_open || cv.output.item_text_pending ||
         (cv.settings.no_headers && cv.references.menu_depth > 0);
}

}  // namespace

// Most characters are a printable one or a space inside an open paragraph,
// away from the margin: for them the steps come down to appending the byte.
// A space is one only outside a non-breaking region.
void put_char(Converter& cv, int c) {
  Output& out = cv.output;
  if (!plain_text_shortcut_off(cv)) {
    if ((c > ' ' || (c == ' ' && out.non_breaking_depth == 0)) && c < 127 && c != '{' && c != '}' && c != '\\' &&
        (out.fill_mode == 0 || out.out_column < cv.settings.fill_column)) {
      out.paragraph_buffer.push_back(static_cast<char>(c));
      out.out_column++;
      out.last_char = c;
      out.after_newline = 0;
      cv.format.paragraph_restarted = 0;
      cv.format.restarted_empty = 0;
      return;
    }
    // A newline is the other character of every line: its steps are taken
    // without the general ones around them.
    if (c == '\n' && out.non_breaking_depth == 0) {
      put_newline(cv);
      return;
    }
  }
  put_char_in_general(cv, c);
}

namespace {

// The bytes put_char appends as they are when its shortcut applies: one
// table while spaces are plain, one while a non-breaking region turns them
// into another character.
using ShortcutBytes = std::array<bool, 256>;

constexpr ShortcutBytes shortcut_bytes(bool spaces_plain) {
  ShortcutBytes takes{};
  for (int c = ' ' + 1; c < 127; c++) takes[static_cast<std::size_t>(c)] = true;
  takes['{'] = takes['}'] = takes['\\'] = false;
  takes[' '] = spaces_plain;
  return takes;
}

constexpr ShortcutBytes kShortcutBytesSpacesPlain = shortcut_bytes(true);
constexpr ShortcutBytes kShortcutBytesSpacesHeld = shortcut_bytes(false);

// How many bytes, of at most limit, put_char's shortcut would take one by
// one, each taking one column, before a line break or a change of state.
std::size_t shortcut_room(const Converter& cv, std::size_t limit) {
  const Output& out = cv.output;
  if (plain_text_shortcut_off(cv)) return 0;
  if (out.fill_mode == 0) return limit;
  const long room = cv.settings.fill_column - out.out_column;
  return room <= 0 ? 0 : std::min(limit, static_cast<std::size_t>(room));
}

// How many of the bytes from text up to end the shortcut takes. Every byte
// of a plain run is one it takes while spaces are plain: for a plain run only
// the room is measured then.
std::size_t shortcut_prefix(const Converter& cv, const char* text, const char* end, bool plain_run) {
  const std::size_t limit = shortcut_room(cv, static_cast<std::size_t>(end - text));
  if (plain_run && cv.output.non_breaking_depth == 0) return limit;
  const ShortcutBytes& takes =
      cv.output.non_breaking_depth == 0 ? kShortcutBytesSpacesPlain : kShortcutBytesSpacesHeld;
  std::size_t n = 0;
  while (n < limit && takes[static_cast<unsigned char>(text[n])]) n++;
  return n;
}

// Appends n bytes that the shortcut takes, with its bookkeeping done once.
void append_shortcut_bytes(Converter& cv, const char* text, std::size_t n) {
  Output& out = cv.output;
  out.paragraph_buffer.append(text, n);
  out.out_column += static_cast<long>(n);
  out.last_char = static_cast<unsigned char>(text[n - 1]);
  out.after_newline = 0;
  cv.format.paragraph_restarted = 0;
  cv.format.restarted_empty = 0;
}

// The text is appended in one step as far as put_char's shortcut would take
// it byte by byte; the byte that needs more (an escape, a line break, the
// paragraph's opening) goes through put_char, and the text goes on after it.
// Each of its two callers takes it in line, with plain_run a constant.
[[gnu::always_inline]] inline void put_in_steps(Converter& cv, std::string_view text, bool plain_run) {
  const char* next = text.data();
  const char* const end = next + text.size();
  while (next < end) {
    const std::size_t n = shortcut_prefix(cv, next, end, plain_run);
    if (n == 0) {
      put_char(cv, static_cast<signed char>(*next));
      next++;
      continue;
    }
    append_shortcut_bytes(cv, next, n);
    next += n;
  }
}

// Kept out of line, so that put_plain_run's common case stays short.
[[gnu::noinline]] void put_plain_run_in_steps(Converter& cv, std::string_view text) { put_in_steps(cv, text, true); }

}  // namespace

void put_text_run(Converter& cv, std::string_view text) { put_in_steps(cv, text, false); }

// Most runs are a stretch of words that fits before the margin of an open
// paragraph: appended at once, with no steps around them.
void put_plain_run(Converter& cv, std::string_view text) {
  if (cv.output.non_breaking_depth == 0 && !text.empty() && shortcut_room(cv, text.size()) == text.size()) {
    append_shortcut_bytes(cv, text.data(), text.size());
    return;
  }
  put_plain_run_in_steps(cv, text);
}

void put_string(Converter& cv, std::string_view text) { put_text_run(cv, text); }

// put_format for a format of text, "%s" and "%%" only, which the texts put
// in turn print exactly: no formatter and no string of the whole. False,
// with nothing put, for any other format or a null argument.
static bool put_text_format(Converter& cv, const char* format, va_list args) {
  std::array<const char*, 8> texts;
  std::size_t count = 0;
  for (const char* at = format; *at != '\0'; at++) {
    if (*at != '%') continue;
    at++;
    if (*at == '%') continue;
    if (*at != 's' || count == texts.size()) return false;
    texts[count] = va_arg(args, const char*);
    if (texts[count] == nullptr) return false;
    count++;
  }
  std::size_t next = 0;
  const char* run = format;
  for (const char* at = format;; at++) {
    if (*at != '\0' && *at != '%') continue;
    put_text_run(cv, std::string_view(run, static_cast<std::size_t>(at - run)));
    if (*at == '\0') break;
    at++;
    if (*at == '%') {
      run = at;  // the second '%' starts the next run
    } else {
      put_text_run(cv, texts[next++]);
      run = at + 1;
    }
  }
  return true;
}

void put_format(Converter& cv, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list texts;
  va_copy(texts, args);
  const bool put = put_text_format(cv, format, texts);
  va_end(texts);
  if (!put) put_string(cv, format_text_v(format, args));
  va_end(args);
}

void truncate_paragraph(Converter& cv, Pos length) {
  Output& out = cv.output;
  if (length < 0) length = 0;
  if (length >= static_cast<Pos>(out.paragraph_buffer.size())) return;
  out.paragraph_buffer.resize(static_cast<std::size_t>(length));
  clamp_brace_starts(cv, length);
  if (length < out.break_scan_high) {
    if (length >= out.break_scan_low) {
      out.break_scan_high = length;
    } else {
      out.break_scan_low = out.break_scan_high = 1;
    }
  }
}

void paragraph_rewritten(Converter& cv) {
  cv.output.break_scan_low = cv.output.break_scan_high = 1;
  cv.output.pending_character.start = -1;
}

void trim_trailing_blanks(Converter& cv, int n) {
  const ByteBuffer& buffer = cv.output.paragraph_buffer;
  Pos length = static_cast<Pos>(buffer.size());
  if (n < 0) {
    cv.output.out_column = 0;
    while (length > 0 && is_blank(buffer[length - 1])) length--;
  } else {
    while (n > 0 && length > 0 && is_blank(buffer[length - 1])) {
      length--;
      n--;
    }
  }
  truncate_paragraph(cv, length);
}

namespace {

// The paragraph's bytes go out as the flush scan leaves them. They are
// counted against the expansion bound before anything is scanned or written,
// so that past it the buffer is flushed once more as it is. Returns the group
// depth after them.
long write_flushed_paragraph(Converter& cv, ByteBuffer& buffer, long depth) {
  OutputSink* const sink = cv.document.rtf_stream;
  if (sink == nullptr) return scan_flushed_bytes(buffer.begin(), buffer.size(), depth);
  count_rtf_written(cv, buffer.size());
  depth = scan_flushed_bytes(buffer.begin(), buffer.size(), depth);
  sink->write(buffer.data(), buffer.size());
  return depth;
}

}  // namespace

// The paragraph's UTF-8 characters become the help file's bytes.
[[gnu::noinline]] static void convert_paragraph_characters(Output& out) {
  out.paragraph_buffer.resize(convert_marked_characters(out.paragraph_buffer.begin(), out.paragraph_buffer.size()));
  out.characters_marked = false;
}

void flush_paragraph(Converter& cv) {
  Output& out = cv.output;
  ByteBuffer& buffer = out.paragraph_buffer;
  if (buffer.empty() || out.flushing_ignored != 0) return;
  if (out.characters_marked) [[unlikely]] convert_paragraph_characters(out);
  out.group_depth = write_flushed_paragraph(cv, buffer, out.group_depth);
  out.paragraphs_flushed++;
  buffer.clear();
  clamp_brace_starts(cv, 0);
  out.break_scan_low = out.break_scan_high = 1;
}

void suspend_flushing(Converter& cv) { cv.output.flushing_ignored++; }
void resume_flushing(Converter& cv) { cv.output.flushing_ignored--; }

void reset_paragraph(Converter& cv) {
  Output& out = cv.output;
  out.paragraph_buffer.clear();
  out.out_column = 0;
  out.group_depth = 0;
  out.break_scan_low = out.break_scan_high = 1;
  out.pending_character.start = -1;
  out.characters_marked = false;
  cv.format.paragraph_open = 0;
  cv.format.indent_columns = 0;
}
