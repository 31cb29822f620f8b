#pragma once
// The bundle's table sounds and the lobby's two ambient loops, synthesised at 22 050 Hz mono from fixed parameters and a fixed noise seed: the same
// samples on every run. Each sound is named by the path it is written to below the bundle folder.

#include <cstdint>
#include <string>
#include <vector>

class CBundleSounds {
public:
    static constexpr int SAMPLE_RATE = 22050;

    struct SSound {
        std::string strPath;
        std::vector<float> vecSamples; // in [-1, 1]
    };

    static std::vector<SSound> MakeAll();

private:
    // A deterministic noise source (a 64-bit linear congruential generator).
    class CNoise {
    public:
        explicit CNoise(uint64_t uSeed) : m_uState(uSeed) {}
        float Next();

    private:
        uint64_t m_uState;
    };

    static std::vector<float> Silence(double dSeconds);
    // Adds a tone (sine, decaying exponentially) or a filtered noise burst at a start time.
    static void AddTone(std::vector<float>& vec, double dStart, double dSeconds, double dHz, float fGain, double dDecay);
    static void AddNoise(std::vector<float>& vec, CNoise& noise, double dStart, double dSeconds, float fGain,
                         double dSmoothing, double dDecay);
    // A chip click: a short bright noise burst over a high ring.
    static void AddClick(std::vector<float>& vec, CNoise& noise, double dStart, float fGain);
    static void Normalise(std::vector<float>& vec, float fPeak);
    // The wheel mini-game's effects and its ambient loop ("assets/games/zentrix21/sounds/").
    static void AddWheelSounds(std::vector<SSound>& vecSounds, CNoise& noise);
    // The three-reel slot's effects and its spin loop ("assets/games/mysteryspin/sounds/").
    static void AddSlotSounds(std::vector<SSound>& vecSounds, CNoise& noise);
    // The penalty shoot-out's whistle, goal, misses and crowd loop ("assets/games/penalty/sounds/").
    static void AddPenaltySounds(std::vector<SSound>& vecSounds, CNoise& noise);
    // The rags-to-riches climb's item click ("assets/games/ragstoriches/sounds/").
    static void AddRagsToRichesSounds(std::vector<SSound>& vecSounds, CNoise& noise);
    // A quiet pad that loops without a click: whole cycles of every partial and of its slow swell over the length.
    static std::vector<float> AmbientLoop(double dSeconds, const std::vector<double>& vecHz, double dSwellHz);
};
