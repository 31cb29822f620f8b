/*
 * Drives the bet stack at a seat: it reads the layout for two orientations, colours and pops the
 * amount plate, and flies chips to the pots, back as winnings, or to the collect point. Configure
 * fills one record per orientation, and the flights then read their pot coordinates and offsets
 * from the current record. MoveChipsToPots stores the winnings that a later GetWinningsFromPots
 * call consumes, and remembers the contributions so that a repeated message moves nothing. Flights
 * use extra towers, one per pot index, kept in the current display set and handled under the stage
 * lock.
 */
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"

#include <limits>
#include <mutex>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Milliseconds the plate takes to grow from half to full size in SetLabelText.
constexpr long long kPopMs = 200;

// Guards the copies of the action colours: a definitions map may be read by several tables' threads at once.
std::mutex& ActionColorsMutex()
{
    // A function-local static is initialised once, on first use, even when several threads arrive
    // together.
    static std::mutex s_mutex;
    return s_mutex;
}

// Gives null for a null map, a value that is no map or a missing key, so lookups can be nested
// without checks in between.
const CKtvVariant* Key(const CKtvVariant* map, const char* name)
{
    return map && map->GetType() == CKtvVariant::Type::MAP ? map->GetFromMap(name) : nullptr;
}

// The key in the configuration, else in its entry for the seat count.
const CKtvVariant* KeyOrSeatCount(const CKtvVariant& seat, const TKtvString<char>& seatCountKey, const char* name)
{
    if (const CKtvVariant* value = Key(&seat, name))
        return value;
    return Key(Key(&seat, seatCountKey.c_str()), name);
}

// Leaves out untouched unless the value is a vector of exactly two non-null items, so a missing or
// malformed point keeps the earlier position.
bool ReadPoint(const CKtvVariant* value, libzarn::TPoint<int>& out)
{
    if (!value || value->GetType() != CKtvVariant::Type::VECTOR || value->GetSize() != 2)
        return false;
    const auto& items = value->AsVector();
    if (!items[0] || !items[1])
        return false;
    out = libzarn::TPoint<int>(items[0]->AsInt(), items[1]->AsInt());
    return true;
}

// Tests the room left before adding, because signed overflow is undefined. With a at the maximum
// minus 5 and b at 10, a exceeds kMax - b and the result is the maximum instead of a wrapped
// negative.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    if (b > 0 && a > kMax - b)
        return kMax;
    if (b < 0 && a < kMin - b)
        return kMin;
    return a + b;
}

// Orientation 1 uses slot 0 and every other value slot 1, which matches Configure, where index i
// stands for orientation i + 1.
size_t SlotOf(int orientation)
{
    return orientation == 1 ? 0 : 1;
}

} // namespace

CKtvPokerTableChipStackPlayer::CKtvPokerTableChipStackPlayer(IKtvPokerTable* owner) : CKtvPokerTableChipStackBase(owner)
{
    // When the query fails the sounds manager is not assigned here; PlayChipsSound tests the
    // pointer before each use.
    void* service = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &service))
        m_pSoundsManager = static_cast<IKtvPokerSoundsManager*>(service);
}

CKtvPokerTableChipStackPlayer::~CKtvPokerTableChipStackPlayer() = default;

std::shared_ptr<CKtvPokerTableChipStackBase::__SChipStackConfigData__>
CKtvPokerTableChipStackPlayer::CreateConfigDataRecord()
{
    // Has to be the player's record type: PlayerConfig casts dynamically and would return null for
    // a plain base record, which turns off configuration and pot flights.
    return std::make_shared<__SChipStackPlayerConfigData__>();
}

std::shared_ptr<CKtvPokerTableChipStackBase::__SChipStackDisplayObjectsSet__>
CKtvPokerTableChipStackPlayer::CreateDisplayObjectsSetRecord()
{
    // The same holds for the display set: PlayerSet finds the transition towers only in this
    // derived type.
    return std::make_shared<__SChipStackPlayerDisplayObjectsSet__>();
}

CKtvPokerTableChipStackPlayer::__SChipStackPlayerConfigData__* CKtvPokerTableChipStackPlayer::PlayerConfig() const
{
    // Null when there is no current record or it is of another type, so callers check the result.
    return dynamic_cast<__SChipStackPlayerConfigData__*>(m_pCurrentConfig.get());
}

