// The insertion stack that block commands open and @end closes.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reader/handler.h"

struct Converter;

// The kinds of block, in the order of their printable names; bad_type is no kind.
enum InsertionType {
  INSERTION_MENU, INSERTION_QUOTATION, INSERTION_LISP, INSERTION_SMALLLISP, INSERTION_EXAMPLE,
  INSERTION_SMALLEXAMPLE, INSERTION_DISPLAY, INSERTION_ITEMIZE, INSERTION_FORMAT, INSERTION_ENUMERATE,
  INSERTION_CARTOUCHE, INSERTION_TABLE, INSERTION_FTABLE, INSERTION_VTABLE, INSERTION_GROUP,
  INSERTION_IFFOLIO, INSERTION_FLUSHLEFT, INSERTION_FLUSHRIGHT, INSERTION_IFSET, INSERTION_IFCLEAR,
  INSERTION_DEFFN, INSERTION_DEFUN, INSERTION_DEFMAC, INSERTION_DEFSPEC, INSERTION_DEFVR,
  INSERTION_DEFVAR, INSERTION_DEFOPT, INSERTION_DEFTYPEFN, INSERTION_DEFTYPEFUN, INSERTION_DEFTYPEVR,
  INSERTION_DEFTYPEVAR, INSERTION_DEFCV, INSERTION_DEFIVAR, INSERTION_DEFOP, INSERTION_DEFMETHOD,
  INSERTION_DEFTYPEMETHOD, INSERTION_DEFTP,
  bad_type
};

struct InsertionFrame {
  std::string item_formatter;
  int opened_at_line = 0;
  // The paragraph-format state of the enclosing context, restored at the pop.
  int fill_mode = 1;
  InsertionType kind = bad_type;
  int suppress_indent = 0;
  int left_indent_twips = 0;
  int first_indent_twips = 0;
  std::array<int, 10> tab_stops{};
  int tab_stop_count = 0;
  int current_font = 0;
  // An @enumerate whose counter could not be saved restores none at its end.
  bool enumeration_pushed = false;
  // Index of the innermost frame at or below this one that is not of a
  // transparent kind, or -1: @item finds its list without walking the stack.
  long item_frame_index = -1;
};

struct Insertions {
  std::vector<InsertionFrame> open_insertions;  // the top frame is the back
  int open_insertion_count = 0;
};

// Reads the rest of the line as read_line_argument does (up to the newline,
// then past it) and gives the words without their blanks, in place: valid
// until the current source changes.
std::string_view read_line_words_in_place(Converter& cv);
// Passes the rest of the line and its newline, as skip_past(cv, "\n") does.
void pass_line_end(Converter& cv);

const char* insertion_type_pname(int kind);
InsertionType insertion_type_from_name(std::string_view name);
InsertionType innermost_insertion_type(const Converter& cv);
bool is_definition_type(int kind);
// iffolio, ifset, ifclear and cartouche: @item and the @node recovery look through them.
bool is_transparent_type(int kind);
// The innermost open frame that is not of a transparent kind, or null.
const InsertionFrame* enclosing_item_frame(const Converter& cv);
// That frame's item formatter, or null.
const std::string* enclosing_item_formatter(const Converter& cv);

void insertion_push(Converter& cv, InsertionType kind, std::string item_formatter);
void insertion_pop(Converter& cv);
// Opens a block of that kind (reads the rest of its line as the item formatter, except for the definitions).
void open_insertion(Converter& cv, InsertionType kind);
// Closes the innermost block; bad_type stands for its kind.
void close_insertion(Converter& cv, InsertionType kind);
// The @node recovery: blocks left open above the first conditional or cartouche are reported and popped.
void abandon_open_insertions(Converter& cv);
// The per-file reset: every open block is undone without any message.
void clear_insertions(Converter& cv);
