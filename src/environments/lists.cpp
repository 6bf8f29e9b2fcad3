#include "environments/lists.h"

#include <charconv>
#include <climits>
#include <string>

#include "converter.h"
#include "environments/insertions.h"
#include "environments/simple_commands.h"
#include "reader/scanning.h"

namespace {

constexpr int kTableHeadingOutdentTwips = 720;

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text that marks an item of an itemized list, made from the list's
// formatter: a bare command such as "@bullet" gets its braces; "-" or
// "@minus{}" runs as written. Empty for an enumeration or no formatter.
std::string item_marker(InsertionType kind, const std::string& formatter) {
  if (kind != INSERTION_ITEMIZE || formatter.empty()) return std::string();
  std::string marker = up_to_zero(formatter);
  if (formatter.front() == '@' && formatter.back() != '}') marker.append("{}");
  return marker;
}

void list_item(Converter& cv, InsertionType kind, std::string marker) {
  Output& out = cv.output;
  open_paragraph(cv);
  trim_trailing_blanks(cv, -1);
  out.fill_mode = 1;
  if (kind == INSERTION_ITEMIZE) {
    out.out_column = cv.format.indent_columns - 2;
    if (!marker.empty()) {
      if (!run_simple_braced_command(cv, marker)) interpret_as_markup(cv, marker);
    }
    emit_raw(cv, "\\tab ");
    out.out_column += 1;
  } else {
    enum_emit_label(cv);
  }
  out.item_text_pending = 1;
}

void table_item(Converter& cv, InsertionType kind, const std::string& formatter, const std::string& item) {
  Output& out = cv.output;
  ParagraphFormat& format = cv.format;
  const int table_left = format.left_indent_twips;
  format.left_indent_twips = table_left > INT_MIN + kTableHeadingOutdentTwips
                                 ? table_left - kTableHeadingOutdentTwips
                                 : INT_MIN;
  trim_trailing_blanks(cv, -1);
  if (out.after_newline && out.fill_mode && format.paragraph_open) para_append_byte(cv, '\n');
  end_paragraph(cv);
  // The heading's paragraph opens in the outdented format.
  open_paragraph_as_text(cv);
  out.fill_mode = 0;
  // Generated text stops at a zero byte, as a formatted string would.
  const std::string_view shown_item(item.c_str());
  if (!formatter.empty()) {
    const std::string_view shown_formatter(formatter.c_str());
    std::string heading;
    heading.reserve(shown_formatter.size() + shown_item.size() + 2);
    heading.append(shown_formatter).append(1, '{').append(shown_item).append(1, '}');
    if (!run_simple_braced_command(cv, heading)) interpret_text(cv, std::move(heading));
  } else {
    interpret_as_markup(cv, shown_item);
  }
  if (kind == INSERTION_FTABLE || kind == INSERTION_VTABLE) {
    std::string entry(kind == INSERTION_FTABLE ? "@findex " : "@vindex ");
    entry.append(shown_item).append(1, '\n');
    interpret_text(cv, std::move(entry));
  }
  end_paragraph_tight(cv);
  out.fill_mode = 1;
  format.left_indent_twips = table_left;
}

// The words after the command are read in place, so the command's name
// stays as read until the item's markup runs.
void run_item(Converter& cv) {
  const char* const command = cv.reader.command_name.c_str();
  if (cv.insertions.open_insertions.empty()) {
    report_located_error(cv, "@%s found outside of an insertion block", command);
    return;
  }
  Input& in = cv.input;
  while (in.pos < in.len && (in.text[in.pos] == ' ' || in.text[in.pos] == '\t')) in.pos++;
  const long item_start = in.pos;
  const int line_before = in.line;
  const unsigned source = in.serial;
  const InsertionFrame* frame = enclosing_item_frame(cv);
  // A list item's words are read again as its text: only whether there are any counts here.
  const bool in_list = frame != nullptr && (frame->kind == INSERTION_ITEMIZE || frame->kind == INSERTION_ENUMERATE);
  std::string item;
  bool has_words = false;
  if (in_list) {
    has_words = !read_line_words_in_place(cv).empty();
  } else {
    item.assign(read_line_words_in_place(cv));
    has_words = !item.empty();
  }
  const bool newline_read = in.line != line_before;

  if (frame == nullptr) {
    report_located_error(cv, "@%s found outside of an insertion block", command);
    return;
  }
  const InsertionType kind = frame->kind;
  switch (kind) {
    case INSERTION_ITEMIZE:
    case INSERTION_ENUMERATE:
      if (cv.enumeration.in_itemx > 0) {
        report_located_error(cv, "@itemx is not meaningful inside of a `%s' block", insertion_type_pname(kind));
        return;
      }
      // Made before the markup runs, which may open or close blocks.
      list_item(cv, kind, item_marker(kind, frame->item_formatter));
      // The words after @item are read again as the item's first text, on the same line.
      if (has_words && in.serial == source && !in.abandoning_expansion) {
        if (newline_read) in.line--;
        in.pos = item_start;
      }
      return;
    case INSERTION_TABLE:
    case INSERTION_FTABLE:
    case INSERTION_VTABLE:
      // A copy: the markup run may open or close blocks.
      table_item(cv, kind, std::string(frame->item_formatter), item);
      return;
    case INSERTION_SMALLLISP:
    case INSERTION_FLUSHLEFT:
    case INSERTION_FLUSHRIGHT:
      return;
    default:
      if (is_definition_type(kind)) return;
      report_located_error(cv, "The `@%s' command is meaningless within a `@%s' block", command,
                           insertion_type_pname(kind));
      return;
  }
}

}  // namespace

