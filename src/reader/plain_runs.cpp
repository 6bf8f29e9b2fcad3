#include "reader/plain_runs.h"

#include <cstddef>

#include "reader/text_rules.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The run's rule is the reader's (text_rules.h); the steps below take it
// sixteen bytes at a time. Besides the bytes outside printable ASCII, these
// end a run whatever follows them: a command, a brace, and a backslash, which
// the output escapes.
constexpr char kRunEnders[] = {kCommandStart, kOpenBrace, kCloseBrace, '\\'};
// These end a run when they pair with the byte after them.
constexpr char kPairing[] = {kHyphen, kBackquote, kApostrophe};

// The two sets tell the printable bytes apart as the rule does.
constexpr bool sets_follow_the_rule() {
  for (int c = ' ' + 1; c < 127; c++) {
    bool ender = false, pairing = false;
    for (char e : kRunEnders) ender = ender || e == c;
    for (char p : kPairing) pairing = pairing || p == c;
    if (pairing != may_pair(static_cast<char>(c)) || belongs_to_run(static_cast<char>(c)) != (!ender && !pairing)) {
      return false;
    }
  }
  return true;
}
static_assert(sets_follow_the_rule());

#ifdef __SSE2__
// A mask of the sixteen bytes at p that stop a run; p[16] must be readable.
unsigned stop_mask(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  const auto is = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
  // Adding 0x60 takes the bytes from ' ' to '~' to the lowest signed values,
  // -128 to -34, and every other byte above them.
  const __m128i in_range = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x60)), _mm_set1_epi8(-33));
  const __m128i hard = _mm_or_si128(_mm_or_si128(is(v, kRunEnders[0]), is(v, kRunEnders[1])),
                                    _mm_or_si128(is(v, kRunEnders[2]), is(v, kRunEnders[3])));
  const __m128i soft = _mm_or_si128(_mm_or_si128(is(v, kPairing[0]), is(v, kPairing[1])), is(v, kPairing[2]));
  const __m128i space = is(v, ' ');
  // A byte that pairs or a space that the next byte repeats, a space before
  // a tab or a newline.
  const __m128i doubled = _mm_and_si128(_mm_or_si128(soft, space), _mm_cmpeq_epi8(v, next));
  const __m128i space_before_break = _mm_and_si128(space, _mm_or_si128(is(next, '\t'), is(next, '\n')));
  const __m128i run = _mm_andnot_si128(_mm_or_si128(hard, _mm_or_si128(doubled, space_before_break)), in_range);
  return ~static_cast<unsigned>(_mm_movemask_epi8(run)) & 0xFFFF;
}

// Where a run from end stops that has passed every byte from end up to the
// last one: the last byte has nothing after it, so only a byte that belongs
// to a run whatever follows it goes with the run.
long run_end_at_last_byte(const char* text, long len, long end) {
  if (end >= len) return end;
  return belongs_to_run(text[len - 1]) ? len : len - 1;
}
#endif

}  // namespace

long plain_run_end(const char* text, long len, long from) {
  long end = from;
#ifdef __SSE2__
  if (len < 17) return plain_run_end_scalar(text, len, end);  // too short for a step
  // Sixteen bytes at a time while the byte after them is still in the text.
  while (end + 16 < len) {
    const unsigned stops = stop_mask(text + end);
    if (stops != 0) return end + __builtin_ctz(stops);
    end += 16;
  }
  // Fewer than seventeen bytes are left: the sixteen before the last byte
  // are taken at once, the stops before end left out.
  if (end < len - 1) {
    const long base = len - 17;
    const unsigned stops = stop_mask(text + base) & (~0u << (end - base));
    if (stops != 0) return base + __builtin_ctz(stops);
    return run_end_at_last_byte(text, len, end);
  }
#endif
  return plain_run_end_scalar(text, len, end);
}

long plain_run_end_scalar(const char* text, long len, long from) {
  long end = from;
  for (; end < len; end++) {
    const char c = text[end];
    if (belongs_to_run(c)) continue;
    if (end + 1 >= len || !stands_alone_in_run(c, text[end + 1])) break;
  }
  return end;
}
