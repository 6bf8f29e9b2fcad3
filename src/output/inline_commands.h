// Handlers of the commands that change fonts, insert glyphs or stand for one character.
#pragma once

#include <string>

#include "reader/handler.h"

#define TOPICSMITH_HANDLER(name)                                                     \
  void name([[maybe_unused]] Converter& cv, [[maybe_unused]] HandlerPhase phase, \
            [[maybe_unused]] Pos start, [[maybe_unused]] Pos end)

// Fonts
TOPICSMITH_HANDLER(code_handler);
TOPICSMITH_HANDLER(kbd_handler);
TOPICSMITH_HANDLER(samp_handler);
TOPICSMITH_HANDLER(file_handler);
TOPICSMITH_HANDLER(sc_handler);
TOPICSMITH_HANDLER(var_handler);
TOPICSMITH_HANDLER(emph_handler);
TOPICSMITH_HANDLER(strong_handler);
TOPICSMITH_HANDLER(i_handler);
TOPICSMITH_HANDLER(b_handler);
TOPICSMITH_HANDLER(t_handler);
TOPICSMITH_HANDLER(ctrl_handler);
TOPICSMITH_HANDLER(dfn_handler);
TOPICSMITH_HANDLER(cite_handler);
TOPICSMITH_HANDLER(w_handler);
TOPICSMITH_HANDLER(key_handler);
TOPICSMITH_HANDLER(r_handler);
TOPICSMITH_HANDLER(titlefont_handler);
TOPICSMITH_HANDLER(asis_handler);
TOPICSMITH_HANDLER(math_handler);
// Glyphs
TOPICSMITH_HANDLER(dots_handler);
TOPICSMITH_HANDLER(bullet_handler);
TOPICSMITH_HANDLER(minus_handler);
TOPICSMITH_HANDLER(tex_handler);
TOPICSMITH_HANDLER(copyright_handler);
TOPICSMITH_HANDLER(today_handler);
TOPICSMITH_HANDLER(result_handler);
TOPICSMITH_HANDLER(expansion_handler);
TOPICSMITH_HANDLER(equiv_handler);
TOPICSMITH_HANDLER(print_handler);
TOPICSMITH_HANDLER(error_handler);
TOPICSMITH_HANDLER(point_handler);
// One-character commands
TOPICSMITH_HANDLER(literal_char_handler);  // @@ @{ @} @' @` @space @newline
TOPICSMITH_HANDLER(sentence_end_handler);  // @. @! @?
TOPICSMITH_HANDLER(line_break_handler);    // @*
TOPICSMITH_HANDLER(colon_handler);         // @:
// Ignored and obsolete commands
TOPICSMITH_HANDLER(ignored_handler);  // @| @contents @dmn @finalout @page ...
TOPICSMITH_HANDLER(refill_handler);
TOPICSMITH_HANDLER(obsolete_handler);  // @foliotop and the other folio sectioning commands

// Today's date as @today writes it: "5 March 1995".
std::string format_today(Converter& cv);
