#pragma once
// The common part of every promotion provider: its state, id, icon, titles, status message id, custom definition
// data and last announced active status, initialised once from the provider's definition. Fields read by views
// are guarded by the provider's own lock; the active-status announcement goes out once per change.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBPromotionTable;
class IKtvPokerPromoEligibilityTable;
class IPromotionsHelperService;

class CPromotionProviderBase : public IPromotionProvider {
public:
    ~CPromotionProviderBase() override = default;

    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    void DestroyPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetProviderId(TKtvString<char>& strId) override;
    bool GetProviderDefaultIconId(TKtvString<char>& strIconId) override;
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;

    bool IsStarted() const { return m_nProviderState.load() == 1; }
    int32_t GetStatusMessageId() const { return m_nStatusMessageId.load(); }

protected:
    void SetStarted(bool bStarted) { m_nProviderState.store(bStarted ? 1 : 0); }
    bool GetLastActiveStatus() const { return m_bLastActiveStatus.load(); }
    void SetLastActiveStatus(bool bActive) { m_bLastActiveStatus.store(bActive); }
    TKtvString<char> ProviderId() const;
    // Stores the status and broadcasts {"id", "active"} when it differs from the last one; true when it did.
    bool AnnounceActiveStatusChange(bool bActive);
    // Stores the status and broadcasts it whether or not it changed.
    void AnnounceActiveStatus(bool bActive);

    // The standard item answers of a single-item provider.
    bool ItemTitle(TKtvString<char>& strTitle) const;
    // The label's text in the default language (no fallback); empty without a localizer.
    static TKtvString<char> LocalisedText(const TKtvString<char>& strLabel);
    // The configured label and plain text of the title, or of the subtitle.
    void TitleTexts(bool bSubTitle, TKtvString<char>& strLabel, TKtvString<char>& strText) const;
    const CKtvVariant* CustomDefData() const { return &m_customDefData; }
    // The opt-in steps for a promotion key; without a data source the promotion needs no opt-in.
    bool ItemActivedDynamically(const TKtvString<char>& strKey, bool bHasDataSource);
    bool ItemNeedsActivationByUser(const TKtvString<char>& strKey, bool bHasDataSource);
    bool ItemActivateByUser(const TKtvString<char>& strKey, bool bHasDataSource);
    // The rule of the table-backed items: started; for a filter the eligibility of (server id, kind, game) when
    // the eligibility table exists; then the promotion table's own activity.
    bool TableItemActive(IKtvPokerDBPromotionTable* pTable, IKtvPokerPromoEligibilityTable* pEligibility,
                         const SPromotionServiceFilter* pFilter) const;
    // The table of that id in the application database, or null.
    static void* FindAppTable(const char* pszIID);
    // The promotions service, looked up on first use (it registers after creating its providers).
    IPromotionsHelperService* PromotionsService();

private:
    mutable std::mutex m_mutex;
    std::atomic<int32_t> m_nProviderState{0};
    TKtvString<char> m_strProviderId;
    TKtvString<char> m_strIconId;
    TKtvString<char> m_strTitle;
    TKtvString<char> m_strTitleLabel;
    TKtvString<char> m_strSubTitle;
    TKtvString<char> m_strSubTitleLabel;
    std::atomic<int32_t> m_nStatusMessageId{0};
    CKtvVariant m_customDefData;
    std::atomic<bool> m_bLastActiveStatus{false};
    std::atomic<IPromotionsHelperService*> m_pPromotionsService{nullptr};
};

} // namespace ktvpokerlib
