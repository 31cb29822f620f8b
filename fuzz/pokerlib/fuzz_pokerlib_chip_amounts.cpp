// Fuzzes the amounts a table's server messages hand the chip stacks: the bytes are read (CFuzzReader) as a script
// of up to 256 operations on one seat's bet stack, three pots and their towers: values of any 64-bit integer, final
// values, additions, street ends and winnings over 0 to 8 pots, returned chips, height limits of any unsigned,
// flights, frame steps of 0 to 2000 ms, orientation changes, chip animations on and off, and chip towers made from
// fuzzed definitions (JSON with "texturePrefix", "chipsTowerHeightLimit" and the tween keys). It must hold: never
// more visible chips than a tower's limit, never more than 20 chip images per tower, a tower hidden after a value
// of 0 or less, a pot never above its final value after an addition, no more transition towers than pot
// coordinates, no undefined behaviour and no hang.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackMainPot.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackSidePot.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using ktvpokerlib::CKtvPokerTableChipStackRenderer;
using Renderer = CKtvPokerTableChipStackRenderer;

constexpr CFuzzCheck kCheck("fuzz_pokerlib_chip_amounts");
// An operation takes at least two bytes, its code and a pot index, so the cap is only reached by
// inputs of 512 bytes or more; bytes left over after it are not read.
constexpr size_t kMaxOperations = 256;
constexpr size_t kMaxChipImages = 20;

// The window hands out a juggler that the harness holds itself, so chip flights advance only when
// STable::Step moves the time. GetJuggler is const but returns a pointer to non-const, hence the
// mutable member.
class CJugglerWindow : public ktvtest::CRecordingWindow {
public:
    CJugglerWindow() : CRecordingWindow(libzarn::TSize<int>(1280, 720)) {}
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    mutable libzarn::CJuggler m_juggler;
};

std::shared_ptr<Renderer::Textures> Textures()
{
    // Every fourth denomination has no image, so that the decomposition skips some.
    auto textures = std::make_shared<Renderer::Textures>();
    // Indexes 3, 7, 11 and so on get a null texture; the others get a 32 x 10 test texture.
    for (size_t i = 0; i < Renderer::DENOMINATIONS_COUNT; ++i)
        textures->emplace_back(Renderer::DEFAULT_DENOMINATIONS[i],
                               i % 4 == 3 ? nullptr
                                          : std::make_shared<libzarn::test::CTestTexture>(
                                                libzarn::TSize<int>(32, 10),
                                                std::vector<std::vector<unsigned char>>{{0}}, false, false, false));
    return textures;
}

// Builds the small tree that a pot or seat is created on: a frame layout with the ID, holding a 60
// wide plate with a text field, and next to it the chip renderer. The renderer has its textures
// and time lines before it joins the tree, and the tree is on the stage before the caller passes
// it to Create.
std::shared_ptr<libzarn::IDisplayObject> Container(libzarn::CStage& stage, const std::string& id,
                                                   const std::shared_ptr<Renderer::Textures>& textures,
                                                   const std::shared_ptr<const Renderer::STimeLines>& timeLines)
{
    auto container = libzarn::CFrameLayout::Create();
    container->SetID(id);
    auto plate = libzarn::CImage::Create();
    plate->SetWidth(60);
    plate->AddChild(libzarn::CTextField::Create(), false);
    container->AddChild(plate, false);
    auto renderer = Renderer::Create();
    renderer->SetTextures(textures);
    renderer->SetAnimationTimeLines(timeLines);
    container->AddChild(renderer, false);
    stage.AddChild(container, false);
    return container;
}

// A text of up to 23 bytes, its length taken from the byte before it (read one byte at a time, so that the length
// never runs past the input).
std::string ShortText(CFuzzReader& in)
{
    std::string text;
    // The Empty test ends the text early when the input runs out: a length byte of 50 asks for 50
    // % 24 = 2 characters, but gives one if only one byte is left.
    for (size_t n = in.Byte() % 24; n > 0 && !in.Empty(); --n)
        text.push_back(static_cast<char>(in.Byte()));
    return text;
}

int64_t Signed(CFuzzReader& in)
{
    // The bits are kept as they are, so patterns with the top bit set become negative amounts.
    return static_cast<int64_t>(in.Bits());
}

std::vector<int64_t> Amounts(CFuzzReader& in)
{
    // Up to 8 amounts against only three pots, so lists shorter and longer than the pots both
    // occur. A length byte of 8 gives eight entries, 9 gives none.
    std::vector<int64_t> amounts(in.Byte() % 9);
    // An odd selector byte takes a full 64-bit value; an even one takes one byte times 25, so that
    // ordinary amounts from 0 to 6375 come up often. Bytes 2, 4 give 100.
    for (int64_t& amount : amounts)
        amount = (in.Byte() & 1) ? Signed(in) : static_cast<int64_t>(in.Byte()) * 25;
    return amounts;
}

