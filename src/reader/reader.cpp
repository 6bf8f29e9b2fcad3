#include "reader/reader.h"

#include <array>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "converter.h"
#include "reader/command_table.h"
#include "reader/plain_runs.h"
#include "reader/text_rules.h"

namespace {

// The single-character command names.
constexpr std::array<bool, 256> kSingleCharCommand = [] {
  std::array<bool, 256> single{};
  for (unsigned char c : std::string_view("{}:.@*'`,!?; \n")) single[c] = true;
  return single;
}();


#ifdef __SSE2__
// How many of the sixteen bytes at p, from the first, are lowercase letters.
int lowercase_prefix_16(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i from_a = _mm_sub_epi8(bytes, _mm_set1_epi8('a'));
  const __m128i lowercase = _mm_cmpeq_epi8(_mm_min_epu8(from_a, _mm_set1_epi8(25)), from_a);
  const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(lowercase));
  return __builtin_ctz(~mask);
}
#endif

// Asked after every command: compared byte by byte, as a string compare
// calls the library for each name of three bytes.
bool is_bye(const CommandName& name) {
  return name.size() == 3 && name[0] == 'b' && name[1] == 'y' && name[2] == 'e';
}

// Where an argument's output begins: the paragraph buffer's length, read here
// in line, as every brace that opens or closes asks for it.
Pos buffered_length(const Converter& cv) { return static_cast<Pos>(cv.output.paragraph_buffer.size()); }

// The source at the top has run out. Generated text belongs to the run that
// made it; an included file returns to the file that included it.
bool leave_exhausted_source(Converter& cv, std::size_t base_depth) {
  if (cv.input.source_stack.size() <= base_depth) return false;
  pop_source(cv);
  return true;
}

}  // namespace

bool is_single_char_command(char c) { return kSingleCharCommand[static_cast<unsigned char>(c)]; }

void run_reader(Converter& cv) {
  Input& in = cv.input;
  // A nested run (generated text) ends with its own text, never reads on into
  // the enclosing source, and pops no frame it did not push.
  const std::size_t base_depth = in.interpret_depth > 0 ? in.source_stack.size() : 0;
  // Hyphens read in a row; any other byte ends the row.
  int hyphens = 0;
  // Where the run of blanks at the read position ends, remembered so that a
  // long run is measured once and not again for each of its blanks.
  long blank_run_start = 0;
  long blank_run_end = 0;
  unsigned blank_run_source = 0;
  // Runs of plain text go in one step, unless the tests ask for the general steps.
  const bool takes_runs = !cv.settings.general_steps_only;

  for (;;) {
    if (in.pos >= in.len) {
      if (!leave_exhausted_source(cv, base_depth)) return;
      continue;
    }
    char c = in.text[in.pos];
    const TextByte kind = text_byte(c);
    if (kind != TEXT_HYPHEN) hyphens = 0;
    switch (kind) {
      case TEXT_PLAIN: {
        if (!takes_runs) break;
        const long end = plain_run_end(in.text, in.len, in.pos + 1);
        put_plain_run(cv, std::string_view(in.text + in.pos, static_cast<std::size_t>(end - in.pos)));
        in.pos = end;
        continue;
      }
      case TEXT_OTHER:
        break;
      case TEXT_COMMAND:
        dispatch_command(cv);
        if (is_bye(cv.reader.command_name)) return;
        continue;
      case TEXT_OPEN_BRACE:
        report_located_error(cv, "Misplaced `{'");
        expect_open_brace(cv, stray_brace_handler);
        continue;
      case TEXT_CLOSE_BRACE:
        close_brace_frame(cv);
        in.pos++;
        continue;
      case TEXT_HYPHEN:
        if (drops_hyphen(++hyphens, cv.format.in_fixed_width_font != 0)) {
          in.pos++;
          continue;
        }
        break;
      case TEXT_QUOTE:
        if (joins_quotes(c, in.text[in.pos + 1], cv.format.in_fixed_width_font != 0)) {
          in.pos++;
          c = kJoinedQuotes;
        }
        break;
      case TEXT_BLANK:
        // A lone space, one before a byte that is no blank, is written as it
        // stands, so it may start the run of plain text after it.
        if (c == ' ' && in.pos + 1 < in.len && stands_alone_in_run(c, in.text[in.pos + 1]) && takes_runs) {
          const long end = plain_run_end(in.text, in.len, in.pos + 1);
          put_plain_run(cv, std::string_view(in.text + in.pos, static_cast<std::size_t>(end - in.pos)));
          in.pos = end;
          continue;
        }
        if (blank_run_source != in.serial || in.pos < blank_run_start || in.pos >= blank_run_end) {
          long end = in.pos;
          while (end < in.len && is_blank(in.text[end])) end++;
          blank_run_start = in.pos;
          blank_run_end = end;
          blank_run_source = in.serial;
        }
        if (blank_run_end >= in.len) {
          // Blanks at the end of the source shrink to their last one.
          in.pos = in.len - 1;
          c = in.text[in.pos];
          break;
        }
        if (in.text[blank_run_end] != '\n') break;
        // Blanks before a line end are dropped.
        in.pos = blank_run_end;
        c = '\n';
        [[fallthrough]];
      case TEXT_NEWLINE:
        in.line++;
        if (cv.references.menu_depth > 0 && in.pos + 1 < in.len) {
          read_menu_entry_node(cv, true);
          put_char(cv, '\n');
          in.pos++;
          write_menu_entry(cv);
          continue;
        }
        break;
    }
    put_char(cv, static_cast<signed char>(c));
    in.pos++;
  }
}

