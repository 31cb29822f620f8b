#pragma once
// What the two card levels share: the texture service looked up at creation, card images named
// "<deck>/card-<code in lower case>" from the current deck, and a refresh when a deck finishes loading.

#include <algorithm>
#include <string>

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPage.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"

template <typename TSet>
class CGameLabHoFCardsPage : public CGameLabHoFPage<TSet> {
public:
    using Base = CGameLabHoFPage<TSet>;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override
    {
        void* pService = nullptr;
        m_pTextureServices =
            CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID, &pService)
                ? static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService)
                : nullptr;
        return Base::Create(container, pDefinitions);
    }

    // The texture name of a card of the deck.
    static std::string CardTextureName(const TKtvString<char>& strDeck, TKtvString<char> strCard)
    {
        strCard.ToLower();
        return KtvFormatString("%s/card-%s", strDeck.c_str(), strCard.c_str()).c_str();
    }
    // Images 0 .. n - 1 take the first n cards and show, the rest hide; all hide without a service or cards.
    void FillCards(const std::vector<libzarn::CImage*>& vecImages, const CKtvVariant* pCards) const
    {
        const size_t nCards = m_pTextureServices ? this->Size(pCards) : 0;
        const size_t n = std::min(nCards, vecImages.size());
        const TKtvString<char> strDeck = n > 0 ? m_pTextureServices->GetCurrentCardsDeckId() : TKtvString<char>();
        for (size_t k = 0; k < vecImages.size(); ++k) {
            if (k < n)
                vecImages[k]->SetTexture(CardTextureName(strDeck, ktvpokerlib::dbread::String(this->Field(pCards, k))));
            vecImages[k]->SetVisible(k < n);
        }
    }
    const ktvpokerlib::IKtvPokerTextureServices* GetTextureServices() const { return m_pTextureServices; }

protected:
    // A finished deck re-textures the cards shown.
    int OnOtherMessage(int nId, int nResult) override
    {
        if (nId == ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED) {
            ktvpokerlib::CKtvStageLock lock(this->m_pStage);
            this->UpdatePageContentUI();
        }
        return nResult;
    }

    ktvpokerlib::IKtvPokerTextureServices* m_pTextureServices = nullptr;
};
