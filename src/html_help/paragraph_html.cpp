/*
 * Collects one paragraph as a list of text, link, tab and line items and turns it into HTML. The
 * items hold offsets into text_, which keeps the bytes already escaped, so writing copies them as
 * they are. write_lines puts out what has been collected and leaves the paragraph open; write ends
 * the paragraph, closing an open one or else choosing between header, empty line, heading and
 * plain paragraph. Both empty the items.
 */
#include "html_help/paragraph_html.h"


#include "html_help/html_text.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Twips as CSS points: a twentieth of a point, with the decimals it needs.
void append_points(std::string& html, int twips) {
  // The sign goes out first, since the remainder of a negative number would be negative too: -30
  // gives "-1.5pt".
  if (twips < 0) {
    html += '-';
    twips = -twips;
  }
  html += std::to_string(twips / 20);
  if (twips % 20 != 0) {
    html += '.';
    // The rest times 5 is in hundredths of a point. 33 twips leave 13, so 65 and "1.65pt"; 10
    // twips give 50 and just ".5"; 1 twip gives 05 and ".05".
    html += std::to_string(twips % 20 * 5 / 10);
    if (twips % 20 * 5 % 10 != 0) html += std::to_string(twips % 20 * 5 % 10);
  }
  html += "pt";
}

// The bytes that add_text cannot copy as they are.
struct SpecialBytes {
  bool special[256] = {};
  constexpr SpecialBytes() {
    // The loop variable is unsigned so that 0xB7 indexes the table at 183 and not below 0. The
    // comma is listed because add_text must note its place, though it is copied unchanged.
    for (unsigned char c : {'&', '<', '>', '"', ',', static_cast<char>(0xB7)}) special[c] = true;
  }
};
constexpr SpecialBytes kSpecial;

}  // namespace

void Paragraph::clear() {
  items_.clear();
  text_.clear();
  field_item_ = field_offset_ = 0;
  open_ = false;
}

void Paragraph::add_text(const PageCharFormat& format, std::string_view bytes) {
  // Text joins the last item only if the format is the same and the item still ends where text_
  // ends. A link target may have been appended after it, and widening the item would then show the
  // target as text.
  if (items_.empty() || items_.back().kind != ITEM_TEXT || !(items_.back().format == format) ||
      items_.back().end != text_.size()) {
    ParagraphItem& item = items_.emplace_back();
    item.format = format;
    item.begin = item.end = text_.size();
  }
  for (std::size_t i = 0; i < bytes.size(); i++) {
    // Plain bytes go in runs.
    std::size_t plain = i;
    while (plain < bytes.size() && !kSpecial.special[static_cast<unsigned char>(bytes[plain])]) plain++;
    text_.append(bytes.data() + i, plain - i);
    i = plain;
    if (i == bytes.size()) break;
    const char c = bytes[i];
    // The header's fields each begin with ", ": the last comma before an empty hotspot is its field's.
    if (c == ',') {
      field_item_ = items_.size() - 1;
      // Taken before the comma is appended, so that erase_field removes the comma as well.
      field_offset_ = text_.size();
    }
    // The Symbol font's bullet; its other bytes are left as they are.
    if (format.font == 2 && static_cast<unsigned char>(c) == 0xB7) {
      text_ += "&#8226;";
    } else {
      append_html_byte(text_, c);
    }
  }
  items_.back().end = text_.size();
}

void Paragraph::add(ItemKind kind) { items_.emplace_back().kind = kind; }

// Gives back an index, not a pointer, because items_ may move as it grows. The target can be set,
// or the link dropped, once the text of the link has been added.
std::size_t Paragraph::open_link() {
  add(ITEM_LINK_OPEN);
  return items_.size() - 1;
}

void Paragraph::set_link_target(std::size_t open, std::string_view href) {
  // The target shares text_ with the visible text, but only the link's own item covers these
  // bytes. They are escaped here because they end up in an attribute.
  items_[open].begin = text_.size();
  append_html(text_, href);
  items_[open].end = text_.size();
}

// Marks the opening and the first close after it; the text between them stays and shows as plain
// text. A close added after this call is not marked.
void Paragraph::drop_link(std::size_t open) {
  items_[open].dropped = true;
  for (std::size_t i = open + 1; i < items_.size(); i++) {
    if (items_[i].kind == ITEM_LINK_CLOSE) {
      items_[i].dropped = true;
      break;
    }
  }
}

// Works only while the last item is text that ends at the end of text_; otherwise the last byte
// belongs to something else, such as a link target. The byte is compared in its escaped form.
bool Paragraph::remove_last_byte(char c) {
  if (items_.empty() || items_.back().kind != ITEM_TEXT || text_.empty() || text_.back() != c) return false;
  if (items_.back().end != text_.size()) return false;
  text_.pop_back();
  // An item left without bytes is removed, so the list does not end in an empty text.
  if (--items_.back().end == items_.back().begin) items_.pop_back();
  return true;
}