CKtvPokerTableChipStackPlayer::__SChipStackPlayerDisplayObjectsSet__* CKtvPokerTableChipStackPlayer::PlayerSet() const
{
    return dynamic_cast<__SChipStackPlayerDisplayObjectsSet__*>(m_pCurrentSet.get());
}

const CKtvPokerTableChipStackPlayer::__SChipStackPlayerConfigData__* CKtvPokerTableChipStackPlayer::GetPlayerConfig() const
{
    return PlayerConfig();
}

const CKtvPokerTableChipStackPlayer::__SChipStackPlayerDisplayObjectsSet__*
CKtvPokerTableChipStackPlayer::GetPlayerSet() const
{
    return PlayerSet();
}

// Decides whether this stack's own chips may fly. It is stricter than TableAnimatesChips, since a
// stack restoring its data must not fly even at a table that animates.
bool CKtvPokerTableChipStackPlayer::AnimationRuleHolds() const
{
    return !m_bDataRestoring && TableAnimatesChips();
}

bool CKtvPokerTableChipStackPlayer::TableAnimatesChips() const
{
    // Animation is the default: a stack without an owner, or an owner without cached settings,
    // counts as animating. A skipped table action turns it off whatever the settings say.
    if (!m_pOwner)
        return true;
    const CKtvPokerTableSettingsCache* settings = m_pOwner->GetCachedSettings();
    return (!settings || settings->GetChipsAnimationsEnabled()) && !m_pOwner->IsTableActionSkipped();
}

// Clears the transition towers of the current set only. They stay in the vector, so
// GetTransitionStackRenderer can hand them out again by pot index.
void CKtvPokerTableChipStackPlayer::CompleteFlights()
{
    CKtvStageLock lock(m_pStage);
    if (__SChipStackPlayerDisplayObjectsSet__* set = PlayerSet())
        for (const auto& tower : set->m_vecTransitionTowers)
            if (tower)
                tower->Clear();
}

void CKtvPokerTableChipStackPlayer::PlayChipsSound()
{
    if (m_pSoundsManager && m_pOwner && m_pOwner->CheckChipsSoundAllowability())
        m_pSoundsManager->PlayChipsMoveSound(m_pStage);
}

bool CKtvPokerTableChipStackPlayer::Show(bool show)
{
    // Held across the base call and the layout step, so code taking the same stage lock does not
    // see the stack shown but not yet placed.
    CKtvStageLock lock(m_pStage);
    const bool changed = CKtvPokerTableChipStackBase::Show(show);
    // Showing binds the display objects again, so the position and label side must be applied to
    // them afresh; hiding needs none of this.
    if (changed && m_bVisible)
        ConfigureDisplayObjects(m_nOrientation);
    return changed;
}

void CKtvPokerTableChipStackPlayer::OnOrientationChanged(Orientation orientation, libzarn::IStage* stage)
{
    // The towers in the air belong to the stage left behind: their chips reach the pots now.
    if (static_cast<int>(orientation) != m_nOrientation)
        CompleteFlights();
    // Comes after CompleteFlights, which works through m_pStage and the current set as they stand
    // before the change.
    CKtvPokerTableChipStackBase::OnOrientationChanged(orientation, stage);
    if (m_bVisible) {
        ConfigureDisplayObjects(static_cast<int>(orientation));
        // Applies the stored action again, because the plate now bound may not yet have its
        // colour.
        SetAction(m_eLastAction);
    }
}

