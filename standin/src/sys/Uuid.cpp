// Random (version 4) UUIDs from the system's random source.
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

#include "standin/sys.h"

namespace standin::sys {

// Draws four 32-bit words, spreads each over four bytes from the lowest up, then overwrites six
// bits with fixed values, leaving 122 random ones.
std::string NewUUIDString()
{
    std::random_device device;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t word = device();
        for (size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    // The low four bits stay random: 0xAB becomes 0x4B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    // Keeps six bits, so 0xFF becomes 0xBF.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    // 32 digits, four hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                  bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return std::string(text, 36);
}

} // namespace standin::sys
