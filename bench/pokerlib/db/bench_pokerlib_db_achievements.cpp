// The achievement tables. The open-step look-up the achievement triggers make per hand, over 500 missions of 5
// phases of 10 steps, against a bare walk of the same variant tree (goal 3x); a missions answer of 500 missions
// (about 1 MB) stored against parsing its text (goal 0.5x: the records are built outside the lock, and the table's
// work never dominates the parse); the clickability of 50 notifications under 200 click rules against a bare loop
// over the same rule maps (goal 3x).

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBServerNotificationHelperTable.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// The benchmark names spell these sizes out by hand, and the missions text has "doneSteps" and
// "totalSteps" as literals, so a new size means changing those too.
constexpr int MISSIONS = 500;
constexpr int PHASES = 5;
constexpr int STEPS = 10;
constexpr int RULES = 200;
constexpr int ITEMS = 50;

// Callers may pass a temporary string, so the returned value must not point into the text.
CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// Every mission's phase 3 is open; step ids are unique, and the benchmark asks for one in no open phase.
const std::string& MissionsText()
{
    // Built on the first call and kept. main asks for its size before running anything, so the
    // building falls outside the timings.
    static const std::string s_strText = [] {
        std::string str = R"({"missions":[)";
        for (int m = 0; m < MISSIONS; ++m) {
            str += (m ? "," : "") + std::string(R"({"missionid":)") + std::to_string(m + 1) +
                   R"(,"missionType":)" + std::to_string(m % 7) + R"(,"changes":{"step":0,"progress":[0,0]},"phases":[)";
            // Phases are written from 5 down to 1, so a phase's place in the array does not tell
            // its number and a reader has to look at "phase".
            for (int p = PHASES; p >= 1; --p) {
                // Blocks of 100 ids keep the steps unique: mission 0, phase 1 starts at 100, and
                // the last mission's phase 5 at (499 * 5 + 5) * 100 = 250000. This holds while
                // STEPS stays at 100 or below.
                const int nBase = (m * PHASES + p) * 100;
                // Phases 1 and 2 are done and 3 to 5 are not, so phase 3 is the lowest open one.
                str += (p != PHASES ? "," : "") + std::string(R"({"phase":)") + std::to_string(p) + R"(,"phaseid":)" +
                       std::to_string(nBase) + R"(,"done":)" + (p < 3 ? "1" : "0") +
                       R"(,"doneSteps":4,"totalSteps":10,"expires":4102444800,"steps":[)";
                // A step is a pair of id and done flag. The first four are done in each phase,
                // which agrees with "doneSteps":4.
                for (int s = 0; s < STEPS; ++s)
                    str += (s ? "," : "") + std::string("[") + std::to_string(nBase + s) + "," + (s < 4 ? "1" : "0") + "]";
                str += R"(],"stepProgress":[)";
                for (int s = 0; s < STEPS; ++s)
                    str += (s ? "," : "") + std::string("[") + std::to_string(s * 3) + ",30,\"hands\"]";
                str += R"(],"title":"Play hands at the cash tables this evening"})";
            }
            str += "]}";
        }
        return str + "]}";
    }();
    return s_strText;
}

// Parsed once and shared, so the table and the bare walk read the same tree and neither look-up
// side pays for parsing.
const CKtvVariant& MissionsPayload()
{
    static const CKtvVariant s_payload = Parse(MissionsText());
    return s_payload;
}

