/*
 * Keeps the stack of open block environments and switches the paragraph state as they open and
 * close. open_insertion reads the command's argument, pushes a frame holding the current format,
 * and then lets change_state_at_open alter that format; close_insertion pops the frame, which
 * brings the saved format back. Indentation columns, fixed-width nesting, menu depth, right
 * alignment and enumeration counters are not in the frame, so they are undone by hand, in
 * close_insertion for a matched end and in undo_counters for a dropped block. The line readers
 * here move the input position and the line count together.
 */
#include "environments/insertions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "converter.h"
#include "environments/lists.h"
#include "reader/scanning.h"

namespace {

// Indexed by InsertionType, so the order here must be the order of the enumeration.
constexpr const char* kInsertionNames[] = {
    "menu",       "quotation",  "lisp",       "smalllisp",  "example",    "smallexample",
    "display",    "itemize",    "format",     "enumerate",  "cartouche",  "table",
    "ftable",     "vtable",     "group",      "iffolio",    "flushleft",  "flushright",
    "ifset",      "ifclear",    "deffn",      "defun",      "defmac",     "defspec",
    "defvr",      "defvar",     "defopt",     "deftypefn",  "deftypefun", "deftypevr",
    "deftypevar", "defcv",      "defivar",    "defop",      "defmethod",  "deftypemethod",
    "deftp",      "bad_type"};
// Catches a name added or forgotten, but not two names exchanged.
static_assert(sizeof(kInsertionNames) / sizeof(kInsertionNames[0]) == bad_type + 1);

// The kinds whose names have one length, for each length a name can have.
struct KindsOfLength {
  // Twelve is room enough: the fullest row is length 5, with nine names from "table" to "deftp". A
  // thirteenth name of one length would stop the build, because the table is filled in a constant
  // expression.
  std::array<InsertionType, 12> kinds{};
  std::size_t count = 0;
};

constexpr std::size_t name_length(const char* name) {
  std::size_t length = 0;
  while (name[length] != '\0') length++;
  return length;
}

// Built at compile time. The loop stops before bad_type, so the word "bad_type" in a document is
// not found as a kind. The longest name, "deftypemethod", has 13 characters and so fits the 16
// rows.
constexpr auto kKindsByLength = [] {
  std::array<KindsOfLength, 16> table{};
  for (int kind = 0; kind < bad_type; kind++) {
    KindsOfLength& row = table[name_length(kInsertionNames[kind])];
    row.kinds[row.count++] = static_cast<InsertionType>(kind);
  }
  return table;
}();

bool is_line_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

template <class Word>
Word word_at(const char* p) {
  // Copied rather than read through a cast pointer, since p may have any alignment.
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Whether the size bytes at a and b, fewer than sixteen, are the same: two
// words that overlap cover them, with no call to the library.
bool same_short_bytes(const char* a, const char* b, std::size_t size) {
  if (size >= 8) {
    // For size 9 the words cover bytes 0 to 7 and 1 to 8. Neither reads past size, so both
    // arguments must really have that many bytes.
    return word_at<std::uint64_t>(a) == word_at<std::uint64_t>(b) &&
           word_at<std::uint64_t>(a + size - 8) == word_at<std::uint64_t>(b + size - 8);
  }
  if (size >= 4) {
    return word_at<std::uint32_t>(a) == word_at<std::uint32_t>(b) &&
           word_at<std::uint32_t>(a + size - 4) == word_at<std::uint32_t>(b + size - 4);
  }
  return std::memcmp(a, b, size) == 0;
}

// A twip is 1/1440 inch, so list levels step by half an inch and menu text hangs at two inches.
constexpr int kListIndentTwips = 720;
constexpr int kMenuIndentTwips = 2880;

// Twips that deep nesting adds up stay within an int.
int add_twips(int value, int amount) {
  // Summed in a wider type, as overflow of an int is undefined: INT_MAX - 100 plus 720 gives
  // INT_MAX.
  long long sum = static_cast<long long>(value) + amount;
  return static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
}

void indent_more(Converter& cv) { cv.format.indent_columns += cv.format.indent_step; }
void indent_less(Converter& cv) { cv.format.indent_columns -= cv.format.indent_step; }

// A hanging indent with one tab stop where the text begins: the marker sits in the outdent.
void hang_list_items(Converter& cv) {
  // The tab stop is set from the new left indent, so the order of these lines matters. From a left
  // indent of 720 an inner list gets 1440, its first line starts at 1440 - 720 = 720, and the tab
  // after the marker leads to 1440.
  ParagraphFormat& format = cv.format;
  format.left_indent_twips = add_twips(format.left_indent_twips, kListIndentTwips);
  format.first_indent_twips = -kListIndentTwips;
  format.tab_stop_count = 1;
  format.tab_stops[0] = format.left_indent_twips;
}

bool is_fixed_width_example(InsertionType kind) {
  return kind == INSERTION_LISP || kind == INSERTION_SMALLLISP || kind == INSERTION_EXAMPLE ||
         kind == INSERTION_SMALLEXAMPLE || kind == INSERTION_DISPLAY;
}

bool is_list_or_table(InsertionType kind) {
  return kind == INSERTION_ITEMIZE || kind == INSERTION_TABLE || kind == INSERTION_FTABLE ||
         kind == INSERTION_VTABLE;
}

// Expects the block's own frame to be on the stack already, with the enclosing state saved in it.
// A change made here to something the frame does not save needs its reverse in both
// close_insertion and undo_counters.
void change_state_at_open(Converter& cv, InsertionFrame& frame) {
  ParagraphFormat& format = cv.format;
  Output& out = cv.output;
  const InsertionType kind = frame.kind;
  // No paragraph is ended here: process_definition_line writes the heading itself. It steps back
  // from this indentation for the heading, one step beyond it for the arguments, and returns to it
  // for the body.
  if (is_definition_type(kind)) {
    format.suppress_indent = 1;
    out.fill_mode = 1;
    indent_more(cv);
    format.suppress_paragraph_format = 0;
    return;
  }
  if (is_fixed_width_example(kind) || kind == INSERTION_FORMAT) {
    // The text before the block is ended first, while the enclosing settings still hold.
    end_paragraph_tight(cv);
    format.suppress_indent = 1;
    // A count and not a flag, so that closing an inner example leaves the outer one in force.
    format.in_fixed_width_font++;
    out.fill_mode = 0;
    out.after_newline = 0;
    if (kind != INSERTION_FORMAT) indent_more(cv);
    format.current_font = 1;
    return;
  }
  if (is_list_or_table(kind)) {
    end_paragraph_tight(cv);
    indent_more(cv);
    out.fill_mode = 1;
    format.suppress_indent = 1;
    if (kind == INSERTION_ITEMIZE) {
      // An @itemize with nothing after it on its line gets bullets; the default goes into the
      // frame, where enclosing_item_formatter finds it.
      if (frame.item_formatter.empty()) frame.item_formatter = "@bullet";
      hang_list_items(cv);
    } else {
      format.left_indent_twips = add_twips(format.left_indent_twips, kListIndentTwips);
      format.first_indent_twips = 0;
    }
    return;
  }
  switch (kind) {
    case INSERTION_MENU:
      if (!cv.settings.no_headers) end_paragraph(cv);
      format.suppress_paragraph_format = 0;
      out.fill_mode = 0;
      format.suppress_indent = 1;
      // Set, not added to: a menu takes the same place however deep it is nested. The negative
      // first indent puts the first line of an entry at the margin and its further lines at 2880.
      format.left_indent_twips = kMenuIndentTwips;
      format.first_indent_twips = -kMenuIndentTwips;
      format.tab_stop_count = 1;
      format.tab_stops[0] = kMenuIndentTwips;
      put_string(cv, "* Menu:\n");
      cv.references.menu_depth++;
      break;
    case INSERTION_QUOTATION:
      end_paragraph_tight(cv);
      format.suppress_paragraph_format = 0;
      out.after_newline = 0;
      out.fill_mode = 1;
      format.suppress_indent = 1;
      indent_more(cv);
      break;
    case INSERTION_ENUMERATE:
      end_paragraph_tight(cv);
      format.suppress_paragraph_format = 0;
      format.suppress_indent = 1;
      indent_more(cv);
      out.fill_mode = 1;
      // The result is kept in the frame so that the end pops a counter only if one was pushed
      // here.
      frame.enumeration_pushed = enum_push_start(cv);
      hang_list_items(cv);
      break;
    case INSERTION_GROUP: {
      // A group that keeps lines of an example together does not break its paragraph.
      const auto& stack = cv.insertions.open_insertions;
      // The group's own frame is on top by now, so the enclosing block is the second from the top.
      // Only a direct @example counts, not one further out.
      const bool in_example = stack.size() >= 2 && stack[stack.size() - 2].kind == INSERTION_EXAMPLE;
      if (!in_example) end_paragraph_tight(cv);
      break;
    }
    case INSERTION_FLUSHLEFT:
      end_paragraph_tight(cv);
      format.suppress_indent = 1;
      format.suppress_paragraph_format = 0;
      out.fill_mode = 0;
      break;
    case INSERTION_FLUSHRIGHT:
      end_paragraph_tight(cv);
      format.suppress_paragraph_format = 0;
      out.fill_mode = 0;
      format.suppress_indent = 1;
      format.flush_right_depth++;
      break;
    default:  // cartouche, iffolio, ifset, ifclear change nothing
      break;
  }
}

// The newline that ends the command's line is read as text after these.
bool keeps_newline(const Converter& cv, InsertionType kind) {
  // For a definition the whole line has been read before the block is opened; passing a line end
  // here would swallow the first line of its body.
  if (kind == INSERTION_MENU || is_definition_type(kind)) return true;
  const bool conditional_or_cartouche = kind == INSERTION_CARTOUCHE || kind == INSERTION_IFFOLIO ||
                                        kind == INSERTION_IFSET || kind == INSERTION_IFCLEAR;
  return conditional_or_cartouche && cv.references.menu_depth > 0;
}

// What a block's end undoes beyond the frame's saved state, without output:
// an abandoned block must not leave its menu, its right alignment, its
// indentation or its counter to the rest of the document.
void undo_counters(Converter& cv, InsertionType kind, bool enumeration_pushed) {
  ParagraphFormat& format = cv.format;
  // These are the kinds for which change_state_at_open indents. @format is absent, since it raises
  // the fixed-width count without indenting.
  if (is_definition_type(kind) || kind == INSERTION_QUOTATION || is_list_or_table(kind) ||
      is_fixed_width_example(kind) || kind == INSERTION_ENUMERATE) {
    indent_less(cv);
  }
  if (is_fixed_width_example(kind) || kind == INSERTION_FORMAT) format.in_fixed_width_font--;
  if (kind == INSERTION_MENU) cv.references.menu_depth--;
  if (kind == INSERTION_FLUSHRIGHT) format.flush_right_depth--;
  if (kind == INSERTION_ENUMERATE && enumeration_pushed) enum_pop(cv);
}

// Pops the top frame and undoes its counters, without any output.
void undo_top_frame(Converter& cv) {
  const InsertionFrame& top = cv.insertions.open_insertions.back();
  // Copied out first, because the pop destroys the frame that top refers to.
  const InsertionType kind = top.kind;
  const bool pushed = top.enumeration_pushed;
  insertion_pop(cv);
  undo_counters(cv, kind, pushed);
}

}  // namespace

// What skip_past(cv, "\n") does, with one memchr: past the newline, or to
// the end of the text when there is none.
void pass_line_end(Converter& cv) {
  Input& in = cv.input;
  // Without this, a position past the end would make the length below negative, and the cast would
  // turn it into a huge count.
  if (in.pos >= in.len) {
    in.pos = in.len;
    return;
  }
  const void* newline = std::memchr(in.text + in.pos, '\n', static_cast<std::size_t>(in.len - in.pos));
  if (newline == nullptr) {
    in.pos = in.len;
    return;
  }
  in.pos = static_cast<const char*>(newline) - in.text + 1;
  in.line++;
}

// Returns the line without its outer blanks, as a view into the input text that holds only as long
// as that text stays in place. From "  @bullet \n" it gives "@bullet" and passes the newline. The
// line count grows only if a newline was read, which open_insertion relies on to tell whether
// there is one to give back.
std::string_view read_line_words_in_place(Converter& cv) {
  Input& in = cv.input;
  const long start = in.pos;
  const void* newline =
      start < in.len ? std::memchr(in.text + start, '\n', static_cast<std::size_t>(in.len - start)) : nullptr;
  // A start beyond the end stays where it is and gives an empty view.
  const long end = newline != nullptr ? static_cast<const char*>(newline) - in.text : std::max(start, in.len);
  long first = start;
  long last = end;
  while (first < last && is_line_blank(in.text[first])) first++;
  while (last > first && is_line_blank(in.text[last - 1])) last--;
  in.pos = end;
  if (in.pos < in.len && in.text[in.pos] == '\n') {
    in.line++;
    in.pos++;
  }
  return std::string_view(in.text + first, static_cast<std::size_t>(last - first));
}

const char* insertion_type_pname(int kind) {
  // bad_type is refused too, so its entry in the table is not returned from here.
  if (kind < 0 || kind >= bad_type) return "Broken-Type in insertion_type_pname";
  return kInsertionNames[kind];
}

// The match is exact, and anything else gives bad_type. The length test guards both the table
// index and same_short_bytes, which handles fewer than sixteen bytes.
InsertionType insertion_type_from_name(std::string_view name) {
  // Every @end looks its word up: only the names of the word's length are compared.
  if (name.size() >= kKindsByLength.size()) return bad_type;
  const KindsOfLength& candidates = kKindsByLength[name.size()];
  for (std::size_t i = 0; i < candidates.count; i++) {
    const InsertionType kind = candidates.kinds[i];
    if (same_short_bytes(name.data(), kInsertionNames[kind], name.size())) return kind;
  }
  return bad_type;
}

InsertionType innermost_insertion_type(const Converter& cv) {
  const auto& stack = cv.insertions.open_insertions;
  return stack.empty() ? bad_type : stack.back().kind;
}

// A range test, so the definition kinds must stay contiguous in the enumeration.
bool is_definition_type(int kind) { return kind >= INSERTION_DEFFN && kind <= INSERTION_DEFTP; }

// These blocks do not hide the block around them: an item inside @ifset within @table still
// belongs to the table. abandon_open_insertions also stops at them.
bool is_transparent_type(int kind) {
  return kind == INSERTION_IFFOLIO || kind == INSERTION_IFSET || kind == INSERTION_IFCLEAR ||
         kind == INSERTION_CARTOUCHE;
}

// The innermost block that is not transparent, whether or not it is a list, or null if there is
// none. The pointer leads into the stack itself, so use it before the next push or pop.
const InsertionFrame* enclosing_item_frame(const Converter& cv) {
  const auto& stack = cv.insertions.open_insertions;
  if (stack.empty() || stack.back().item_frame_index < 0) return nullptr;
  return &stack[static_cast<std::size_t>(stack.back().item_frame_index)];
}

const std::string* enclosing_item_formatter(const Converter& cv) {
  const InsertionFrame* frame = enclosing_item_frame(cv);
  return frame ? &frame->item_formatter : nullptr;
}

void insertion_push(Converter& cv, InsertionType kind, std::string item_formatter) {
  auto& stack = cv.insertions.open_insertions;
  const ParagraphFormat& format = cv.format;
  // Read before the new frame is added, since back() would then be that frame. An index stays good
  // when the stack grows, where a pointer might not.
  const long enclosing_item_frame_index = stack.empty() ? -1 : stack.back().item_frame_index;
  // Filled in place: a frame is large enough for its move to count at every block.
  InsertionFrame& frame = stack.emplace_back();
  frame.item_formatter = std::move(item_formatter);
  frame.opened_at_line = cv.input.line;
  frame.fill_mode = cv.output.fill_mode;
  frame.kind = kind;
  frame.suppress_indent = format.suppress_indent;
  frame.left_indent_twips = format.left_indent_twips;
  frame.first_indent_twips = format.first_indent_twips;
  frame.tab_stops = format.tab_stops;
  frame.tab_stop_count = format.tab_stop_count;
  frame.current_font = format.current_font;
  // A transparent block passes on the index it is nested in, and another block names itself. With
  // @table at 0, @ifset at 1 holds 0, and a @quotation inside that at 2 holds 2.
  frame.item_frame_index =
      is_transparent_type(kind) ? enclosing_item_frame_index : static_cast<long>(stack.size() - 1);
  cv.insertions.open_insertion_count++;
}

// Restores just what insertion_push saved; the caller must undo the counters. On an empty stack it
// does nothing.
void insertion_pop(Converter& cv) {
  auto& stack = cv.insertions.open_insertions;
  if (stack.empty()) return;
  const InsertionFrame& frame = stack.back();
  ParagraphFormat& format = cv.format;
  cv.output.fill_mode = frame.fill_mode;
  format.suppress_indent = frame.suppress_indent;
  format.left_indent_twips = frame.left_indent_twips;
  format.first_indent_twips = frame.first_indent_twips;
  format.tab_stops = frame.tab_stops;
  format.tab_stop_count = frame.tab_stop_count;
  format.current_font = frame.current_font;
  stack.pop_back();
  cv.insertions.open_insertion_count--;
}

void open_insertion(Converter& cv, InsertionType kind) {
  std::string formatter;
  // A definition's line has been read by process_definition_line already, so its formatter stays
  // empty.
  if (!is_definition_type(kind)) {
    const int line_before = cv.input.line;
    formatter.assign(read_line_words_in_place(cv));
    // Only a newline that was read is unread again: at the very end of the
    // text there is none, and the argument's last byte must not come back.
    if (cv.input.line != line_before) step_back(cv);
  }
  // The push must come before the state changes, or the pop would restore the block's own settings
  // instead of the enclosing ones.
  insertion_push(cv, kind, std::move(formatter));
  change_state_at_open(cv, cv.insertions.open_insertions.back());
  if (!keeps_newline(cv, kind)) pass_line_end(cv);
}

// bad_type closes whatever is innermost. A kind that does not match is reported and the stack is
// left alone, so the open block still waits for its own end.
void close_insertion(Converter& cv, InsertionType kind) {
  auto& stack = cv.insertions.open_insertions;
  if (stack.empty()) return;
  const InsertionType innermost = stack.back().kind;
  if (kind == bad_type) kind = innermost;
  if (kind != innermost) {
    report_located_error(cv, "`%cend' expected `%s', but saw `%s'.", '@', insertion_type_pname(innermost),
                         insertion_type_pname(kind));
    return;
  }
  // Taken before the pop, which removes the frame.
  const bool enumeration_pushed = stack.back().enumeration_pushed;
  insertion_pop(cv);
  ParagraphFormat& format = cv.format;
  if (is_definition_type(kind) || kind == INSERTION_QUOTATION) {
    indent_less(cv);
    restart_paragraph(cv);
  } else if (is_fixed_width_example(kind)) {
    format.in_fixed_width_font--;
    indent_less(cv);
    restart_paragraph(cv);
  } else if (is_list_or_table(kind)) {
    indent_less(cv);
  } else {
    switch (kind) {
      case INSERTION_MENU:
        // Lowered even when no_headers is set; that setting governs only the paragraph breaks
        // around the menu.
        cv.references.menu_depth--;
        if (!cv.settings.no_headers) restart_paragraph(cv);
        break;
      case INSERTION_FORMAT:
        format.in_fixed_width_font--;
        restart_paragraph(cv);
        break;
      case INSERTION_ENUMERATE:
        if (enumeration_pushed) enum_pop(cv);
        restart_paragraph(cv);
        indent_less(cv);
        break;
      case INSERTION_CARTOUCHE:
      case INSERTION_GROUP:
      case INSERTION_FLUSHLEFT:
        restart_paragraph(cv);
        break;
      case INSERTION_FLUSHRIGHT:
        format.flush_right_depth--;
        restart_paragraph(cv);
        break;
      default:  // iffolio, ifset, ifclear
        break;
    }
  }
}

// Reports and drops blocks from the innermost outwards until a transparent one or the bottom is
// reached. With @ifset, @table and @example open, it reports the example, then the table, and
// leaves the @ifset and anything around it open.
void abandon_open_insertions(Converter& cv) {
  auto& stack = cv.insertions.open_insertions;
  const int line = cv.input.line;
  while (!stack.empty() && !is_transparent_type(stack.back().kind)) {
    const char* name = insertion_type_pname(stack.back().kind);
    // The message takes its line from the input state, so the opening line is lent to it and the
    // real one put back after the loop.
    cv.input.line = stack.back().opened_at_line;
    report_located_error(cv, "This `%s' doesn't have a matching `%cend %s'", name, '@', name);
    undo_top_frame(cv);
  }
  cv.input.line = line;
}

// Empties the stack without messages, transparent blocks included, while still undoing each
// block's counters.
void clear_insertions(Converter& cv) {
  while (!cv.insertions.open_insertions.empty()) undo_top_frame(cv);
  cv.insertions.open_insertion_count = 0;
}