// Fills one orientation's record from the seat's and the common configuration. A key that is
// absent leaves the earlier value in place, so a partial configuration can be read over an
// existing one.
void CKtvPokerTableChipStackPlayer::ReadOrientation(const CKtvVariant& seat, const CKtvVariant* common,
                                                    const TKtvString<char>& seatCountKey,
                                                    __SChipStackPlayerConfigData__& config)
{
    // Must be read before collect_pos, whose offset is computed from this position.
    ReadPoint(KeyOrSeatCount(seat, seatCountKey, "chips_pos"), config.m_ptChipsPos);
    if (const CKtvVariant* side = Key(&seat, "chips_label_side"))
        config.m_bLabelLeft = side->GetType() == CKtvVariant::Type::STRING && side->AsString() == "left";
    if (const CKtvVariant* distance = Key(common, "chips_label_distance")) {
        // The distance is also the designed label x; ConfigureDisplayObjects copies it again
        // before each alignment.
        config.m_nLabelDistance = distance->AsInt();
        config.m_nDesignedLabelX = config.m_nLabelDistance;
    }
    // The collect point is stored relative to the stack. With chips_pos (100, 200) and collect_pos
    // (130, 150) the offset becomes (30, -50).
    libzarn::TPoint<int> collect;
    if (ReadPoint(KeyOrSeatCount(seat, seatCountKey, "collect_pos"), collect))
        config.m_ptCollectOffset =
            libzarn::TPoint<int>(collect.x - config.m_ptChipsPos.x, collect.y - config.m_ptChipsPos.y);
    // Looks in the seat first, then in its entry for the seat count, then in the common
    // configuration; the first one found wins.
    const CKtvVariant* limit = KeyOrSeatCount(seat, seatCountKey, "chipsTowerHeightLimit");
    if (!limit)
        limit = Key(common, "chipsTowerHeightLimit");
    if (limit) {
        // Read as 64 bits so that the range can be checked before narrowing: -1 and 4294967296
        // both become 0 instead of wrapping to some other height.
        const long long height = limit->AsInt64();
        SetMaxChipsToweHeight(height < 0 || height > 0xffffffffLL ? 0u : static_cast<unsigned>(height));
    }
    if (const CKtvVariant* colors = Key(common, "action_colors"); colors && colors->GetType() == CKtvVariant::Type::MAP) {
        // Each stack keeps its own table's colours, a deep copy nobody changes afterwards.
        std::lock_guard<std::mutex> lock(ActionColorsMutex());
        // The copy is completed before the member is replaced, so holders of the previous map keep
        // it unchanged.
        auto copy = std::make_shared<CKtvVariant>();
        copy->CopyFrom(*colors);
        m_spActionColors = std::move(copy);
    }
}

// Needs exactly two entries in both vectors, index 0 for orientation 1 and index 1 for orientation
// 2; with other sizes nothing changes.
void CKtvPokerTableChipStackPlayer::Configure(const std::vector<CKtvVariant>& seatConfigs,
                                              const std::vector<CKtvVariant>& commonConfigs, int seatCount)
{
    if (seatConfigs.size() != 2 || commonConfigs.size() != 2)
        return;
    const TKtvString<char> seatCountKey(std::to_string(seatCount));
    // The loop makes each orientation's records current in turn, since PlayerConfig looks only at
    // the current one. The records in use are put back afterwards.
    const auto savedSet = m_pCurrentSet;
    const auto savedConfig = m_pCurrentConfig;
    for (size_t i = 0; i < 2; ++i) {
        const int orientation = static_cast<int>(i) + 1;
        m_pCurrentConfig = ConfigFor(orientation);
        m_pCurrentSet = SetFor(orientation);
        auto* config = PlayerConfig();
        if (!config)
            continue;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            ReadOrientation(seatConfigs[i], &commonConfigs[i], seatCountKey, *config);
        }
        ConfigureDisplayObjects(orientation);
    }
    // A stack that had no current records yet gets those of its present orientation.
    m_pCurrentSet = savedSet ? savedSet : SetFor(m_nOrientation);
    m_pCurrentConfig = savedConfig ? savedConfig : ConfigFor(m_nOrientation);
}

// Applies the stored position and label side to one orientation, which need not be the one on
// screen. Does nothing until both the set and the player's record exist for that slot.
void CKtvPokerTableChipStackPlayer::ConfigureDisplayObjects(int orientation)
{
    const auto set = m_aSets[SlotOf(orientation)];
    const auto config = std::dynamic_pointer_cast<__SChipStackPlayerConfigData__>(m_aConfigs[SlotOf(orientation)]);
    if (!set || !config)
        return;
    // SetLabelAlignLeft takes no orientation, so the chosen records are made current for the call
    // and the former ones restored after it.
    const auto savedSet = m_pCurrentSet;
    const auto savedConfig = m_pCurrentConfig;
    m_pCurrentSet = set;
    m_pCurrentConfig = config;
    if (set->m_spContainer)
        set->m_spContainer->SetPos(config->m_ptChipsPos);
    config->m_nDesignedLabelX = config->m_nLabelDistance;
    SetLabelAlignLeft(config->m_bLabelLeft);
    m_pCurrentSet = savedSet;
    m_pCurrentConfig = savedConfig;
}

