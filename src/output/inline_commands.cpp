#include "output/inline_commands.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "converter.h"
#include "output/layout_commands.h"

namespace {

// A font group around the argument: opened before it, closed after it.
void font_group(Converter& cv, HandlerPhase phase, const char* open, const char* close) {
  emit_raw(cv, phase == PHASE_OPEN ? open : close);
}

// Fixed-width text keeps its quotes and dashes as typed. While an index is
// printed these commands write no font change, but what they enclose is still
// fixed-width text, so an option name keeps its dashes there too.
void fixed_width_group(Converter& cv, HandlerPhase phase, const char* open, const char* close) {
  const bool writes_font = !cv.indices.index_printing;
  if (phase == PHASE_OPEN) {
    cv.format.in_fixed_width_font++;
    if (writes_font) emit_raw(cv, open);
  } else {
    if (writes_font) emit_raw(cv, close);
    cv.format.in_fixed_width_font--;
  }
}

void glyph_at_open(Converter& cv, HandlerPhase phase, const char* text) {
  if (phase == PHASE_OPEN) put_string(cv, text);
}

void glyph_at_close(Converter& cv, HandlerPhase phase, const char* text) {
  if (phase == PHASE_CLOSE) put_string(cv, text);
}

// A last_char value that put_char never stores.
constexpr int kNoCharacter = -1000;

constexpr const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

}  // namespace

void code_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { fixed_width_group(cv, phase, "{\\f1 ", "}"); }
void kbd_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { fixed_width_group(cv, phase, "{\\f1 ", "}"); }
void samp_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { fixed_width_group(cv, phase, "'{\\f1 ", "}'"); }
void file_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { fixed_width_group(cv, phase, "'{\\f1 ", "}'"); }

void sc_handler(Converter& cv, HandlerPhase phase, Pos, Pos) {
  if (!cv.indices.index_printing) font_group(cv, phase, "{\\scaps\\fs16 ", "}");
}

// All six write italic.
void var_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { font_group(cv, phase, "{\\i ", "}"); }
void emph_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { font_group(cv, phase, "{\\i ", "}"); }
void strong_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { font_group(cv, phase, "{\\i ", "}"); }
void i_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { font_group(cv, phase, "{\\i ", "}"); }
void b_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { font_group(cv, phase, "{\\i ", "}"); }
void t_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { font_group(cv, phase, "{\\i ", "}"); }

void ctrl_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { font_group(cv, phase, "{^", "}"); }
void dfn_handler(Converter& cv, HandlerPhase, Pos, Pos) { put_char(cv, '"'); }
void cite_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { put_string(cv, phase == PHASE_OPEN ? "`" : "'"); }

void w_handler(Converter& cv, HandlerPhase phase, Pos, Pos) {
  cv.output.non_breaking_depth += phase == PHASE_OPEN ? 1 : -1;
}

// These let their argument through in the surrounding font.
void key_handler(Converter&, HandlerPhase, Pos, Pos) {}
void r_handler(Converter&, HandlerPhase, Pos, Pos) {}
void titlefont_handler(Converter&, HandlerPhase, Pos, Pos) {}
void asis_handler(Converter&, HandlerPhase, Pos, Pos) {}
void math_handler(Converter&, HandlerPhase, Pos, Pos) {}

void dots_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_open(cv, phase, "..."); }
void minus_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_open(cv, phase, "-"); }
void tex_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_open(cv, phase, "TeX"); }
void copyright_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_open(cv, phase, "(C)"); }

// The '*' opens the paragraph, advances the column and is filled like text;
// the bullet that shows is the Symbol font's character 0xB7.
void bullet_handler(Converter& cv, HandlerPhase phase, Pos, Pos) {
  if (phase != PHASE_OPEN) return;
  // put_char sets last_char only when it appends; the buffer's size cannot
  // tell, since a line break before the '*' may have removed blanks.
  const int saved_last_char = cv.output.last_char;
  cv.output.last_char = kNoCharacter;
  put_char(cv, '*');
  if (cv.output.last_char == '*') {
    truncate_paragraph(cv, paragraph_length(cv) - 1);
  } else {
    cv.output.last_char = saved_last_char;
  }
  emit_raw(cv, "{\\f2\\'B7}");
}

std::string format_today(Converter& cv) {
  std::tm when{};
  bool reproducible = false;
  // A build that fixes SOURCE_DATE_EPOCH gets the same date every time.
  if (auto epoch = cv.platform.environment("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    errno = 0;
    long long seconds = std::strtoll(epoch->c_str(), &end, 10);
    if (errno == 0 && end != epoch->c_str() && *end == '\0') {
      std::time_t time = static_cast<std::time_t>(seconds);
      reproducible = gmtime_r(&time, &when) != nullptr;
    }
  }
  if (!reproducible) when = cv.platform.local_time_now();
  int month = when.tm_mon >= 0 && when.tm_mon < 12 ? when.tm_mon : 0;
  return format_text("%d %s %d", when.tm_mday, months[month], when.tm_year + 1900);
}

void today_handler(Converter& cv, HandlerPhase phase, Pos, Pos) {
  if (phase == PHASE_OPEN) put_string(cv, format_today(cv));
}

void result_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_close(cv, phase, "=>"); }
void expansion_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_close(cv, phase, "==>"); }
void equiv_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_close(cv, phase, "=="); }
void print_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_close(cv, phase, "-|"); }
void error_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_close(cv, phase, "error-->"); }
void point_handler(Converter& cv, HandlerPhase phase, Pos, Pos) { glyph_at_close(cv, phase, "-!-"); }

// @@, @{, @}, @', @`, "@ " and "@" before a newline stand for the character itself.
void literal_char_handler(Converter& cv, HandlerPhase, Pos, Pos) { put_string(cv, cv.reader.command_name); }

// Written as the plain character, but never a sentence end for the double space.
void sentence_end_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  put_char(cv, static_cast<unsigned char>(cv.reader.command_name[0]) + 128);
}

void line_break_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  end_paragraph_tight(cv);
  suppress_next_indent(cv);
}

void colon_handler(Converter&, HandlerPhase, Pos, Pos) {}
void ignored_handler(Converter&, HandlerPhase, Pos, Pos) {}
void refill_handler(Converter&, HandlerPhase, Pos, Pos) {}

void obsolete_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  report_warning(cv, "The command `@%s' is obsolete", cv.reader.command_name.c_str());
}
