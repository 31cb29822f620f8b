// The hand information widgets on one stage, driven by up to 96 operations chosen by a selector byte: equity maps of
// any values and streets into the all-in graph (with a configuration of any line width and wipe duration), shows
// and hides, board messages, juggler steps on the render side with their completions delivered; hand ranking items
// of any shape with highlights of any rank, rows built, deck ids; hand strength style keys, counts and texts of any
// length; the replay bar's navigation states, hand ids and clicks; orientation changes of every widget.
// Invariants: no crash or hang; a shown equity label reads ">99%", "<1%" or 0% to 100%; no line rotation or width is
// NaN or infinite; a ranking highlight lies within the rows; the replay bar's play and stop buttons are never both
// shown; a hidden graph shows no point.

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <regex>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/table/handinfo/CKtvPokerTableEquityGraph.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopup.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopupListDataProvider.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"
#include "pokerlib/table/handinfo/CKtvPokerTableReplayUI.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

namespace {

using namespace ktvpokerlib;

const CFuzzCheck Check("table hand widgets");
constexpr size_t MAX_OPERATIONS = 96;

// Parses the JSON text, builds the tree with its children and puts it on the stage. Returns null
// when nothing could be built. The creator must already be installed in CBoss, as it is used here
// without a test.
std::shared_ptr<libzarn::IDisplayObject> Build(libzarn::CStage& stage, const std::string& strDefinition)
{
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        ktvpokertest::ParseTableJson(strDefinition));
    if (spTree)
        stage.AddChild(spTree, true);
    return spTree;
}

// Seven containers in a fixed order: children 0 to 2 hold a line image each, children 3 to 6 a dot
// image and a label. The index patterns in Definitions rely on this order, so the two must change
// together.
std::string GraphTree()
{
    // This piece ends with its own comma and strPoint does not, which is why the commas between
    // points are added when the pieces are joined.
    const std::string strLine = R"({"type": "framelayout", "layout_size": ["match_parent", "match_parent"],
        "visible": false, "children": [{"type": "image", "layout_size": [10, 4]}]},)";
    const std::string strPoint = R"({"type": "framelayout", "layout_size": [20, "match_parent"], "children": [
        {"type": "image", "layout_size": [6, 6]}, {"type": "text", "layout_size": [40, 12]}]})";
    return R"({"type": "framelayout", "layout_size": [200, 100], "children": [{"type": "framelayout",
        "id": "eqGraphElements", "layout_size": ["match_parent", "match_parent"], "children": [)" +
           strLine + strLine + strLine + strPoint + "," + strPoint + "," + strPoint + "," + strPoint + "]}]}";
}

// A float of any bits: NaN, infinities and denormals included.
float AnyFloat(CFuzzReader& reader)
{
    // The bits are copied, not converted: 0x7FC00000 becomes NaN and 0x7F800000 infinity. Using
    // memcpy avoids the undefined behaviour of reading an integer through a float pointer.
    const uint32_t uBits = static_cast<uint32_t>(reader.Bits());
    float f = 0.0f;
    std::memcpy(&f, &uBits, sizeof(f));
    return f;
}

// A percentage that is usually sensible and sometimes anything.
float Equity(CFuzzReader& reader)
{
    // Bytes 0 to 199 give 0.0 to 99.5 in steps of a half, so 151 is 75.5, and values between 0 and
    // 1 and above 99 both occur. The other 56 byte values take arbitrary bits.
    const uint8_t uKind = reader.Byte();
    return uKind < 200 ? static_cast<float>(uKind) / 2.0f : AnyFloat(reader);
}

