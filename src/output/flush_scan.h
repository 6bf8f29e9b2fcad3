// The pass a paragraph takes on its way out: it follows the RTF groups the
// text opens and closes, and takes their marks off the marked bytes.
#pragma once

#include <cstddef>

// Scans size bytes in place and returns depth moved by the groups they open
// and close. A brace after an unescaped backslash opens or closes nothing;
// a marked byte loses its mark whether escaped or not.
long scan_flushed_bytes(char* bytes, std::size_t size, long depth);
// scan_flushed_bytes on a copy: the size bytes at from are copied to to,
// where the scan leaves them, in the same pass that looks at them. from is
// left as it is.
long copy_flushed_bytes(const char* from, std::size_t size, char* to, long depth);
// The same steps sixteen bytes at a time, where the machine has no wider
// registers.
long scan_flushed_bytes_by_blocks(char* bytes, std::size_t size, long depth);
// The same steps a byte at a time: what the scans by blocks must equal.
long scan_flushed_bytes_one_by_one(char* bytes, std::size_t size, long depth);
