#pragma once
// The application's tables manager: the game module that plays each kind of table, the number of game modules that
// may be open, and the leaving of queued tables when a logout begins (the poker manager's logout event).

#include <memory>

#include "pokerlib/table/CKtvPokerTablesManager.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

class CTalvekTablesManager : public ktvpokerlib::CKtvPokerTablesManager {
public:
    CTalvekTablesManager() = default;
    ~CTalvekTablesManager() override;

    // The base's, then the listener to the poker manager's logout event; the base's result.
    bool InitializeService(const CKtvVariant& config) override;
    // Stops listening, then the base's.
    void DestroyService() override;
    uint32_t GetMaxAllowedOpenedTablesLimit() override;
    TKtvString<char> GetTableGameModuleNameByType(
        eTableType eType, const ktvpokerlib::IKtvPokerTable::CPokerTableParameters& params) override;

protected:
    // Leaves and closes the queued tables before the logout request goes out.
    void OnUserLogoutInitiatedEvent(libzarn::IEvent* pEvent) override;

private:
    void StopListening();

    std::shared_ptr<libzarn::CEventListener> m_spLogoutListener;
};
