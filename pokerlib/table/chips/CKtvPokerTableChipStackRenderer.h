#pragma once
// An amount drawn as one tower of at most 19 chip images, greedily from the largest denomination that has a texture,
// and moved about the table on the shared to-pot timeline: into a pot (posting the chips-arrived message), from a pot.

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class IDisplayObject;
class CTween;
class ITexture;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableChipStackRenderer : public libzarn::CTweenAnimationLimited {
public:
    static constexpr const char* TYPE_NAME = "chipstackrenderer";
    static constexpr unsigned MAX_CHIP_TOWER_HEIGHT = 19;
    static constexpr size_t DENOMINATIONS_COUNT = 17;
    static const int64_t DEFAULT_DENOMINATIONS[DENOMINATIONS_COUNT];

    // The flight channels after the eighteen of the tween base; read only.
    enum eChipChannel : int {
        CHANNEL_TARGET_X = 18,
        CHANNEL_TARGET_Y,
        CHANNEL_FROM_X,
        CHANNEL_FROM_Y,
    };

    using Texture = std::pair<int64_t, std::shared_ptr<libzarn::ITexture>>;
    using Textures = std::vector<Texture>;

    // The two flight timelines of one table's definitions, deep copies that nobody changes once published.
    struct STimeLines {
        CKtvVariant m_varToPot;
        CKtvVariant m_varFromPot;
    };

    static std::shared_ptr<CKtvPokerTableChipStackRenderer> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // Reads "chip_stack_move_animation" and "chip_stack_from_pot_animation" (lists) over the timelines last
    // published for the same definitions object, publishes the result for it and as the latest, and answers it.
    static std::shared_ptr<const STimeLines> ConfigureAnimationTimeLines(const CKtvVariant& definition);
    // The timelines published for the definitions object, else the latest ones (never null).
    static std::shared_ptr<const STimeLines> GetAnimationTimeLines(const CKtvVariant* definition = nullptr);
    // Posts, from the sender to its stage, that the amount's chips arrived in the pot (the end of a flight).
    static void ReportArrival(libzarn::IDisplayObject& sender, int potIndex, int64_t value);

    ~CKtvPokerTableChipStackRenderer() override;

    // The same value only re-applies visibility; another redraws the tower (at once, or dropping chip by chip).
    virtual void SetValue(int64_t value, bool immediate);
    // Ends a flight: a flight into a pot still reports its chips as arrived.
    virtual void Clear();
    virtual void AnimateToPot(int x, int y, int potIndex);
    virtual void AnimateWinningsFrom(int x, int y, libzarn::TPoint<int> scatterPoint);
    virtual void CollectChipsTo(int64_t value, libzarn::TPoint<int> point);
    virtual void SetTextures(const std::shared_ptr<Textures>& textures);
    virtual std::shared_ptr<Textures> GetTextures() const { return m_spTextures; }
    virtual unsigned GetMaxChipsTowerHeight() const { return m_uHeightLimit; }
    // 1 to 19 as given; anything else 19. A tower already shown is redrawn at once to the new limit.
    virtual void SetMaxChipsToweHeight(unsigned height);

    // "texturePrefix" and "chipsTowerHeightLimit", then the base's keys; the textures are looked up once.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    bool Play(bool play) override;
    int GetChannelTypeByName(const TKtvString<char>& name) override;
    bool GetChildObjPropertyValue(int channel, libzarn::IDisplayObject* object, CKtvVariant& out) override;
    bool SetChildObjPropertyValue(int channel, libzarn::IDisplayObject* object, const CKtvVariant& value) override;
    void StopPlaying() override;

    void DrawChips(bool immediate);
    // Chip index made on demand (with its two tweens) and, with a texture, placed and textured.
    std::shared_ptr<libzarn::CImage> GetChip(size_t index, const std::shared_ptr<libzarn::ITexture>& texture,
                                             bool immediate);
    // The flights of this renderer use these timelines instead of the latest published ones.
    void SetAnimationTimeLines(const std::shared_ptr<const STimeLines>& timeLines) { m_spTimeLines = timeLines; }
    // The timelines given with SetAnimationTimeLines, null when the flights use the latest published ones.
    std::shared_ptr<const STimeLines> GetOwnAnimationTimeLines() const { return m_spTimeLines; }
    // Restarts the renderer's generator of chip offsets and durations (the same seed draws the same towers).
    void SeedRandom(uint32_t seed) { m_random.seed(seed % 2147483646u + 1u); }
    // The chip textures from the shared assets manager with the prefix (a missing one stays null).
    void LoadTextures();

    // Read back by tests and owners.
    int64_t GetValue() const { return m_nValue; }
    size_t GetTopChipIndex() const { return m_uTopChipIndex; }
    const std::vector<std::shared_ptr<libzarn::CImage>>& GetChips() const { return m_vecChips; }
    const std::vector<std::shared_ptr<libzarn::CTween>>& GetDropTweens() const { return m_vecDropTweens; }
    const std::vector<std::shared_ptr<libzarn::CTween>>& GetMoveTweens() const { return m_vecMoveTweens; }
    std::shared_ptr<libzarn::IDisplayObject> GetChipsGroup() const { return m_wpChipsGroup.lock(); }
    int GetPotIndex() const { return m_nPotIndex; }
    const libzarn::TPoint<int>& GetScatterPoint() const { return m_ptScatter; }
    size_t GetVisibleChipsCount() const;

protected:
    CKtvPokerTableChipStackRenderer();

private:
    // Loads the timeline under the stage lock, shows its first frame and plays it.
    void StartFlight(const CKtvVariant& timeline);
    // A non-negative pseudo-random integer from the renderer's own generator.
    unsigned NextRandom();
    void AddToJuggler(const std::shared_ptr<libzarn::CTween>& tween);

    std::shared_ptr<Textures> m_spTextures;
    TKtvString<char> m_strTexturePrefix{"chip/chip_"};
    int64_t m_nValue = 0;
    std::vector<std::shared_ptr<libzarn::CImage>> m_vecChips;
    std::vector<std::shared_ptr<libzarn::CTween>> m_vecDropTweens;
    std::vector<std::shared_ptr<libzarn::CTween>> m_vecMoveTweens;
    size_t m_uTopChipIndex = 0;
    unsigned m_uHeightLimit = MAX_CHIP_TOWER_HEIGHT;
    std::pair<int, int> m_target{0, 0};
    std::pair<int, int> m_source{0, 0};
    libzarn::TPoint<int> m_ptScatter{0, 0};
    int m_nPotIndex = -1;
    std::weak_ptr<libzarn::IDisplayObject> m_wpChipsGroup;
    std::shared_ptr<const STimeLines> m_spTimeLines;
    std::minstd_rand m_random;
};

} // namespace ktvpokerlib
