// The machine identifier on Linux: an override from the environment, else a keyed hash of the machine id, so the
// raw id (a value other programs also see) is never handed out and each application gets its own identifier.
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "sys/Overrides.h"

namespace standin::sys {

namespace {

constexpr const char* kMachineIdPath = "/etc/machine-id";
constexpr size_t kSerialLength = 12;
// Upper-case letters and digits without the easily confused 0, 1, 8 and 9: 32 symbols, 5 bits each.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

std::optional<std::string> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::optional<std::string> AppSpecificSerial(std::string_view machineIdText, std::string_view key)
{
    // A machine id is 32 hex digits on one line.
    while (!machineIdText.empty() && std::isspace(static_cast<unsigned char>(machineIdText.back())))
        machineIdText.remove_suffix(1);
    if (machineIdText.size() != 32)
        return std::nullopt;
    for (char c : machineIdText) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(machineIdText.data()), machineIdText.size(), digest.data(),
              &digestLength) ||
        digestLength * 8 < kSerialLength * 5)
        return std::nullopt;
    std::string serial;
    serial.reserve(kSerialLength);
    for (size_t i = 0; i < kSerialLength; ++i) {
        const size_t bit = i * 5;
        const unsigned int pair = (static_cast<unsigned int>(digest[bit / 8]) << 8) | digest[bit / 8 + 1];
        serial.push_back(kAlphabet[(pair >> (11 - bit % 8)) & 0x1F]);
    }
    return serial;
}

std::optional<std::string> PlatformSerialNumber()
{
    {
        detail::Overrides& o = detail::GetOverrides();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (o.serial)
            return *o.serial;
    }
    if (const char* env = std::getenv("STANDIN_SERIAL"); env && *env)
        return std::string(env);
    const std::optional<std::string> machineId = ReadFile(kMachineIdPath);
    if (!machineId)
        return std::nullopt;
    return AppSpecificSerial(*machineId, BundleIdentifier());
}

} // namespace standin::sys