// Line breaks and tabs count as showing; links alone and blank text do not.
bool Paragraph::shows_anything(std::size_t first, std::size_t last) const {
  for (std::size_t i = first; i < last && i < items_.size(); i++) {
    const ParagraphItem& item = items_[i];
    if (item.kind == ITEM_LINE || item.kind == ITEM_TAB) return true;
    if (item.kind != ITEM_TEXT) continue;
    for (std::size_t k = item.begin; k < item.end; k++) {
      if (!is_blank(text_[k])) return true;
    }
  }
  return false;
}

void Paragraph::erase_field() {
  // The remembered place may be stale, because items can have been removed since, so it is checked
  // against the list and the item's range.
  if (field_item_ >= items_.size() || items_[field_item_].kind != ITEM_TEXT) return;
  ParagraphItem& item = items_[field_item_];
  if (field_offset_ < item.begin || field_offset_ > item.end) return;
  item.end = field_offset_;
  // After "Node: One, Prev: " the cut falls before the comma and leaves "Node: One", and the items
  // behind it go too. The cut bytes stay in text_ unused; as the last item no longer ends there,
  // add_text begins a new one.
  items_.resize(item.end == item.begin ? field_item_ : field_item_ + 1);
}

void Paragraph::write_text(std::string& html, const ParagraphItem& item, const PageCharFormat& base) const {
  const PageCharFormat& f = item.format;
  // Only what differs from the base is tagged, so a bold heading does not repeat its bold inside.
  // A size of 0 or less sets none.
  const bool size = f.half_points != base.half_points && f.half_points > 0;
  if (size) {
    html += "<span style=\"font-size:";
    // A half point is 10 twips: 24 half points are 240 twips, written as "12pt".
    append_points(html, f.half_points * 10);
    html += "\">";
  }
  if (f.small_caps && !base.small_caps) html += "<span class=\"sc\">";
  if (f.bold && !base.bold) html += "<b>";
  if (f.italic && !base.italic) html += "<i>";
  if (f.font == 1 && base.font != 1) html += "<code>";
  html.append(text_, item.begin, item.end - item.begin);
  // The tags close in the reverse of their opening order, which keeps them nested.
  if (f.font == 1 && base.font != 1) html += "</code>";
  if (f.italic && !base.italic) html += "</i>";
  if (f.bold && !base.bold) html += "</b>";
  if (f.small_caps && !base.small_caps) html += "</span>";
  if (size) html += "</span>";
}

// Line by line: the text of a line up to a tab that reaches one of the
// paragraph's tab stops is a column as wide as the distance to that stop; a
// longer text pushes what follows on. Any other tab is a wide space.
void Paragraph::write_items(std::string& html, std::size_t first, std::size_t last, const PageCharFormat& base,
                            const PageParagraphFormat& format, bool preformatted, bool first_line) const {
  std::size_t line_start = first;
  while (line_start < last) {
    std::size_t line_end = line_start;
    while (line_end < last && items_[line_end].kind != ITEM_LINE) line_end++;
    // The first-line indent moves only the paragraph's first line; after a break the text starts
    // at the left margin.
    int column_start = first_line ? format.left + format.first : format.left;
    std::size_t stop = 0;
    std::size_t piece = line_start;
    // Runs one step past the line's items: at i == line_end the piece behind the last tab is
    // written. items_ is not read at that index, which may be the end of the list.
    for (std::size_t i = line_start; i <= line_end && i < last + 1; i++) {
      const bool at_tab = i < line_end && items_[i].kind == ITEM_TAB;
      if (!at_tab && i < line_end) continue;
      // With left 720, first -360 and a stop at 720, the line starts at 360, so the text before
      // the tab gets a column of 360 twips, "18pt". A stop at or before the column's start cannot
      // be reached, and the tab becomes a wide space.
      const bool column = at_tab && stop < format.tabs.size() && format.tabs[stop] > column_start;
      if (column) {
        // The indent is set to 0 because an inline block would inherit the paragraph's and shift
        // its text. min-width, unlike width, lets a longer text push on.
        html += "<span style=\"display:inline-block;text-indent:0;min-width:";
        append_points(html, format.tabs[stop] - column_start);
        html += "\">";
      }
      for (std::size_t k = piece; k < i; k++) {
        const ParagraphItem& item = items_[k];
        switch (item.kind) {
          case ITEM_TEXT: write_text(html, item, base); break;
          case ITEM_LINK_OPEN:
            if (!item.dropped) {
              html += "<a href=\"";
              html.append(text_, item.begin, item.end - item.begin);
              html += "\">";
            }
            break;
          case ITEM_LINK_CLOSE:
            if (!item.dropped) html += "</a>";
            break;
          case ITEM_TAB: html += "<span class=\"tab\"></span>"; break;
          case ITEM_LINE: break;
        }
      }
      if (column) {
        html += "</span>";
        column_start = format.tabs[stop];
        stop++;
      } else if (at_tab) {
        html += "<span class=\"tab\"></span>";
        stop = format.tabs.size();  // past the stops: the rest are wide spaces
      }
      piece = i + 1;
    }
    // At line_end == last the text ended without a line item, so no break is written.
    if (line_end < last) html += preformatted ? "\n" : "<br>";
    line_start = line_end + 1;
    first_line = false;
  }
}