// The first coordinates stored in a record stay; later calls are ignored. They are held as a
// shared constant list, so a move in progress can keep its own reference.
void CKtvPokerTableChipStackPlayer::SetPotCoordinates(const PotCoordinates& coordinates)
{
    __SChipStackPlayerConfigData__* config = PlayerConfig();
    if (config && !config->m_spPotCoordinates)
        config->m_spPotCoordinates = std::make_shared<const PotCoordinates>(coordinates);
}

void CKtvPokerTableChipStackPlayer::SetPotCoordinatesForOrientation(int orientation, const PotCoordinates& coordinates)
{
    // An empty list is turned away here because it would otherwise take the record's single
    // assignment and block the real coordinates.
    if (coordinates.empty())
        return;
    auto config = std::dynamic_pointer_cast<__SChipStackPlayerConfigData__>(ConfigFor(orientation));
    if (config && !config->m_spPotCoordinates)
        config->m_spPotCoordinates = std::make_shared<const PotCoordinates>(coordinates);
}

uint32_t CKtvPokerTableChipStackPlayer::GetLabelColor() const
{
    // The default stays unless the coloured labels setting is on and the map has an entry for the
    // last action, keyed by its number as decimal text. The top byte is forced on, so 0x336699
    // becomes the opaque 0xff336699.
    uint32_t color = DEFAULT_LABEL_COLOR;
    const CKtvPokerTableSettingsCache* settings = m_pOwner ? m_pOwner->GetCachedSettings() : nullptr;
    if (settings && settings->GetColoredBetAmountLabels() && m_spActionColors)
        if (const CKtvVariant* value = m_spActionColors->GetFromMap(std::to_string(static_cast<int>(m_eLastAction)).c_str()))
            color = static_cast<uint32_t>(value->AsInt64()) | 0xff000000u;
    return color;
}

void CKtvPokerTableChipStackPlayer::SetAction(ePokerTableActionType action)
{
    // Stored even when there is no plate yet, so that OnOrientationChanged can colour one bound
    // later.
    m_eLastAction = action;
    if (m_pCurrentSet && m_pCurrentSet->m_spLabelBackground)
        m_pCurrentSet->m_spLabelBackground->SetColor(libzarn::SColor(GetLabelColor()));
}

// A status text takes the place of the amount until it is set to empty; RefreshLabelText then
// falls back to the base label.
void CKtvPokerTableChipStackPlayer::SetStatusText(const TKtvString<char>& text)
{
    m_strStatusText = text;
    RefreshLabelText();
}

void CKtvPokerTableChipStackPlayer::RefreshLabelText()
{
    if (!m_strStatusText.empty())
        SetLabelText(m_strStatusText);
    else
        CKtvPokerTableChipStackBase::RefreshLabelText();
}

void CKtvPokerTableChipStackPlayer::SetLabelText(const TKtvString<char>& text)
{
    __SChipStackDisplayObjectsSet__* set = m_pCurrentSet.get();
    if (set && set->m_spLabelBackground) {
        // Compared before the base call at the end writes the new text; afterwards the two would
        // be equal and a changed amount would not pop.
        const bool changed = set->m_pLabelText && set->m_pLabelText->GetText() != text;
        const CKtvPokerTableSettingsCache* settings = m_pOwner ? m_pOwner->GetCachedSettings() : nullptr;
        const bool animations = m_pOwner && (!settings || settings->GetChipsAnimationsEnabled());
        // Pops when the plate was hidden or its text differs, so refreshing the same amount on a
        // visible plate does not restart the animation.
        const bool pops = !m_bDataRestoring && animations && (!set->m_spLabelBackground->GetVisible() || changed);
        const int offset = m_pCurrentConfig ? m_pCurrentConfig->m_nLabelX : 0;
        // The label offset applies only beside a tower; with a value of 0 the plate sits at the
        // container's own x.
        set->m_spLabelBackground->SetPosX(m_nValue != 0 ? offset : 0);
        if (!text.empty()) {
            if (pops && set->m_spLabelTween) {
                set->m_spLabelTween->Reset(set->m_spLabelBackground, kPopMs, libzarn::CTweenTransitions::EASE_OUT);
                set->m_spLabelBackground->SetScale(0.5f);
                set->m_spLabelTween->ScaleTo(1.0);
                // The window's juggler steps it on the render thread: it writes the plate under the stage's lock,
                // as the table's own changes to the plate do.
                set->m_spLabelTween->SetWriteLock(m_pStage);
                // Without a window or juggler nothing would step the tween, so the plate goes
                // straight back to full size instead of staying at half.
                libzarn::IWindow* window = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
                if (libzarn::IJuggler* juggler = window ? window->GetJuggler() : nullptr)
                    juggler->Add(set->m_spLabelTween);
                else
                    set->m_spLabelBackground->SetScale(1.0f);
            } else {
                // An interrupted pop must not leave the plate small.
                if (set->m_spLabelTween)
                    set->m_spLabelTween->ClearAnimates();
                set->m_spLabelBackground->SetScale(1.0f);
                set->m_spLabelBackground->SetPosY(0);
            }
        }
    }
    CKtvPokerTableChipStackBase::SetLabelText(text);
}

