// The check of the node structure once a file is converted: pointers and
// references that lead nowhere, Next and Prev that do not match, nodes
// missing from their parent's menu, and how often each node is referred to.
#pragma once

#include <string>

struct Converter;

// True when the name is acceptable (none, empty, or in another file) or names
// a node, which then counts one more reference; otherwise reports the label's
// pointer at line and returns false.
bool check_pointer_target(Converter& cv, const std::string& name, int line, const char* label);
// Every record of reference_list, newest first.
void validate_references(Converter& cv);
// Validates the node table (in document order) and the references.
void validate_nodes(Converter& cv);
