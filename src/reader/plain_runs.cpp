#include "reader/plain_runs.h"

#include <array>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define TOPICSMITH_RUNS_AVX2 1
#include <immintrin.h>
#endif

namespace {

constexpr bool is_hard_special(int c) { return c == '@' || c == '{' || c == '}' || c == '\\'; }
constexpr bool is_soft_special(int c) { return c == '-' || c == '`' || c == '\''; }

// Bytes that belong to a run whatever follows them.
constexpr std::array<bool, 256> kRunByte = [] {
  std::array<bool, 256> run{};
  for (int c = ' ' + 1; c < 127; c++) run[static_cast<std::size_t>(c)] = !is_hard_special(c) && !is_soft_special(c);
  return run;
}();

bool stands_alone(char c, char next) {
  if (c == ' ') return next != ' ' && next != '\t' && next != '\n';
  return is_soft_special(c) && next != c;
}

long scalar_run_end(const char* text, long len, long end) {
  for (; end < len; end++) {
    const char c = text[end];
    if (kRunByte[static_cast<unsigned char>(c)]) continue;
    if (end + 1 >= len || !stands_alone(c, text[end + 1])) break;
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
  const __m128i hard = _mm_or_si128(_mm_or_si128(is(v, '@'), is(v, '{')), _mm_or_si128(is(v, '}'), is(v, '\\')));
  const __m128i soft = _mm_or_si128(_mm_or_si128(is(v, '-'), is(v, '`')), is(v, '\''));
  const __m128i doubled = _mm_and_si128(soft, _mm_cmpeq_epi8(v, next));
  const __m128i blank_after = _mm_or_si128(_mm_or_si128(is(next, ' '), is(next, '\t')), is(next, '\n'));
  const __m128i lone_space = _mm_andnot_si128(blank_after, is(v, ' '));
  const __m128i run = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(hard, doubled), printable), lone_space);
  return static_cast<unsigned>(_mm_movemask_epi8(run));
}
#endif

long baseline_run_end(const char* text, long len, long end) {
#ifdef __SSE2__
  // Sixteen bytes at a time while the byte after them is still in the text.
  while (end + 16 < len) {
    const unsigned mask = run_mask(text + end);
    if (mask != 0xFFFF) return end + __builtin_ctz(~mask);
    end += 16;
  }
#endif
  return scalar_run_end(text, len, end);
}

#ifdef TOPICSMITH_RUNS_AVX2
// The specials that are printable ASCII, told apart by a table lookup on
// each half of the byte: a byte is in a class when the class's bit is set
// both in the row of its low half and in the row of its high half.
enum : char { kAt = 1, kBackslash = 2, kBraceOrDelete = 4, kQuoteOrHyphen = 8, kBackquote = 16 };
constexpr char kHardClasses = kAt | kBackslash | kBraceOrDelete;
constexpr char kSoftClasses = kQuoteOrHyphen | kBackquote;

// 0x40 "@", 0x5C "\", 0x7B "{", 0x7D "}", 0x7F, 0x27 "'", 0x2D "-", 0x60 "`".
__attribute__((target("avx2"))) __m256i low_half_classes() {
  return _mm256_setr_epi8(kAt | kBackquote, 0, 0, 0, 0, 0, 0, kQuoteOrHyphen, 0, 0, 0, kBraceOrDelete, kBackslash,
                          kBraceOrDelete | kQuoteOrHyphen, 0, kBraceOrDelete,
                          kAt | kBackquote, 0, 0, 0, 0, 0, 0, kQuoteOrHyphen, 0, 0, 0, kBraceOrDelete, kBackslash,
                          kBraceOrDelete | kQuoteOrHyphen, 0, kBraceOrDelete);
}

__attribute__((target("avx2"))) __m256i high_half_classes() {
  return _mm256_setr_epi8(0, 0, kQuoteOrHyphen, 0, kAt, kBackslash, kBackquote, kBraceOrDelete, 0, 0, 0, 0, 0, 0, 0, 0,
                          0, 0, kQuoteOrHyphen, 0, kAt, kBackslash, kBackquote, kBraceOrDelete, 0, 0, 0, 0, 0, 0, 0, 0);
}

__attribute__((target("avx2"))) unsigned mask_of(__m256i x) { return static_cast<unsigned>(_mm256_movemask_epi8(x)); }
__attribute__((target("avx2"))) __m256i is(__m256i x, char c) { return _mm256_cmpeq_epi8(x, _mm256_set1_epi8(c)); }

// The same rule as run_mask, for thirty-two bytes; p[32] must be readable.
__attribute__((target("avx2"))) unsigned run_mask_32(const char* p, __m256i low_table, __m256i high_table) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i low = _mm256_shuffle_epi8(low_table, _mm256_and_si256(v, nibble));
  const __m256i high = _mm256_shuffle_epi8(high_table, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
  const __m256i classes = _mm256_and_si256(low, high);
  // Signed: bytes from 0x80 up are negative and fall outside with the controls.
  const unsigned above_space = mask_of(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(' ')));
  const unsigned not_hard = mask_of(_mm256_cmpeq_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(kHardClasses)), zero));
  const unsigned soft = ~mask_of(_mm256_cmpeq_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(kSoftClasses)), zero));
  const unsigned doubled = soft & mask_of(_mm256_cmpeq_epi8(v, next));
  const unsigned blank_after = mask_of(_mm256_or_si256(_mm256_or_si256(is(next, ' '), is(next, '\t')), is(next, '\n')));
  const unsigned lone_space = mask_of(is(v, ' ')) & ~blank_after;
  return (above_space & not_hard & ~doubled) | lone_space;
}

__attribute__((target("avx2"))) long avx2_run_end(const char* text, long len, long end) {
  const __m256i low_table = low_half_classes();
  const __m256i high_table = high_half_classes();
  // Thirty-two bytes at a time while the byte after them is still in the text.
  while (end + 32 < len) {
    const unsigned mask = run_mask_32(text + end, low_table, high_table);
    if (mask != 0xFFFFFFFFu) return end + __builtin_ctz(~mask);
    end += 32;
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
