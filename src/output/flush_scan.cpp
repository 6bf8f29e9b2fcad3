#include "output/flush_scan.h"

#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Bytes that carried a mark in the buffer lose it on the way out: a marked
// sentence end, a non-breaking space and the two list markers.
constexpr bool loses_high_bit(unsigned char byte) {
  if (byte < 0x80) return false;
  unsigned char low = byte & 0x7F;
  return byte == 0xA0 || byte == 0x89 || byte == 0x8A || low == '.' || low == '!' || low == '?';
}

// What the scan does with each byte value; most bytes need nothing.
enum FlushAction : unsigned char { FLUSH_KEEP, FLUSH_OPEN_GROUP, FLUSH_CLOSE_GROUP, FLUSH_ESCAPE, FLUSH_CLEAR_MARK };

constexpr std::array<FlushAction, 256> kFlushActions = [] {
  std::array<FlushAction, 256> actions{};
  for (int byte = 0; byte < 256; byte++) {
    if (loses_high_bit(static_cast<unsigned char>(byte))) actions[static_cast<std::size_t>(byte)] = FLUSH_CLEAR_MARK;
  }
  actions['{'] = FLUSH_OPEN_GROUP;
  actions['}'] = FLUSH_CLOSE_GROUP;
  actions['\\'] = FLUSH_ESCAPE;
  return actions;
}();

FlushAction flush_action(char ch) { return kFlushActions[static_cast<unsigned char>(ch)]; }

void clear_mark(char& ch) {
  if (flush_action(ch) == FLUSH_CLEAR_MARK) ch = static_cast<char>(static_cast<unsigned char>(ch) & 0x7F);
}

// The steps for the bytes in [from, to); escaped tells whether the byte at
// from follows an unescaped backslash, and on return whether to does.
long scan_range(char* bytes, std::size_t from, std::size_t to, long depth, bool& escaped) {
  for (std::size_t i = from; i < to; i++) {
    clear_mark(bytes[i]);
    if (escaped) {
      escaped = false;
      continue;
    }
    switch (flush_action(bytes[i])) {
      case FLUSH_OPEN_GROUP: depth++; break;
      case FLUSH_CLOSE_GROUP: depth--; break;
      case FLUSH_ESCAPE: escaped = true; break;
      default: break;
    }
  }
  return depth;
}

#ifdef __SSE2__

constexpr std::size_t kBlock = 16;
// A lane of a byte count overflows past this many blocks.
constexpr std::size_t kBlocksPerTally = 255;

__m128i load_block(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

long lane_sum(__m128i lanes) {
  const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return static_cast<long>(_mm_cvtsi128_si32(sums)) + static_cast<long>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

// What the blocks of a text hold between them: their brace counts, whether a
// brace or a backslash follows a backslash anywhere, and whether any byte has
// its high bit set.
class BlockTally {
 public:
  // block holds the bytes at some position, previous those one before it;
  // live has all bits set in the lanes to count.
  void add(__m128i block, __m128i previous, __m128i live) {
    const __m128i open = _mm_and_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('{')), live);
    const __m128i close = _mm_and_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('}')), live);
    const __m128i backslash = _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'));
    const __m128i after_backslash = _mm_and_si128(_mm_cmpeq_epi8(previous, _mm_set1_epi8('\\')), live);
    opens_ = _mm_sub_epi8(opens_, open);
    closes_ = _mm_sub_epi8(closes_, close);
    escapes_ = _mm_or_si128(escapes_, _mm_and_si128(after_backslash, _mm_or_si128(_mm_or_si128(open, close), backslash)));
    high_ = _mm_or_si128(high_, _mm_and_si128(block, live));
  }
  // Sums the lanes' counts, as must be done at least every kBlocksPerTally blocks.
  void fold() {
    balance_ += lane_sum(opens_) - lane_sum(closes_);
    opens_ = closes_ = _mm_setzero_si128();
  }
  long balance() const { return balance_; }
  bool escape_matters() const { return _mm_movemask_epi8(escapes_) != 0; }
  bool any_high() const { return _mm_movemask_epi8(high_) != 0; }

 private:
  __m128i opens_ = _mm_setzero_si128();
  __m128i closes_ = _mm_setzero_si128();
  __m128i escapes_ = _mm_setzero_si128();
  __m128i high_ = _mm_setzero_si128();
  long balance_ = 0;
};

// All lanes at or above from set.
__m128i lanes_from(std::size_t from) {
  static constexpr unsigned char kMasks[2 * kBlock] = {0,    0,    0,    0,    0,    0,    0,    0,
                                                       0,    0,    0,    0,    0,    0,    0,    0,
                                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  return load_block(reinterpret_cast<const char*>(kMasks) + kBlock - from);
}

// Text of at least one block. The first block has no byte before it; the
// last one is read where it ends at the end of the text, its lanes seen
// before being left out.
BlockTally tally_blocks(const char* bytes, std::size_t size) {
  BlockTally tally;
  const __m128i all = _mm_set1_epi8(-1);
  const __m128i first = load_block(bytes);
  tally.add(first, _mm_slli_si128(first, 1), all);
  std::size_t from = kBlock;
  for (;;) {
    // Each stretch counts at most kBlocksPerTally - 2 blocks, the first one
    // with the first block, so that the last block, read after the last
    // stretch, still fits in the lanes' counts.
    const std::size_t end = std::min(size - kBlock, from + (kBlocksPerTally - 3) * kBlock);
    for (; from <= end; from += kBlock) tally.add(load_block(bytes + from), load_block(bytes + from - 1), all);
    if (from + kBlock > size) break;
    tally.fold();
  }
  if (from < size) {
    const std::size_t start = size - kBlock;
    tally.add(load_block(bytes + start), load_block(bytes + start - 1), lanes_from(from - start));
  }
  tally.fold();
  return tally;
}

// Marks are rare even in text that has some: only the high bytes of each
// block are looked at.
void clear_marks(char* bytes, std::size_t size) {
  std::size_t from = 0;
  for (; from + kBlock <= size; from += kBlock) {
    for (unsigned high = static_cast<unsigned>(_mm_movemask_epi8(load_block(bytes + from))); high != 0; high &= high - 1) {
      clear_mark(bytes[from + static_cast<std::size_t>(__builtin_ctz(high))]);
    }
  }
  for (; from < size; from++) clear_mark(bytes[from]);
}

#endif

}  // namespace

long scan_flushed_bytes_scalar(char* bytes, std::size_t size, long depth) {
  bool escaped = false;
  return scan_range(bytes, 0, size, depth, escaped);
}

// RTF text is mostly letters and control words. Where no brace and no
// backslash follows a backslash, escapes change nothing: the braces are then
// counted a block at a time, and the rare marks are cleared in a pass of
// their own. Other text, and text shorter than a block, takes the steps byte
// by byte.
long scan_flushed_bytes(char* bytes, std::size_t size, long depth) {
#ifdef __SSE2__
  if (size < kBlock) return scan_flushed_bytes_scalar(bytes, size, depth);
  const BlockTally tally = tally_blocks(bytes, size);
  if (tally.escape_matters()) return scan_flushed_bytes_scalar(bytes, size, depth);
  if (tally.any_high()) clear_marks(bytes, size);
  return depth + tally.balance();
#else
  return scan_flushed_bytes_scalar(bytes, size, depth);
#endif
}
