/*
 * Draws an amount as a tower of chip images and flies that tower between a seat and the pots.
 * SetValue stores the amount and DrawChips splits it over the denominations, asking GetChip for
 * one image per position. AnimateToPot and AnimateWinningsFrom set the two end points and play the
 * shared timeline, which reads those points through the channel getters. StopPlaying ends a
 * flight: it posts the arrival in the pot or scatters the chips. The amount has to be set before a
 * flight starts, as Play shows nothing for 0 or less.
 */
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/render/ITexture.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

const int64_t CKtvPokerTableChipStackRenderer::DEFAULT_DENOMINATIONS[DENOMINATIONS_COUNT] = {
    100000000, 25000000, 10000000, 2500000, 1000000, 500000, 100000, 50000, 10000,
    2500,      1000,     500,      100,     25,      10,     5,      1};

namespace {

constexpr int kChipThickness = 7;

// The process seed of the chip offsets and durations: KTV_TEST_RANDOM_SEED when set (reproducible frames), else
// the clock. Every renderer draws from its own generator seeded from it and its creation number.
uint32_t NextRendererSeed()
{
    static const uint32_t s_uProcessSeed = [] {
        if (const char* text = std::getenv("KTV_TEST_RANDOM_SEED"))
            return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
        return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    static std::atomic<uint32_t> s_uCreated{0};
    // Unsigned arithmetic wraps, so any creation number is fine. With process seed 0 the first
    // renderer gets 1 and the second 506952116.
    const uint32_t seed = s_uProcessSeed + 2654435761u * s_uCreated.fetch_add(1);
    // minstd needs a seed outside 0 modulo its modulus.
    return seed % 2147483646u + 1u;
}

using TimeLinesPtr = std::shared_ptr<const CKtvPokerTableChipStackRenderer::STimeLines>;

// The published timelines: one record per definitions object and the latest one, replaced whole under the mutex.
struct STimeLinesRegistry {
    std::mutex m_mutex;
    // The key is just the address of the definitions object, which is neither owned nor read
    // through it.
    std::map<const CKtvVariant*, TimeLinesPtr> m_mapByDefinition;
    // Starts as an empty record, so a flight before any configuration still gets timelines to look
    // at, though without lists.
    TimeLinesPtr m_spLatest = std::make_shared<const CKtvPokerTableChipStackRenderer::STimeLines>();
};

STimeLinesRegistry& Registry()
{
    static STimeLinesRegistry s_registry;
    return s_registry;
}

bool IsList(const CKtvVariant* value)
{
    return value && value->GetType() == CKtvVariant::Type::VECTOR;
}

} // namespace

CKtvPokerTableChipStackRenderer::CKtvPokerTableChipStackRenderer() : m_random(NextRendererSeed())
{
    // A plain group: a layout would stack the chips at its gravity instead of 7 pixels apart.
    std::shared_ptr<libzarn::CDisplayObject> group = libzarn::CDisplayObject::Create();
    if (group)
        AddChild(group, false);
    // Only a weak reference is kept, so each later use locks it and copes with a group that is
    // gone.
    m_wpChipsGroup = group;
    SetVisible(false);
}

CKtvPokerTableChipStackRenderer::~CKtvPokerTableChipStackRenderer() = default;

std::shared_ptr<CKtvPokerTableChipStackRenderer> CKtvPokerTableChipStackRenderer::Create()
{
    // The constructor is protected, which rules out make_shared; a failed allocation gives an
    // empty pointer instead of an exception.
    CKtvPokerTableChipStackRenderer* renderer = new (std::nothrow) CKtvPokerTableChipStackRenderer();
    if (!renderer)
        return {};
    return std::shared_ptr<CKtvPokerTableChipStackRenderer>(renderer);
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableChipStackRenderer::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CKtvPokerTableChipStackRenderer> renderer = Create();
    // A definition that is not a map skips this step and with it the texture look-up, so such a
    // renderer needs SetTextures or LoadTextures before it can draw chips.
    if (renderer && definition.GetType() == CKtvVariant::Type::MAP)
        renderer->SetPropertiesAsVariant(definition);
    return renderer;
}

std::shared_ptr<const CKtvPokerTableChipStackRenderer::STimeLines>
CKtvPokerTableChipStackRenderer::ConfigureAnimationTimeLines(const CKtvVariant& definition)
{
    STimeLinesRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.m_mutex);
    // A new record is filled each time instead of changing the published one, because flights may
    // hold the old record outside the mutex.
    auto record = std::make_shared<STimeLines>();
    const auto known = registry.m_mapByDefinition.find(&definition);
    if (known != registry.m_mapByDefinition.end()) {
        // Starting from the earlier record keeps a timeline that the new definition leaves out or
        // does not give as a list.
        record->m_varToPot.CopyFrom(known->second->m_varToPot);
        record->m_varFromPot.CopyFrom(known->second->m_varFromPot);
    }
    if (definition.GetType() == CKtvVariant::Type::MAP) {
        if (const CKtvVariant* toPot = definition.GetFromMap("chip_stack_move_animation"); IsList(toPot))
            record->m_varToPot.CopyFrom(*toPot);
        if (const CKtvVariant* fromPot = definition.GetFromMap("chip_stack_from_pot_animation"); IsList(fromPot))
            record->m_varFromPot.CopyFrom(*fromPot);
    }
    TimeLinesPtr published = record;
    registry.m_mapByDefinition[&definition] = published;
    registry.m_spLatest = published;
    return published;
}

