// Handlers of the commands that change fonts, insert glyphs or stand for one character.
#pragma once

#include <string>

#include "reader/handler.h"

// Fonts
void code_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Like code_handler, samp_handler and file_handler, it adds one to in_fixed_width_font on
// PHASE_OPEN and takes one off on PHASE_CLOSE, so the two phases must pair up or the count stays
// wrong for the text that follows. The count is kept even while an index is printed, when no font
// change is written.
void kbd_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// The quotes stand outside its own font group: open writes '{\f1 and close writes }'. They are
// control text and take no column, and index printing drops them along with the font change.
void samp_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void file_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// While an index is printed it writes nothing in either phase and, unlike the fixed-width
// commands, leaves in_fixed_width_font alone.
void sc_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Its italic group is written even while an index is printed.
void var_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void emph_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void strong_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void i_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void b_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void t_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void ctrl_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void dfn_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void cite_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void w_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void key_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void r_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void titlefont_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void asis_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void math_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Glyphs
void dots_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Puts a '*' as ordinary text, so that lines fill and break as for one character, then swaps it
// for the control text of the glyph. In a menu written without headers the '*' is never stored, so
// a '*' already in the buffer must stay.
void bullet_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void minus_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void tex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void copyright_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// The date follows SOURCE_DATE_EPOCH, read as UTC, when the environment has it, and the platform's
// local clock otherwise.
void today_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void result_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void expansion_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void equiv_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void print_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void error_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void point_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// One-character commands
void literal_char_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);  // @@ @{ @} @' @` @space @newline
void sentence_end_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);  // @. @! @?
void line_break_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);    // @*
void colon_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);         // @:
// Ignored and obsolete commands
void ignored_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);  // @| @contents @dmn @finalout @page ...
void refill_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Warns with the command's name but leaves the text after it to be read as usual: "@foliotop rest"
// still gives the paragraph "rest".
void obsolete_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);  // @foliotop and the other folio sectioning commands

// Today's date as @today writes it: "5 March 1995".
std::string format_today(Converter& cv);
