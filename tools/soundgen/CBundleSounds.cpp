#include "tools/soundgen/CBundleSounds.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint64_t kSeed = 0x6b7476736f756e64ULL;

} // namespace

float CBundleSounds::CNoise::Next()
{
    m_uState = m_uState * 6364136223846793005ULL + 1442695040888963407ULL;
    // The high 24 bits as a value in [-1, 1).
    return static_cast<float>(static_cast<double>(m_uState >> 40) / 8388608.0 - 1.0);
}

std::vector<float> CBundleSounds::Silence(double dSeconds)
{
    return std::vector<float>(static_cast<size_t>(dSeconds * SAMPLE_RATE), 0.0f);
}

void CBundleSounds::AddTone(std::vector<float>& vec, double dStart, double dSeconds, double dHz, float fGain,
                            double dDecay)
{
    const size_t nFirst = static_cast<size_t>(dStart * SAMPLE_RATE);
    const size_t nCount = static_cast<size_t>(dSeconds * SAMPLE_RATE);
    for (size_t i = 0; i < nCount && nFirst + i < vec.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // A 2 ms attack keeps the start free of clicks.
        const double dAttack = std::min(1.0, t / 0.002);
        vec[nFirst + i] += static_cast<float>(fGain * dAttack * std::exp(-dDecay * t) * std::sin(2 * kPi * dHz * t));
    }
}

void CBundleSounds::AddNoise(std::vector<float>& vec, CNoise& noise, double dStart, double dSeconds, float fGain,
                             double dSmoothing, double dDecay)
{
    const size_t nFirst = static_cast<size_t>(dStart * SAMPLE_RATE);
    const size_t nCount = static_cast<size_t>(dSeconds * SAMPLE_RATE);
    float fLow = 0.0f;
    for (size_t i = 0; i < nCount && nFirst + i < vec.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // A one-pole low pass: the larger the smoothing, the darker the noise.
        fLow += static_cast<float>(1.0 - dSmoothing) * (noise.Next() - fLow);
        const double dEnvelope = std::min(1.0, t / 0.003) * std::exp(-dDecay * t);
        vec[nFirst + i] += static_cast<float>(fGain * dEnvelope) * fLow;
    }
}

void CBundleSounds::AddClick(std::vector<float>& vec, CNoise& noise, double dStart, float fGain)
{
    AddNoise(vec, noise, dStart, 0.03, fGain, 0.2, 140.0);
    AddTone(vec, dStart, 0.05, 4200.0, fGain * 0.5f, 90.0);
    AddTone(vec, dStart, 0.05, 6100.0, fGain * 0.3f, 110.0);
}

void CBundleSounds::Normalise(std::vector<float>& vec, float fPeak)
{
    float fMax = 0.0f;
    for (float f : vec)
        fMax = std::max(fMax, std::fabs(f));
    if (fMax <= 0.0f)
        return;
    for (float& f : vec)
        f *= fPeak / fMax;
}

std::vector<float> CBundleSounds::AmbientLoop(double dSeconds, const std::vector<double>& vecHz, double dSwellHz)
{
    std::vector<float> vec = Silence(dSeconds);
    float fGain = 1.0f;
    for (double dHz : vecHz) {
        AddTone(vec, 0.0, dSeconds, dHz, fGain, 0.0);
        fGain *= 0.6f;
    }
    for (size_t i = 0; i < vec.size(); ++i) {
        const double dTime = static_cast<double>(i) / SAMPLE_RATE;
        vec[i] *= static_cast<float>(0.7 + 0.3 * std::sin(2.0 * kPi * dSwellHz * dTime));
    }
    return vec;
}