std::shared_ptr<const CKtvPokerTableChipStackRenderer::STimeLines>
CKtvPokerTableChipStackRenderer::GetAnimationTimeLines(const CKtvVariant* definition)
{
    STimeLinesRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.m_mutex);
    if (definition) {
        const auto known = registry.m_mapByDefinition.find(definition);
        if (known != registry.m_mapByDefinition.end())
            return known->second;
    }
    return registry.m_spLatest;
}

unsigned CKtvPokerTableChipStackRenderer::NextRandom()
{
    return static_cast<unsigned>(m_random());
}

void CKtvPokerTableChipStackRenderer::AddToJuggler(const std::shared_ptr<libzarn::CTween>& tween)
{
    // Without a group, stage, window or juggler the tween is not started, and the chip stays where
    // the caller put it.
    std::shared_ptr<libzarn::IDisplayObject> group = m_wpChipsGroup.lock();
    libzarn::IStage* stage = group ? group->GetStage() : nullptr;
    libzarn::IWindow* window = stage ? stage->GetWindowDevice() : nullptr;
    if (libzarn::IJuggler* juggler = window ? window->GetJuggler() : nullptr) {
        // Stepped on the render thread, it writes the chips under the stage's lock like the table's own changes.
        tween->SetWriteLock(stage);
        juggler->Add(tween);
    }
}

void CKtvPokerTableChipStackRenderer::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() == CKtvVariant::Type::MAP) {
        if (const CKtvVariant* prefix = definition.GetFromMap("texturePrefix");
            prefix && prefix->GetType() == CKtvVariant::Type::STRING)
            m_strTexturePrefix = prefix->AsString();
        if (const CKtvVariant* limit = definition.GetFromMap("chipsTowerHeightLimit"))
            SetMaxChipsToweHeight(static_cast<unsigned>(limit->AsInt64() < 0 || limit->AsInt64() > 0xffffffffLL
                                                            ? 0
                                                            : limit->AsInt64()));
    }
    // Comes after the prefix is read, since the names are built from it. Once textures are
    // present, through an earlier call or SetTextures, a new prefix loads nothing.
    if (!m_spTextures)
        LoadTextures();
    CTweenAnimationLimited::SetPropertiesAsVariant(definition);
}

void CKtvPokerTableChipStackRenderer::LoadTextures()
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    libzarn::CAssetsManager* assets = boss ? boss->GetSharedAssetsManager() : nullptr;
    if (!assets)
        return;
    auto textures = std::make_shared<Textures>();
    textures->reserve(DENOMINATIONS_COUNT);
    // The list runs from largest to smallest and DrawChips depends on that order. A missing
    // texture keeps its entry, and DrawChips passes over it.
    for (int64_t denomination : DEFAULT_DENOMINATIONS)
        textures->emplace_back(denomination,
                               assets->GetTexture(m_strTexturePrefix + TKtvString<char>(std::to_string(denomination))));
    m_spTextures = textures;
}

void CKtvPokerTableChipStackRenderer::SetTextures(const std::shared_ptr<Textures>& textures)
{
    // Nothing is redrawn here: a tower already shown keeps its images until the next DrawChips.
    m_spTextures = textures;
}

void CKtvPokerTableChipStackRenderer::SetMaxChipsToweHeight(unsigned height)
{
    const unsigned limit = height >= 1 && height <= MAX_CHIP_TOWER_HEIGHT ? height : MAX_CHIP_TOWER_HEIGHT;
    if (limit == m_uHeightLimit)
        return;
    m_uHeightLimit = limit;
    // A tower already shown is cut (or grown) to the new limit at once.
    CKtvStageLock lock(m_pStage);
    if (m_nValue > 0) {
        // Called directly because SetValue would see the same value and skip the redraw.
        DrawChips(true);
        return;
    }
    for (size_t i = limit; i < m_vecChips.size(); ++i)
        m_vecChips[i]->SetVisible(false);
}

