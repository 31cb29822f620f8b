#pragma once
// The description of the machine the program runs on: identity, system, network, monitors, screen density,
// locale and clipboard. Only what the framework already uses is declared so far.

namespace libzarn {

class IDevice {
public:
    virtual ~IDevice() = default;

    // Dots per inch of the main screen.
    virtual unsigned int GetMainScreenDPI() = 0;
};

} // namespace libzarn
