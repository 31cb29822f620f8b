#pragma once
// The tournament monitor as the tables see it: tournaments whose state it pulls from the server while a table of
// theirs is open. Each subscription is counted; an unsubscription takes one back.

#include <cstdint>

namespace ktvpokerlib {

class IKtvPokerTournamentMonitorService {
public:
    static constexpr const char* IID = "4da25682-797c-4f68-8fb4-4c81782ea089";

    virtual ~IKtvPokerTournamentMonitorService() = default;

    virtual bool SubscribeMTTForPulling(uint64_t nTournamentId) = 0;
    virtual bool UnsubscribeMTTFromPulling(uint64_t nTournamentId) = 0;
};

} // namespace ktvpokerlib
