// The one window's intervention page: made in the container "rgInterventionWebView" of the web views stage (or of
// the modal stage) on the first request, then given each request's page.

#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/ui/jurisdiction/CRGInterventionWebView.h"
#include "framework/stage/IStage.h"

void CTalvekAppOneWindowModeManager::ShowInterventionView(const CKtvVariant& data)
{
    if (data.GetType() != CKtvVariant::Type::MAP)
        return;
    if (!m_spInterventionView) {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        for (libzarn::IStage* pStage : {m_pWebViewsStage, GetModalStage(GetCurrentOrientation())}) {
            if (!pStage || spContainer)
                continue;
            pStage->Lock();
            spContainer = pStage->GetDisplayObjectPtr(std::string(CRGInterventionWebView::CONTAINER_ID));
            pStage->Unlock();
        }
        auto spView = std::make_shared<CRGInterventionWebView>();
        if (!spView->Create(spContainer, m_pDefinitions))
            return; // dropped
        RegisterMessageHandlerUIElement(spView);
        RegisterCommonUIView(spView, true);
        m_spInterventionView = spView;
    }
    const CKtvVariant* pUrl = data.GetFromMap("url");
    m_spInterventionView->SetUrl(pUrl && pUrl->GetType() == CKtvVariant::Type::STRING ? pUrl->AsString()
                                                                                        : TKtvString<char>());
    m_spInterventionView->Show(true);
}