// Returns the flying tower for a pot, creating all up to that index: asking for index 2 on an
// empty set creates towers 0, 1 and 2. Null when the current set is not a player's or a tower
// cannot be created.
std::shared_ptr<CKtvPokerTableChipStackRenderer> CKtvPokerTableChipStackPlayer::GetTransitionStackRenderer(size_t potIndex)
{
    __SChipStackPlayerDisplayObjectsSet__* set = PlayerSet();
    if (!set)
        return {};
    // The callers in this class already hold this lock, so it is taken here a second time on the
    // same thread.
    CKtvStageLock lock(m_pStage);
    while (set->m_vecTransitionTowers.size() < potIndex + 1) {
        std::shared_ptr<CKtvPokerTableChipStackRenderer> tower = CKtvPokerTableChipStackRenderer::Create();
        if (!tower)
            return {};
        // Takes the pivot, textures and timelines from the standing tower, so the flying chips
        // match it; without one the tower loads its own textures.
        if (set->m_spRenderer) {
            tower->SetPivot(set->m_spRenderer->GetPivot());
            tower->SetTextures(set->m_spRenderer->GetTextures());
            tower->SetAnimationTimeLines(set->m_spRenderer->GetOwnAnimationTimeLines());
        } else {
            tower->LoadTextures();
        }
        // As a child of the container the tower moves in the container's coordinates, which is why
        // the flights subtract the stack's position from the pot's.
        if (set->m_spContainer)
            set->m_spContainer->AddChild(tower, false);
        set->m_vecTransitionTowers.push_back(tower);
    }
    return set->m_vecTransitionTowers[potIndex];
}

// Returns the total moved, or 0 for a repeat. For example {50, 0, 20} sends chips to pots 0 and 2
// and returns 70; the same list again returns 0; a list of zeros clears the memory, after which
// {50, 0, 20} moves again.
int64_t CKtvPokerTableChipStackPlayer::MoveChipsToPots(const std::vector<int64_t>& contributions,
                                                      const std::vector<int64_t>& winnings)
{
    // The towers' flights end on the thread that steps the stage: they are started and cleared under its lock.
    CKtvStageLock lock(m_pStage);
    // Saved before the repeat check, so a repeated message still updates the winnings.
    m_vecPotWinnings = winnings;
    bool any = false;
    for (int64_t contribution : contributions)
        any = any || contribution > 0;
    // The same street's contributions again (a repeated message): they are in the pots already. A message that
    // moves nothing ends the street's, so that the next street's equal bets still fly.
    if (!any)
        m_vecMovedContributions.clear();
    else if (contributions == m_vecMovedContributions)
        return 0;
    const bool animate = AnimationRuleHolds();
    // Flights still in the air end only for new ones: an update that moves nothing leaves them flying.
    if (any)
        CompleteFlights();
    const __SChipStackPlayerConfigData__* config = PlayerConfig();
    const std::shared_ptr<const PotCoordinates> coordinates = config ? config->m_spPotCoordinates : nullptr;
    // Pot positions are turned into offsets from here: a pot at (400, 200) and a stack at (250,
    // 320) give a flight of (150, -120).
    const libzarn::TPoint<int> own = GetPos();
    int64_t total = 0;
    for (size_t i = 0; i < contributions.size(); ++i) {
        const int64_t contribution = contributions[i];
        if (contribution <= 0)
            continue;
        bool flying = false;
        if (animate && coordinates && i < coordinates->size()) {
            if (std::shared_ptr<CKtvPokerTableChipStackRenderer> tower = GetTransitionStackRenderer(i)) {
                tower->SetValue(contribution, contribution == m_nValue);
                const libzarn::TPoint<int>& pot = (*coordinates)[i];
                tower->AnimateToPot(pot.x - own.x, pot.y - own.y, static_cast<int>(i));
                // Asked after the start, since a tower may decline to fly; the answer decides
                // whether the arrival is reported at once below.
                flying = tower->IsPlaying();
                // A tower that cannot fly leaves nothing standing at the seat: its chips arrive below at once.
                if (!flying)
                    tower->SetValue(0, true);
            }
        }
        // The table grows its pots as chips arrive: a bet that cannot fly (no pot coordinate, no timeline that
        // animates, a stack restoring its data) arrives at once, so that the pot still reaches its total.
        if (TableAnimatesChips() && !flying && m_pCurrentSet && m_pCurrentSet->m_spContainer)
            CKtvPokerTableChipStackRenderer::ReportArrival(*m_pCurrentSet->m_spContainer, static_cast<int>(i),
                                                           contribution);
        // Counts the contribution whether it flew or arrived at once, so the result does not
        // depend on the animation settings.
        total = SaturatingAdd(total, contribution);
        // Tied to pot 0, so a move into several pots plays the sound at most once.
        if (i == 0)
            PlayChipsSound();
    }
    // Remembered only when something moved; otherwise the list stays cleared from above.
    if (any)
        m_vecMovedContributions = contributions;
    return total;
}