// Builds what the graph and the ranking popup look up by name. The keys of the two layouts end in
// "Landscape", while the tag in SWidgets names just "graphDef".
CKtvObject Definitions(CFuzzReader& reader)
{
    CKtvObject definitions;
    // Four forms: no width at all, zero, minus a byte, or a byte. Each text that is not empty
    // brings its own trailing comma, so the JSON stays valid when the width is left out. Only the
    // last two forms read a second byte.
    const uint8_t uWidth = reader.Byte() % 4;
    const std::string strWidth = uWidth == 0   ? ""
                                 : uWidth == 1 ? R"("lineMaxWidth": 0,)"
                                 : uWidth == 2 ? R"("lineMaxWidth": -)" + std::to_string(reader.Byte()) + ","
                                               : R"("lineMaxWidth": )" + std::to_string(reader.Byte()) + ",";
    // The duration is any signed 64-bit number, negative ones included.
    definitions.SetParameter("tableAllInEquityGraphConfig",
                             ktvpokertest::ParseTableJson(R"({"tweenDuration": )" +
                                                          std::to_string(static_cast<int64_t>(reader.Bits())) +
                                                          R"(, "equityWinningColor": 4280336416})"));
    definitions.SetParameter("graphDefLandscape", ktvpokertest::ParseTableJson(GraphTree()));
    // GraphTree makes containers 0 to 6, so the line index "9" and the point index "7" name none
    // and the graph has to cope with patterns that find nothing. The height runs from -64 to 191;
    // a byte of 100 gives 36.
    definitions.SetParameter("eqGraphConfig", ktvpokertest::ParseTableJson(
                                                  R"({"landscape": {"childrenPatterns": {"equityLineContainers":
        ["0", "1", "2", "9"], "equityLine": "0", "equityPointContainers": ["3", "4", "5", "6", "7"], "equityDot": "0",
        "equityText": "1"}, "lineMaxHeight": )" + std::to_string(static_cast<int>(reader.Byte()) - 64) +
                                                  "," + strWidth + R"( "textVerticalOffsetPercent": 0.1}})"));
    // Ranking items of any shape: maps with code lists, codes of another kind, or no map at all.
    CKtvVariant items;
    // Set to a vector before the loop, so that a count of 0 still yields an empty list.
    items.Reset(CKtvVariant::Type::VECTOR);
    // Up to 15 items. One selector value in four gives a bare number, one gives "textures" as a
    // single string, and the other two give a proper list of up to 7 codes.
    for (int i = reader.Byte() % 16; i > 0; --i) {
        CKtvVariant item;
        switch (reader.Byte() % 4) {
        case 0:
            item = CKtvVariant(static_cast<int>(reader.Byte()));
            break;
        case 1:
            item.AddToMap("textures", CKtvVariant(reader.Text().c_str()));
            break;
        default: {
            CKtvVariant codes;
            codes.Reset(CKtvVariant::Type::VECTOR);
            for (int n = reader.Byte() % 8; n > 0; --n)
                codes.AddToVector(CKtvVariant(reader.Text().c_str()));
            item.AddToMap("textures", codes);
            break;
        }
        }
        items.AddToVector(item);
    }
    definitions.SetParameter("defPopupHandRankingListItems", items);
    definitions.SetParameter("defPopupHandRankingListItemObjLandscape", ktvpokertest::ParseTableJson(
        R"({"type": "group", "children": [{"type": "image"}, {"type": "group", "children": [{"type": "image"},
            {"type": "image"}, {"type": "image"}]}, {"type": "text", "tag": {"textColor": "0xFF00FF00"}}]})"));
    return definitions;
}

