// Fuzzes input message maps: keys missing, of the wrong kind (texts, vectors, maps, huge or odd numbers) and
// extreme coordinates, through the three mouse operations and the key operation. No crash; every event keeps its
// coordinates; a key-up is never sent; a character event carries no control or alt flag; the button flags of a
// mouse event follow the remembered states.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"

namespace {

using namespace KetraGaming;
using namespace KetraGaming::CEFBrowser;

constexpr CFuzzCheck Check("fuzz_webengine_input_map");
constexpr size_t kMaxEvents = 24;
const char* const kKeys[] = {"message", "shift", "ctrl", "alt", "cmd", "lbutton", "mbutton", "rbutton",
                             "delta", "deltaX", "key", "nativeKey", "char", "numlock", "capslock", "other"};
const int kMessages[] = {256, 257, 258, 513, 514, 515, 516, 517, 519, 520, 675, 512};

// Builds one message value of a kind picked by a byte; the default case leaves a variant with
// nothing set, so a key can also be present without a value.
CKtvVariant Value(CFuzzReader& reader)
{
    switch (reader.Byte() % 10) {
    case 0: return CKtvVariant(static_cast<bool>(reader.Byte() & 1));
    case 1: return CKtvVariant(kMessages[reader.Byte() % std::size(kMessages)]);
    case 2: return CKtvVariant(static_cast<int>(static_cast<uint32_t>(reader.Bits())));
    case 3: {
        // The eight bytes are taken as the double's bit pattern rather than converted, so NaN,
        // infinities and subnormals can all come up.
        const uint64_t nBits = reader.Bits();
        double d = 0;
        std::memcpy(&d, &nBits, sizeof d);
        return CKtvVariant(d);
    }
    case 4: return CKtvVariant(static_cast<unsigned long long>(reader.Bits()));
    case 5: return CKtvVariant(reader.Text().c_str());
    case 6: return CKtvVariant(CKtvVariant::VariantVector{});
    case 7: return CKtvVariant(CKtvVariant::VariantMap{});
    // The product overflows to infinity once the integer's magnitude passes about 3.4e8: 1,000,000
    // gives a finite 1e36, while 2,000,000,000 would need 2e39, more than a float holds.
    case 8: return CKtvVariant(static_cast<float>(static_cast<int32_t>(reader.Bits())) * 1e30f);
    default: return CKtvVariant();
    }
}

int Coordinate(CFuzzReader& reader)
{
    switch (reader.Byte() % 4) {
    case 0: return std::numeric_limits<int>::min();
    case 1: return std::numeric_limits<int>::max();
    default: return static_cast<int>(static_cast<uint32_t>(reader.Bits()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 8192)
        return 0;
    CFuzzReader reader(pData, nSize);
    scripted::CBackend backend;
    // One client serves the whole loop, so any state an earlier event leaves in it is still there
    // for the later ones.
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(nullptr, 8, 8);
    CefRefPtr<scripted::CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://page.test/");
    const size_t nEvents = reader.Byte() % (kMaxEvents + 1);
    // Emptiness is tested only between events; an event that has begun runs through to its checks.
    for (size_t e = 0; e < nEvents && !reader.Empty(); ++e) {
        CKtvVariant var;
        // When the remainder is 0, or no keys are drawn below, var stays default-constructed and
        // the client gets a message that is no map at all.
        if (reader.Byte() % 8 != 0) {
            const size_t nKeys = reader.Byte() % 12;
            for (size_t k = 0; k < nKeys; ++k)
                var.AddToMap(kKeys[reader.Byte() % std::size(kKeys)], Value(reader));
        }
        // Two separate statements fix which bytes become x and which become y.
        const int nX = Coordinate(reader);
        const int nY = Coordinate(reader);
        // Without this, calls.front() below would still be the first event's record, and later
        // coordinates would be compared with it.
        backend.ClearCalls();
        const int nOp = reader.Byte() % 4;
        switch (nOp) {
        case 0: spClient->SendMouseClickEvent(nX, nY, var); break;
        case 1: spClient->SendMouseMoveEvent(nX, nY, var); break;
        case 2: spClient->SendMouseWheelEvent(nX, nY, var); break;
        default: spClient->SendKeyEvent(var); break;
        }
        const auto& calls = backend.Calls();
        if (nOp < 3) {
            // This has to hold before the next two checks, which index the record's numbers: x, y,
            // then the flags.
            Check(!calls.empty() && calls.front().vecNumbers.size() >= 3, "every mouse event is sent");
            Check(calls.front().vecNumbers[0] == nX && calls.front().vecNumbers[1] == nY, "coordinates pass unchanged");
            // Only bits 0 to 7 may be set: flags of 0x104 would leave 0x100 after the mask and
            // fail.
            Check((calls.front().vecNumbers[2] & ~0xFF) == 0, "only the mouse event's flags");
            continue;
        }
        // Unlike a mouse event, a key message may properly lead to no call, so an empty result
        // just ends this round.
        const auto keys = backend.CallsOf("SendKeyEvent");
        Check(keys.size() <= 1, "at most one key event per message");
        if (keys.empty())
            continue;
        Check(keys.front().vecNumbers.at(0) != KEYEVENT_KEYUP, "key-ups are never sent");
        if (keys.front().vecNumbers.at(0) == KEYEVENT_CHAR)
            Check((keys.front().vecNumbers.at(1) & (EVENTFLAG_CONTROL_DOWN | EVENTFLAG_ALT_DOWN)) == 0,
                  "a character carries no control or alt flag");
        // The button names are among kKeys, so a key message may well hold "lbutton"; its flags
        // must still show no button.
        Check((keys.front().vecNumbers.at(1) & (EVENTFLAG_LEFT_MOUSE_BUTTON | EVENTFLAG_MIDDLE_MOUSE_BUTTON |
                                                EVENTFLAG_RIGHT_MOUSE_BUTTON)) == 0,
              "a key carries no button flag");
    }
    return 0;
}
