// Searches for a multiplier that gives every built-in command name of up to
// sixteen bytes a slot of its own in the command index, and prints it for
// kSlotMultiplier in src/reader/command_index.h. Run it when the test
// CommandIndex.EachShortNameHasItsOwnSlot fails after a change of the table:
//   cmake --build build --target search_command_multiplier && build/search_command_multiplier
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "reader/command_index.h"
#include "reader/command_table.h"

int main() {
  // splitmix64 from a fixed seed, so that a search gives the same answer each time.
  std::uint64_t state = 0x5EED;
  for (long tries = 1; tries <= 100000000; tries++) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    const std::uint64_t multiplier = (z ^ (z >> 31)) | 1;
    if (gives_each_short_name_its_own_slot(CommandTable, kCommandCount, multiplier)) {
      std::printf("0x%016" PRIX64 "ULL (after %ld tries)\n", multiplier, tries);
      return 0;
    }
  }
  std::fprintf(stderr, "no multiplier found: widen the index (kSlotBits)\n");
  return 1;
}