bool enum_push(Converter& cv, int value, int kind) {
  Enumeration& en = cv.enumeration;
  if (en.enum_stack.size() >= kMaxSavedEnumerations) {
    report_located_error(cv, "Enumeration stack overflow");
    return false;
  }
  en.enum_stack.emplace_back(en.enum_value, en.enum_kind);
  en.enum_value = value;
  en.enum_kind = kind;
  return true;
}

void enum_pop(Converter& cv) {
  Enumeration& en = cv.enumeration;
  if (en.enum_stack.empty()) return;
  en.enum_value = en.enum_stack.back().first;
  en.enum_kind = en.enum_stack.back().second;
  en.enum_stack.pop_back();
}

bool enum_push_start(Converter& cv) {
  const std::string& start = cv.enumeration.enumerate_start;
  if (start.empty() || is_digit(start[0])) {
    int value = 1;
    parse_leading_int(start.c_str(), value);  // clamped to an int
    return enum_push(cv, value, ENUMERATE_BY_NUMBER);
  }
  return enum_push(cv, static_cast<unsigned char>(start[0]), ENUMERATE_BY_LETTER);
}

void enum_emit_label(Converter& cv) {
  Enumeration& en = cv.enumeration;
  // Formatted on the stack: a label is a letter and a dot, or a number, a dot and a blank.
  char label[16];
  std::size_t length = 0;
  if (en.enum_kind == ENUMERATE_BY_LETTER) {
    if (en.enum_value == 'z' + 1 || en.enum_value == 'Z' + 1) {
      en.enum_value = en.enum_value == 'z' + 1 ? 'a' : 'A';
      report_warning(cv, "Lettering overflow, restarting at %c", en.enum_value);
    }
    label[length++] = static_cast<char>(static_cast<unsigned char>(en.enum_value));
    label[length++] = '.';
  } else {
    length = static_cast<std::size_t>(std::to_chars(label, label + sizeof label, en.enum_value).ptr - label);
    label[length++] = '.';
    label[length++] = ' ';
  }
  cv.output.out_column += cv.format.indent_columns - static_cast<long>(length);
  put_string(cv, std::string_view(label, length));
  emit_raw(cv, "\\tab ");
  if (en.enum_value < INT_MAX) en.enum_value++;  // the last label repeats rather than overflow
}

void itemize_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_ITEMIZE); }
void table_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_TABLE); }
void ftable_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_FTABLE); }
void vtable_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_VTABLE); }

void enumerate_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string& start = cv.enumeration.enumerate_start;
  // The "." and what follows stay for the opening, which takes them as the formatter.
  read_up_to_in_line(cv, ".", start);
  trim_blanks(start);
  // Assigned as one character: GCC 12 at -O3 warns falsely of overlapping copies for the literal "1".
  if (start.empty()) start.assign(1, '1');
  if (!is_digit(start[0]) && !is_ascii_letter(start[0])) {
    report_warning(cv, "%s requires a letter or a digit", insertion_type_pname(INSERTION_ENUMERATE));
    start.assign(1, '1');
  }
  open_insertion(cv, INSERTION_ENUMERATE);
}

void item_handler(Converter& cv, HandlerPhase, Pos, Pos) { run_item(cv); }

void itemx_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  cv.enumeration.in_itemx++;
  run_item(cv);
  cv.enumeration.in_itemx--;
}
