#include "nodes/references.h"

#include <algorithm>

#include "converter.h"

void clear_references(Converter& cv) {
  References& refs = cv.references;
  refs.reference_list.clear();
  refs.references_by_target.clear();
  refs.indexed_count = 0;
}

void add_reference(Converter& cv, std::string_view target, int line, ReferenceKind kind) {
  NodeReference& ref = cv.references.reference_list.emplace_back();
  ref.target = target;
  if (cv.nodes.has_current_node) ref.containing_node = cv.nodes.current_node_name;
  ref.line = line;
  ref.level = cv.nodes.current_section_level;
  ref.file_name = cv.input.node_file_name;
  ref.kind = kind;
}

// Brings the index up to the records appended since the last look-up.
static void update_target_index(References& refs) {
  if (refs.indexed_count > refs.reference_list.size()) {
    refs.references_by_target.clear();
    refs.indexed_count = 0;
  }
  for (; refs.indexed_count < refs.reference_list.size(); refs.indexed_count++) {
    const std::string& target = refs.reference_list[refs.indexed_count].target;
    refs.references_by_target[target].push_back(refs.indexed_count);
  }
}

const std::vector<std::size_t>& references_to(Converter& cv, std::string_view name) {
  static const std::vector<std::size_t> none;
  References& refs = cv.references;
  update_target_index(refs);
  auto found = refs.references_by_target.find(name);
  return found == refs.references_by_target.end() ? none : found->second;
}

long find_reference_to(Converter& cv, std::string_view name, long from) {
  if (from < 0) return kNoReference;
  const std::vector<std::size_t>& positions = references_to(cv, name);
  // The last position not beyond from.
  auto after = std::upper_bound(positions.begin(), positions.end(), static_cast<std::size_t>(from));
  if (after == positions.begin()) return kNoReference;
  return static_cast<long>(*(after - 1));
}

const char* reference_kind_name(int kind) {
  switch (kind) {
    case MENU_REFERENCE:
      return "Menu";
    case FOLLOWED_REFERENCE:
      return "Followed-Reference";
    default:
      return "Internal-bad-reference-type";
  }
}
