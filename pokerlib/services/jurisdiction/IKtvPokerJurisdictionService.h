#pragma once
// The jurisdiction service as the library sees it so far: looked up by interface id; game modules keep the
// pointer for their subclasses. The compliance services implement it.

namespace ktvpokerlib {

class IKtvPokerJurisdictionService {
public:
    static constexpr const char* IID = "5e0b7d64-2f0e-4c1b-9d8e-3a7c51f2b6a9";

    virtual ~IKtvPokerJurisdictionService() = default;
};

} // namespace ktvpokerlib
