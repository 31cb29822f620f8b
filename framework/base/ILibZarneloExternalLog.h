#pragma once
// Where the framework's log lines go: the application implements it and registers it with the boss, which hands
// over one line at a time.

namespace libzarn {

class ILibZarneloExternalLog {
public:
    virtual ~ILibZarneloExternalLog() = default;
    virtual void WriteToLog(const char* pszText) = 0;
};

} // namespace libzarn
