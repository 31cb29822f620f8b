#pragma once
// The casino games service as the library asks it: whether casino games run beside poker and how many are open.
// Looked up by interface id; the one window keeps its tab strip hidden while casino games run.

#include <cstdint>

namespace ktvpokerlib {

class IKtvPokerCIPService {
public:
    static constexpr const char* IID = "b5ec1ed9-9636-4593-99e5-091b3112fa04";

    virtual ~IKtvPokerCIPService() = default;
    virtual bool IsAvailable() = 0;
    virtual int32_t GetActiveGamesCount() = 0;
};

} // namespace ktvpokerlib
