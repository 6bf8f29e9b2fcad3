#include "nodes/validation.h"

#include <cctype>
#include <unordered_map>

#include "converter.h"
#include "nodes/references.h"

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool is_top(std::string_view name) { return equals_ignoring_case(name, "Top"); }

void locate_at(Converter& cv, const std::string* file_name, int line) {
  cv.input.file_name = file_name != nullptr ? *file_name : std::string();
  cv.input.line = line;
}

void locate_at(Converter& cv, const NodeEntry& node) { locate_at(cv, node.file_name, node.line); }

// Gives the file name back to the reader's state however validation ends
// (the error limit unwinds through it).
class FileNameRestorer {
 public:
  explicit FileNameRestorer(Converter& cv) : cv_(cv), saved_(cv.input.file_name) {}
  ~FileNameRestorer() { cv_.input.file_name = saved_; }
  FileNameRestorer(const FileNameRestorer&) = delete;
  FileNameRestorer& operator=(const FileNameRestorer&) = delete;

 private:
  Converter& cv_;
  std::string saved_;
};

// node's Next must be answered by the Prev of the node it leads to.
void check_next(Converter& cv, NodeEntry& node) {
  if (node.next.empty()) return;
  check_pointer_target(cv, node.next, node.line, "Next");
  NodeEntry* target = lookup_node(cv, node.next);
  if (target == nullptr || (target->flags & NODE_EXEMPT) != 0) return;
  if (target->prev == node.name) return;
  report_located_error(cv, "Node `%s''s Next field not pointed back to", node.name.c_str());
  locate_at(cv, *target);
  report_located_error(cv, "This node (`%s') is the one with the bad `Prev'", target->name.c_str());
  locate_at(cv, node);
  target->flags |= NODE_PREV_REPORTED;
}

// node's Prev must be answered by the Next of the node it leads to, unless
// it is the node's parent (a first child).
void check_prev(Converter& cv, const NodeEntry& node) {
  if ((node.flags & NODE_PREV_REPORTED) != 0 || node.prev.empty()) return;
  if (!check_pointer_target(cv, node.prev, node.line, "Prev")) return;
  if (node.up.empty() || node.prev == node.up) return;
  const NodeEntry* target = lookup_node(cv, node.prev);
  if (target == nullptr || (target->flags & NODE_EXEMPT) != 0) return;
  if (target->next == node.name) return;
  report_located_error(cv, "Node `%s''s Prev field not pointed back to", node.name.c_str());
  locate_at(cv, *target);
  report_located_error(cv, "This node (`%s') is the one with the bad `Next'", target->name.c_str());
  locate_at(cv, node);
}

// Every node but Top has an Up node whose menu lists it; a cross reference
// from the Up node stands in for the menu item.
void check_up(Converter& cv, const NodeEntry& node) {
  if (node.up.empty()) {
    if (!is_top(node.name)) report_located_error(cv, "Node `%s' is missing an \"Up\" field", node.name.c_str());
    return;
  }
  if (!check_pointer_target(cv, node.up, node.line, "Up") || node.up[0] == '(') return;
  bool from_up = false;
  for (std::size_t position : references_to(cv, node.name)) {
    const NodeReference& ref = cv.references.reference_list[position];
    if (ref.containing_node != node.up) continue;
    if (ref.kind == MENU_REFERENCE) return;
    from_up = true;
  }
  if (from_up) return;
  const NodeEntry* parent = lookup_node(cv, node.up);
  if (parent != nullptr) locate_at(cv, *parent);
  report_located_error(cv, "`%s' has an Up field of `%s', but `%s' has no menu item for `%s'", node.name.c_str(),
                       node.up.c_str(), node.up.c_str(), node.name.c_str());
  locate_at(cv, node);
}

void warn_about_reference_counts(Converter& cv) {
  const int limit = cv.settings.reference_limit;
  for (const NodeEntry& node : cv.nodes.node_table) {
    if ((node.flags & NODE_EXEMPT) != 0) continue;
    locate_at(cv, node);
    if (node.reference_count > limit) {
      report_warning(cv, "Node `%s' has been referenced %d times", node.name.c_str(), node.reference_count);
    }
    if (node.reference_count == 0 && !is_top(node.name)) {
      report_warning(cv, "Unreferenced node `%s'", node.name.c_str());
    }
  }
}

// The help compiler takes context strings without regard to case and keeps
// one topic of each: two names that give the same one make jumps ambiguous.
void warn_about_shared_context_strings(Converter& cv) {
  std::unordered_map<std::string, std::size_t> first_by_context;
  const std::vector<NodeEntry>& nodes = cv.nodes.node_table;
  for (std::size_t i = 0; i < nodes.size(); i++) {
    std::string key = make_context_id(nodes[i].name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto [found, inserted] = first_by_context.emplace(std::move(key), i);
    if (inserted) continue;
    const NodeEntry& first = nodes[found->second];
    if (first.name == nodes[i].name) continue;
    locate_at(cv, nodes[i]);
    report_warning(cv, "Nodes `%s' and `%s' have the same context string `%s'", first.name.c_str(),
                   nodes[i].name.c_str(), make_context_id(first.name).c_str());
  }
}

}  // namespace

bool check_pointer_target(Converter& cv, const std::string& name, int line, const char* label) {
  if (name.empty() || name[0] == '(') return true;
  NodeEntry* node = lookup_node(cv, name);
  if (node == nullptr) {
    cv.input.line = line;
    report_located_error(cv, "Validation error.  `%s' field points to node `%s', which doesn't exist", label,
                         name.c_str());
    return false;
  }
  node->reference_count++;
  return true;
}

void validate_references(Converter& cv) {
  const std::string saved = cv.input.file_name;
  const std::vector<NodeReference>& refs = cv.references.reference_list;
  for (std::size_t i = refs.size(); i-- > 0;) {
    const NodeReference& ref = refs[i];
    cv.input.file_name = ref.file_name != nullptr ? *ref.file_name : std::string();
    check_pointer_target(cv, ref.target, ref.line, reference_kind_name(ref.kind));
  }
  cv.input.file_name = saved;
}

void validate_nodes(Converter& cv) {
  FileNameRestorer restorer(cv);
  for (NodeEntry& node : cv.nodes.node_table) {
    locate_at(cv, node);
    if ((node.flags & NODE_EXEMPT) != 0) continue;
    check_next(cv, node);
    check_prev(cv, node);
    check_up(cv, node);
  }
  validate_references(cv);
  warn_about_reference_counts(cv);
  warn_about_shared_context_strings(cv);
}
