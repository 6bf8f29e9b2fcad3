// One RTF paragraph as HTML: its pieces are gathered while the RTF is read
// and written out at its end, when it is known to be a heading, preformatted
// lines or ordinary text, and where its columns end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The character words in force: "\b", "\i", "\scaps", "\fs" and "\f".
struct PageCharFormat {
  bool bold = false;
  bool italic = false;
  bool small_caps = false;
  int half_points = 20;
  int font = 0;  // 0 the text font, 1 fixed width, 2 Symbol
  bool operator==(const PageCharFormat&) const = default;
};

// The paragraph words in force until the next "\pard".
struct PageParagraphFormat {
  int left = 0;   // "\li", twips
  int first = 0;  // "\fi", twips
  std::vector<int> tabs;  // "\tx", twips
  bool keep = false;       // "\keep"
  bool keep_next = false;  // "\keepn": the topic's header
  int align = 0;           // 0 left, 1 "\qc", 2 "\qr"
  int font = 0;            // a "\f" outside any group: the whole paragraph's font
};

enum ItemKind { ITEM_TEXT, ITEM_LINE, ITEM_TAB, ITEM_LINK_OPEN, ITEM_LINK_CLOSE };

struct ParagraphItem {
  ItemKind kind = ITEM_TEXT;
  PageCharFormat format;           // ITEM_TEXT
  std::size_t begin = 0, end = 0;  // ITEM_TEXT: its HTML; ITEM_LINK_OPEN: its href
  bool dropped = false;        // ITEM_LINK_OPEN/CLOSE of a jump shown as its label alone
};

// The part of a paragraph that one group holds, when it may be its heading.
struct HeadingPart {
  int level = 0;  // 1 for "{\fs24\b ...}", 2 for "{\b ...}", 0 for neither
  std::size_t first = 0, last = 0;  // its items
  PageCharFormat format;  // the format its words set
};

class Paragraph {
 public:
  void clear();
  std::size_t size() const { return items_.size(); }
  const ParagraphItem& item(std::size_t i) const { return items_[i]; }

  // Appends text bytes as HTML; Symbol text shows its bullet as "•".
  void add_text(const PageCharFormat& format, std::string_view bytes);
  void add(ItemKind kind);
  // A jump's label starts; the index of its opening item.
  std::size_t open_link();
  void set_link_target(std::size_t open, std::string_view href);
  void drop_link(std::size_t open);
  // Removes the items from index first on.
  void erase_from(std::size_t first) { items_.resize(first); }
  // Removes the last byte of the text, if it is c; true if it was.
  bool remove_last_byte(char c);
  // Whether the text from item first on begins with byte c.
  bool starts_with(std::size_t first, char c) const {
    return first < items_.size() && items_[first].kind == ITEM_TEXT && items_[first].end > items_[first].begin &&
           text_[items_[first].begin] == c;
  }
  // Whether the paragraph shows anything, in what it holds or in lines already written.
  bool has_content() const { return open_ || shows_anything(0, items_.size()); }
  // Whether items [first, last) show anything: text other than blanks, a line break, a tab.
  bool shows_anything(std::size_t first, std::size_t last) const;

  // Removes the text from the last comma on: the header's field whose hotspot is empty.
  void erase_field();

  // The paragraph as an HTML element, for the formats in force at its end;
  // the paragraph is then empty.
  void write(std::string& html, const PageParagraphFormat& format, const HeadingPart* heading);
  // Writes the lines so far of a paragraph that is no heading and no header
  // (its last item a line break outside any group), and keeps none of them:
  // a paragraph of many lines (a printed index) is never held whole.
  void write_lines(std::string& html, const PageParagraphFormat& format);

 private:
  void write_items(std::string& html, std::size_t first, std::size_t last, const PageCharFormat& base,
                   const PageParagraphFormat& format, bool preformatted, bool first_line) const;
  void write_open_tag(std::string& html, const PageParagraphFormat& format, bool preformatted) const;
  void write_text(std::string& html, const ParagraphItem& item, const PageCharFormat& base) const;

  std::vector<ParagraphItem> items_;
  std::string text_;  // the HTML of the text items and the links' targets
  std::size_t field_item_ = 0;
  std::size_t field_offset_ = 0;
  bool open_ = false;          // its opening tag and first lines are written
  bool open_preformatted_ = false;
};