// The same question answered by walking the parsed answer directly.
bool BareOpenStep(const CKtvVariant& payload, int nStepId)
{
    // A hit does not end the walk, so the cost is the same whether or not the step is found.
    bool bResult = false;
    for (const auto& spMission : payload.GetFromMap("missions")->AsVector()) {
        const CKtvVariant::VariantVector& vecPhases = spMission->GetFromMap("phases")->AsVector();
        // Phases are tried by number, and each number is searched for in the array. With the
        // reversed order, phases 1, 2 and 3 take 5, 4 and 3 comparisons, so a mission costs 12
        // before its ten steps are read.
        for (int nPhase = 1; nPhase <= static_cast<int>(vecPhases.size()); ++nPhase) {
            const CKtvVariant* pPhase = nullptr;
            for (const auto& spPhase : vecPhases) {
                if (spPhase->GetFromMap("phase")->AsInt() == nPhase) {
                    pPhase = spPhase.get();
                    break;
                }
            }
            // A missing or finished phase is passed over, and the search goes on with the next
            // number.
            if (!pPhase || pPhase->GetFromMap("done")->AsInt() != 0)
                continue;
            for (const auto& spStep : pPhase->GetFromMap("steps")->AsVector()) {
                // The step must be in the open phase and have flag 0. In mission 0 the open phase
                // holds steps 300 to 309: 304 gives true, 303 is already done and gives false.
                if (spStep->GetSize() >= 2 && spStep->VectorAt(0)->AsInt() == nStepId)
                    bResult = bResult || spStep->VectorAt(1)->AsInt() == 0;
            }
            // Only the lowest open phase of a mission counts; later phases are not read even
            // though they are not done.
            break;
        }
    }
    return bResult;
}

void MissionsOpenStep(benchmark::State& state)
{
    CKtvPokerDBMissionsTable table;
    table.Update(MissionsPayload());
    // Step 1 of phase 1 of the first mission: done phase, so every mission is walked to its open phase.
    const int nStep = PHASES * 100 + 100;
    // The id asked for is 600, the first step of phase 1 of the mission with m = 1. That phase is
    // done, so the bare walk goes through all 500 missions and answers false.
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(table.IsStepExistAndNotCompleted(nStep)); },
        [&] { benchmark::DoNotOptimize(BareOpenStep(MissionsPayload(), nStep)); });
}

void MissionsUpdate(benchmark::State& state)
{
    CKtvPokerDBMissionsTable table;
    // Filled before the timing starts, so even the first timed Update replaces a full table.
    table.Update(MissionsPayload());
    ktvbench::RunPaired(
        state, [&] { table.Update(MissionsPayload()); }, [&] { benchmark::DoNotOptimize(Parse(MissionsText())); });
}

std::string RulesText()
{
    std::string str = R"({"serverNotificationsClickActions_lobby":[)";
    for (int r = 0; r < RULES; ++r) {
        str += (r ? "," : "") + std::string(R"({"postMsg":)") + std::to_string(300000 + r) +
               R"(,"msgParams":{"page":"promo","index":)" + std::to_string(r) + "}";
        // Odd rules carry no subject list at all, so a reader has to cope with the missing key.
        // The listed subjects end at 2198, below the items' 5000 and up, so no item matches by
        // subject.
        if (r % 2 == 0)
            str += R"(,"subjectIds":[)" + std::to_string(1000 + r) + "," + std::to_string(2000 + r) + "]";
        str += R"(,"tags":["tag)" + std::to_string(r) + R"(","other"],"phSubString":"Gift")" + "}";
    }
    return str + "]}";
}

struct SItem {
    int nSubject;
    int nBody;
    TKtvString<char> strTag;
    IKtvPokerDBServerNotificationHelperTable::Placeholders vecPlaceholders;
};

std::vector<SItem> Items()
{
    std::vector<SItem> vecItems;
    for (int i = 0; i < ITEMS; ++i) {
        // The tag points item i at rule 4i + 1, an odd one without subjects. Item 49 asks for
        // tag197, still inside the 200 rules, so each item finds its rule by tag.
        SItem item{5000 + i, i, ("tag" + std::to_string(i * 4 + 1)).c_str(), {}};
        // The upper-case GIFT matches the rules' "Gift" only when case is ignored.
        item.vecPlaceholders.push_back(std::make_shared<CKtvVariant>(TKtvString<char>("a GIFT for the evening")));
        item.vecPlaceholders.push_back(std::make_shared<CKtvVariant>(TKtvString<char>("second")));
        vecItems.push_back(std::move(item));
    }
    return vecItems;
}

