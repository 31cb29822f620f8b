#pragma once
// The client configuration: the downloaded keys over the local defaults, and the links file of the player's
// language fetched over HTTPS. Both are parsed into new objects and swapped in under the table's lock, so readers
// never see a half-replaced one. A pointer from GetValueRaw stays valid until its key is set again or the next
// Update. Only the answer of the current links request is taken.

#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class CKtvCommonDBAppConfigTable : public IKtvCommonDBAppConfigTable {
public:
    // The owner (may be null) is asked for the user settings table for the language of the links.
    explicit CKtvCommonDBAppConfigTable(IKtvPokerAppDB* pOwner = nullptr) : m_pOwner(pOwner) {}
    ~CKtvCommonDBAppConfigTable() override;
    CKtvCommonDBAppConfigTable(const CKtvCommonDBAppConfigTable&) = delete;
    CKtvCommonDBAppConfigTable& operator=(const CKtvCommonDBAppConfigTable&) = delete;

    bool Update(const TKtvString<char>& strJson) override;
    void UpdateLinks() override;
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override;
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override;
    bool GetLink(const TKtvString<char>& strKey, CKtvVariant& value) override;
    bool IsSngEnabled() override;
    bool IsSngTypeEnabled(const TKtvString<char>& strGameType) override;
    bool IsVortanEnabled() override;
    void AddCustomParameter(const TKtvString<char>& strKey, const CKtvVariant& value) override;
    void Configure(const CKtvVariant& block) override;
    void SetBroadcastLoadedMessageId(int nId) override;

    // The links download's outcomes, on the listener's worker thread; another listener's are ignored.
    void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);

    // Applies a links file body as a successful download would (the fuzzer and tests).
    void ApplyLinks(const TKtvString<char>& strBody);
    bool HasLinksRequest();

private:
    std::shared_ptr<const CKtvVariant> Configuration();
    TKtvString<char> LinksLanguage();

    IKtvPokerAppDB* const m_pOwner;
    std::mutex m_mutex;
    // Maps (kind 13), replaced whole.
    std::shared_ptr<CKtvVariant> m_spConfiguration = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap());
    std::shared_ptr<const CKtvVariant> m_spLinks = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap());
    CKtvVariant m_defaults{CKtvVariant::VariantMap()};
    int m_nLoadedId = 0;
    std::shared_ptr<CKtvHttpListener2> m_spLinksRequest;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