bool CKtvPokerTableChipStackRenderer::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    const int channel = GetChannelTypeByName(name);
    // The four flight channels are numbered in a row, 18 to 21, so a range test is enough.
    if (channel >= CHANNEL_TARGET_X && channel <= CHANNEL_FROM_Y)
        return GetChildObjPropertyValue(channel, this, value);
    return true;
}

int CKtvPokerTableChipStackRenderer::GetChannelTypeByName(const TKtvString<char>& name)
{
    if (name == "target_x")
        return CHANNEL_TARGET_X;
    if (name == "target_y")
        return CHANNEL_TARGET_Y;
    if (name == "from_x")
        return CHANNEL_FROM_X;
    if (name == "from_y")
        return CHANNEL_FROM_Y;
    return CTweenAnimationLimited::GetChannelTypeByName(name);
}

bool CKtvPokerTableChipStackRenderer::GetChildObjPropertyValue(int channel, libzarn::IDisplayObject* object,
                                                               CKtvVariant& out)
{
    switch (channel) {
    // Target and source change only in AnimateToPot and AnimateWinningsFrom; a timeline reads them
    // here, so one timeline serves every pair of end points.
    case CHANNEL_TARGET_X: out = CKtvVariant(m_target.first); return true;
    case CHANNEL_TARGET_Y: out = CKtvVariant(m_target.second); return true;
    case CHANNEL_FROM_X: out = CKtvVariant(m_source.first); return true;
    case CHANNEL_FROM_Y: out = CKtvVariant(m_source.second); return true;
    default: return CTweenAnimationLimited::GetChildObjPropertyValue(channel, object, out);
    }
}

bool CKtvPokerTableChipStackRenderer::SetChildObjPropertyValue(int channel, libzarn::IDisplayObject* object,
                                                               const CKtvVariant& value)
{
    return CTweenAnimationLimited::SetChildObjPropertyValue(channel, object, value);
}

void CKtvPokerTableChipStackRenderer::SetValue(int64_t value, bool immediate)
{
    // Under the stage lock: a flight ends on the thread that steps the stage.
    CKtvStageLock lock(m_pStage);
    // After CollectChipsTo the stored value is -1, so setting the former amount again does not
    // stop here but rebuilds the tower.
    if (value == m_nValue) {
        SetVisible(value > 0);
        return;
    }
    m_nValue = value;
    DrawChips(immediate);
}

void CKtvPokerTableChipStackRenderer::DrawChips(bool immediate)
{
    if (m_nValue <= 0) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    if (!m_spTextures || m_spTextures->empty())
        return;
    // Callers such as SetValue already hold this lock and GetChip may take it again, so the lock
    // has to allow nesting on one thread.
    CKtvStageLock lock(m_pStage);
    const Textures& textures = *m_spTextures;
    size_t k = 0;
    size_t n = 0;
    int64_t remaining = m_nValue;
    // Greedy split: k stays on a denomination while it still fits, so 200 becomes two chips of
    // 100. For 1130 the chips are 1000, 100, 25 and 5. Each round either moves to a smaller
    // denomination or places a chip, so the loop ends; a height limit reached earlier leaves the
    // rest of the amount undrawn.
    while (remaining > 0 && n < m_uHeightLimit && k < textures.size()) {
        const Texture& entry = textures[k];
        // A denomination without its image is left out: its amount goes to the smaller chips.
        if (!entry.second || entry.first <= 0 || remaining < entry.first) {
            ++k;
            continue;
        }
        if (std::shared_ptr<libzarn::CImage> chip = GetChip(n, entry.second, immediate))
            chip->SetVisible(true);
        ++n;
        remaining -= entry.first;
    }
    // Every chip above the new tower is hidden, however tall the tower was before.
    for (size_t i = n; i < m_vecChips.size(); ++i)
        if (std::shared_ptr<libzarn::CImage> chip = GetChip(i, nullptr, immediate))
            chip->SetVisible(false);
    // For 1130 drawn in full with four chips this is 3, the top chip. If the height limit was 3,
    // the amount 5 is left over and the index is again 3, now one past the last chip.
    // CollectChipsTo therefore caps its count by the number of tweens.
    m_uTopChipIndex = remaining == 0 && n > 0 ? n - 1 : n;
}