std::vector<CBundleSounds::SSound> CBundleSounds::MakeAll()
{
    CNoise noise(kSeed);
    std::vector<SSound> vecSounds;
    auto add = [&](const char* pszName, std::vector<float> vecSamples) {
        Normalise(vecSamples, 0.8f);
        vecSounds.push_back({std::string("assets/table/sounds/") + pszName + ".ogg", std::move(vecSamples)});
    };
    // A card sliding off the table: a swish of filtered noise.
    std::vector<float> vec = Silence(0.2);
    AddNoise(vec, noise, 0.0, 0.15, 1.0f, 0.85, 18.0);
    add("fold", std::move(vec));
    // Two knocks on the felt.
    vec = Silence(0.3);
    for (double dStart : {0.0, 0.12}) {
        AddTone(vec, dStart, 0.1, 140.0, 1.0f, 45.0);
        AddNoise(vec, noise, dStart, 0.04, 0.6f, 0.9, 80.0);
    }
    add("check", std::move(vec));
    vec = Silence(0.3);
    for (double dStart : {0.0, 0.07, 0.13})
        AddClick(vec, noise, dStart, 1.0f);
    add("call", std::move(vec));
    vec = Silence(0.15);
    AddClick(vec, noise, 0.0, 1.0f);
    add("call-empty", std::move(vec));
    // A cascade of chips.
    vec = Silence(0.6);
    for (int i = 0; i < 9; ++i)
        AddClick(vec, noise, 0.045 * i + 0.004 * (i % 3), 1.0f - 0.06f * static_cast<float>(i));
    add("raise", std::move(vec));
    // Two beeps at 880 and 1320 Hz.
    vec = Silence(0.25);
    AddTone(vec, 0.0, 0.08, 880.0, 1.0f, 4.0);
    AddTone(vec, 0.11, 0.08, 1320.0, 1.0f, 4.0);
    add("alert", std::move(vec));
    // A chime of three partials.
    vec = Silence(0.9);
    AddTone(vec, 0.0, 0.9, 1046.5, 1.0f, 5.0);
    AddTone(vec, 0.0, 0.9, 2093.0, 0.5f, 7.0);
    AddTone(vec, 0.0, 0.9, 3139.5, 0.25f, 9.0);
    add("notification", std::move(vec));
    // Cards dealt: quick flicks.
    vec = Silence(0.25);
    for (double dStart : {0.0, 0.09})
        AddNoise(vec, noise, dStart, 0.07, 1.0f, 0.6, 45.0);
    add("deal", std::move(vec));
    // Chips moving into the pot: a short run of clicks.
    vec = Silence(0.35);
    for (int i = 0; i < 5; ++i)
        AddClick(vec, noise, 0.05 * i, 0.9f);
    add("chipsmove", std::move(vec));
    // The lobby's ambient loops, quiet: four seconds of a low chord swelling once (whole cycles only, so the loop
    // joins without a click).
    auto addLoop = [&](const char* pszName, std::vector<float> vecSamples) {
        Normalise(vecSamples, 0.2f);
        vecSounds.push_back({std::string("assets/lobby/sounds/") + pszName + ".ogg", std::move(vecSamples)});
    };
    addLoop("zentrix_lobby_ambient", AmbientLoop(4.0, {110.0, 165.0, 220.0}, 0.25));
    addLoop("vortan20_lobby_ambient", AmbientLoop(4.0, {98.0, 147.0, 196.0, 294.0}, 0.5));
    // The levelled table's all-in scene: the sign coming down (a falling pair of low tones) and going up (rising),
    // a bright tick per highlighted player, a round-begins chord and a soft closing chime.
    auto addScene = [&](const char* pszName, std::vector<float> vecSamples) {
        Normalise(vecSamples, 0.7f);
        vecSounds.push_back({std::string("assets/table/sounds/") + pszName + ".ogg", std::move(vecSamples)});
    };
    vec = Silence(0.5);
    AddTone(vec, 0.0, 0.25, 392.0, 1.0f, 6.0);
    AddTone(vec, 0.18, 0.3, 261.6, 1.0f, 6.0);
    addScene("vortan20_allin_sign_down", std::move(vec));
    vec = Silence(0.5);
    AddTone(vec, 0.0, 0.25, 261.6, 1.0f, 6.0);
    AddTone(vec, 0.18, 0.3, 392.0, 1.0f, 6.0);
    addScene("vortan20_allin_sign_up", std::move(vec));
    vec = Silence(0.2);
    AddTone(vec, 0.0, 0.15, 1567.98, 1.0f, 20.0);
    addScene("vortan20_allin_highlight", std::move(vec));
    vec = Silence(0.7);
    for (double dHz : {261.6, 329.6, 392.0})
        AddTone(vec, 0.0, 0.7, dHz, 0.8f, 4.0);
    addScene("vortan20_allin_round_begins", std::move(vec));
    vec = Silence(0.8);
    AddTone(vec, 0.0, 0.8, 784.0, 1.0f, 5.0);
    AddTone(vec, 0.0, 0.8, 1175.0, 0.4f, 7.0);
    addScene("vortan20_allin_round_finished", std::move(vec));
    AddWheelSounds(vecSounds, noise);
    AddSlotSounds(vecSounds, noise);
    AddPenaltySounds(vecSounds, noise);
    AddRagsToRichesSounds(vecSounds, noise);
    return vecSounds;
}