void CheckTower(const Renderer& tower)
{
    kCheck(tower.GetChips().size() <= kMaxChipImages, "more than 20 chip images in a tower");
    kCheck(tower.GetVisibleChipsCount() <= tower.GetMaxChipsTowerHeight(), "more visible chips than the limit");
}

// The member order matters: the stage is built with the window's address, so the window is
// declared first and destroyed last. The towers, seat and pots are released before the table's own
// hold on the stage.
struct STable {
    CJugglerWindow window;
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    std::vector<std::unique_ptr<ktvpokerlib::CKtvPokerTableChipStackPotBase>> pots;
    std::unique_ptr<ktvpokerlib::CKtvPokerTableChipStackPlayer> seat;
    std::vector<std::shared_ptr<Renderer>> loose;

    // Needs the seat to be set, as it is dereferenced without a test. Renderers and the player set
    // may be null and are then skipped.
    void CheckAll()
    {
        for (const auto& pot : pots)
            if (const Renderer* tower = pot->GetRenderer())
                CheckTower(*tower);
        if (const Renderer* tower = seat->GetRenderer())
            CheckTower(*tower);
        const auto* set = seat->GetPlayerSet();
        // The number of pots stands in for the number of pot coordinates: both are three, set up
        // in LLVMFuzzerTestOneInput, and must be changed together.
        kCheck(!set || set->m_vecTransitionTowers.size() <= pots.size(), "more transition towers than pots");
        if (set)
            for (const auto& tower : set->m_vecTransitionTowers)
                CheckTower(*tower);
        for (const auto& tower : loose)
            CheckTower(*tower);
    }
    void Step(long long ms)
    {
        // The juggler moves first, so the stage's frame update of the same length already sees the
        // new animation state.
        window.m_juggler.AdvanceTime(ms);
        stage->Lock();
        stage->UpdateFrame(ms);
        stage->Unlock();
    }
};

void FromDefinition(STable& table, CFuzzReader& in, const std::shared_ptr<Renderer::Textures>& textures)
{
    // Three short texts are joined to allow up to 69 bytes of JSON, each with its own length byte.
    // They are read before any early return, so the bytes used don't depend on whether the
    // definition parses or the table is full.
    std::string text = ShortText(in);
    text += ShortText(in);
    text += ShortText(in);
    CKtvVariant definition;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
        if (!parser.ParseJson(definition))
            return;
    } catch (const ktvdefparser::CKtvDefParserException&) {
        return;
    }
    // Four towers at most, since CheckAll walks them after each operation and operation 11 sets
    // them all.
    if (table.loose.size() >= 4)
        return;
    auto object = std::dynamic_pointer_cast<Renderer>(Renderer::CreateWithInit(definition));
    if (!object)
        return;
    object->SetTextures(textures);
    table.stage->AddChild(object, false);
    table.loose.push_back(object);
}

