// How much memory a piece of work needs at its peak.
#pragma once

#include <functional>

#include "sanitizers.h"

// Runs work in a child process and returns the bytes its peak resident size
// grew by, over that of a child that does nothing. -1 in a sanitizer build,
// whose allocator keeps freed memory, or when the child fails.
long long peak_memory_of(const std::function<void()>& work);
