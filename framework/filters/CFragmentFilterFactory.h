#pragma once
// Makes the fragment filter a display-object definition names: the "filter" kind ("blur", "glow", "dropshadow",
// "glow2", "quadglow") with its "filter_data" parameters; empty for any other kind.

#include <memory>

#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {

class IFragmentFilter;

class CFragmentFilterFactory {
public:
    // data is the "filter_data" map, or null when the definition has none (every default then applies).
    static std::shared_ptr<IFragmentFilter> CreateFromDefinition(const TKtvString<char>& kind,
                                                                 const CKtvVariant* data);
};

} // namespace libzarn
