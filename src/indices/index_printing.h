// @printindex: an index written as a sorted menu of jumps to the entries' nodes.
#pragma once

#include <string_view>
#include <vector>

#include "reader/handler.h"

struct Converter;
struct EntryList;
struct IndexEntry;

// Negative, 0 or positive as plain text a sorts before, with or after b:
// bytes unsigned, A to Z as a to z, a text that ends first sorts first.
int compare_index_entries(std::string_view a, std::string_view b);
// The entries of a list in printing order, by the plain texts they show
// (read now, with the values and macros as they stand); entries whose plain
// texts compare equal keep the order in which they were made.
std::vector<const IndexEntry*> sorted_index_entries(Converter& cv, const EntryList& list);
// Reads "* TEXT: " as markup, the text in @code for an index of code; a text
// that reads as typed is printed without being read.
void write_entry_text(Converter& cv, const IndexEntry& entry);
void printindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
