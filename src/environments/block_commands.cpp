/*
 * Turns block commands into calls on the insertion stack. An opening handler only names its kind:
 * open_insertion reads the argument, pushes a frame and changes the format. end_handler maps the
 * word after the command back to a kind and leaves the check against the innermost block to
 * close_insertion.
 */
#include "environments/block_commands.h"

#include <string>

#include "converter.h"
#include "environments/insertions.h"
#include "reader/scanning.h"

void quotation_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_QUOTATION); }
void example_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_EXAMPLE); }
void smallexample_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_SMALLEXAMPLE); }
void lisp_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_LISP); }
void smalllisp_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_SMALLLISP); }
void cartouche_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_CARTOUCHE); }
void format_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_FORMAT); }
void display_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_DISPLAY); }
void group_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_GROUP); }
void flushleft_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_FLUSHLEFT); }
void flushright_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_FLUSHRIGHT); }
void iffolio_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_IFFOLIO); }

// A wrong or missing word still closes the innermost block; a real kind that
// is not the innermost one closes nothing. The word is read in place, so the
// command's name stays as read until the block closes.
void end_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  const char* const command = cv.reader.command_name.c_str();
  if (cv.insertions.open_insertions.empty()) {
    report_located_error(cv, "Unmatched `@%s'", command);
    // Returns with the rest of the line unread, so the words after the command stay in the input.
    return;
  }
  const std::string_view word = read_line_words_in_place(cv);
  if (word.empty()) report_located_error(cv, "`@%s' needs something after it", command);
  // An empty word has no kind either, so a bare @end also takes the branch below and then closes
  // the innermost block.
  InsertionType kind = insertion_type_from_name(word);
  if (kind == bad_type) {
    // The word is a view into the input with no zero after it, so %s needs this copy, which lives
    // until the call returns.
    report_located_error(cv, "Bad argument to `%s', `%s', using `%s'", command, std::string(word).c_str(),
                         insertion_type_pname(innermost_insertion_type(cv)));
  }
  close_insertion(cv, kind);
}
