/*
 * A node line becomes a help topic in node_handler, which closes what the previous node left open,
 * reads the name and three pointers, writes the topic header and records the node. When all three
 * pointers are empty they are filled from the section level and the menus. top_handler marks the
 * newest recorded node, so it relies on that node's line having been handled first. Menu positions
 * found ahead of a Top node are kept per source in pointer_defaults.
 */
#include "nodes/node_command.h"

#include "converter.h"
#include "nodes/sectioning.h"
#include "reader/scanning.h"

void clear_pointer_defaults(PointerDefaults& defaults) { defaults.top_menu_search.clear(); }

namespace {

// The suggestion for a node without a sectioning command: the first row one level below the current one.
const char* suggested_sectioning_command(int current_level) {
  for (const SectionLevel* row = section_table; row->name != nullptr; row++) {
    if (row->level == current_level + 1) return row->name;
  }
  // No row sits exactly one level deeper, as when the current level is already the deepest.
  return "top";
}

// The first "\n@menu" at or after from in the current source, or -1.
long next_menu_at(Converter& cv, TopMenuSearch& search, long from) {
  // A remembered result holds for a start between menu_searched_from and menu_pos, or for any
  // later start when nothing was found. After a search from 100 that found 250, a start of 180
  // reuses it, while 90 or 251 scans again.
  if (search.menu_searched_from < 0 || from < search.menu_searched_from ||
      (search.menu_pos >= 0 && from > search.menu_pos)) {
    search.menu_searched_from = from;
    search.menu_pos = find_forward(cv, "\n@menu", from);
  }
  return search.menu_pos;
}

long next_entry_at(Converter& cv, TopMenuSearch& search, long from) {
  if (search.entry_searched_from < 0 || from < search.entry_searched_from ||
      (search.entry_pos >= 0 && from > search.entry_pos)) {
    search.entry_searched_from = from;
    search.entry_pos = find_forward(cv, "\n* ", from);
  }
  return search.entry_pos;
}

// The Top node takes its Next from the first entry of the next menu of its source.
std::optional<std::string> first_menu_entry_ahead(Converter& cv) {
  Input& in = cv.input;
  TopMenuSearch& search = cv.nodes.pointer_defaults.top_menu_search[in.serial];
  const long menu = next_menu_at(cv, search, in.pos);
  if (menu < 0) return std::nullopt;
  // This search does not stop at the end of the menu, so a menu without entries yields the first
  // entry of a later one.
  const long entry = next_entry_at(cv, search, menu);
  if (entry < 0) return std::nullopt;
  if (search.entry_read_at != entry) {
    const long saved_pos = in.pos;
    const int saved_line = in.line;
    // read_menu_entry_node needs the position on the newline before the entry and leaves it there,
    // so the node line's own place is put back afterwards.
    in.pos = entry;
    search.entry_name = read_menu_entry_node(cv, false);
    search.entry_read_at = entry;
    in.pos = saved_pos;
    in.line = saved_line;
  }
  return search.entry_name;
}

}  // namespace

void default_node_pointers(Converter& cv, NameId name, int level, NameId& next, NameId& prev, NameId& up) {
  if (level < 0) {
    report_located_error(cv, "Node `%s' requires a sectioning command (e.g. @%s)", cv.nodes.names.c_str(name),
                         suggested_sectioning_command(cv.nodes.current_section_level));
    return;
  }
  // These values come first because a recorded menu entry found below replaces up and may replace
  // next and prev.
  if (is_top_name(name_of(cv, name))) {
    if (std::optional<std::string> first = first_menu_entry_ahead(cv)) {
      next = intern_name(cv, *first);
      prev = intern_name(cv, "(DIR)");
      up = prev;
    }
  }

  // The newest menu entry at the level above that names the node, as a walk
  // from the newest reference finds it.
  const std::uint32_t m = newest_menu_entry(cv, name, level - 1);
  if (m == kNoPosition) return;
  const std::vector<NodeReference>& list = cv.references.reference_list;
  const NodeReference& entry = list[m];
  up = entry.containing_node;

  // The entry recorded right after it: the following item of the same menu.
  if (m + 1 < list.size()) {
    const NodeReference& after = list[m + 1];
    if (after.kind == MENU_REFERENCE && after.containing_node == entry.containing_node) next = after.target;
  }

  const std::uint32_t k = entry.prev_walk_end;
  // If Top lists First and then Second, First has m = 0 and k = 0 and gets Top as Prev, while
  // Second has m = 1 and k = 1 and gets First. Testing k == 0 first guarantees that list[m - 1]
  // exists in the other branch.
  if (k == 0) {
    if (is_top_name(name_of(cv, list[k].containing_node))) prev = list[k].containing_node;
  } else if (k == m && list[m - 1].containing_node == entry.containing_node) {
    prev = list[m - 1].target;
  }
}

