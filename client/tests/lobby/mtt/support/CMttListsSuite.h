#pragma once
// A fixture for the tournament lobby's lists: the framework up, a headless stage standing for the lobby view's
// (its owner stand-in records whether the tournament ended), the server time fixed, the formatter, the texts the
// rows read, the real tournaments table fed as "trnupdate" feeds it, and row layouts of the tests' own whose
// children are listed in the order of the lists' paths.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/mtt/ITalvekLobbyMttSpecificListOwner.h"
#include "client/tests/lobby/gamesSelector/pages/mttGames/schedule/support/CScheduleTestBench.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace ktvclienttest {

class CRecordingListOwner : public ITalvekLobbyMttSpecificListOwner {
public:
    libzarn::IStage* GetListOwnerStage() override { return pStage; }
    bool IsListOwnerTournamentEnded() override { return bEnded; }

    libzarn::IStage* pStage = nullptr;
    bool bEnded = false;
};

class CMttListsSuite : public ktvpokertest::CFrameworkSuite {
protected:
    static constexpr int64_t NOON = 1767268800; // 2026-01-01 12:00:00 UTC
    static constexpr uint32_t COLOR_DEFAULT = 0xFF000001;
    static constexpr uint32_t COLOR_SELECTED = 0xFF000002;
    static constexpr uint32_t COLOR_FINISHED = 0xFF000003;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOON);
        m_spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        ASSERT_TRUE(Localizer()->LoadBuffer(TEXTS, "en_US", true));
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_owner.pStage = m_upHarness->Stage();
    }
    void TearDown() override
    {
        m_owner.pStage = nullptr;
        m_upHarness.reset();
        Localizer()->LoadBuffer("{}", "en_US", true);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    static libzarn::CLangLocalizer* Localizer()
    {
        return libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    }

    // A row layout: a group whose children follow the keys, text fields for "text…", images for "image…", buttons
    // for "button…" and framelayouts for the rest; the paths name each child by its index.
    static std::string Row(const char* const* ppKeys, size_t nKeys, const std::string& strButtonId = "")
    {
        std::string strChildren;
        for (size_t n = 0; n < nKeys; ++n) {
            const std::string strKey = ppKeys[n];
            std::string strType = "framelayout";
            std::string strMore;
            if (strKey.rfind("text", 0) == 0)
                strType = "text";
            else if (strKey.rfind("image", 0) == 0)
                strType = "image";
            else if (strKey.rfind("button", 0) == 0) {
                strType = "button";
                strMore = R"(, "id": ")" + strButtonId + "\"";
            }
            strChildren += std::string(n ? ", " : "") + R"({"type": ")" + strType + "\"" + strMore + "}";
        }
        return R"({"type": "group", "children": [)" + strChildren + "]}";
    }
    static std::string Paths(const char* const* ppKeys, size_t nKeys)
    {
        std::string strPaths;
        for (size_t n = 0; n < nKeys; ++n)
            strPaths += std::string(n ? ", " : "") + "\"" + ppKeys[n] + "\": \"" + std::to_string(n) + "\"";
        return "{" + strPaths + "}";
    }
    // Definitions of a list under the prefix: its landscape row, the colours, optionally the empty row and the
    // portrait row.
    CKtvObject& Definitions(const std::string& strPrefix, const char* const* ppKeys, size_t nKeys, bool bEmptyRow,
                            bool bPortrait = false, const std::string& strButtonId = "")
    {
        const std::string strPaths = Paths(ppKeys, nKeys);
        std::string strText = "{\"" + strPrefix + R"(Config": {"childrenPatterns": {"portrait": )" + strPaths +
                              R"(, "landscape": )" + strPaths + R"(},
            "colors": {"itemDefault": 4278190081, "itemSelected": 4278190082, "itemFinishedPlayer": 4278190083}},
            ")" + strPrefix + "ItemLandscape\": " + Row(ppKeys, nKeys, strButtonId);
        if (bEmptyRow)
            strText += ", \"" + strPrefix + R"(EmptyItemLandscape": {"type": "quad"})";
        if (bPortrait)
            strText += ", \"" + strPrefix + "ItemPortrait\": " + Row(ppKeys, nKeys, strButtonId);
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strText + "}");
        return m_definitions;
    }

    // The record the table holds for the tournament, as the view copies it.
    CKtvVariant Record(uint64_t nId)
    {
        CKtvVariant record;
        m_db.Tables().m_tournaments.GetTournamentData(nId, record);
        return record;
    }
    // A "trnupdate" of the tournament: its rules (text of more keys) and then its players list.
    void Push(uint64_t nId, const std::string& strMore, const std::string& strPlayers = "")
    {
        m_db.Push(nId, "Tour" + std::to_string(nId), strMore);
        if (!strPlayers.empty())
            m_db.Tables().m_tournaments.Update(
                ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"trid": )" + std::to_string(nId) +
                                                                  R"(, "players": )" + strPlayers + "}"),
                "players", 0);
    }

    // A child's text, "-" when hidden.
    static std::string Shown(const std::shared_ptr<libzarn::IDisplayObject>& spRow, size_t nChild)
    {
        std::shared_ptr<libzarn::IDisplayObject> spChild = spRow ? spRow->GetChildAt(static_cast<int>(nChild)) : nullptr;
        if (!spChild)
            return "?";
        if (!spChild->GetVisible())
            return "-";
        libzarn::ITextField* pText = ktvpokerlib::viewlookups::AsText(spChild.get());
        return pText ? std::string(pText->GetText().c_str()) : "+";
    }
    static uint32_t ColorOf(const std::shared_ptr<libzarn::IDisplayObject>& spRow, size_t nChild)
    {
        std::shared_ptr<libzarn::IDisplayObject> spChild = spRow ? spRow->GetChildAt(static_cast<int>(nChild)) : nullptr;
        return spChild ? spChild->GetColor().m_uARGB : 0;
    }
    std::string Credits(int64_t llAmount, int nKind)
    {
        return m_spFormatter->FormatCredits(llAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind)).c_str();
    }
    std::string Euro(int64_t llAmount, int nKind)
    {
        return m_spFormatter->FormatEuro(llAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind)).c_str();
    }

    static constexpr const char* TEXTS = R"({
        "scheduleNew": {"starts": "Starts", "startsIn": "Starts in", "ranFor": "Ran for", "runningFor": "Running for",
            "lateRegEnds": "Late reg ends", "regStarts": "Reg opens", "regStartsIn": "Reg opens in"},
        "units": {"h": "h", "m": "m", "s": "s"},
        "common": {"text": {"notAvailableAbbrev": "n/a",
            "monthAbbrev": {"month1": "Jan", "month2": "Feb", "month3": "Mar", "month4": "Apr", "month5": "May",
                "month6": "Jun", "month7": "Jul", "month8": "Aug", "month9": "Sep", "month10": "Oct",
                "month11": "Nov", "month12": "Dec"}}}})";

    CScheduleTestDatabase m_db;
    CRecordingListOwner m_owner;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            ktvpokertest::Json(R"({"euro": {"default": {"currency": "EUR{amount}"}}})"));
    CKtvObject m_definitions;
};

} // namespace ktvclienttest
