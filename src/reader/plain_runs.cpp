#include "reader/plain_runs.h"

#include <array>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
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

}  // namespace

long plain_run_end(const char* text, long len, long from) {
  long end = from;
#ifdef __SSE2__
  // Sixteen bytes at a time while the byte after them is still in the text.
  while (end + 16 < len) {
    const unsigned mask = run_mask(text + end);
    if (mask != 0xFFFF) return end + __builtin_ctz(~mask);
    end += 16;
  }
#endif
  for (; end < len; end++) {
    const char c = text[end];
    if (kRunByte[static_cast<unsigned char>(c)]) continue;
    if (end + 1 >= len || !stands_alone(c, text[end + 1])) break;
  }
  return end;
}