void CBundleSounds::AddWheelSounds(std::vector<SSound>& vecSounds, CNoise& noise)
{
    auto add = [&](const char* pszName, std::vector<float> vecSamples, float fPeak) {
        Normalise(vecSamples, fPeak);
        vecSounds.push_back({std::string("assets/games/zentrix21/sounds/ketra_zentrix21_") + pszName + ".ogg",
                             std::move(vecSamples)});
    };
    add("ambient0", AmbientLoop(4.0, {130.8, 196.0, 261.6}, 0.25), 0.2f);
    std::vector<float> vec = Silence(0.12);
    AddClick(vec, noise, 0.0, 1.0f);
    add("spin_click", std::move(vec), 0.8f);
    vec = Silence(0.08);
    AddTone(vec, 0.0, 0.06, 1800.0, 1.0f, 60.0);
    add("ui_click", std::move(vec), 0.6f);
    // The light running round: a train of ticks.
    vec = Silence(1.2);
    for (int i = 0; i < 16; ++i)
        AddTone(vec, 0.07 * i, 0.04, 2400.0, 1.0f, 80.0);
    add("spin", std::move(vec), 0.6f);
    // Waiting for the last sector: a held tone swelling twice (whole cycles, so that it loops).
    vec = AmbientLoop(2.0, {440.0, 660.0}, 1.0);
    add("anticipationLoop", std::move(vec), 0.4f);
    // A rise of six steps.
    vec = Silence(1.0);
    for (int i = 0; i < 6; ++i)
        AddTone(vec, 0.15 * i, 0.2, 300.0 * std::pow(1.25, i), 1.0f, 8.0);
    add("spin_riser", std::move(vec), 0.6f);
    for (auto [pszName, dHz] : {std::pair{"battle1", 660.0}, std::pair{"battle2", 880.0}}) {
        vec = Silence(0.2);
        AddTone(vec, 0.0, 0.18, dHz, 1.0f, 12.0);
        add(pszName, std::move(vec), 0.7f);
    }
    vec = Silence(0.8);
    AddTone(vec, 0.0, 0.8, 523.3, 1.0f, 4.0);
    AddTone(vec, 0.0, 0.8, 784.0, 0.6f, 5.0);
    add("spin_end", std::move(vec), 0.8f);
    // The level-up: an arpeggio up an octave.
    vec = Silence(0.9);
    for (int i = 0; i < 4; ++i)
        AddTone(vec, 0.12 * i, 0.4, 523.3 * std::pow(2.0, i / 4.0), 1.0f, 6.0);
    add("upgrade", std::move(vec), 0.8f);
    vec = Silence(1.4);
    for (double dHz : {261.6, 329.6, 392.0})
        AddTone(vec, 0.0, 1.4, dHz, 0.8f, 2.5);
    add("win_presentation_low", std::move(vec), 0.8f);
}

