// Small text helpers that tests of every subsystem use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// piece, times times over.
inline std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; i++) text += piece;
  return text;
}

inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// How many times part stands in text, counted without overlap; an empty part stands nowhere.
inline std::size_t count_of(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) count++;
  return count;
}
