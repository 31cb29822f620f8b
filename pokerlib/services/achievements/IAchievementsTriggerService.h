#pragma once
// The achievements trigger service as the poker manager finds it by interface id: configured framework messages
// send achievement events to the server at most once per login, when their conditions hold.

#include <memory>
#include <vector>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IAchievementsTriggerService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "b9cc23e3-5b51-4288-8d8c-dce6a5553bb5";

    // Whether the conditions hold for the payload: they combine by "or"; an empty list holds.
    virtual bool IsValidCondition(const std::vector<std::shared_ptr<CKtvVariant>>& vecConditions,
                                  const CKtvVariant& payload) = 0;
};

} // namespace ktvpokerlib
