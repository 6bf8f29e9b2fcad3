#include "nodes/validation.h"

#include <string>
#include <string_view>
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

const char* c_str(const Converter& cv, NameId name) { return cv.nodes.names.c_str(name); }

// Validation walks the reference list once, before the nodes, and keeps what
// the checks of the nodes and the warnings ask of it in flat arrays by name
// and by node: no check then walks the references or a node's chain of them.
class Validation {
 public:
  explicit Validation(Converter& cv) : cv_(cv) {
    resolve_reference_targets(cv);
    NodeNames& names = cv.nodes.names;
    const std::vector<NodeEntry>& nodes = cv.nodes.node_table;
    node_of_name_.resize(names.size());
    in_other_file_.resize(names.size());
    names.for_each_record([this](NameId id, const NameRecord& record) {
      node_of_name_[static_cast<std::size_t>(id)] = record.newest_node;
      in_other_file_[static_cast<std::size_t>(id)] = record.names_other_file;
    });
    reference_counts_.assign(nodes.size(), 0);
    up_of_node_.resize(nodes.size());
    for (std::size_t n = 0; n < nodes.size(); n++) up_of_node_[n] = nodes[n].up;
    referred_to_by_up_.assign(nodes.size(), false);
    take_in_references();
  }

  void check_node(NodeEntry& node) {
    check_next(node);
    check_prev(node);
    check_up(node);
  }

  // Every record of reference_list, newest first: only those whose target is
  // missing report anything.
  void report_missing_targets() {
    const std::string saved = cv_.input.file_name;
    const std::vector<NodeReference>& refs = cv_.references.reference_list;
    bool named = false;
    const std::string* named_file = nullptr;
    for (auto position = missing_targets_.rbegin(); position != missing_targets_.rend(); ++position) {
      const NodeReference& ref = refs[*position];
      if (!named || ref.file_name != named_file) {
        set_file_name(cv_, ref.file_name);
        named_file = ref.file_name;
        named = true;
      }
      cv_.input.line = ref.line;
      report_missing_target(reference_kind_name(ref.kind), ref.target);
    }
    cv_.input.file_name = saved;
  }

  // Each node's count of references and accepted pointers goes to its entry.
  void count_references() {
    std::vector<NodeEntry>& nodes = cv_.nodes.node_table;
    for (std::size_t n = 0; n < nodes.size(); n++) nodes[n].reference_count += reference_counts_[n];
  }

 private:
  // Each reference counts for the node its target names, or is kept to be
  // reported, unless the target is in another file; one made in a node's Up
  // node stands for its menu item there (even when a node has a name like
  // that of another file's).
  void take_in_references() {
    const std::vector<NodeReference>& refs = cv_.references.reference_list;
    for (std::size_t i = 0; i < refs.size(); i++) {
      const NodeReference& ref = refs[i];
      if (ref.target == NameId::kNone) continue;
      const auto target = static_cast<std::size_t>(ref.target);
      const std::uint32_t node = node_of_name_[target];
      if (node == kNoPosition) {
        if (!in_other_file_[target]) missing_targets_.push_back(static_cast<std::uint32_t>(i));
        continue;
      }
      if (!in_other_file_[target]) reference_counts_[node]++;
      if (ref.containing_node == up_of_node_[node]) referred_to_by_up_[node] = true;
    }
  }

  void report_missing_target(const char* label, NameId name) {
    report_located_error(cv_, "Validation error.  `%s' field points to node `%s', which doesn't exist", label,
                         c_str(cv_, name));
  }

  // True when the name is acceptable (none, or in another file) or names a
  // node, which then counts one more reference; otherwise reports the
  // label's pointer at line and returns false.
  bool check_target(NameId name, int line, const char* label) {
    if (name == NameId::kNone || in_other_file(name)) return true;
    const std::uint32_t node = node_of_name_[static_cast<std::size_t>(name)];
    if (node == kNoPosition) {
      cv_.input.line = line;
      report_missing_target(label, name);
      return false;
    }
    reference_counts_[node]++;
    return true;
  }

  bool in_other_file(NameId name) const { return in_other_file_[static_cast<std::size_t>(name)]; }

  // node's Next must be answered by the Prev of the node it leads to.
  void check_next(NodeEntry& node) {
    if (node.next == NameId::kNone) return;
    check_target(node.next, node.line, "Next");
    // A node may be named like a pointer into another file: it is checked as well.
    NodeEntry* target = lookup_node(cv_, node.next);
    if (target == nullptr || (target->flags & NODE_EXEMPT) != 0) return;
    if (target->prev == node.name_id) return;
    report_located_error(cv_, "Node `%s''s Next field not pointed back to", node.name.data());
    locate_at(cv_, *target);
    report_located_error(cv_, "This node (`%s') is the one with the bad `Prev'", target->name.data());
    locate_at(cv_, node);
    target->flags |= NODE_PREV_REPORTED;
  }

  // node's Prev must be answered by the Next of the node it leads to, unless
  // it is the node's parent (a first child).
  void check_prev(const NodeEntry& node) {
    if ((node.flags & NODE_PREV_REPORTED) != 0 || node.prev == NameId::kNone) return;
    if (!check_target(node.prev, node.line, "Prev")) return;
    if (node.up == NameId::kNone || node.prev == node.up) return;
    const NodeEntry* target = lookup_node(cv_, node.prev);
    if (target == nullptr || (target->flags & NODE_EXEMPT) != 0) return;
    if (target->next == node.name_id) return;
    report_located_error(cv_, "Node `%s''s Prev field not pointed back to", node.name.data());
    locate_at(cv_, *target);
    report_located_error(cv_, "This node (`%s') is the one with the bad `Next'", target->name.data());
    locate_at(cv_, node);
  }

