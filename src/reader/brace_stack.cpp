/*
 * Folds runs whose starts become equal into one, keeping the run counts summing to the number of
 * frames.
 */
#include "reader/brace_stack.h"

void BraceStack::clear() {
  frames_.clear();
  runs_.clear();
}

void BraceStack::clamp_runs(Pos limit) {
  std::size_t count = 0;
  while (!runs_.empty() && runs_.back().start > limit) {
    count += runs_.back().count;
    runs_.pop_back();
  }
  if (count == 0) return;
  // With runs at 5, 8 and 9, a limit of 5 adds both popped counts to the run at 5.
  if (!runs_.empty() && runs_.back().start == limit) {
    runs_.back().count += count;
  } else {
    runs_.push_back(Run{limit, count});
  }
}

void BraceStack::merge_equal_runs() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs_.size(); i++) {
    if (kept > 0 && runs_[kept - 1].start == runs_[i].start) {
      runs_[kept - 1].count += runs_[i].count;
    } else {
      // Compacts in place: kept never passes i, so no unread run is overwritten.
      runs_[kept++] = runs_[i];
    }
  }
  runs_.resize(kept);
}
