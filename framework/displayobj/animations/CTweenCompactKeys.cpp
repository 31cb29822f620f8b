#include "framework/displayobj/animations/CTweenCompactKeys.h"

namespace libzarn {

void CTweenCompactKeys::Clear()
{
    m_vecKeys.clear();
}

void CTweenCompactKeys::AddKey(SKey key, const Transition& transition)
{
    key.m_pfnEase = nullptr;
    key.m_pEaseObject = nullptr;
    if (transition) {
        // The registry's easings are plain functions: called directly, without the function wrapper.
        if (double (*const* plain)(double) = transition.target<double (*)(double)>(); plain && *plain)
            key.m_pfnEase = *plain;
        else
            key.m_pEaseObject = &transition;
    }
    m_vecKeys.push_back(key);
}

} // namespace libzarn