// One stage with all four widgets on it. Members are built in the order declared and destroyed in
// reverse, so the window, the table and the definitions, whose addresses are handed out, must stay
// above the stage and the widgets. For the same reason Definitions takes its bytes from the reader
// before the constructor body takes any.
struct SWidgets {
    explicit SWidgets(CFuzzReader& reader)
        : definitions(Definitions(reader)), graph(&table), strength(&table)
    {
        spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->SetSize(400, 300);
        Build(*spStage, R"({"type": "framelayout", "layout_size": [400, 300], "children": [
            {"type": "group", "id": "eqGraph", "tag": {"configurationDefId": "graphDef"}}]})");
        // Each widget follows the same order: its tree goes on the stage first, then Create gets
        // the container found there by id.
        graph.Create(spStage->GetDisplayObjectPtr(std::string("eqGraph")), &definitions);
        Build(*spStage, R"({"type": "group", "id": "tableHandRankingPopup", "tag": {"listenCloseMessages": [109209]},
            "children": [{"type": "listview", "id": "tableHandRankingPopupList", "width": 300, "height": 200},
            {"type": "button", "id": "tableHandRankingPopupCloseButton"}]})");
        ranking.Create(spStage->GetDisplayObjectPtr(std::string("tableHandRankingPopup")), &definitions);
        std::string strKey;
        // Every character that is not a letter or digit becomes 'p', so the key can be put into
        // the JSON without escaping: a"c turns into apc. The cast is needed because isalnum is
        // undefined for negative char values.
        for (char c : reader.Text())
            strKey += std::isalnum(static_cast<unsigned char>(c)) ? c : 'p';
        // The padding is any int, negative included. The random key stands beside two fixed style
        // keys, so a lookup has both odd and ordinary entries to meet.
        Build(*spStage, R"({"type": "group", "id": "heroPlayerHandStrengthContainer", "children": [
            {"type": "image", "id": "heroPlayerHandStrengthBackground", "tag": {"paddingRight": )" +
                            std::to_string(static_cast<int>(reader.Bits())) + R"(}},
            {"type": "text", "id": "heroPlayerHandStrengthText", "tag": {")" + strKey + R"(": {"font_size": 12},
                "6p2c": {"font_size": 20}, "4c": {"font_size": 14}}}]})");
        strength.Create(spStage->GetDisplayObjectPtr(std::string("heroPlayerHandStrengthContainer")), nullptr);
        std::string strBar = R"({"type": "group", "id": "bar", "children": [{"type": "text", "id": "barHandIdText"})";
        // The ids are "bar" plus the suffix the widget itself reports, so the tree has a button
        // for every enum value. Operate finds the buttons by the same rule.
        for (int i = 0; i < CKtvPokerTableReplayUI::BUTTON_COUNT; ++i)
            strBar += std::string(R"(, {"type": "button", "id": "bar)") +
                      CKtvPokerTableReplayUI::ButtonSuffix(static_cast<CKtvPokerTableReplayUI::eButton>(i)) + "\"}";
        Build(*spStage, strBar + "]}");
        bar.Create(spStage->GetDisplayObjectPtr(std::string("bar")), nullptr);
    }
    // The stage is let go before any member is destroyed, while the widgets, the table and the
    // window still exist.
    ~SWidgets() { spStage.reset(); }

    ktvpokertest::CSeatsWindow window;
    ktvpokertest::CSeatsTable table;
    CKtvObject definitions;
    std::shared_ptr<libzarn::CStage> spStage;
    CKtvPokerTableEquityGraph graph;
    CKtvPokerTableHandRankingPopup ranking;
    CKtvPokerTableHandStrengthCtrl strength;
    CKtvPokerTableReplayUI bar;
    // Kept between operations, so that streets add up from one equity update to the next.
    CKtvPokerTableEquityGraph::EquityMap map;
};

