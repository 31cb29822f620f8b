#pragma once
// The framework's default language localizer for the length of a test, with labels a test adds as it goes.

#include <initializer_list>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/tests/support/CWindowMessagesBarrier.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CScopedDefaultLocalizer {
public:
    CScopedDefaultLocalizer()
        : m_pLocalizer(libzarn::CBoss::GetInstance()->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID))
    {
    }
    // The windows first deliver what was posted to them: a delivery may release the last hold on a stage whose
    // texts still listen to this localizer.
    ~CScopedDefaultLocalizer()
    {
        CWindowMessagesBarrier::Wait();
        libzarn::CBoss::GetInstance()->RemoveLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    }
    CScopedDefaultLocalizer(const CScopedDefaultLocalizer&) = delete;
    CScopedDefaultLocalizer& operator=(const CScopedDefaultLocalizer&) = delete;

    libzarn::CLangLocalizer* Get() const { return m_pLocalizer; }
    void Labels(std::initializer_list<std::pair<const char*, const char*>> labels)
    {
        CKtvVariant map;
        for (const auto& [pszLabel, pszText] : labels)
            map.AddToMap(pszLabel, pszText);
        m_pLocalizer->FillLanguageData(map.AsMap(), "");
    }

private:
    libzarn::CLangLocalizer* m_pLocalizer;
};

} // namespace ktvpokertest
