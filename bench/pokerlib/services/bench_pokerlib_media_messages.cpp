// Root-window messages through the OnMessage of the poker sounds manager and the theme service, as the poker
// manager offers every one of them during a hand, against the same calls to a bare switch on the id behind the
// same virtual call. Goal: at most 1.3 times the bare switch (neither service takes a lock for these ids).

#include <benchmark/benchmark.h>

#include <array>

#include "bench/PairedRatio.h"
#include "pokerlib/services/sounds/CKtvPokerSoundsManager.h"
#include "pokerlib/services/themes/CKtvAppGlobalThemeService.h"
#include "shared/variant/CKtvVariant.h"

namespace {

// The bare receiver: a switch on the id behind the window-callback call the services answer through.
class CBareSwitch : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        switch (nId) {
        case 108694:
        case 108705:
        case 108193:
        case 108208:
            ++m_nHandled;
            return -1;
        default:
            return -1;
        }
    }
    int m_nHandled = 0;
};

// Server messages and table notices of a hand: none of them is one the services act on.
constexpr std::array<int, 4> kIds = {108996, 109208, 111192, 4108};
constexpr int kMessagesPerTurn = 1000;

void MessagesThroughMediaServices(benchmark::State& state)
{
    ktvpokerlib::CKtvPokerSoundsManager sounds;
    ktvpokerlib::CKtvAppGlobalThemeService themes;
    CBareSwitch bareSounds;
    CBareSwitch bareThemes;
    libzarn::IWindowMessageCallback* pSounds = &sounds;
    libzarn::IWindowMessageCallback* pThemes = &themes;
    libzarn::IWindowMessageCallback* pBareSounds = &bareSounds;
    libzarn::IWindowMessageCallback* pBareThemes = &bareThemes;
    benchmark::DoNotOptimize(pBareSounds);
    benchmark::DoNotOptimize(pBareThemes);
    const CKtvVariant payload;
    ktvbench::RunPaired(
        state,
        [&] {
            int nSum = 0;
            for (int i = 0; i < kMessagesPerTurn; ++i) {
                const int nId = kIds[static_cast<size_t>(i) % kIds.size()];
                nSum += pSounds->OnMessage(nullptr, nId, payload) + pThemes->OnMessage(nullptr, nId, payload);
            }
            benchmark::DoNotOptimize(nSum);
        },
        [&] {
            int nSum = 0;
            for (int i = 0; i < kMessagesPerTurn; ++i) {
                const int nId = kIds[static_cast<size_t>(i) % kIds.size()];
                nSum += pBareSounds->OnMessage(nullptr, nId, payload) + pBareThemes->OnMessage(nullptr, nId, payload);
            }
            benchmark::DoNotOptimize(nSum);
        });
}

} // namespace

BENCHMARK(MessagesThroughMediaServices)->Name("media_services_on_message")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"media_services_on_message", 1.3}});
}
