#pragma once
// The start-up messages service as its neighbours see it: whether it runs the messages shown after a login, which
// then ends with 109031.

namespace ktvpokerlib {

class IKtvPokerValidUserStartupService {
public:
    static constexpr const char* IID = "44a4ba48-7232-4b2f-9158-f6d0335ae2c4";

    virtual ~IKtvPokerValidUserStartupService() = default;

    virtual bool IsActivated() = 0;
};

} // namespace ktvpokerlib
