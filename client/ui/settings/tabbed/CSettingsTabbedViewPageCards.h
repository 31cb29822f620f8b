#pragma once
// The cards page: the player chooses the deck and its card back from two grids the texture services fill, the
// French variant of the deck and the tables' rabbit-hunt mode; the grids are disabled while a deck loads.

#include <memory>
#include <vector>

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"

class CSettingsTabbedViewPageCardsBacksListDataProvider;
class CSettingsTabbedViewPageCardsDecksListDataProvider;
class CSettingsTabbedViewPageCardsListDataProviderBase;

namespace libzarn {
class CListView;
}

namespace ktvpokerlib {
class IKtvPokerTextureServices;
}

class CSettingsTabbedViewPageCards : public CSettingsTabbedViewPageBase {
public:
    static constexpr const char* RABBIT_HUNT_KEY = "rabbitHuntFeature";
    static constexpr const char* DECK_CHANGED_AT_KEY = "userCardsDeckChangedAt";
    static constexpr int RABBIT_HUNT_DEFAULT = 2;
    static constexpr int RABBIT_HUNT_OPTIONS = 3;

    // The page's objects on one stage, all found on the whole stage.
    class __SCardDecksPageDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
    public:
        using Object = std::shared_ptr<libzarn::IDisplayObject>;
        Object spDecksContainer;
        Object spDecksListObject;
        libzarn::CListView* pDecksList = nullptr;
        Object spBacksContainer;
        Object spBacksListObject;
        libzarn::CListView* pBacksList = nullptr;
        Object spFrenchDeckContainer;
        Object spFrenchDeckToggle;
        Object spRabbitHuntMainContainer;
        std::vector<Object> vecRabbitHuntContainers;
        std::vector<Object> vecRabbitHuntRadios;
    };

    // Looks the texture services up.
    CSettingsTabbedViewPageCards();
    ~CSettingsTabbedViewPageCards() override;

    // Only while visible with a stage and a set; the base's handling is not used.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // The base's, then the two providers (each dropped when its row definitions are missing).
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    __SDisplayObjectsSet__* CreateDisplayObjectsSet() override;
    void SyncObjectsWithSettings() override;
    void PrepareUIBeforeBecomingVisible() override;
    void PageBecomingInvisible() override;
    virtual void LoadCardBacks();
    virtual void LoadCardDeckThumbs();
    virtual void DisableUIElementsForCardsDecksLoading(bool bLoading);
    virtual void SelectRabbitHuntFeatureButton(int nOption);

    int GetSelectedRabbitHuntOption() const { return m_nSelectedRabbitHunt; }
    bool IsRabbitHuntDisabled() const { return m_bRabbitHuntDisabled; }
    CSettingsTabbedViewPageCardsDecksListDataProvider* GetDecksProvider() const { return m_spDecksProvider.get(); }
    CSettingsTabbedViewPageCardsBacksListDataProvider* GetBacksProvider() const { return m_spBacksProvider.get(); }
    __SCardDecksPageDisplayObjectsSet__* CardsSet() const;
    // Whether a deck id names a French deck (its part from the last '-' is "-fr" in any case).
    static bool IsFrenchDeckId(const TKtvString<char>& strDeckId);
    // The deck the French toggle asks for: on adds "-fr" to a deck that is not French, off removes it.
    static TKtvString<char> FrenchToggleTarget(const TKtvString<char>& strDeckId, bool bOn);

private:
    int OnListClick(libzarn::CListView* pList, bool bDecks, const CKtvVariant& payload);
    int OnFrenchToggle(const CKtvVariant& payload);
    int OnRabbitHuntClick(libzarn::IDisplayObject* pSender);
    void OnTextureServicesMessage(int nMessageId, const CKtvVariant& payload);
    void AttachProvider(libzarn::CListView* pList, CSettingsTabbedViewPageCardsListDataProviderBase* pProvider,
                        const std::shared_ptr<CSettingsTabbedViewPageCardsListDataProviderBase>& spProvider);
    void DetachProviders();
    void StoreChangeTime() const;

    ktvpokerlib::IKtvPokerTextureServices* m_pTextures = nullptr;
    std::shared_ptr<CSettingsTabbedViewPageCardsDecksListDataProvider> m_spDecksProvider;
    std::shared_ptr<CSettingsTabbedViewPageCardsBacksListDataProvider> m_spBacksProvider;
    int32_t m_nSelectedRabbitHunt = -1;
    bool m_bRabbitHuntDisabled = false;
};
