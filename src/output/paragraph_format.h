// Opening and closing paragraphs with their RTF paragraph-format control words.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct Converter;

// What the control words opening a paragraph are made from.
struct OpeningFormat {
  bool keep = false;
  int first_indent_twips = 0;
  int left_indent_twips = 0;
  int tab_stop_count = 0;
  std::array<int, 10> tab_stops{};  // only those within the count matter
  bool sets_font = false;  // the font changed since its last control word
  int font = 0;
  // Field by field: the stops past the count are not compared.
  bool operator==(const OpeningFormat& other) const {
    if (keep != other.keep || first_indent_twips != other.first_indent_twips ||
        left_indent_twips != other.left_indent_twips || tab_stop_count != other.tab_stop_count ||
        sets_font != other.sets_font || font != other.font) {
      return false;
    }
    for (int i = 0; i < tab_stop_count; i++) {
      if (tab_stops[static_cast<std::size_t>(i)] != other.tab_stops[static_cast<std::size_t>(i)]) return false;
    }
    return true;
  }
};

// The longest opening: every control word, each number of the most digits.
inline constexpr std::size_t kMaxOpeningLength = 5 + 5 + 2 * (3 + 11) + 10 * (3 + 11) + (2 + 11) + 2;

// Openings made lately, kept with their formats: paragraphs mostly open as
// one of the few before them did (the text, a menu, a table's items).
class OpeningCache {
 public:
  struct Opening {
    OpeningFormat format;
    std::array<char, kMaxOpeningLength> text;
    std::size_t length = 0;
    std::string_view view() const { return std::string_view(text.data(), length); }
  };
  // The opening made for format, or null.
  const Opening* find(const OpeningFormat& format) const {
    for (std::size_t i = 0; i < used_; i++) {
      if (openings_[i].format == format) return &openings_[i];
    }
    return nullptr;
  }
  // A place for a new opening, taken from the one made longest ago.
  Opening& replace() {
    Opening& opening = openings_[next_];
    next_ = (next_ + 1) % openings_.size();
    if (used_ < openings_.size()) used_++;
    return opening;
  }

 private:
  std::array<Opening, 4> openings_{};
  std::size_t used_ = 0;
  std::size_t next_ = 0;
};

struct ParagraphFormat {
  int paragraph_open = 0;
  int indent_columns = 0;
  int indent_step = 5;
  int suppress_indent = 0;
  int suppress_paragraph_format = 1;
  int current_font = 0;
  int emitted_font = 0;
  int first_indent_twips = 0;
  int left_indent_twips = 0;
  std::array<int, 10> tab_stops{};
  int tab_stop_count = 0;
  int in_fixed_width_font = 0;
  int flush_right_depth = 0;
  int blank_lines = 1;
  int paragraph_restarted = 0;
  int restarted_empty = 0;
  OpeningCache openings;
};

void open_paragraph(Converter& cv);
void end_paragraph(Converter& cv);
void end_paragraph_tight(Converter& cv);
void end_paragraph_spaced(Converter& cv, int blank_lines);
void restart_paragraph(Converter& cv);
void mark_line_start(Converter& cv);
void right_justify_paragraph(Converter& cv);
