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

TOPICSMITH_HANDLER(code_handler) { fixed_width_group(cv, phase, "{\\f1 ", "}"); }
TOPICSMITH_HANDLER(kbd_handler) { fixed_width_group(cv, phase, "{\\f1 ", "}"); }
TOPICSMITH_HANDLER(samp_handler) { fixed_width_group(cv, phase, "'{\\f1 ", "}'"); }
TOPICSMITH_HANDLER(file_handler) { fixed_width_group(cv, phase, "'{\\f1 ", "}'"); }

TOPICSMITH_HANDLER(sc_handler) {
  if (!cv.indices.index_printing) font_group(cv, phase, "{\\scaps\\fs16 ", "}");
}

// All six write italic.
TOPICSMITH_HANDLER(var_handler) { font_group(cv, phase, "{\\i ", "}"); }
TOPICSMITH_HANDLER(emph_handler) { font_group(cv, phase, "{\\i ", "}"); }
TOPICSMITH_HANDLER(strong_handler) { font_group(cv, phase, "{\\i ", "}"); }
TOPICSMITH_HANDLER(i_handler) { font_group(cv, phase, "{\\i ", "}"); }
TOPICSMITH_HANDLER(b_handler) { font_group(cv, phase, "{\\i ", "}"); }
TOPICSMITH_HANDLER(t_handler) { font_group(cv, phase, "{\\i ", "}"); }

TOPICSMITH_HANDLER(ctrl_handler) { font_group(cv, phase, "{^", "}"); }
TOPICSMITH_HANDLER(dfn_handler) { put_char(cv, '"'); }
TOPICSMITH_HANDLER(cite_handler) { put_string(cv, phase == PHASE_OPEN ? "`" : "'"); }

TOPICSMITH_HANDLER(w_handler) { cv.output.non_breaking_depth += phase == PHASE_OPEN ? 1 : -1; }

// These let their argument through in the surrounding font.
TOPICSMITH_HANDLER(key_handler) {}
TOPICSMITH_HANDLER(r_handler) {}
TOPICSMITH_HANDLER(titlefont_handler) {}
TOPICSMITH_HANDLER(asis_handler) {}
TOPICSMITH_HANDLER(math_handler) {}

TOPICSMITH_HANDLER(dots_handler) { glyph_at_open(cv, phase, "..."); }
TOPICSMITH_HANDLER(minus_handler) { glyph_at_open(cv, phase, "-"); }
TOPICSMITH_HANDLER(tex_handler) { glyph_at_open(cv, phase, "TeX"); }
TOPICSMITH_HANDLER(copyright_handler) { glyph_at_open(cv, phase, "(C)"); }

// The '*' opens the paragraph, advances the column and is filled like text;
// the bullet that shows is the Symbol font's character 0xB7.
TOPICSMITH_HANDLER(bullet_handler) {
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

TOPICSMITH_HANDLER(today_handler) {
  if (phase == PHASE_OPEN) put_string(cv, format_today(cv));
}

TOPICSMITH_HANDLER(result_handler) { glyph_at_close(cv, phase, "=>"); }
TOPICSMITH_HANDLER(expansion_handler) { glyph_at_close(cv, phase, "==>"); }
TOPICSMITH_HANDLER(equiv_handler) { glyph_at_close(cv, phase, "=="); }
TOPICSMITH_HANDLER(print_handler) { glyph_at_close(cv, phase, "-|"); }
TOPICSMITH_HANDLER(error_handler) { glyph_at_close(cv, phase, "error-->"); }
TOPICSMITH_HANDLER(point_handler) { glyph_at_close(cv, phase, "-!-"); }

// @@, @{, @}, @', @`, "@ " and "@" before a newline stand for the character itself.
TOPICSMITH_HANDLER(literal_char_handler) { put_string(cv, cv.reader.command_name); }

// Written as the plain character, but never a sentence end for the double space.
TOPICSMITH_HANDLER(sentence_end_handler) {
  put_char(cv, static_cast<unsigned char>(cv.reader.command_name[0]) + 128);
}

TOPICSMITH_HANDLER(line_break_handler) {
  end_paragraph_tight(cv);
  suppress_next_indent(cv);
}

TOPICSMITH_HANDLER(colon_handler) {}
TOPICSMITH_HANDLER(ignored_handler) {}
TOPICSMITH_HANDLER(refill_handler) {}

TOPICSMITH_HANDLER(obsolete_handler) {
  report_warning(cv, "The command `@%s' is obsolete", cv.reader.command_name.c_str());
}
