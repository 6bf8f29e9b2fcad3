#include "output/paragraph_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "converter.h"

// Pending brace starts that stood at the end of the buffer move past the
// control words just written, so that they point at the argument's text.
static void move_pending_starts(Converter& cv, Pos old_end, Pos new_end) {
  cv.reader.brace_frames.raise_at_end(old_end, new_end);
}

// The control words are literals: each is copied as one piece of known size.
template <std::size_t kSize>
static char* write_text(char* out, const char (&text)[kSize]) {
  std::memcpy(out, text, kSize - 1);
  return out + kSize - 1;
}

template <std::size_t kSize>
static char* write_control_word(char* out, const char (&word)[kSize], int value) {
  out = write_text(out, word);
  return std::to_chars(out, out + 11, value).ptr;
}

// The text of a control word with its number, made once for each new number.
// All of the memo's room is copied: its text is followed by the next word or
// written over by it.
template <std::size_t kSize>
static char* write_control_word(char* out, ControlWordMemo& memo, const char (&word)[kSize], int value) {
  static_assert(kSize - 1 + 11 <= ControlWordMemo::kRoom, "the word and any number fit the memo");
  if (memo.length == 0 || memo.value != value) {
    memo.value = value;
    memo.length = static_cast<std::size_t>(write_control_word(memo.text.data(), word, value) - memo.text.data());
  }
  std::memcpy(out, memo.text.data(), ControlWordMemo::kRoom);
  return out + memo.length;
}

// The longest opening: every control word, each number of the most digits;
// and room for the last memo's whole copy beyond it.
constexpr std::size_t kMaxOpeningLength =
    5 + 3 + 5 + 2 * (3 + 11) + 10 * (3 + 11) + (2 + 11) + 2 + ControlWordMemo::kRoom;

namespace {

// How a paragraph's lines are aligned: its word stands right after "\pard",
// and left-aligned text needs none.
enum class Alignment { kLeft, kCentred, kRight };

char* write_alignment(char* out, Alignment alignment) {
  if (alignment == Alignment::kCentred) return write_text(out, "\\qc");
  if (alignment == Alignment::kRight) return write_text(out, "\\qr");
  return out;
}

// Text inside @flushright is aligned right.
Alignment alignment_inside_environments(const Converter& cv) {
  return cv.format.flush_right_depth > 0 ? Alignment::kRight : Alignment::kLeft;
}

}  // namespace

// The control words that open a paragraph in the current format, written at
// out; returns their end. Made afresh each time from the words kept: that
// costs less than finding an opening made before for the same format.
static char* write_opening(Converter& cv, char* out, Alignment alignment) {
  ParagraphFormat& format = cv.format;
  OpeningWords& words = format.opening_words;
  out = write_alignment(write_text(out, "\\pard"), alignment);
  if (cv.output.fill_mode == 0 && format.in_fixed_width_font > 0) out = write_text(out, "\\keep");
  if (format.first_indent_twips != 0) {
    out = write_control_word(out, words.first_indent, "\\fi", format.first_indent_twips);
  }
  if (format.left_indent_twips != 0) out = write_control_word(out, words.left_indent, "\\li", format.left_indent_twips);
  const int tabs = std::clamp(format.tab_stop_count, 0, static_cast<int>(format.tab_stops.size()));
  for (std::size_t i = 0; i < static_cast<std::size_t>(tabs); i++) {
    out = write_control_word(out, words.tab_stops[i], "\\tx", format.tab_stops[i]);
  }
  if (format.current_font != format.emitted_font) out = write_control_word(out, "\\f", format.current_font);
  return write_text(out, "{}");
}

static void open_aligned_paragraph(Converter& cv, Alignment alignment) {
  ParagraphFormat& format = cv.format;
  if (format.paragraph_open) end_paragraph(cv);
  format.paragraph_restarted = 0;
  format.paragraph_open = 1;
  format.paragraphs_opened++;
  if (cv.output.item_text_pending) {
    cv.output.item_text_pending = 0;
    return;
  }
  ByteBuffer& buffer = cv.output.paragraph_buffer;
  const Pos old_end = static_cast<Pos>(buffer.size());
  if (format.suppress_paragraph_format) {
    // The alignment still holds: its word stands alone, ended by an empty group.
    if (alignment != Alignment::kLeft) {
      buffer.keep_written(write_text(write_alignment(buffer.make_room(kMaxOpeningLength), alignment), "{}"));
      move_pending_starts(cv, old_end, static_cast<Pos>(buffer.size()));
    }
    return;
  }

  long target;
  if (format.suppress_indent != 0) {
    target = format.indent_columns;
    if (format.suppress_indent < 0) format.suppress_indent++;
  } else {
    int indent = cv.settings.paragraph_indent;
    target = format.indent_columns + (indent < 0 ? 0 : indent);
  }
  if (cv.output.out_column <= target) cv.output.out_column = target;

  buffer.keep_written(write_opening(cv, buffer.make_room(kMaxOpeningLength), alignment));
  format.emitted_font = format.current_font;
  move_pending_starts(cv, old_end, static_cast<Pos>(buffer.size()));
}

void open_paragraph(Converter& cv) { open_aligned_paragraph(cv, alignment_inside_environments(cv)); }

