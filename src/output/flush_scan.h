// The pass a paragraph takes on its way out: it follows the RTF groups the
// text opens and closes, and takes their marks off the marked bytes.
#pragma once

#include <cstddef>

// Scans size bytes in place and returns depth moved by the groups they open
// and close. A brace after an unescaped backslash opens or closes nothing;
// a marked byte loses its mark whether escaped or not.
long scan_flushed_bytes(char* bytes, std::size_t size, long depth);
// The same steps a byte at a time: what the scan by blocks of
// scan_flushed_bytes must equal.
long scan_flushed_bytes_scalar(char* bytes, std::size_t size, long depth);
