#pragma once
// A sub-page for frame tests: a plain group built in its container, and a record of what the frame did to it
// (creation and show data, showings, messages); it consumes the one message id it is told to and may offer a
// banners carousel of its own.

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvclienttest {

class CRecordingSubPage : public ILobbyGameSelectorSubPage {
public:
    explicit CRecordingSubPage(int nSerial) : m_nSerial(nSerial) {}

    int OnMessage(libzarn::IDisplayObject*, int nMessageId, const CKtvVariant&) override
    {
        vecMessages.push_back(nMessageId);
        return nMessageId == nConsumedId ? 0 : -1;
    }
    libzarn::IDisplayObject* GetPageContainerDispObject() override { return m_spRoot.get(); }
    const TKtvString<char>& GetPageTitle() override { return m_strTitle; }
    const TKtvString<char>& GetPageThumbnail() override { return m_strTitle; }
    void SetCreationParams(const CKtvVariant& params) override { varCreation = CKtvVariant().CopyFrom(params); }
    void SetShowParams(const CKtvVariant& params) override { vecShowParams.push_back(CKtvVariant().CopyFrom(params)); }
    bool IsBannersCarouselAvailable() override { return bOffersCarousel; }
    void ShowBannersCarousel(bool bShow) override { vecOwnCarousel.push_back(bShow); }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*) override
    {
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!spContainer || !pCreator)
            return false;
        const std::string strDef = R"({"type": "group", "id": "recordingSubPage)" + std::to_string(m_nSerial) +
                                   R"(", "width": 320, "height": 200})";
        m_spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(ktvpokertest::Json(strDef.c_str()));
        if (!m_spRoot)
            return false;
        m_spRoot->SetVisible(false);
        spContainer->AddChild(m_spRoot, true);
        return true;
    }
    bool GetVisible() const override { return bVisible; }
    bool Show(bool bShow) override
    {
        if (bShow == bVisible)
            return false;
        bVisible = bShow;
        vecShows.push_back(bShow);
        if (m_spRoot)
            m_spRoot->SetVisible(bShow);
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}

    // The external parameters of each showing, none where a showing had none.
    std::vector<CKtvVariant> ExternalParams() const
    {
        std::vector<CKtvVariant> vec;
        for (const CKtvVariant& params : vecShowParams) {
            const CKtvVariant* p =
                params.GetType() == CKtvVariant::Type::MAP ? params.GetFromMap("externalParams") : nullptr;
            vec.push_back(p ? *p : CKtvVariant());
        }
        return vec;
    }

    CKtvVariant varCreation;
    std::vector<CKtvVariant> vecShowParams;
    std::vector<bool> vecShows;
    std::vector<bool> vecOwnCarousel;
    std::vector<int> vecMessages;
    bool bVisible = false;
    bool bOffersCarousel = false;
    int nConsumedId = 0;

private:
    int m_nSerial;
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    TKtvString<char> m_strTitle;
};

} // namespace ktvclienttest
