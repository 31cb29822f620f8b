#include "client/login/CKetraOperatorLoginProvider.h"

#include "framework/app/CBoss.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "shared/variant/CKtvVariant.h"

void CKetraOperatorLoginProvider::Login(const TKtvString<char>& strUserName, const TKtvString<char>&,
                                        const CKtvVariant&)
{
    Broadcast(ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant(TKtvString<char>("testticket-") + strUserName));
}

void CKetraOperatorLoginProvider::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}
