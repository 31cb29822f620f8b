// The table chat service as the poker manager makes it: created with the configuration services when its block
// names a usable definition file (and left out without one), started at login and stopped when the connection goes.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/chat/support/CChatServiceFixture.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Manager = CTalvekPokerManager;
using Chat = ktvpokerlib::IKtvPokerTableChatService;

// Initialises the poker manager in scratch folders, with or without a chat block among its
// services, and looks the chat service up by its interface id. The definition file is on disk
// before the manager creates its configuration services. Login and disconnect messages then go
// straight into the manager's callback, so their effect can be checked as soon as the call
// returns. The manager is destroyed before the folders it was given are removed.
class TableChatServiceFactoryTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        CTalvekServiceFactories::RegisterBuiltServices();
    }
    void TearDown() override
    {
        Manager::Destroy();
        m_upFolders.reset();
    }
    // Initialises the manager with a chat block naming a definition file written from the standard catalogue.
    void Initialize(bool bWithChat)
    {
        const std::string strBase = m_upFolders->Root() + "/tableChatDefinition";
        const std::vector<unsigned char> vecBytes =
            ktvpokertest::DefinitionBytes(ktvpokertest::Json(ktvpokertest::StandardDefinition()));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the manager reads it.
        std::ofstream(strBase + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
        CKtvVariant services;
        services.AddToMap("pokerTablesManager", ktvpokertest::Json("{}"));
        if (bWithChat) {
            CKtvVariant chat;
            // The block carries the path without its extension, while the bytes were written to
            // the same path with ".bin" added.
            chat.AddToMap("defFilename", TKtvString<char>(strBase));
            services.AddToMap("pokerTableChatService", chat);
        }
        CKtvObject definition;
        definition.SetParameter("appServices", services);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
        Manager::GetInstance()->CreateConfigurationServices();
    }
    static Chat* Query()
    {
        void* p = nullptr;
        // The void pointer is cast straight to Chat, so the row must have stored its pointer as
        // exactly that interface.
        return Manager::GetInstance()->QueryService(Chat::IID, &p) ? static_cast<Chat*>(p) : nullptr;
    }

    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

TEST_F(TableChatServiceFactoryTest, TheServiceIsMadeFromItsBlockAndRunsWhileLoggedIn)
{
    Initialize(true);
    Chat* pChat = Query();
    ASSERT_NE(pChat, nullptr);
    EXPECT_EQ(pChat->GetAllAssetsGroupsList().size(), 4u);
    EXPECT_FALSE(pChat->IsFeatureAvailable()) << "not started before login";
    Manager::GetInstance()->OnWindowMessageCallback(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN,
                                                    CKtvVariant());
    EXPECT_TRUE(pChat->IsFeatureAvailable());
    Manager::GetInstance()->OnWindowMessageCallback(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED,
                                                    CKtvVariant());
    EXPECT_FALSE(pChat->IsFeatureAvailable());
}

TEST_F(TableChatServiceFactoryTest, WithoutItsBlockThereIsNoService)
{
    Initialize(false);
    EXPECT_EQ(Query(), nullptr);
}

} // namespace