// Runs after every operation, whatever it was. A graph without a current set has nothing to check.
void CheckGraph(const CKtvPokerTableEquityGraph& graph)
{
    // Whole numbers without leading zeros: "0%", "7%" and "100%" match, while "07%", "101%", "-1%"
    // and "nan%" do not. It is static because compiling a regex for every call would be slow.
    static const std::regex s_label(R"(>99%|<1%|(100|[1-9]?[0-9])%)");
    const auto* pSet = graph.GetCurrentSet();
    if (!pSet)
        return;
    for (const auto& [spDot, spLabel] : pSet->vecPoints) {
        Check(graph.GetVisible() || !spDot->GetVisible(), "a hidden graph shows no point");
        // The text of a hidden label is not checked.
        if (spLabel->GetVisible())
            Check(std::regex_match(spLabel->GetText().c_str(), s_label), "an equity label reads a percentage");
    }
    for (const auto& spImage : pSet->vecLineImages) {
        Check(std::isfinite(spImage->GetRotation()), "a line's rotation is a number");
        // An image may have no layout parameters; then only its rotation is checked.
        const libzarn::CLayoutParams* pParams = spImage->GetLayoutParams();
        Check(!pParams || std::isfinite(pParams->m_fWidthFraction), "a line's width is a number");
        Check(!pParams || std::isfinite(pParams->m_fMarginValueBottom), "a line's margin is a number");
    }
}

