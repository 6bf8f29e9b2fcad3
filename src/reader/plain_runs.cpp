#include "reader/plain_runs.h"

#include <cstddef>

#include "reader/text_rules.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define TOPICSMITH_RUNS_AVX2 1
#include <immintrin.h>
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

long scalar_run_end(const char* text, long len, long end) {
  for (; end < len; end++) {
    const char c = text[end];
    if (belongs_to_run(c)) continue;
    if (end + 1 >= len || !stands_alone_in_run(c, text[end + 1])) break;
  }
  return end;
}

#ifdef __SSE2__
// A mask of the sixteen bytes at p that belong to a run; p[16] must be readable.
unsigned run_mask(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  const auto is = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
  // Signed compares: bytes from 0x80 up are negative and fall outside.
  const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(' ')), _mm_cmplt_epi8(v, _mm_set1_epi8(127)));
  const __m128i hard = _mm_or_si128(_mm_or_si128(is(v, kRunEnders[0]), is(v, kRunEnders[1])),
                                    _mm_or_si128(is(v, kRunEnders[2]), is(v, kRunEnders[3])));
  const __m128i soft = _mm_or_si128(_mm_or_si128(is(v, kPairing[0]), is(v, kPairing[1])), is(v, kPairing[2]));
  const __m128i doubled = _mm_and_si128(soft, _mm_cmpeq_epi8(v, next));
  const __m128i blank_after = _mm_or_si128(_mm_or_si128(is(next, ' '), is(next, '\t')), is(next, '\n'));
  const __m128i lone_space = _mm_andnot_si128(blank_after, is(v, ' '));
  const __m128i run = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(hard, doubled), printable), lone_space);
  return static_cast<unsigned>(_mm_movemask_epi8(run));
}
#endif

// Where a run from end stops that has passed every byte from end up to the
// last one: the last byte has nothing after it, so only a byte that belongs
// to a run whatever follows it goes with the run.
long run_end_at_last_byte(const char* text, long len, long end) {
  if (end >= len) return end;
  return belongs_to_run(text[len - 1]) ? len : len - 1;
}

long baseline_run_end(const char* text, long len, long end) {
#ifdef __SSE2__
  if (len < 17) return scalar_run_end(text, len, end);  // too short for a step
  // Sixteen bytes at a time while the byte after them is still in the text.
  while (end + 16 < len) {
    const unsigned mask = run_mask(text + end);
    if (mask != 0xFFFF) return end + __builtin_ctz(~mask);
    end += 16;
  }
  // Fewer than seventeen bytes are left: the sixteen before the last byte
  // are taken at once, those before end counting as passed.
  if (len >= 17 && end < len - 1) {
    const long base = len - 17;
    const unsigned passed = (1u << (end - base)) - 1;
    const unsigned mask = run_mask(text + base) | passed;
    if (mask != 0xFFFF) return base + __builtin_ctz(~mask);
    return run_end_at_last_byte(text, len, end);
  }
#endif
  return scalar_run_end(text, len, end);
}

#ifdef TOPICSMITH_RUNS_AVX2
// The bytes the run rule looks at, told apart by a table lookup on each half
// of the byte: a byte is in a class when the class's bit is set both in the
// row of its low half and in the row of its high half. Each class's bytes
// share their rows: 0x40 "@"; 0x5C "\"; 0x7B "{", 0x7D "}", 0x7F; 0x27 "'",
// 0x2D "-"; 0x60 "`"; 0x20 space; and the controls and the bytes from 0x80
// up, which are all of their high halves' rows. A tab or a newline after a
// space is told by comparing the bytes themselves.
enum : char {
  kAt = 1,
  kBackslash = 2,
  kBraceOrDelete = 4,
  kQuoteOrHyphen = 8,
  kBackquote = 16,
  kControlOrHigh = 32,
  kSpace = 64,
};
// The bytes that stop a run whatever follows them.
constexpr char kHardClasses = kAt | kBackslash | kBraceOrDelete | kControlOrHigh;
// The bytes that stop a run when the byte after them is the same.
constexpr char kDoublingClasses = kQuoteOrHyphen | kBackquote | kSpace;

// The rows of the class table, for each half of a byte, twice over: one for
// each lane of a thirty-two-byte vector.
struct alignas(32) HalfClasses {
  char low[32];
  char high[32];
};

