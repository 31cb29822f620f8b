#pragma once
// SParserObjectContext: the names of every source a definition parser opened, in the order they were opened; an
// error refers to its source by index into these names. Names are only ever appended.

#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvdefparser {

using SParserObjectContext = std::vector<TKtvString<char>>;

} // namespace ktvdefparser