std::shared_ptr<libzarn::CImage> CKtvPokerTableChipStackRenderer::GetChip(
    size_t index, const std::shared_ptr<libzarn::ITexture>& texture, bool immediate)
{
    if (index >= MAX_CHIP_TOWER_HEIGHT)
        return {};
    while (m_vecChips.size() < index + 1) {
        const size_t i = m_vecChips.size();
        std::shared_ptr<libzarn::CImage> chip = libzarn::CImage::Create();
        if (!chip)
            return {};
        // Laid out at the size of its picture, wherever a layout pass meets it.
        libzarn::CLayoutParams params;
        params.m_nWidth = libzarn::CLayoutParams::WRAP_CONTENT;
        params.m_nHeight = libzarn::CLayoutParams::WRAP_CONTENT;
        chip->SetLayoutParams(params);
        // Higher chips drop more slowly: the duration is 400 for the bottom chip and 670 for the
        // nineteenth, so the tower settles from the bottom up.
        auto drop = std::make_shared<libzarn::CTween>(chip, static_cast<long long>(15 * i + 400),
                                                      libzarn::CTweenTransitions::EASE_OUT_BACK);
        // The scatter time is drawn once, when the chip is made: 600 to 999 plus its index. Chips
        // thus reach the scatter point at different moments, and each keeps its time for later
        // scatters.
        auto move = std::make_shared<libzarn::CTween>(chip, static_cast<long long>(NextRandom() % 400 + i + 600),
                                                      libzarn::CTweenTransitions::EASE_IN_OUT);
        if (std::shared_ptr<libzarn::IDisplayObject> group = m_wpChipsGroup.lock()) {
            CKtvStageLock lock(m_pStage);
            group->AddChild(chip, false);
        }
        // The three vectors grow together, so one index names a chip and both of its tweens.
        m_vecChips.push_back(chip);
        m_vecDropTweens.push_back(drop);
        m_vecMoveTweens.push_back(move);
    }
    std::shared_ptr<libzarn::CImage> chip = m_vecChips[index];
    // Leaves before any random number is drawn, so hiding chips does not shift the sequence that
    // later towers get from the same seed.
    if (!texture)
        return chip;
    // The bottom chip stays centred; the others are shifted by -4 to 3 pixels so the tower looks
    // hand-stacked.
    const int x = index == 0 ? 0 : static_cast<int>(NextRandom() % 8) - 4;
    const int y = -kChipThickness * static_cast<int>(index);
    const std::shared_ptr<libzarn::CTween>& drop = m_vecDropTweens[index];
    // A drop or scatter still running would carry the chip off its new place.
    m_vecMoveTweens[index]->ClearAnimates();
    chip->SetPosX(x);
    if (immediate) {
        drop->ClearAnimates();
        chip->SetPosY(y);
    } else {
        // Its time and easing stay as made: only the properties are cleared, with no look-up of the easing.
        drop->ClearAnimates();
        // The chip starts almost at the foot of the tower and travels to its place: chip 3 goes
        // from -3 to -21.
        chip->SetPosY(-static_cast<int>(index));
        drop->Animate("y", CKtvVariant(y));
        AddToJuggler(drop);
    }
    chip->SetTexture(texture);
    return chip;
}

size_t CKtvPokerTableChipStackRenderer::GetVisibleChipsCount() const
{
    return static_cast<size_t>(std::count_if(m_vecChips.begin(), m_vecChips.end(),
                                             [](const auto& chip) { return chip && chip->GetVisible(); }));
}

void CKtvPokerTableChipStackRenderer::StartFlight(const CKtvVariant& timeline)
{
    {
        CKtvStageLock lock(m_pStage);
        if (IsList(&timeline))
            ReplaceTweensFromDef(timeline);
        else
            ReplaceTweensFromDef(std::vector<std::shared_ptr<CKtvVariant>>());
        // Both callers have hidden the renderer through Clear, so the chips are put at the start
        // of the path before Play makes them visible.
        ShowFrame(0);
    }
    Play(true);
}

void CKtvPokerTableChipStackRenderer::AnimateToPot(int x, int y, int potIndex)
{
    CKtvStageLock lock(m_pStage);
    // Must come before the new pot index is stored: a flight still running reports its chips under
    // its own old index.
    Clear();
    m_nPotIndex = potIndex;
    SetPos(0, 0);
    m_source = {0, 0};
    m_target = {x, y};
    // Timelines given to this renderer win over the latest published ones. The local pointer keeps
    // the record alive even if another is published meanwhile.
    const TimeLinesPtr timeLines = m_spTimeLines ? m_spTimeLines : GetAnimationTimeLines();
    StartFlight(timeLines->m_varToPot);
}

