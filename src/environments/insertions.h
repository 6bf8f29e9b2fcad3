// The insertion stack that block commands open and @end closes.
#pragma once

#include <vector>

struct Converter;

struct InsertionFrame {
  int type = 0;
  int opened_at_line = 0;
};

struct Insertions {
  std::vector<InsertionFrame> open_insertions;
  int open_insertion_count = 0;
};

// The per-file reset: the stack is emptied without any message.
void clear_insertions(Converter& cv);
