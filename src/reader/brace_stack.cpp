#include "reader/brace_stack.h"

void BraceStack::clear() {
  frames_.clear();
  runs_.clear();
}

void BraceStack::push(Handler handler, Pos start, int line) {
  frames_.push_back(Entry{handler, line});
  if (!runs_.empty() && start < runs_.back().start) start = runs_.back().start;
  if (!runs_.empty() && runs_.back().start == start) {
    runs_.back().count++;
  } else {
    runs_.push_back(Run{start, 1});
  }
}

BraceFrame BraceStack::top() const {
  return BraceFrame{frames_.back().handler, runs_.back().start, frames_.back().line};
}

void BraceStack::pop() {
  frames_.pop_back();
  if (--runs_.back().count == 0) runs_.pop_back();
}

void BraceStack::clamp(Pos limit) {
  std::size_t count = 0;
  while (!runs_.empty() && runs_.back().start > limit) {
    count += runs_.back().count;
    runs_.pop_back();
  }
  if (count == 0) return;
  if (!runs_.empty() && runs_.back().start == limit) {
    runs_.back().count += count;
  } else {
    runs_.push_back(Run{limit, count});
  }
}

void BraceStack::raise_at_end(Pos from, Pos to) {
  if (!runs_.empty() && runs_.back().start >= from) runs_.back().start = to;
}

void BraceStack::merge_equal_runs() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs_.size(); i++) {
    if (kept > 0 && runs_[kept - 1].start == runs_[i].start) {
      runs_[kept - 1].count += runs_[i].count;
    } else {
      runs_[kept++] = runs_[i];
    }
  }
  runs_.resize(kept);
}
