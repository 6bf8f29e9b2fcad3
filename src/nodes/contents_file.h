// The contents file: the node tree as the help viewer's table of contents.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Converter;
struct NodeEntry;

// The deepest level the contents format has; deeper nodes are written at it.
inline constexpr int kMaxContentsLevel = 9;

// The two header lines of the contents file of help file base_name (".hlp"
// is added) with the help title.
std::string contents_header(std::string_view base_name, std::string_view title);
// One node of the contents tree: a book holds the nodes that follow it at
// deeper levels, and opens its own topic too.
struct ContentsEntry {
  const NodeEntry* node = nullptr;
  int level = 1;  // 1 for the Top node; not capped
  bool book = false;
};
// The Top node, then the tree below it that the Up pointers and the menus
// give, each node once, in the order a contents is read. Empty without a Top node.
std::vector<ContentsEntry> contents_tree(const Converter& cv);

// The topic lines of the contents file: the Top node's topic, then the tree
// below it that the Up pointers and the menus give, each node once. Empty
// without a Top node.
std::string contents_topics(const Converter& cv);
// A node's title on one contents line: its plain title, else its name, with
// each "=" written as "-" (the text before an "=" is the title).
std::string contents_title(std::string_view title);
