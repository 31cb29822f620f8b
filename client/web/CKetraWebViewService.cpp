#include "client/web/CKetraWebViewService.h"

namespace ktvpokerlib {

CKetraWebViewService* CKetraWebViewService::GetInstance()
{
    static CKetraWebViewService s_service;
    return &s_service;
}

bool CKetraWebViewService::Initialize()
{
    m_bInitialized.store(true);
    return true;
}

} // namespace ktvpokerlib
