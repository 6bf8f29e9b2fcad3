// The pending braced commands, newest last.
#pragma once

#include <cstddef>
#include <vector>

#include "reader/handler.h"

struct BraceFrame {
  Handler handler;
  Pos start;  // where the argument's output begins in the paragraph buffer
  int line;   // input_line when the brace opened
};

// Starts never decrease from the oldest frame to the newest, and equal starts
// are kept as one run: moving every start at the end of the paragraph buffer,
// or cutting them all back into it, then costs only the runs it touches, even
// with thousands of braces left open.
class BraceStack {
 public:
  bool empty() const { return frames_.empty(); }
  std::size_t size() const { return frames_.size(); }
  void clear();
  // Defined here, as every braced command and every close brace takes them.
  void push(Handler handler, Pos start, int line) {
    frames_.push_back(Entry{handler, line});
    if (!runs_.empty() && start <= runs_.back().start) {
      runs_.back().count++;  // a start below the newest is raised to it
    } else {
      runs_.push_back(Run{start, 1});
    }
  }
  BraceFrame top() const { return BraceFrame{frames_.back().handler, runs_.back().start, frames_.back().line}; }
  void pop() {
    frames_.pop_back();
    if (--runs_.back().count == 0) runs_.pop_back();
  }
  // Every start above limit becomes limit. Mostly none is, seen at once.
  void clamp(Pos limit) {
    if (!runs_.empty() && runs_.back().start > limit) clamp_runs(limit);
  }
  // Starts at or above from (the buffer's old end) move to to.
  void raise_at_end(Pos from, Pos to) {
    if (!runs_.empty() && runs_.back().start >= from) runs_.back().start = to;
  }
  // Starts above position are mapped through map (which must not decrease).
  template <class Map>
  void remap_after(Pos position, Map map) {
    for (auto run = runs_.rbegin(); run != runs_.rend() && run->start > position; ++run) {
      run->start = map(run->start);
    }
    merge_equal_runs();
  }

 private:
  struct Entry {
    Handler handler;
    int line;
  };
  struct Run {
    Pos start;
    std::size_t count;
  };
  void merge_equal_runs();
  void clamp_runs(Pos limit);

  std::vector<Entry> frames_;
  std::vector<Run> runs_;
};
