// The page switch's ordinary moves skip the hit test while the button is down and nothing is hovered; that path
// is checked against the plain one, which looks up the object under the pointer at every move. A script of hovers,
// presses on descendants and on empty space, vertical gestures, drags, releases and animation frames is played on
// two identical page switches, one per path, and everything observable must match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CPageSwitchAdapterProbe.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CPageSwitch;
using MC = libzarn::CMeasureConstraint;

CKtvVariant PointerMessageAt(int x, int y)
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    m.AddToMap("xstage", CKtvVariant(x));
    m.AddToMap("ystage", CKtvVariant(y));
    m.AddToMap("x", CKtvVariant(x));
    m.AddToMap("y", CKtvVariant(y));
    return m;
}

// A touchable part of a page that writes every pointer call it gets into a shared log and answers as told.
class CLoggingPart : public libzarn::CQuad {
public:
    static std::shared_ptr<CLoggingPart> Make(std::string name, int left, int top, bool answersMoves,
                                              std::vector<std::string>* log)
    {
        auto part = std::shared_ptr<CLoggingPart>(new CLoggingPart());
        part->m_strName = std::move(name);
        part->m_bAnswersMoves = answersMoves;
        part->m_pLog = log;
        part->SetTouchable(true);
        libzarn::CLayoutParams params;
        params.m_nWidth = 100;
        params.m_nHeight = 100;
        params.m_nMarginLeft = left;
        params.m_nMarginTop = top;
        part->SetLayoutParams(params);
        return part;
    }
    bool OnMouseMove(const CKtvVariant& m) override
    {
        Note("move", m);
        return m_bAnswersMoves && CQuad::OnMouseMove(m);
    }
    bool OnMouseOver(const CKtvVariant& m) override { return Note("over", m), CQuad::OnMouseOver(m); }
    bool OnMouseLeave(const CKtvVariant& m) override { return Note("leave", m), CQuad::OnMouseLeave(m); }
    bool OnLClick(const CKtvVariant& m) override { return Note("press", m), CQuad::OnLClick(m); }
    bool OnLClickEnd(const CKtvVariant& m) override { return Note("release", m), CQuad::OnLClickEnd(m); }
    bool OnLClickCancel(const CKtvVariant& m) override { return Note("cancel", m), CQuad::OnLClickCancel(m); }

private:
    void Note(const char* what, const CKtvVariant& m)
    {
        const CKtvVariant* x = m.GetFromMap("xstage");
        m_pLog->push_back(m_strName + " " + what + " " + std::to_string(x ? x->AsInt() : -1));
    }
    std::string m_strName;
    bool m_bAnswersMoves = false;
    std::vector<std::string>* m_pLog = nullptr;
};

// One page switch over three pages with two parts each, and the log of everything the script makes it do.
struct SPagesWorld {
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(1000, 800)};
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    std::shared_ptr<CPageSwitch> pages = CPageSwitch::Create();
    std::shared_ptr<ktvtest::CPageSwitchAdapterProbe> adapter;
    std::shared_ptr<libzarn::CEventListener> listener;
    std::vector<std::string> log;

    SPagesWorld()
    {
        stage->SetSize(1000, 800);
        stage->AddChild(pages, false);
        adapter = std::make_shared<ktvtest::CPageSwitchAdapterProbe>(pages.get(), 3);
        for (size_t i = 0; i < adapter->m_vecPages.size(); ++i) {
            const std::string page = std::to_string(i);
            adapter->m_vecPages[i]->AddChild(CLoggingPart::Make("a" + page, 20, 20, true, &log), false);
            adapter->m_vecPages[i]->AddChild(CLoggingPart::Make("b" + page, 200, 20, false, &log), false);
        }
        listener = libzarn::CEventListener::Create(CPageSwitch::EVENT_PAGE_SELECTED, [this](libzarn::IEvent* e) {
            log.push_back("selected " + std::to_string(*static_cast<int*>(e->GetUserData())));
        });
        pages->AddEventListener(listener);
        pages->SetPageSwitchAdapter(adapter);
        pages->SetSelectedPageIndex(1);
        Lay();
    }
    void Lay()
    {
        pages->Measure(MC::Make(400, MC::EXACTLY), MC::Make(300, MC::EXACTLY));
        pages->Layout(0, 0, 400, 300);
    }
    void State(const char* step)
    {
        std::string line = std::string(step) + " sel " + std::to_string(pages->GetSelectedPageIndex()) + " drag " +
                           std::to_string(pages->IsDragging()) + " anim " + std::to_string(pages->IsAnimating());
        for (const auto& page : adapter->m_vecPages)
            line += " " + std::to_string(page->GetPosX()) + (page->GetVisible() ? "v" : "h");
        for (const auto& message : window.Messages())
            line += " m" + std::to_string(message.id);
        window.ClearMessages();
        log.push_back(line);
    }
    void Move(int x, int y) { log.push_back("answer " + std::to_string(pages->OnMouseMove(PointerMessageAt(x, y)))); }
    void Press(int x, int y) { log.push_back("answer " + std::to_string(pages->OnLClick(PointerMessageAt(x, y)))); }
    void Release(int x, int y) { log.push_back("answer " + std::to_string(pages->OnLClickEnd(PointerMessageAt(x, y)))); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            pages->UpdateFrame(40);
        Lay();
    }

    void Script()
    {
        // Hovering without the button: over a, along a, over to b, off both, back onto a.
        for (const auto& [x, y] : {std::pair{50, 50}, {60, 60}, {250, 50}, {350, 250}, {40, 40}})
            Move(x, y);
        State("hover");
        // A press on hovered a, small moves, a vertical gesture, moves off a and onto b, release.
        Press(50, 50);
        for (const auto& [x, y] : {std::pair{52, 51}, {53, 60}, {250, 60}, {260, 200}, {380, 280}})
            Move(x, y);
        Release(380, 280);
        State("vertical");
        // Off every part: the hover ends; a press on empty space and a drag to the next page, then its animation.
        Move(350, 250);
        Press(350, 250);
        for (int x = 348; x >= 150; x -= 6)
            Move(x, 252);
        Release(150, 252);
        State("drag next");
        Frames(12);
        State("after drag");
        // Hovered b of the new page, press on it, a short drag back that is taken back.
        Move(250, 60);
        Press(250, 60);
        for (int x = 252; x <= 300; x += 4)
            Move(x, 61);
        Release(300, 61);
        Frames(3);
        // A press during the animation catches the pages, moves on and lets go.
        Press(300, 61);
        Move(310, 61);
        Move(330, 80);
        Release(330, 80);
        Frames(12);
        State("caught");
        // A press on a without hovering first, moves that stay on it, a leave, more moves, release.
        Press(60, 60);
        Move(61, 60);
        pages->OnMouseLeave(PointerMessageAt(62, 60));
        Move(63, 61);
        Move(63, 250);
        Release(63, 250);
        State("leave");
    }
};

std::vector<std::string> PlayMoves(bool plain)
{
    CPageSwitch::UsePlainMoves(plain);
    SPagesWorld world;
    world.Script();
    CPageSwitch::UsePlainMoves(false);
    return world.log;
}

TEST(PageSwitchMovesTest, SkippedHitTestsMatchThePlainPath)
{
    const std::vector<std::string> plain = PlayMoves(true);
    const std::vector<std::string> fast = PlayMoves(false);
    ASSERT_GT(plain.size(), 60u);
    ASSERT_EQ(fast.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(fast[i], plain[i]) << "entry " << i;
}

} // namespace