void Paragraph::write_open_tag(std::string& html, const PageParagraphFormat& format, bool preformatted) const {
  html += preformatted ? "<pre" : "<p";
  std::string style;
  if (format.left != 0) {
    style += "margin-left:";
    append_points(style, format.left);
    style += ';';
  }
  if (format.first != 0) {
    style += "text-indent:";
    append_points(style, format.first);
    style += ';';
  }
  if (format.align != 0) style += format.align == 1 ? "text-align:center;" : "text-align:right;";
  // A "pre" block is shown in a fixed-width font anyway.
  if (format.font == 1 && !preformatted) style += "font-family:monospace;";
  if (!style.empty()) {
    // Each declaration ends in ";", so the last byte is a spare one.
    style.pop_back();
    html.append(" style=\"").append(style).append("\"");
  }
  html += ">";
}

void Paragraph::write_lines(std::string& html, const PageParagraphFormat& format) {
  // Read before open_ changes: only the first call has the line that takes the first-line indent.
  const bool first_line = !open_;
  if (!open_) {
    // Kept for the whole paragraph, since the end tag that write puts out must match this opening
    // one.
    open_preformatted_ = format.keep;
    write_open_tag(html, format, open_preformatted_);
    open_ = true;
  }
  PageCharFormat base;
  // With the paragraph itself in font 1, write_text adds no code tags around its text.
  base.font = format.font == 1 ? 1 : 0;
  write_items(html, 0, items_.size(), base, format, open_preformatted_, first_line);
  // clear() would not do here: it also resets open_, and write would then start a second
  // paragraph.
  items_.clear();
  text_.clear();
  field_item_ = field_offset_ = 0;
}

void Paragraph::write(std::string& html, const PageParagraphFormat& format, const HeadingPart* heading) {
  PageCharFormat base;
  base.font = format.font == 1 ? 1 : 0;
  // A line break that ends the paragraph leaves an empty line in the help; a
  // browser shows none for a last break without one more.
  const bool ends_with_line = items_.empty() ? open_ : items_.back().kind == ITEM_LINE;
  if (open_) {
    // The opening line went out in write_lines, so these items get no first-line indent.
    write_items(html, 0, items_.size(), base, format, open_preformatted_, false);
    if (ends_with_line) html += open_preformatted_ ? "\n" : "<br>";
    html += open_preformatted_ ? "</pre>\n" : "</p>\n";
    clear();
    return;
  }
  if (format.keep_next) {
    // The header: a bar of links without its trailing line breaks.
    std::size_t last = items_.size();
    while (last > 0 && items_[last - 1].kind == ITEM_LINE) last--;
    html += "<p class=\"nav\">";
    // The default format has no tab stops, so a tab in the header becomes a wide space and not a
    // column.
    write_items(html, 0, last, PageCharFormat{}, PageParagraphFormat{}, false, true);
    html += "</p>\n";
    clear();
    return;
  }
  // Tested after the header, so a header with nothing to show still gives its "nav" paragraph.
  if (!shows_anything(0, items_.size())) {
    html += "<br>\n";  // an empty paragraph keeps its vertical space: one empty line
    clear();
    return;
  }
  if (heading != nullptr) {
    std::size_t last = heading->last;
    while (last > heading->first && items_[last - 1].kind == ITEM_LINE) last--;
    html += heading->level == 1 ? "<h1" : "<h2";
    if (format.align != 0) html += format.align == 1 ? " style=\"text-align:center\"" : " style=\"text-align:right\"";
    html += ">";
    // Only the items in the heading's range are written. Its own format is the base, so the
    // heading tag carries the look and just the differences are marked.
    write_items(html, heading->first, last, heading->format, PageParagraphFormat{}, false, true);
    html += heading->level == 1 ? "</h1>\n" : "</h2>\n";
    clear();
    return;
  }
  bool has_line = false;
  for (const ParagraphItem& item : items_) has_line |= item.kind == ITEM_LINE;
  // A kept paragraph without a line break needs no "pre" and is written as an ordinary one.
  const bool preformatted = format.keep && has_line;
  write_open_tag(html, format, preformatted);
  write_items(html, 0, items_.size(), base, format, preformatted, true);
  if (ends_with_line) html += preformatted ? "\n" : "<br>";
  html += preformatted ? "</pre>\n" : "</p>\n";
  clear();
}
