#pragma once
// The lobby game module made by the modules manager on the headless framework's root window and loaded with the
// bundle's own definition, a tables manager that answers nothing, logged in and out on request, and taken down.

#include <filesystem>
#include <functional>
#include <memory>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/lobby/support/CRecordingTablesManager.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

namespace ktvbench {

class CBenchLobbyModule {
public:
    // fnMake makes the module's object (a subclass of the lobby, for example); the lobby waits for its login.
    explicit CBenchLobbyModule(std::function<std::shared_ptr<CTalvekLobby>()> fnMake);
    ~CBenchLobbyModule();
    CBenchLobbyModule(const CBenchLobbyModule&) = delete;
    CBenchLobbyModule& operator=(const CBenchLobbyModule&) = delete;

    // The login message and a disconnection of reason 0 (the login view back), each handled on return.
    void LogIn();
    void LogOut();
    // Every message posted to the root window before has been handled.
    void Drain();

    // The lobby benchmarks' process set-up around fnRun: user folders of their own under the temporary folder, the
    // bundle as the main bundle and working folder, the application object, the headless framework and the
    // bundle's language; fnRun's result, or 1 when the set-up fails or fnRun throws (its message printed).
    static int RunInBundle(const std::filesystem::path& bundle, const std::function<int()>& fnRun);

    std::shared_ptr<CTalvekLobby> spLobby;

private:
    ktvclienttest::CRecordingTablesManager m_tables;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    long long m_llLobby = 0;
};

} // namespace ktvbench
