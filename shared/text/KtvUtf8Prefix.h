#pragma once
// The length in bytes of the start of a UTF-8 text that holds a given number of code points.

#include <cstddef>
#include <string_view>

// The bytes of the first nCodePoints code points of a UTF-8 text (all of it when it has no more): a cut there never
// splits a character.
size_t KtvUtf8PrefixBytes(std::string_view text, size_t nCodePoints);