void node_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  const bool exempt = cv.reader.command_name == "nwnode";
  // Braces go before environments, so a @code{ left open inside an @example is reported and closed
  // ahead of the @example.
  close_unclosed_braces(cv);
  abandon_open_insertions(cv);
  if (cv.footnotes.writing_footnote_node == 0) {
    end_paragraph(cv);
    output_footnotes(cv);
    clear_footnotes(cv);
  }
  cv.output.fill_mode = 0;
  cv.footnotes.footnote_number = 1;

  const NameId name = read_node_argument_name(cv);
  // The order of these reads is the order on the line: "@node Chap,,,Top" gives only a name and an
  // Up.
  NameId next = read_node_argument_name(cv);
  NameId prev = read_node_argument_name(cv);
  NameId up = read_node_argument_name(cv);

  cv.format.suppress_paragraph_format = 1;
  Input& in = cv.input;
  // The arguments must be consumed by now, since the look-ahead for a sectioning command starts at
  // the read position.
  const int level = section_level_at(
      cv, std::string_view(in.text + in.pos, static_cast<std::size_t>(in.len - in.pos)));
  // One written pointer turns defaulting off for all three, and with it the complaint about a
  // missing sectioning command.
  if (next == NameId::kNone && prev == NameId::kNone && up == NameId::kNone) {
    default_node_pointers(cv, name, level, next, prev, up);
  }

  write_topic_header(cv, name_of(cv, name), name_of(cv, next), name_of(cv, prev), name_of(cv, up));
  end_paragraph(cv);
  cv.format.suppress_paragraph_format = 0;

  // The title that follows belongs to this node only if the node is recorded.
  const std::size_t recorded = cv.nodes.node_table.size();
  if (name == NameId::kNone) {
    report_located_error(cv, "No node name specified for `@%s' command", cv.reader.command_name.c_str());
  } else {
    // Prev is passed before next here, unlike in the header call above; both are NameId, so a swap
    // would compile unnoticed.
    add_node(cv, name, prev, next, up, cv.input.line, exempt);
  }
  cv.nodes.titled_node = cv.nodes.node_table.size() > recorded ? static_cast<long>(recorded) : -1;
  // Set only after defaulting, which bases its suggestion on the previous level. A node without a
  // sectioning command leaves the level alone.
  if (level >= 0) cv.nodes.current_section_level = level;
  cv.output.fill_mode = 1;
}

void top_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  write_heading(cv);
  NodeTable& nodes = cv.nodes;
  if (nodes.top_encountered) {
    report_located_error(cv, "There already is a node having @top as a section");
    if (nodes.top_node_index >= 0) {
      const NodeEntry& top = nodes.node_table[static_cast<std::size_t>(nodes.top_node_index)];
      Input& in = cv.input;
      // Errors are located by the input's file name and line, so both are borrowed to point at the
      // first @top and then restored.
      const std::string saved_name = in.file_name;
      const int saved_line = in.line;
      if (top.file_name != nullptr) in.file_name = *top.file_name;
      in.line = top.line;
      report_located_error(cv, "Here is the @top node.");
      in.file_name = saved_name;
      in.line = saved_line;
    }
    return;
  }
  nodes.top_encountered = true;
  // Without a recorded node there is nothing to mark, yet a second @top is still reported, just
  // without the place of the first.
  if (!nodes.node_table.empty()) {
    nodes.top_node_index = static_cast<long>(nodes.node_table.size() - 1);
    nodes.node_table.back().flags |= NODE_TOP;
  }
}
