#pragma once
// A theme service with one active theme "winter" whose custom properties a test (or fuzz target) sets; the
// lookups answer pointers to the stored values, as the real service does.

#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CFakeThemeService : public ktvpokerlib::IKtvAppGlobalThemeService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool GetActiveThemeId(TKtvString<char>& strId) override
    {
        strId = "winter";
        return true;
    }
    bool GetThemeIdByTime(uint64_t, TKtvString<char>& strId) override { return GetActiveThemeId(strId); }
    bool GetActiveThemeCustomProperty(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        return m_properties.GetExistingValueRaw(strKey, pValue);
    }
    bool GetThemeCustomProperty(const TKtvString<char>& strThemeId, const TKtvString<char>& strKey,
                                CKtvVariant*& pValue) override
    {
        return strThemeId == "winter" && GetActiveThemeCustomProperty(strKey, pValue);
    }
    bool GetThemeCustomProperty(uint64_t, const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        return GetActiveThemeCustomProperty(strKey, pValue);
    }

    CKtvVariant m_properties;
};

} // namespace ktvpokertest
