#include "nodes/validation.h"

#include <span>
#include <vector>

#include "converter.h"
#include "name_hash.h"
#include "nodes/references.h"

namespace {

// Case is folded as the "C" locale folds it, A to Z only, without a call per byte.
char fold_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++) {
    if (fold_case(a[i]) != fold_case(b[i])) return false;
  }
  return true;
}

bool is_top(std::string_view name) { return equals_ignoring_case(name, "Top"); }

// Copied into the reader's name, whose room is reused: no string is made.
void set_file_name(Converter& cv, const std::string* file_name) {
  if (file_name != nullptr) {
    cv.input.file_name = *file_name;
  } else {
    cv.input.file_name.clear();
  }
}

void locate_at(Converter& cv, const std::string* file_name, int line) {
  set_file_name(cv, file_name);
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

// Each record of reference_list resolved once to the node its target names,
// and the records grouped by that node, so that neither the check of the
// references nor the check of each node's menu item looks a name up again.
struct ResolvedReferences {
  std::vector<NodeEntry*> target_node;  // parallel to reference_list; null when none
  std::vector<std::size_t> group_start;       // by node position, one past the last too
  std::vector<std::size_t> grouped;           // record positions, ascending in each group
};

ResolvedReferences resolve_references(Converter& cv) {
  ResolvedReferences resolved;
  const std::vector<NodeReference>& refs = cv.references.reference_list;
  const std::vector<NodeEntry>& nodes = cv.nodes.node_table;
  resolved.target_node.resize(refs.size(), nullptr);
  resolved.group_start.assign(nodes.size() + 1, 0);
  for (std::size_t i = 0; i < refs.size(); i++) {
    if (refs[i].target.empty()) continue;
    NodeEntry* node = lookup_node(cv, refs[i].target);
    resolved.target_node[i] = node;
    if (node != nullptr) resolved.group_start[static_cast<std::size_t>(node - nodes.data()) + 1]++;
  }
  for (std::size_t n = 1; n < resolved.group_start.size(); n++) {
    resolved.group_start[n] += resolved.group_start[n - 1];
  }
  resolved.grouped.resize(resolved.group_start.back());
  std::vector<std::size_t> next(resolved.group_start.begin(), resolved.group_start.end() - 1);
  for (std::size_t i = 0; i < refs.size(); i++) {
    if (const NodeEntry* node = resolved.target_node[i]) {
      resolved.grouped[next[static_cast<std::size_t>(node - nodes.data())]++] = i;
    }
  }
  return resolved;
}

// The positions of the records whose target is name, oldest first.
std::span<const std::size_t> references_to_name(const Converter& cv, const ResolvedReferences& resolved,
                                                const std::string& name) {
  const NodeEntry* node = lookup_node(cv, name);
  if (node == nullptr) return {};
  const auto n = static_cast<std::size_t>(node - cv.nodes.node_table.data());
  return std::span<const std::size_t>(resolved.grouped).subspan(
      resolved.group_start[n], resolved.group_start[n + 1] - resolved.group_start[n]);
}

// check_pointer_target with the name looked up already.
bool check_resolved_target(Converter& cv, const std::string& name, NodeEntry* node, int line,
                           const char* label) {
  if (name.empty() || name[0] == '(') return true;
  if (node == nullptr) {
    cv.input.line = line;
    report_located_error(cv, "Validation error.  `%s' field points to node `%s', which doesn't exist", label,
                         name.c_str());
    return false;
  }
  node->reference_count++;
  return true;
}

// Every record of reference_list, newest first.
void validate_resolved_references(Converter& cv, const ResolvedReferences& resolved) {
  const std::string saved = cv.input.file_name;
  const std::vector<NodeReference>& refs = cv.references.reference_list;
  // Records of one file follow each other: its name is copied once for them.
  const std::string* named_file = nullptr;
  for (std::size_t i = refs.size(); i-- > 0;) {
    const NodeReference& ref = refs[i];
    if (i + 1 == refs.size() || ref.file_name != named_file) {
      set_file_name(cv, ref.file_name);
      named_file = ref.file_name;
    }
    check_resolved_target(cv, ref.target, resolved.target_node[i], ref.line, reference_kind_name(ref.kind));
  }
  cv.input.file_name = saved;
}

// node's Next must be answered by the Prev of the node it leads to.
void check_next(Converter& cv, NodeEntry& node) {
  if (node.next.empty()) return;
  // Looked up once, for the check of the pointer and the check of the way back.
  NodeEntry* target = lookup_node(cv, node.next);
  check_resolved_target(cv, node.next, target, node.line, "Next");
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
  NodeEntry* target = lookup_node(cv, node.prev);
  if (!check_resolved_target(cv, node.prev, target, node.line, "Prev")) return;
  if (node.up.empty() || node.prev == node.up) return;
  if (target == nullptr || (target->flags & NODE_EXEMPT) != 0) return;
  if (target->next == node.name) return;
  report_located_error(cv, "Node `%s''s Prev field not pointed back to", node.name.c_str());
  locate_at(cv, *target);
  report_located_error(cv, "This node (`%s') is the one with the bad `Next'", target->name.c_str());
  locate_at(cv, node);
}

// Every node but Top has an Up node whose menu lists it; a cross reference
// from the Up node stands in for the menu item.
void check_up(Converter& cv, const ResolvedReferences& resolved, const NodeEntry& node) {
  if (node.up.empty()) {
    if (!is_top(node.name)) report_located_error(cv, "Node `%s' is missing an \"Up\" field", node.name.c_str());
    return;
  }
  if (!check_pointer_target(cv, node.up, node.line, "Up") || node.up[0] == '(') return;
  bool from_up = false;
  for (std::size_t position : references_to_name(cv, resolved, node.name)) {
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
  NameMap<std::size_t> first_by_context;
  const std::vector<NodeEntry>& nodes = cv.nodes.node_table;
  first_by_context.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); i++) {
    std::string key = make_context_id(nodes[i].name);
    for (char& c : key) c = fold_case(c);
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
  NodeEntry* node = name.empty() || name[0] == '(' ? nullptr : lookup_node(cv, name);
  return check_resolved_target(cv, name, node, line, label);
}

void validate_references(Converter& cv) { validate_resolved_references(cv, resolve_references(cv)); }

void validate_nodes(Converter& cv) {
  FileNameRestorer restorer(cv);
  const ResolvedReferences resolved = resolve_references(cv);
  for (NodeEntry& node : cv.nodes.node_table) {
    locate_at(cv, node);
    if ((node.flags & NODE_EXEMPT) != 0) continue;
    check_next(cv, node);
    check_prev(cv, node);
    check_up(cv, resolved, node);
  }
  validate_resolved_references(cv, resolved);
  warn_about_reference_counts(cv);
  warn_about_shared_context_strings(cv);
}