// A letter opens the paragraph and is taken back at once. Where put_char
// drops it (a menu without headers) there is nothing to take back; put_char
// sets last_char only when it appends.
void open_paragraph_as_text(Converter& cv) {
  constexpr int kNothingAppended = -1000;  // no character value put_char stores
  Output& out = cv.output;
  const int last_char = out.last_char;
  out.last_char = kNothingAppended;
  put_char(cv, 'i');
  if (out.last_char == 'i') {
    truncate_paragraph(cv, paragraph_length(cv) - 1);
  } else {
    out.last_char = last_char;
  }
}

static TentativeParagraph open_tentative_paragraph(Converter& cv, Alignment alignment) {
  ParagraphFormat& format = cv.format;
  if (format.paragraph_open) end_paragraph(cv);
  TentativeParagraph paragraph;
  paragraph.start = paragraph_length(cv);
  paragraph.right_aligned = alignment == Alignment::kRight;
  paragraph.suppress_indent = format.suppress_indent;
  paragraph.emitted_font = format.emitted_font;
  paragraph.out_column = cv.output.out_column;
  open_aligned_paragraph(cv, alignment);
  paragraph.serial = format.paragraphs_opened;
  paragraph.text_start = paragraph_length(cv);
  return paragraph;
}

TentativeParagraph open_centred_paragraph(Converter& cv) { return open_tentative_paragraph(cv, Alignment::kCentred); }

// Every text character clears after_newline, which ending the paragraph
// before this one set. A paragraph whose opening an item wrote is the item's.
void take_back_if_empty(Converter& cv, const TentativeParagraph& paragraph) {
  ParagraphFormat& format = cv.format;
  ByteBuffer& buffer = cv.output.paragraph_buffer;
  if (!format.paragraph_open || format.paragraphs_opened != paragraph.serial || !cv.output.after_newline ||
      paragraph.text_start == paragraph.start || static_cast<Pos>(buffer.size()) < paragraph.text_start) {
    return;
  }
  const Pos length = paragraph.text_start - paragraph.start;
  buffer.erase(static_cast<std::size_t>(paragraph.start), static_cast<std::size_t>(length));
  cv.reader.brace_frames.remap_after(paragraph.start, [&](Pos at) { return at - length; });
  paragraph_rewritten(cv);
  format.paragraph_open = 0;
  format.suppress_indent = paragraph.suppress_indent;
  format.emitted_font = paragraph.emitted_font;
  cv.output.out_column = paragraph.out_column;
}

void end_paragraph(Converter& cv) {
  ParagraphFormat& format = cv.format;
  format.paragraph_restarted = 0;
  if (format.paragraph_open && !cv.output.item_text_pending) {
    ByteBuffer& buffer = cv.output.paragraph_buffer;
    const std::string_view text = buffer.view();
    const Pos size = static_cast<Pos>(text.size());
    Pos length = size;
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\n')) length--;
    if (length > 4 && text.substr(0, static_cast<std::size_t>(length)).ends_with("\\line")) length -= 5;
    if (length < size) truncate_paragraph(cv, length);
    const bool title_pending = cv.topic.topic_title_pending > 0;
    if (format.flush_right_depth == 0) {
      if (title_pending) {
        buffer.push_back('\n');
      } else {
        // The paragraph's end and, most often, the one blank line after it.
        const int blank_lines = format.blank_lines - format.restarted_empty;
        if (blank_lines == 1) {
          emit_raw(cv, "\\par\n\\par\n");
        } else {
          emit_raw(cv, "\\par\n");
          for (int i = blank_lines; i > 0; i--) emit_raw(cv, "\\par\n");
        }
      }
    } else {
      // A right-aligned paragraph: no blank line after it.
      if (!title_pending) emit_raw(cv, "\\par");
      buffer.push_back('\n');
    }
    flush_paragraph(cv);
    format.paragraph_open = 0;
    format.suppress_paragraph_format = 0;
    cv.output.out_column = 0;
  }
  mark_line_start(cv);
}

void end_paragraph_spaced(Converter& cv, int blank_lines) {
  int saved = cv.format.blank_lines;
  cv.format.blank_lines = blank_lines;
  end_paragraph(cv);
  cv.format.blank_lines = saved;
}

void end_paragraph_tight(Converter& cv) { end_paragraph_spaced(cv, 0); }

void restart_paragraph(Converter& cv) {
  ParagraphFormat& format = cv.format;
  // The paragraph an inner environment's end opened is still empty, but
  // aligned right for the @flushright just closed: it opens again unaligned.
  if (format.paragraph_restarted != 0 && format.restarted.right_aligned && format.flush_right_depth == 0) {
    take_back_if_empty(cv, format.restarted);
    if (!format.paragraph_open) format.paragraph_restarted = 0;
  }
  if (format.paragraph_restarted == 0) {
    end_paragraph_tight(cv);
    format.restarted = open_tentative_paragraph(cv, alignment_inside_environments(cv));
    format.restarted_empty = 1;
    mark_line_start(cv);
  } else if (cv.output.out_column > format.indent_columns) {
    trim_trailing_blanks(cv, static_cast<int>(cv.output.out_column - format.indent_columns));
  }
  format.paragraph_restarted = 1;
}

void mark_line_start(Converter& cv) {
  cv.output.last_char = '\n';
  cv.output.after_newline = 1;
}