// The same rule walk over the rule maps themselves.
bool BareClickable(const CKtvVariant::VariantVector& vecRules, const SItem& item, CKtvVariant& action)
{
    // Cleared first, so an item without a match does not keep the action of the item before it.
    action = CKtvVariant();
    for (const auto& spRule : vecRules) {
        const CKtvVariant* pPost = spRule->GetFromMap("postMsg");
        if (!pPost)
            continue;
        bool bMatch = false;
        // A subject match is enough by itself and skips the tag and text tests below.
        if (const CKtvVariant* pSubjects = spRule->GetFromMap("subjectIds")) {
            for (const auto& spId : pSubjects->AsVector())
                bMatch = bMatch || spId->AsInt() == item.nSubject;
        }
        // Without a subject match a rule needs both its tag and its text: one tag equal to the
        // item's, and phSubString inside the first placeholder.
        if (!bMatch) {
            const CKtvVariant* pTags = spRule->GetFromMap("tags");
            bool bTag = false;
            for (const auto& spTag : pTags->AsVector())
                bTag = bTag || spTag->AsString() == item.strTag;
            if (!bTag)
                continue;
            std::string strFirst(item.vecPlaceholders[0]->AsString().c_str());
            std::string strSub(spRule->GetFromMap("phSubString")->AsString().c_str());
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a plain char may hold.
            for (char& c : strFirst)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char& c : strSub)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (strFirst.find(strSub) == std::string::npos)
                continue;
        }
        // The first matching rule wins. Item i stops after 4i + 2 rules, so one pass over the 50
        // items visits 5,000 rules.
        action.AddToMap("postMsg", pPost->AsInt());
        action.AddToMap("msgParams", CKtvVariant().CopyFrom(*spRule->GetFromMap("msgParams")));
        return true;
    }
    return false;
}

void NotificationClickable(benchmark::State& state)
{
    const CKtvVariant variables = Parse(RulesText());
    CKtvObject definition;
    definition.SetParameter("serverNotificationsVariables", variables);
    CKtvPokerDBServerNotificationHelperTable helper;
    helper.Inititalize(definition);
    // A reference into variables, which therefore has to live through the whole run.
    const CKtvVariant::VariantVector& vecRules = variables.GetFromMap("serverNotificationsClickActions_lobby")->AsVector();
    const std::vector<SItem> vecItems = Items();
    ktvbench::RunPaired(
        state,
        [&] {
            CKtvVariant action;
            int nClickable = 0;
            for (const SItem& item : vecItems)
                nClickable += helper.IsNotificationClickableWithGetAction(item.nSubject, item.nBody, item.strTag,
                                                                         &item.vecPlaceholders, "lobby", action);
            // The count uses each answer, so the compiler cannot drop the calls.
            benchmark::DoNotOptimize(nClickable);
        },
        [&] {
            CKtvVariant action;
            int nClickable = 0;
            for (const SItem& item : vecItems)
                nClickable += BareClickable(vecRules, item, action);
            benchmark::DoNotOptimize(nClickable);
        });
}

} // namespace

// The fixed iteration count replaces the library's own search for one. The name is repeated in
// main's goal list and has to match it exactly.
BENCHMARK(MissionsOpenStep)->Name("missions_open_step_500x5x10")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(MissionsUpdate)->Name("missions_update_500")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(NotificationClickable)->Name("notification_clickable_200x50")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char** argv)
{
    // Besides reporting the size, this call builds the text before the first benchmark runs.
    std::printf("missions answer %zu bytes\n", MissionsText().size());
    return ktvbench::RunAndReport(argc, argv,
                                  {{"missions_open_step_500x5x10", 3.0},
                                   {"missions_update_500", 0.5},
                                   {"notification_clickable_200x50", 3.0}});
}