  // Whether a menu entry or a cross reference in node's Up node names it.
  bool referred_to_by_up(const NodeEntry& node) {
    const auto position = static_cast<std::size_t>(&node - cv_.nodes.node_table.data());
    if (node_of_name_[static_cast<std::size_t>(node.name_id)] == position) return referred_to_by_up_[position];
    // A node whose name a newer one took (validation keeps names apart, but
    // the table may hold them): its references are looked through.
    chain_references_by_target(cv_);
    const std::vector<NodeReference>& refs = cv_.references.reference_list;
    for (std::uint32_t r = cv_.nodes.names.record(node.name_id).newest_reference; r != kNoPosition;
         r = refs[r].older_to_same_target) {
      if (refs[r].containing_node == node.up) return true;
    }
    return false;
  }

  // Every node but Top has an Up node whose menu lists it; a cross reference
  // from the Up node stands in for the menu item.
  void check_up(const NodeEntry& node) {
    if (node.up == NameId::kNone) {
      if (!is_top(node.name)) report_located_error(cv_, "Node `%s' is missing an \"Up\" field", node.name.data());
      return;
    }
    if (!check_target(node.up, node.line, "Up") || in_other_file(node.up)) return;
    if (referred_to_by_up(node)) return;
    const NodeEntry* parent = lookup_node(cv_, node.up);
    if (parent != nullptr) locate_at(cv_, *parent);
    report_located_error(cv_, "`%s' has an Up field of `%s', but `%s' has no menu item for `%s'", node.name.data(),
                         c_str(cv_, node.up), c_str(cv_, node.up), node.name.data());
    locate_at(cv_, node);
  }

  Converter& cv_;
  std::vector<std::uint32_t> node_of_name_;  // by name id: the newest node, or kNoPosition
  std::vector<bool> in_other_file_;          // by name id
  std::vector<int> reference_counts_;        // by node position, as the others below
  std::vector<NameId> up_of_node_;
  std::vector<bool> referred_to_by_up_;
  std::vector<std::uint32_t> missing_targets_;  // positions in reference_list, ascending
};

void warn_about_reference_counts(Converter& cv) {
  const int limit = cv.settings.reference_limit;
  for (const NodeEntry& node : cv.nodes.node_table) {
    if ((node.flags & NODE_EXEMPT) != 0) continue;
    locate_at(cv, node);
    if (node.reference_count > limit) {
      report_warning(cv, "Node `%s' has been referenced %d times", node.name.data(), node.reference_count);
    }
    if (node.reference_count == 0 && !is_top(node.name)) {
      report_warning(cv, "Unreferenced node `%s'", node.name.data());
    }
  }
}

// The help compiler takes context strings without regard to case and keeps
// one topic of each: two names that give the same one make jumps ambiguous.
// Each node's folded context string is written once into one text, and an
// open-addressed table of node positions finds the first node of each.
void warn_about_shared_context_strings(Converter& cv) {
  const std::vector<NodeEntry>& nodes = cv.nodes.node_table;
  std::string keys;
  std::vector<std::size_t> key_start(nodes.size() + 1, 0);
  for (std::size_t i = 0; i < nodes.size(); i++) {
    const std::size_t start = keys.size();
    keys.resize(start + nodes[i].name.size());
    char* const end = write_context_id(nodes[i].name, keys.data() + start);
    keys.resize(static_cast<std::size_t>(end - keys.data()));
    for (std::size_t k = start; k < keys.size(); k++) keys[k] = fold_case(keys[k]);
    key_start[i + 1] = keys.size();
  }
  const auto key_of = [&](std::size_t i) {
    return std::string_view(keys).substr(key_start[i], key_start[i + 1] - key_start[i]);
  };

  std::size_t slot_count = 16;
  while (slot_count < 2 * nodes.size()) slot_count *= 2;
  constexpr std::uint32_t kFree = kNoPosition;
  std::vector<std::uint32_t> first_by_context(slot_count, kFree);
  for (std::size_t i = 0; i < nodes.size(); i++) {
    const std::string_view key = key_of(i);
    std::size_t slot = hash_name_by_words(key) & (slot_count - 1);
    while (first_by_context[slot] != kFree && key_of(first_by_context[slot]) != key) {
      slot = (slot + 1) & (slot_count - 1);
    }
    if (first_by_context[slot] == kFree) {
      first_by_context[slot] = static_cast<std::uint32_t>(i);
      continue;
    }
    const NodeEntry& first = nodes[first_by_context[slot]];
    if (first.name_id == nodes[i].name_id) continue;
    locate_at(cv, nodes[i]);
    report_warning(cv, "Nodes `%s' and `%s' have the same context string `%s'", first.name.data(),
                   nodes[i].name.data(), make_context_id(first.name).c_str());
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
  Validation validation(cv);
  validation.report_missing_targets();
  validation.count_references();
}

void validate_nodes(Converter& cv) {
  FileNameRestorer restorer(cv);
  Validation validation(cv);
  for (NodeEntry& node : cv.nodes.node_table) {
    locate_at(cv, node);
    if ((node.flags & NODE_EXEMPT) != 0) continue;
    validation.check_node(node);
  }
  validation.report_missing_targets();
  validation.count_references();
  warn_about_reference_counts(cv);
  warn_about_shared_context_strings(cv);
}
