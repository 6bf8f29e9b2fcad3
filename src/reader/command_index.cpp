/*
 * Marks the slot of each name of one to sixteen bytes in a bitset and fails at the first slot met
 * twice; longer and empty names are passed over.
 */
#include "reader/command_index.h"

#include <bitset>

bool gives_each_short_name_its_own_slot(const CommandEntry* table, std::size_t count, std::uint64_t multiplier) {
  std::bitset<CommandIndex::kSlots> taken;
  for (std::size_t row = 0; row < count; row++) {
    const std::string_view name(table[row].name);
    if (!CommandIndex::is_short(name.size())) continue;
    const std::size_t slot = CommandIndex::slot_of(words_of(name.data(), name.size()), multiplier);
    if (taken[slot]) return false;
    taken[slot] = true;
  }
  return true;
}
