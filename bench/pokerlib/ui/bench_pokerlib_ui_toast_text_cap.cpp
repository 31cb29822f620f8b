// A system notification with a huge subject and body: the record a server sends, with both texts of 1, 10 and
// 100 MiB, added to the toasts' queue and shown at once (the window is hidden) in word-wrapped fields on a
// Debian-shipped face, each size's time printed as a growth per x10 against the goal of 11x (a toast keeps at most
// 4,096 code points of each text, so past the cap only the texts' prefix scan grows), beside the bare baseline:
// the same toast with texts of exactly the cap.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "bench/PairedRatio.h"
#include "bench/support/BenchGrowth.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsTestDatabase.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"

namespace {

using ktvpokerlib::CKtvPokerSystemNotificationsPopup;

constexpr size_t kCapCodePoints = 4096;

const char* const RULES = R"({"serverNotificationsFilterActive": false})";

// Words and blanks of n bytes, the first letter given (so that two texts of a size differ).
TKtvString<char> Words(size_t nBytes, char cFirst)
{
    static const std::string kWords = "your seat at the final table of the sunday million is waiting ";
    TKtvString<char> str;
    str.reserve(nBytes);
    while (str.size() + kWords.size() <= nBytes)
        str += kWords;
    str.append(kWords, 0, nBytes - str.size());
    str[0] = cFirst;
    return str;
}

// The record as the server's message handler hands it on: a map with the subject and body as texts.
CKtvVariant Record(size_t nBytes, char cFirst)
{
    const TKtvString<char> strText = Words(nBytes, cFirst);
    CKtvVariant record;
    record.AddToMap("clientFlashNotificationId", CKtvVariant(7));
    record.AddToMap("textSubject", CKtvVariant(strText));
    record.AddToMap("textBody", CKtvVariant(strText));
    return record;
}

const libzarn::ITextField* TextOf(libzarn::CStage& stage, const char* pszId)
{
    libzarn::IDisplayObject* pObject = stage.GetDisplayObject(std::string(pszId));
    return pObject ? static_cast<const libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

// A toast popup on a hidden stage of its own.
class CToast {
public:
    explicit CToast(const char* pszId) : m_strId(pszId)
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        const std::string strDefinition = R"({"type": "group", "id": ")" + m_strId +
                                          R"(", "tag": {"layout_marginTop": -0.25}, "children": [
            {"type": "text", "id": ")" + m_strId + R"(TextSubject", "font": "dejavu", "font_size": 16, "width": 400,
             "height": 24},
            {"type": "text", "id": ")" + m_strId + R"(TextBody", "font": "dejavu", "font_size": 13, "wordwrap": true,
             "width": 400, "height": 60}]})";
        m_spStage->AddChild(pBoss->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                                ktvpokertest::Json(strDefinition.c_str())),
                            true);
        CKtvObject definitions;
        definitions.SetParameter("bench", CKtvVariant(1));
        m_bReady = m_spPopup->Create(m_spStage->GetDisplayObjectPtr(m_strId), &definitions);
        m_pContainer = m_spStage->GetDisplayObject(m_strId);
    }
    ~CToast() { m_spPopup.reset(); }
    bool Ready() const { return m_bReady; }
    // Adds the record and shows it, as the queue's wake-up does.
    void Show(const CKtvVariant& record)
    {
        m_spPopup->AddNotification(record);
        m_spPopup->OnMessage(m_pContainer, CKtvPokerSystemNotificationsPopup::ZRM_INTERNAL_QUEUE_CHANGED, CKtvVariant());
    }
    void Clear()
    {
        m_spPopup->ClearAll();
        m_window.ClearMessages();
    }
    // The characters the body field was given.
    size_t BodyChars()
    {
        const libzarn::ITextField* pBody = TextOf(*m_spStage, (m_strId + "TextBody").c_str());
        return pBody ? pBody->GetText().size() : 0;
    }
    bool Visible() const { return m_spPopup->GetVisible(); }

private:
    std::string m_strId;
    ktvtest::CRecordingWindow m_window{libzarn::TSize<int>(640, 360)};
    std::shared_ptr<libzarn::CStage> m_spStage = std::make_shared<libzarn::CStage>(&m_window);
    std::shared_ptr<CKtvPokerSystemNotificationsPopup> m_spPopup = std::make_shared<CKtvPokerSystemNotificationsPopup>();
    libzarn::IDisplayObject* m_pContainer = nullptr;
    bool m_bReady = false;
};

// Each turn shows the other of two records of the size, and the bare toast the other of two of the cap.
void HugeToast(benchmark::State& state)
{
    const size_t nBytes = static_cast<size_t>(state.range(0)) * 1024;
    ktvpokertest::CScopedNotificationsDatabase database(RULES);
    const CKtvVariant records[2] = {Record(nBytes, 'Y'), Record(nBytes, 'M')};
    const CKtvVariant capped[2] = {Record(kCapCodePoints, 'Y'), Record(kCapCodePoints, 'M')};
    CToast toast("benchToast");
    CToast bare("benchBareToast");
    if (!toast.Ready() || !bare.Ready()) {
        state.SkipWithError("a popup was not created");
        return;
    }
    size_t nTurn = 0, nBareTurn = 0;
    ktvbench::RunPaired(
        state, [&] { toast.Show(records[nTurn++ % 2]); }, [&] { bare.Show(capped[nBareTurn++ % 2]); },
        [&] {
            toast.Clear();
            bare.Clear();
        });
    toast.Show(records[0]);
    bare.Show(capped[0]);
    if (!toast.Visible() || !bare.Visible())
        state.SkipWithError("a toast was not shown");
    else if (toast.BodyChars() != kCapCodePoints || bare.BodyChars() != kCapCodePoints)
        state.SkipWithError("a toast's body was not the cap's length");
}

} // namespace

int main(int argc, char** argv)
{
    // Shared pointers count atomically from the start, as in the client.
    std::thread([] {}).join();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    const std::shared_ptr<libzarn::CTTFont> spFont = libzarn::CTTFont::Create(KTV_DEJAVU_FONT_DIR "/DejaVuSans.ttf");
    libzarn::CTextField::SetFontResolver(
        [spFont](const TKtvString<char>&) -> std::shared_ptr<libzarn::ITTFont> { return spFont; });
    benchmark::RegisterBenchmark("toast_text_cap/huge_texts", HugeToast)
        ->Arg(1024)
        ->Arg(10 * 1024)
        ->Arg(100 * 1024)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const int nResult = ktvbench::RunAndReportGrowth(argc, argv, 11.0);
    libzarn::CTextField::SetFontResolver({});
    return nResult;
}
