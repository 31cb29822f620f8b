// The reality checks of a table in a window of its own: the server's trigger on the modal stage with the window's
// lost-connection indicator, and the Dutch check of a buy-in or periodic answer, made at its first answer. In the
// one window its manager shows both.

#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/compliance/CRealityCheckNlOriginPopup.h"
#include "pokerlib/ui/compliance/CRealityCheckPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST = 110280;
constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST_2 = 110324;
constexpr const char* REALITY_CHECK_NL_CONTAINER = "realityCheckNlOriginPopup";

} // namespace

void CKtvPokerTableBase::CreateRealityCheckPopup(libzarn::CStage* pStage)
{
    if (m_spRealityCheckPopup || !pStage)
        return;
    auto spPopup = std::make_shared<CRealityCheckPopup>();
    if (CreateRegisteredView(pStage, "realityCheckPopupContainer", spPopup, spPopup, TABLE_STAGE_MODAL))
        m_spRealityCheckPopup = spPopup;
}

int CKtvPokerTableBase::HandleRealityCheckMessage(int nMessageId, const CKtvVariant& payload)
{
    if (nMessageId != ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST && nMessageId != ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST_2)
        return -2;
    const int64_t llRequestId = dbread::Int64(&payload);
    if (m_spOneWindowModeManager || llRequestId < 1)
        return -1;
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    if (!pStage)
        return -1;
    CKtvStageLock lock(pStage);
    if (!m_spRealityCheckNlPopup) {
        auto spPopup = std::make_shared<CRealityCheckNlOriginPopup>();
        if (!CreateRegisteredView(pStage, REALITY_CHECK_NL_CONTAINER, spPopup, spPopup, TABLE_STAGE_MODAL))
            return -1;
        m_spRealityCheckNlPopup = spPopup;
    }
    m_spRealityCheckNlPopup->ShowView(llRequestId, nMessageId == ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST_2);
    return -1;
}

} // namespace ktvpokerlib