// Pays out the winnings stored by the last MoveChipsToPots and returns their sum. They are used
// up, so a second call without new ones returns 0.
int64_t CKtvPokerTableChipStackPlayer::GetWinningsFromPots()
{
    CKtvStageLock lock(m_pStage);
    // Cleared even when there are no winnings, so that equal bets made afterwards are not taken
    // for a repeat.
    m_vecMovedContributions.clear();
    if (m_vecPotWinnings.empty())
        return 0;
    const bool animate = AnimationRuleHolds();
    // Counted ahead of the loop because each tower is told whether its pot is the only winning
    // one.
    size_t winningPots = 0;
    for (int64_t winning : m_vecPotWinnings)
        winningPots += winning > 0 ? 1 : 0;
    const __SChipStackPlayerConfigData__* config = PlayerConfig();
    const std::shared_ptr<const PotCoordinates> coordinates = config ? config->m_spPotCoordinates : nullptr;
    const libzarn::TPoint<int> own = GetPos();
    int64_t total = 0;
    for (size_t i = 0; i < m_vecPotWinnings.size(); ++i) {
        const int64_t winning = m_vecPotWinnings[i];
        total = SaturatingAdd(total, winning);
        if (winning <= 0)
            continue;
        // Non-null coordinates also prove that config is non-null, since they were taken from it;
        // the collect offset below relies on that.
        if (animate && coordinates && i < coordinates->size()) {
            if (std::shared_ptr<CKtvPokerTableChipStackRenderer> tower = GetTransitionStackRenderer(i)) {
                tower->SetValue(winning, winningPots == 1);
                const libzarn::TPoint<int>& pot = (*coordinates)[i];
                tower->AnimateWinningsFrom(pot.x - own.x, pot.y - own.y, config->m_ptCollectOffset);
            }
        }
        if (i == 0)
            PlayChipsSound();
    }
    m_vecPotWinnings.clear();
    // With no flights to show the winnings, the stack takes the total as its value directly.
    if (!animate)
        SetValue(total);
    return total;
}

void CKtvPokerTableChipStackPlayer::Collect(int64_t amount)
{
    CKtvStageLock lock(m_pStage);
    CKtvPokerTableChipStackRenderer* tower = GetRenderer();
    // Without a tower or a container there is nothing to collect, and the value stays as it is.
    if (!tower || !m_pCurrentSet || !m_pCurrentSet->m_spContainer)
        return;
    if (AnimationRuleHolds()) {
        // The tower gets the offset relative to the stack as computed in ReadOrientation, or (0,
        // 0) when there is no player record.
        const __SChipStackPlayerConfigData__* config = PlayerConfig();
        tower->CollectChipsTo(amount, config ? config->m_ptCollectOffset : libzarn::TPoint<int>(0, 0));
    } else {
        // Without animation the stack is simply emptied, and amount is not used.
        SetValue(0);
    }
}

} // namespace ktvpokerlib
