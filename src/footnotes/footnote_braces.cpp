#include "footnotes/footnote_braces.h"

#include <algorithm>
#include <cstring>

#include "reader/input_sources.h"

namespace {

bool same_source(const Input& in, const UnclosedBraces& unclosed) {
  return unclosed.serial == in.serial && unclosed.text == in.text && unclosed.len == in.len;
}

// The opening braces at or after from whose text runs to the end of the input.
// The text of the brace at x closes at the first later place where the
// balance of braces comes back to its value before x.
void record_failing_braces(const Input& in, long from, UnclosedBraces& unclosed) {
  unclosed.serial = in.serial;
  unclosed.text = in.text;
  unclosed.len = in.len;
  unclosed.from = from;
  unclosed.failing.clear();
  long balance = 0;  // of the braces in in.text[from, i), walking back from the end
  for (long i = from; i < in.len; i++) balance += in.text[i] == '{' ? 1 : in.text[i] == '}' ? -1 : 0;
  long lowest_after = balance;  // the lowest balance at any place after i
  int newlines = 0;
  for (long i = in.len - 1; i >= from; i--) {
    const char c = in.text[i];
    if (c == '\n') newlines++;
    const long after = balance;
    balance -= c == '{' ? 1 : c == '}' ? -1 : 0;
    lowest_after = std::min(lowest_after, after);
    if (c == '{' && lowest_after > balance) unclosed.failing.emplace_back(i, newlines);
  }
  std::reverse(unclosed.failing.begin(), unclosed.failing.end());
}

struct Counts {
  long opens = 0;
  int newlines = 0;
};

Counts count_opens_and_newlines(const char* from, const char* to) {
  long opens = 0;
  long newlines = 0;
  for (const char* p = from; p < to; p++) {
    opens += *p == '{';
    newlines += *p == '\n';
  }
  return Counts{opens, static_cast<int>(newlines)};
}

}  // namespace

BracedText scan_braced_text(const Input& in, long open, UnclosedBraces& unclosed) {
  BracedText found;
  if (same_source(in, unclosed) && open >= unclosed.from) {
    auto it = std::lower_bound(unclosed.failing.begin(), unclosed.failing.end(), std::pair<long, int>(open, 0),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    if (it != unclosed.failing.end() && it->first == open) {
      found.newlines = it->second;
      return found;
    }
  }
  // The depth can come back to zero only at a closing brace: the text jumps
  // from one to the next, and the opening braces and newlines passed on the
  // way are counted in a loop without branches.
  long depth = 1;
  long i = open + 1;
  while (i < in.len) {
    const void* brace = std::memchr(in.text + i, '}', static_cast<std::size_t>(in.len - i));
    const long close = brace != nullptr ? static_cast<const char*>(brace) - in.text : in.len;
    const Counts passed = count_opens_and_newlines(in.text + i, in.text + close);
    depth += passed.opens;
    found.newlines += passed.newlines;
    if (close == in.len) break;
    if (--depth == 0) {
      found.close = close;
      return found;
    }
    i = close + 1;
  }
  record_failing_braces(in, open, unclosed);
  return found;
}