void RunOne(STable& table, CFuzzReader& in, const std::shared_ptr<Renderer::Textures>& textures)
{
    // Code and pot index are read for each operation, even where no pot is used, e.g. 17 % 14 = 3
    // moves chips to the pots. Adding a case changes the modulus and so the meaning of saved
    // inputs.
    const uint8_t op = in.Byte();
    const size_t potIndex = in.Byte() % 3;
    auto& pot = *table.pots[potIndex];
    switch (op % 14) {
    case 0: {
        const int64_t value = Signed(in);
        pot.SetValue(value);
        if (value <= 0 && pot.GetRenderer())
            kCheck(!pot.GetRenderer()->GetVisible(), "a pot's tower shown for no amount");
        break;
    }
    // The final value may land below the pot's current one, so the two are compared only after an
    // addition.
    case 1: pot.SetFinalValue(Signed(in)); break;
    case 2:
        pot.AddToValue(Signed(in));
        kCheck(pot.GetValue() <= pot.GetFinalValue(), "a pot above its final value");
        break;
    case 3: {
        // Read in a statement of its own, because the order in which call arguments are evaluated
        // is unspecified and an input must replay the same way everywhere.
        const std::vector<int64_t> contributions = Amounts(in);
        table.seat->MoveChipsToPots(contributions, Amounts(in));
        break;
    }
    case 4: table.seat->GetWinningsFromPots(); break;
    case 5: table.seat->Collect(Signed(in)); break;
    case 6: {
        // The cast keeps only the low bits, and 0 is possible. The seat and the chosen pot get the
        // same limit; the other two pots keep theirs.
        const auto height = static_cast<unsigned>(in.Bits());
        table.seat->SetMaxChipsToweHeight(height);
        pot.SetMaxChipsToweHeight(height);
        break;
    }
    case 7: table.Step(static_cast<long long>((in.Byte() << 8 | in.Byte()) % 2001)); break;
    case 8: {
        // Gives 1 or 2. The seat is told before and after the change, in that order; the pot only
        // after.
        const auto orientation = static_cast<libzarn::IDevice::eDeviceOrientation>(1 + in.Byte() % 2);
        table.seat->OnBeforeOrientationChanged(orientation);
        table.seat->OnOrientationChanged(orientation, table.stage.get());
        pot.OnOrientationChanged(orientation, table.stage.get());
        break;
    }
    case 9: FromDefinition(table, in, textures); break;
    case 10: {
        const int64_t value = Signed(in);
        table.seat->SetValue(value);
        if (value <= 0 && table.seat->GetRenderer())
            kCheck(!table.seat->GetRenderer()->GetVisible(), "a seat's tower shown for no amount");
        break;
    }
    case 11:
        // Each tower reads its own value and flag. A value of 0 or less must hide the tower at
        // once, whichever flag came with it.
        for (const auto& tower : table.loose) {
            const int64_t value = Signed(in);
            tower->SetValue(value, in.Byte() & 1);
            if (value <= 0)
                kCheck(!tower->GetVisible(), "a tower shown for no amount");
        }
        break;
    case 12:
        // The guard also keeps the modulo below from dividing by zero.
        if (!table.loose.empty()) {
            auto& tower = *table.loose[in.Byte() % table.loose.size()];
            // Signed bytes, so offsets run from -128 to 127 and flights go in all directions.
            const int x = static_cast<int8_t>(in.Byte()), y = static_cast<int8_t>(in.Byte());
            switch (in.Byte() % 3) {
            case 0: tower.AnimateToPot(x, y, static_cast<int>(in.Byte() % 3)); break;
            case 1: tower.AnimateWinningsFrom(x, y, {static_cast<int8_t>(in.Byte()), y}); break;
            default: tower.Clear(); break;
            }
        }
        break;
    default:
        table.seat->SetDataRestoringFlag(in.Byte() & 1);
        table.seat->SetStatusText(ShortText(in));
        table.seat->SetAction(static_cast<ktvpokerlib::ePokerTableActionType>(in.Byte() % 7));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (libzarn::CDisplayObjectsCreator* creator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator())
        creator->Register(Renderer::TYPE_NAME, Renderer::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once and shared by all inputs, so nothing here may alter it; the time lines are made
    // anew for each input.
    static const std::shared_ptr<Renderer::Textures> s_textures = Textures();
    auto timeLines = std::make_shared<Renderer::STimeLines>();
    const char* flight = R"([{"time":0,"x":"from_x","y":"from_y"},{"time":300,"x":"target_x","y":"target_y"}])";
    ktvdefparser::CKtvDefinitionParser2 parser(flight, static_cast<int>(std::strlen(flight)), {}, {});
    parser.ParseJson(timeLines->m_varToPot);

    CFuzzReader in(data, size);
    STable table;
    table.stage->SetSize(1280, 720);
    // Three pots, as RunOne picks one with % 3: index 0 is the main pot, 1 and 2 are side pots.
    for (int i = 0; i < 3; ++i) {
        auto container = Container(*table.stage, "tablePot" + std::to_string(i), s_textures, timeLines);
        if (i == 0)
            table.pots.push_back(std::make_unique<ktvpokerlib::CKtvPokerTableChipStackMainPot>());
        else
            table.pots.push_back(std::make_unique<ktvpokerlib::CKtvPokerTableChipStackSidePot>());
        table.pots.back()->Create(container, nullptr);
    }
    table.seat = std::make_unique<ktvpokerlib::CKtvPokerTableChipStackPlayer>();
    table.seat->Create(Container(*table.stage, "seat0PotStack", s_textures, timeLines), nullptr);
    table.seat->SetPotCoordinates({{500, 300}, {600, 300}, {700, 300}});
    // Checking after each operation ties a broken rule to the operation that caused it.
    for (size_t n = 0; n < kMaxOperations && !in.Empty(); ++n) {
        RunOne(table, in, s_textures);
        table.CheckAll();
    }
    // As long as the longest scripted step and well past the 300 ms flight, so the towers are also
    // checked after animations still under way have moved on.
    table.Step(2000);
    table.CheckAll();
    return 0;
}