// Runs one operation. The selector and all arguments come from the same reader, so changing how
// many bytes a case reads changes the meaning of everything after it in a saved input.
void Operate(SWidgets& w, CFuzzReader& reader)
{
    switch (reader.Byte() % 12) {
    case 0: {
        // Streets -2 to 9: a byte of 0 gives -2, a byte of 11 gives 9.
        const int32_t nStreet = static_cast<int32_t>(reader.Byte() % 12) - 2;
        // A braced list is evaluated from left to right, so the equity bytes are read before the
        // index byte. A street that is already in the map is overwritten.
        w.map[nStreet] = {Equity(reader), static_cast<int32_t>(reader.Byte() % 3)};
        // A byte divisible by 8 passes null instead of the map, and the animation is started all
        // the same.
        w.graph.SetEquityMap(reader.Byte() % 8 ? &w.map : nullptr);
        w.graph.StartAnimation();
        break;
    }
    case 1:
        // The street, -1 to 6, is set before the call, so that Show already meets the new table
        // state.
        w.table.m_state.m_nStreet = static_cast<int32_t>(reader.Byte() % 8) - 1;
        w.graph.Show(reader.Byte() % 2 == 0);
        break;
    case 2:
        w.graph.OnMessage(w.spStage.get(), ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1 + reader.Byte() % 3, CKtvVariant());
        break;
    case 3:
        // The clock moves 0 to 1785 units in one step. Completions are delivered only afterwards,
        // so those caused by this step reach the graph before it is checked.
        w.window.m_juggler.AdvanceTime(reader.Byte() * 7);
        w.window.Deliver(w.graph);
        break;
    case 4:
        w.graph.OnMessage(w.spStage.get(), ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED,
                          CKtvVariant(reader.Byte() % 2 == 0));
        break;
    case 5: {
        // Without a provider the case ends before it reads any argument bytes.
        const auto& spProvider = w.ranking.GetDataProvider();
        if (!spProvider)
            break;
        const int32_t nRank = static_cast<int32_t>(reader.Bits());
        // The remainder keeps the sign, so the small ranks run from -19 to 19: -25 becomes -5. The
        // other branch passes the full 32-bit value.
        spProvider->HighlightItem(reader.Byte() % 2 ? nRank : nRank % 20);
        const int32_t nRow = spProvider->GetHighlightedRow();
        // -1 stands for no highlight; any other row must be below the provider's count.
        Check(nRow == -1 || (nRow >= 0 && nRow < spProvider->GetCount()), "a highlight lies within the rows");
        // Row indices from -2 to 17, while at most 15 items are defined, so requests on both sides
        // of the list occur.
        spProvider->GetDisplayObject(static_cast<int>(reader.Byte() % 20) - 2, nullptr);
        break;
    }
    case 6:
        w.ranking.OnMessage(nullptr, 108195, CKtvVariant(reader.Text().c_str()));
        w.ranking.Show(reader.Byte() % 2 == 0);
        if (w.ranking.GetDataProvider())
            w.ranking.GetDataProvider()->ClearHighlight();
        break;
    case 7:
        // Both counts are any 32-bit values, zero and negative ones included.
        w.strength.SetNumHandCardsAndPlayers(static_cast<int32_t>(reader.Bits()), static_cast<int32_t>(reader.Bits()));
        break;
    case 8: {
        std::string strText = reader.Text();
        // Each round turns a length of L into 2L + 1. Ten characters grow to 21, 43, 87, 175 and
        // 351 in the five rounds possible, and an empty text still grows to 31.
        for (int n = reader.Byte() % 6; n > 0; --n)
            strText += strText + "x";
        w.strength.SetText(strText.c_str());
        // Sent after SetText, so that the message finds the new text in place.
        w.strength.OnMessage(w.spStage.get(), ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant());
        break;
    }
    case 9: {
        // The low seven bits are one flag each, so every combination of navigation states can
        // occur, contradictory ones too. The top bit has no effect.
        const uint8_t uStates = reader.Byte();
        w.bar.UpdateUINavigationButtons(uStates & 1, uStates & 2, uStates & 4, uStates & 8, uStates & 16,
                                        uStates & 32, uStates & 64);
        w.bar.SetHandId(reader.Bits());
        w.bar.Show(reader.Byte() % 4 != 0);
        break;
    }
    case 10: {
        // One value more than there are buttons, so BUTTON_COUNT itself also goes through
        // ButtonSuffix.
        const int nButton = reader.Byte() % (CKtvPokerTableReplayUI::BUTTON_COUNT + 1);
        const auto eButton = static_cast<CKtvPokerTableReplayUI::eButton>(nButton);
        const std::string strButton = std::string("bar") + CKtvPokerTableReplayUI::ButtonSuffix(eButton);
        auto spButton = w.spStage->GetDisplayObjectPtr(strButton);
        w.bar.OnMessage(spButton.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        // Fetched after the click, since its result is what counts. Both are used without a null
        // test, which relies on ButtonSuffix yielding "ButtonPlay" and "ButtonStop" when the tree
        // is built.
        auto spPlay = w.spStage->GetDisplayObjectPtr(std::string("barButtonPlay"));
        auto spStop = w.spStage->GetDisplayObjectPtr(std::string("barButtonStop"));
        Check(!(spPlay->GetVisible() && spStop->GetVisible()), "play and stop are never both shown");
        break;
    }
    default: {
        // Orientation values -1 to 3, cast without a test of whether the enum names them.
        const int nOrientation = static_cast<int>(reader.Byte() % 5) - 1;
        const auto eOrientation = static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation);
        // All four widgets get the call before the change ahead of the first call after it. Only
        // the second round is given the stage.
        w.graph.OnBeforeOrientationChanged(eOrientation);
        w.strength.OnBeforeOrientationChanged(eOrientation);
        w.bar.OnBeforeOrientationChanged(eOrientation);
        w.ranking.OnBeforeOrientationChanged(eOrientation);
        w.graph.OnOrientationChanged(eOrientation, w.spStage.get());
        w.strength.OnOrientationChanged(eOrientation, w.spStage.get());
        w.bar.OnOrientationChanged(eOrientation, w.spStage.get());
        w.ranking.OnOrientationChanged(eOrientation, w.spStage.get());
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Build needs the creator, so it must be there before SWidgets is constructed. CBoss is a
    // singleton that keeps it, so only the first input of a process installs one.
    if (!libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator())
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    CFuzzReader reader(pData, nSize);
    // Building the widgets takes its bytes first; a short input may leave none, and then no
    // operation runs.
    SWidgets widgets(reader);
    for (size_t n = 0; n < MAX_OPERATIONS && !reader.Empty(); ++n) {
        Operate(widgets, reader);
        // Checking after each operation, not once at the end, ties a failure to the operation that
        // caused it.
        CheckGraph(widgets.graph);
    }
    return 0;
}
