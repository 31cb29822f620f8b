#pragma once
// The textures a themed promotion widget loads: a configured list as it is, or from a map keyed by the theme (or
// category) the promotion runs with now, looked up at every showing.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace dashboard {

// The list to load for the key: the configured value when it is a list; the key's entry when it is a map holding
// a list under the key; none (an empty value) for an empty key, a key the map lacks or any other kind.
CKtvVariant ChooseThemedTextures(const CKtvVariant& configured, const TKtvString<char>& strKey);

} // namespace dashboard