constexpr HalfClasses kHalfClasses = [] {
  HalfClasses k{};
  for (int i = 0; i < 32; i++) {
    const int half = i % 16;
    char low = 0;
    if (half == 0x0) low = kAt | kBackquote | kSpace;
    if (half == 0x7) low = kQuoteOrHyphen;
    if (half == 0xB || half == 0xF) low = kBraceOrDelete;
    if (half == 0xC) low = kBackslash;
    if (half == 0xD) low = kBraceOrDelete | kQuoteOrHyphen;
    char high = 0;
    if (half == 0x2) high = kQuoteOrHyphen | kSpace;
    if (half == 0x4) high = kAt;
    if (half == 0x5) high = kBackslash;
    if (half == 0x6) high = kBackquote;
    if (half == 0x7) high = kBraceOrDelete;
    if (half <= 0x1 || half >= 0x8) high |= kControlOrHigh;
    k.low[i] = static_cast<char>(low | kControlOrHigh);
    k.high[i] = high;
  }
  return k;
}();

__attribute__((target("avx2"))) __m256i load_row(const char (&row)[32]) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(row));
}
__attribute__((target("avx2"))) __m256i bytes_equal(__m256i x, char c) {
  return _mm256_cmpeq_epi8(x, _mm256_set1_epi8(c));
}

// The same rule as run_mask, for thirty-two bytes: a vector whose nonzero
// bytes stop a run; p[32] must be readable. It stays a vector, so that the
// common step, with no stop in it, takes one test and no byte masks.
__attribute__((target("avx2"))) __m256i stops_32(const char* p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i low = _mm256_shuffle_epi8(load_row(kHalfClasses.low), _mm256_and_si256(v, nibble));
  const __m256i high_half = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
  const __m256i high = _mm256_shuffle_epi8(load_row(kHalfClasses.high), high_half);
  const __m256i classes = _mm256_and_si256(low, high);
  const __m256i hard = _mm256_and_si256(classes, _mm256_set1_epi8(kHardClasses));
  const __m256i doubling = _mm256_and_si256(classes, _mm256_set1_epi8(kDoublingClasses));
  const __m256i doubled = _mm256_and_si256(doubling, _mm256_cmpeq_epi8(v, next));
  // A space stops a run before a tab or a newline too.
  const __m256i space_before_blank = _mm256_and_si256(bytes_equal(v, ' '), _mm256_or_si256(bytes_equal(next, '\t'), bytes_equal(next, '\n')));
  return _mm256_or_si256(_mm256_or_si256(hard, doubled), space_before_blank);
}

__attribute__((target("avx2"))) long avx2_run_end(const char* text, long len, long end) {
  // Generated text is mostly too short for a step: it goes on at once,
  // without the vectors' set-up.
  if (len < 33) return baseline_run_end(text, len, end);
  // Thirty-two bytes at a time while the byte after them is still in the text.
  while (end + 32 < len) {
    const __m256i stops = stops_32(text + end);
    if (!_mm256_testz_si256(stops, stops)) {
      const unsigned no_stop = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(stops, _mm256_setzero_si256())));
      return end + __builtin_ctz(~no_stop);
    }
    end += 32;
  }
  // Fewer than thirty-three bytes are left: the thirty-two before the last
  // byte are taken at once, the stops before end left out.
  if (len >= 33 && end < len - 1) {
    const long base = len - 33;
    const __m256i stops = stops_32(text + base);
    const unsigned no_stop = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(stops, _mm256_setzero_si256())));
    const unsigned before_end = (1u << (end - base)) - 1;
    const unsigned from_end = ~no_stop & ~before_end;
    if (from_end != 0) return base + __builtin_ctz(from_end);
    return run_end_at_last_byte(text, len, end);
  }
  return baseline_run_end(text, len, end);
}

const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

}  // namespace

long plain_run_end(const char* text, long len, long from) {
#ifdef TOPICSMITH_RUNS_AVX2
  if (kHasAvx2) return avx2_run_end(text, len, from);
#endif
  return baseline_run_end(text, len, from);
}

long plain_run_end_baseline(const char* text, long len, long from) { return baseline_run_end(text, len, from); }
