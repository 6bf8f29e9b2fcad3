#include "nodes/contents_file.h"

#include <algorithm>
#include <vector>

#include "converter.h"

namespace {

// The document's nodes with what the tree walk asks of each: the entries its
// menus list and the nodes whose Up names it, both in document order.
class NodeTree {
 public:
  explicit NodeTree(const Converter& cv)
      : nodes_(cv.nodes.node_table),
        claimed_(nodes_.size(), false),
        up_children_(cv.nodes.names.size()),
        menu_entries_(cv.nodes.names.size()) {
    for (std::size_t i = 0; i < nodes_.size(); i++) {
      if (in_contents(i) && nodes_[i].up != NameId::kNone) up_children_[index_of(nodes_[i].up)].push_back(i);
    }
    for (const NodeReference& ref : cv.references.reference_list) {
      if (ref.kind != MENU_REFERENCE || ref.target == NameId::kNone) continue;
      const NodeEntry* target = lookup_node(cv, ref.target);
      if (target != nullptr) menu_entries_[index_of(ref.containing_node)].push_back(index_of(target));
    }
  }

  const NodeEntry& node(std::size_t i) const { return nodes_[i]; }
  void claim(std::size_t i) { claimed_[i] = true; }

  // The children of node i that no node took before, which they now belong
  // to: the menus' entries without an Up of their own or with i's name as
  // Up, in menu order, then the other nodes whose Up is i, in document order.
  std::vector<std::size_t> claim_children(std::size_t i) {
    std::vector<std::size_t> children;
    const NameId name = nodes_[i].name_id;
    for (std::size_t child : menu_entries_[index_of(name)]) {
      const NodeEntry& entry = nodes_[child];
      if (claimed_[child] || !in_contents(child) || (entry.up != NameId::kNone && entry.up != name)) continue;
      claimed_[child] = true;
      children.push_back(child);
    }
    for (std::size_t child : up_children_[index_of(name)]) {
      if (claimed_[child]) continue;
      claimed_[child] = true;
      children.push_back(child);
    }
    return children;
  }

 private:
  bool in_contents(std::size_t i) const { return (nodes_[i].flags & NODE_FOOTNOTES) == 0; }
  std::size_t index_of(const NodeEntry* entry) const { return static_cast<std::size_t>(entry - nodes_.data()); }
  static std::size_t index_of(NameId name) { return static_cast<std::size_t>(name); }

  const std::vector<NodeEntry>& nodes_;
  std::vector<bool> claimed_;
  // By name.
  std::vector<std::vector<std::size_t>> up_children_;
  std::vector<std::vector<std::size_t>> menu_entries_;
};

void append_title_line(std::string& text, int level, const NodeEntry& node) {
  text += std::to_string(std::min(level, kMaxContentsLevel));
  text += ' ';
  text += contents_title(node.has_title && !node.title.empty() ? node.title : node.name);
}

// A node's children still to be written, and the level they stand at.
struct Siblings {
  std::vector<std::size_t> nodes;
  std::size_t next = 0;
  int level = 0;
};

}  // namespace

std::string contents_title(std::string_view title) {
  std::string text(title);
  for (char& c : text) {
    if (c == '=') c = '-';
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  }
  return text;
}

std::string contents_header(std::string_view base_name, std::string_view title) {
  std::string text = ":Base ";
  text.append(base_name).append(".hlp\n:Title ").append(title).append("\n");
  return text;
}

std::vector<ContentsEntry> contents_tree(const Converter& cv) {
  std::vector<ContentsEntry> entries;
  const NodeEntry* top = lookup_node(cv, "Top");
  if (top == nullptr) return entries;

  NodeTree tree(cv);
  const std::size_t top_index = static_cast<std::size_t>(top - cv.nodes.node_table.data());
  tree.claim(top_index);
  entries.push_back(ContentsEntry{top, 1, false});
  // The walk keeps its own stack: a chain of Up pointers may be as long as the document.
  std::vector<Siblings> stack;
  stack.push_back(Siblings{tree.claim_children(top_index), 0, 1});
  while (!stack.empty()) {
    Siblings& siblings = stack.back();
    if (siblings.next == siblings.nodes.size()) {
      stack.pop_back();
      continue;
    }
    const std::size_t index = siblings.nodes[siblings.next++];
    const int depth = siblings.level;  // siblings may move once a level is pushed
    std::vector<std::size_t> children = tree.claim_children(index);
    entries.push_back(ContentsEntry{&tree.node(index), depth, !children.empty()});
    if (!children.empty()) stack.push_back(Siblings{std::move(children), 0, depth + 1});
  }
  return entries;
}

std::string contents_topics(const Converter& cv) {
  std::string text;
  for (const ContentsEntry& entry : contents_tree(cv)) {
    if (entry.book) {
      // A book line, then the node's own topic as its first page.
      append_title_line(text, entry.level, *entry.node);
      text += '\n';
      append_title_line(text, entry.level + 1, *entry.node);
    } else {
      append_title_line(text, entry.level, *entry.node);
    }
    text += '=';
    text += make_context_id(entry.node->name);
    text += '\n';
  }
  return text;
}