// The name at the read position, read past; a view into the text, whose byte
// past its end is readable too.
static std::string_view scan_name_view(Converter& cv) {
  Input& in = cv.input;
  const char* const text = in.text;
  const long start = in.pos;
  const char c = text[start];  // may be the byte just past the text
  if (is_single_char_command(c)) {
    if (start < in.len) {
      in.pos++;
      // The newline of "@" at a line end is a line passed like any other.
      if (c == '\n') in.line++;
    }
    return std::string_view(text + start, 1);
  }
  if (start >= in.len) return std::string_view(text + start, 0);
  // The byte past the text, a newline or a zero, ends a name too, so the walk
  // needs no other bound; it keeps to locals, as a store to in.pos for each
  // byte could alias the text.
  long end = start;
#ifdef __SSE2__
  // Names are mostly lowercase letters: those of the first sixteen bytes are
  // passed at once, and the walk goes on from the first other byte.
  if (in.len - start >= 16) end += lowercase_prefix_16(text + start);
#endif
  while (!ends_command_name(text[end])) end++;
  in.pos = end;
  return std::string_view(text + start, static_cast<std::size_t>(end - start));
}

std::string scan_command_name(Converter& cv) { return std::string(scan_name_view(cv)); }

// Runs the macro of that name, if there is one. Most commands have no macro
// of their shape and never come here, so the hashing stays out of their way.
[[gnu::noinline]] static bool run_macro_named(Converter& cv, std::string_view name) {
  const MacroDef* macro = find_macro(cv.macros, name);
  if (macro == nullptr) return false;
  run_macro(cv, *macro);
  return true;
}

void dispatch_command(Converter& cv) {
  Input& in = cv.input;
  if (in.abandoning_expansion && in.interpret_depth > 0) {
    in.pos = in.len;  // an expansion nested too deeply: its text is not read further
    return;
  }
  in.pos++;
  // The name is looked up as it stands in the text, which stays put until the handler runs.
  const std::string_view name = scan_name_view(cv);
  cv.reader.command_name.assign(name);
  if (cv.macros.shapes.may_hold(name) && run_macro_named(cv, name)) return;
  const CommandEntry* entry = lookup_command(cv, name);
  if (entry == nullptr) {
    report_located_error(cv, "Unknown folio command `%s'", cv.reader.command_name.c_str());
    return;
  }
  if (entry->braced) expect_open_brace(cv, entry->handler);
  entry->handler(cv, PHASE_OPEN, 0, 0);
}

void expect_open_brace(Converter& cv, Handler handler) {
  Input& in = cv.input;
  if (in.pos < in.len && in.text[in.pos] == '{') {
    in.pos++;
  } else {
    report_located_error(cv, "@%s expected `{..}'", cv.reader.command_name.c_str());
  }
  push_brace_frame(cv, handler, buffered_length(cv));
}

void push_brace_frame(Converter& cv, Handler handler, Pos start) {
  cv.reader.brace_frames.push(handler, start, cv.input.line);
}

void close_brace_frame(Converter& cv) {
  BraceStack& frames = cv.reader.brace_frames;
  if (frames.size() <= cv.reader.brace_floor) {
    report_located_error(cv, "Unmatched close brace");
    return;
  }
  BraceFrame frame = frames.top();
  frames.pop();
  Pos end = buffered_length(cv);
  frame.handler(cv, PHASE_CLOSE, frame.start < end ? frame.start : end, end);
}

// Closes the frames above floor, newest first. A close handler may read
// generated text that leaves braces of its own open (a value whose text opens
// the same value again); those are its offspring and are closed before the
// frames below, but only down to a limited number of generations, or the
// closing would never end.
static constexpr int kMaxReopenGenerations = 32;

static void close_frames_above(Converter& cv, std::size_t floor, int line, int generation) {
  BraceStack& frames = cv.reader.brace_frames;
  while (frames.size() > floor) {
    BraceFrame frame = frames.top();
    cv.input.line = frame.line;
    report_located_error(cv, "@%s missing close brace", command_name_of(frame.handler));
    cv.input.line = line;
    const std::size_t below = frames.size() - 1;
    const int stopped_before = cv.input.expansions_stopped;
    close_brace_frame(cv);
    if (frames.size() <= below) continue;
    // An expansion that was already stopped for nesting too deeply has had its
    // error: what it left open goes without being expanded once more.
    const bool expansion_stopped = cv.input.expansions_stopped != stopped_before;
    if (!expansion_stopped && generation < kMaxReopenGenerations) {
      close_frames_above(cv, below, line, generation + 1);
      continue;
    }
    if (!expansion_stopped) {
      report_located_error(cv,
                           "`@%s' opens its brace again too often (more than %d times); "
                           "the rest is dropped",
                           command_name_of(frame.handler), kMaxReopenGenerations);
    }
    while (frames.size() > below) frames.pop();
  }
}

void close_unclosed_braces(Converter& cv) { close_braces_above(cv, cv.reader.brace_floor); }

void close_braces_above(Converter& cv, std::size_t floor) { close_frames_above(cv, floor, cv.input.line, 0); }

void clear_brace_stack(Converter& cv) {
  cv.reader.brace_frames.clear();
  cv.reader.brace_floor = 0;
}

void stray_brace_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  report_located_error(cv, "Misplaced `}'");
}
