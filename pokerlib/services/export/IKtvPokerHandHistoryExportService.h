#pragma once
// The hand-history export service as its users find it by interface id: whether hand-history exports can be
// requested and downloaded. The application registers no such service, so every lookup fails.

#include "pokerlib/services/IKtvPokerLibService.h"

namespace ktvpokerlib {

class IKtvPokerHandHistoryExportService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "929f411e-5887-49ef-bc5a-b9d5378a1e45";

    // Whether exports of the hand history can be requested and their files downloaded.
    virtual bool IsExporterEnabled() = 0;
};

} // namespace ktvpokerlib
