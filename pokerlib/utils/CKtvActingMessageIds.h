#pragma once
// The framework messages that act on the application (quit, log out, close modules, open money flows): an id
// read from configuration or server data is posted only when it is not one of them.

#include <cstdint>

namespace ktvpokerlib {

class CKtvActingMessageIds {
public:
    // True for ids that configured or server-given buttons must never post, and for ids outside 1 .. INT32_MAX.
    static bool IsRefused(int64_t nId);
};

} // namespace ktvpokerlib
