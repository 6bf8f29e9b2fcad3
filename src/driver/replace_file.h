// Writing a whole file so that it is never seen half written.
#pragma once

#include <string>
#include <string_view>

struct Converter;

// Writes text to a new file beside path and renames it to path, so that a
// file of that name is replaced whole or not at all. A failure is reported as
// a system error with path's name, and the new file is removed. True on success.
bool replace_file(Converter& cv, const std::string& path, std::string_view text);