void CKtvPokerTableChipStackRenderer::AnimateWinningsFrom(int x, int y, libzarn::TPoint<int> scatterPoint)
{
    CKtvStageLock lock(m_pStage);
    Clear();
    // With no pot index, StopPlaying takes the scatter branch instead of reporting an arrival.
    m_nPotIndex = -1;
    m_source = {x, y};
    m_target = {0, 0};
    // Set after Clear, which resets it to zero. A point whose x is 0 means no scatter, and the
    // tower then simply stays hidden at the end.
    m_ptScatter = scatterPoint;
    // Winnings fly on the to-pot timeline too: the source and target channels give the direction.
    const TimeLinesPtr timeLines = m_spTimeLines ? m_spTimeLines : GetAnimationTimeLines();
    StartFlight(timeLines->m_varToPot);
}

bool CKtvPokerTableChipStackRenderer::Play(bool play)
{
    // Visibility is applied before the early return, so a repeated Play(true), or one without
    // record sets, still shows a positive amount.
    SetVisible(m_nValue > 0 && play);
    if (play == m_bPlaying || !HasRecordSets())
        return false;
    if (play) {
        m_nPassesLeft = m_nRepeat;
        m_bPlaying = true;
    } else {
        StopPlaying();
    }
    return true;
}

void CKtvPokerTableChipStackRenderer::StopPlaying()
{
    // Remembered before the base's stop, because the code below has to know whether a flight was
    // really running; stopping an idle renderer reports nothing.
    const bool wasPlaying = m_bPlaying;
    SetVisible(false);
    CTweenAnimationLimited::StopPlaying();
    if (!wasPlaying)
        return;
    if (m_nPotIndex >= 0) {
        // Posted once per flight: the pot index is spent with it.
        const int potIndex = m_nPotIndex;
        // Reset before posting, so that a stop caused by the message finds no pot left to report.
        m_nPotIndex = -1;
        ReportArrival(*this, potIndex, m_nValue);
    } else if (m_ptScatter.x != 0) {
        // The tower was hidden above; CollectChipsTo draws it again and then sends its chips
        // apart.
        CollectChipsTo(m_nValue, m_ptScatter);
    }
}

// Static and given its sender, so an arrival can be posted without a flight having been played.
void CKtvPokerTableChipStackRenderer::ReportArrival(libzarn::IDisplayObject& sender, int potIndex, int64_t value)
{
    CKtvVariant payload;
    payload.Reset(CKtvVariant::Type::MAP);
    payload.AddToMap("potIndex", CKtvVariant(potIndex));
    payload.AddToMap("addedValue", CKtvVariant(static_cast<long long>(value)));
    sender.PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_CHIPS_ANIMATION_FINISHED, payload);
}

void CKtvPokerTableChipStackRenderer::Clear()
{
    CKtvStageLock lock(m_pStage);
    // An interrupted flight into a pot completes first, so that its chips still reach the pot.
    m_ptScatter = libzarn::TPoint<int>(0, 0);
    StopPlaying();
    // Needed for a flight that never began playing: StopPlaying returns early then and leaves the
    // index set.
    m_nPotIndex = -1;
}

void CKtvPokerTableChipStackRenderer::CollectChipsTo(int64_t value, libzarn::TPoint<int> point)
{
    CKtvStageLock lock(m_pStage);
    // The top index comes from the last draw; if fewer chips than that exist, there is no full
    // tower to scatter and the stack is emptied instead.
    if (m_vecMoveTweens.size() < m_uTopChipIndex) {
        SetValue(0, false);
        return;
    }
    m_nValue = value;
    if (!m_wpChipsGroup.lock())
        return;
    // Drawn at once, which also stops running drops, so every chip starts its scatter from its
    // final place in the tower.
    DrawChips(true);
    const size_t last = std::min(m_vecMoveTweens.size(), m_uTopChipIndex + 1);
    for (size_t i = 0; i < last; ++i) {
        const std::shared_ptr<libzarn::CTween>& move = m_vecMoveTweens[i];
        move->ClearAnimates();
        // Each chip gets its own end point, within -38 to 37 across and -32 to 31 down from the
        // given point, so they land as a loose heap.
        const int x = point.x + static_cast<int>(NextRandom() % 76) - 38;
        const int y = point.y + static_cast<int>(NextRandom() % 64) - 32;
        move->MoveTo(x, y);
        AddToJuggler(move);
    }
    // Marks the tower as taken apart: the next SetValue with 0 or a positive amount differs from
    // -1 and so redraws or hides the chips.
    m_nValue = -1;
}

} // namespace ktvpokerlib
