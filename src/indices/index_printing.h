// @printindex: an index written as a sorted menu of jumps to the entries' nodes.
#pragma once

#include <string_view>
#include <vector>

#include "reader/handler.h"

struct Converter;
struct EntryList;
struct IndexEntry;

// Negative, 0 or positive as a's text sorts before, with or after b's: bytes
// unsigned, A to Z as a to z, a text that ends first sorts first.
int compare_index_entries(const IndexEntry& a, const IndexEntry& b);
// The same order for two texts.
int compare_index_texts(std::string_view a, std::string_view b);
// The entries of a list in printing order; entries that compare equal keep the
// order in which they were made.
std::vector<const IndexEntry*> sorted_index_entries(const EntryList& list);
// Reads "* TEXT: " as markup, the text in @code for an index of code; a text
// that reads as typed is printed without being read.
void write_entry_text(Converter& cv, const IndexEntry& entry);
void printindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