void CBundleSounds::AddSlotSounds(std::vector<SSound>& vecSounds, CNoise& noise)
{
    auto add = [&](const char* pszName, std::vector<float> vecSamples, float fPeak) {
        Normalise(vecSamples, fPeak);
        vecSounds.push_back({std::string("assets/games/mysteryspin/sounds/mysteryspin_") + pszName + ".ogg",
                             std::move(vecSamples)});
    };
    std::vector<float> vec = Silence(0.1);
    AddTone(vec, 0.0, 0.07, 1500.0, 1.0f, 50.0);
    add("click_tier_button", std::move(vec), 0.6f);
    // The lever: a noise pull and a rising blip.
    vec = Silence(0.4);
    AddNoise(vec, noise, 0.0, 0.25, 0.6f, 0.7, 10.0);
    AddTone(vec, 0.1, 0.25, 440.0, 1.0f, 8.0);
    AddTone(vec, 0.2, 0.2, 660.0, 0.8f, 8.0);
    add("start_spin", std::move(vec), 0.8f);
    // The reels turning: a second of ticks, 20 a second, whole ticks only so that it loops.
    vec = Silence(1.0);
    for (int i = 0; i < 20; ++i)
        AddClick(vec, noise, 0.05 * i, 0.5f);
    add("spin_loop", std::move(vec), 0.5f);
    // A reel stopping: a low thud; the last reel's win and fail stops ring up and down.
    vec = Silence(0.25);
    AddTone(vec, 0.0, 0.2, 110.0, 1.0f, 18.0);
    AddNoise(vec, noise, 0.0, 0.05, 0.5f, 0.5, 40.0);
    add("reel_stop_1", vec, 0.8f);
    AddTone(vec, 0.02, 0.2, 220.0, 0.6f, 14.0);
    add("reel_stop_2", std::move(vec), 0.8f);
    vec = Silence(0.5);
    AddTone(vec, 0.0, 0.2, 110.0, 1.0f, 18.0);
    AddTone(vec, 0.05, 0.45, 880.0, 0.8f, 6.0);
    add("reel_stop_win_3", std::move(vec), 0.8f);
    vec = Silence(0.5);
    AddTone(vec, 0.0, 0.2, 110.0, 1.0f, 18.0);
    AddTone(vec, 0.05, 0.45, 196.0, 0.8f, 6.0);
    add("reel_stop_fail_3", std::move(vec), 0.8f);
    // The last reel slowing down: ticks further and further apart.
    vec = Silence(1.2);
    for (int i = 0; i < 10; ++i)
        AddClick(vec, noise, 0.012 * i * i, 0.6f);
    add("spin_slowdown", std::move(vec), 0.6f);
    vec = Silence(1.0);
    for (int i = 0; i < 3; ++i)
        AddTone(vec, 0.1 * i, 0.7, 523.3 * std::pow(1.26, i), 1.0f, 4.0);
    add("symbol_win", std::move(vec), 0.8f);
    vec = Silence(1.4);
    for (int i = 0; i < 5; ++i)
        AddTone(vec, 0.12 * i, 0.8, 392.0 * std::pow(2.0, i / 5.0), 1.0f, 3.5);
    add("result_win", std::move(vec), 0.8f);
    vec = Silence(0.9);
    AddTone(vec, 0.0, 0.4, 311.1, 1.0f, 5.0);
    AddTone(vec, 0.3, 0.6, 233.1, 1.0f, 4.0);
    add("result_fail", std::move(vec), 0.7f);
}

void CBundleSounds::AddPenaltySounds(std::vector<SSound>& vecSounds, CNoise& noise)
{
    auto add = [&](const char* pszName, std::vector<float> vecSamples, float fPeak) {
        Normalise(vecSamples, fPeak);
        vecSounds.push_back({std::string("assets/games/penalty/sounds/ketra_penalty_") + pszName + ".ogg",
                             std::move(vecSamples)});
    };
    // The referee's whistle, as long as the definition's whistle length (500 ms): a trill of two close tones.
    std::vector<float> vec = Silence(0.5);
    for (int i = 0; i < 10; ++i) {
        AddTone(vec, 0.05 * i, 0.05, 2800.0, 1.0f, 4.0);
        AddTone(vec, 0.05 * i, 0.05, 3050.0, 0.7f, 4.0);
    }
    add("whistle", std::move(vec), 0.7f);
    // A goal: the crowd's roar swelling over a rising chord.
    vec = Silence(1.6);
    AddNoise(vec, noise, 0.0, 1.6, 0.8f, 0.85, 1.2);
    for (int i = 0; i < 3; ++i)
        AddTone(vec, 0.1 * i, 1.2, 392.0 * std::pow(1.26, i), 0.6f, 2.5);
    add("goal", std::move(vec), 0.8f);
    // A saved ball: a thud on the gloves.
    vec = Silence(0.3);
    AddTone(vec, 0.0, 0.25, 90.0, 1.0f, 16.0);
    AddNoise(vec, noise, 0.0, 0.08, 0.6f, 0.5, 35.0);
    add("miss", std::move(vec), 0.8f);
    // The crowd's sigh after the save: darker noise under two falling notes.
    vec = Silence(1.0);
    AddNoise(vec, noise, 0.0, 1.0, 0.5f, 0.92, 2.5);
    AddTone(vec, 0.0, 0.5, 311.1, 0.8f, 5.0);
    AddTone(vec, 0.4, 0.6, 233.1, 0.8f, 4.0);
    add("miss_delayed", std::move(vec), 0.7f);
    // The stadium's murmur: a low pad that loops.
    add("ambient", AmbientLoop(4.0, {98.0, 147.0, 196.0}, 0.5), 0.2f);
}

void CBundleSounds::AddRagsToRichesSounds(std::vector<SSound>& vecSounds, CNoise& noise)
{
    // A picked item: a short click over a soft wooden knock.
    std::vector<float> vec = Silence(0.18);
    AddClick(vec, noise, 0.0, 1.0f);
    AddTone(vec, 0.0, 0.15, 660.0, 0.6f, 30.0);
    Normalise(vec, 0.7f);
    vecSounds.push_back({"assets/games/ragstoriches/sounds/ragstoriches_click.ogg", std::move(vec)});
}
