#pragma once
// CKtvHttpsTestServer: a real HTTPS server on loopback for tests, run by https_test_server.py on free ports, with a
// test CA and its certificates made by the openssl command in a private temp folder; Stop (or destruction) ends both.

#include <map>
#include <string>
#include <sys/types.h>

class CKtvHttpsTestServer
{
public:
    CKtvHttpsTestServer() = default;
    ~CKtvHttpsTestServer();
    CKtvHttpsTestServer(CKtvHttpsTestServer const&) = delete;
    CKtvHttpsTestServer& operator=(CKtvHttpsTestServer const&) = delete;

    // Makes the certificates and starts the server; on failure returns false with the reason in strError.
    bool Start(std::string& strError);
    void Stop();

    // https://127.0.0.1:PORT/path on the listener whose certificate (for localhost and 127.0.0.1) the test CA signed.
    std::string Url(std::string const& strPath) const { return UrlOf("good", "127.0.0.1", strPath); }
    // The same listener reached through the name localhost.
    std::string LocalhostUrl(std::string const& strPath) const { return UrlOf("good", "localhost", strPath); }
    // A listener whose certificate the test CA signed for another host name.
    std::string WrongHostUrl(std::string const& strPath) const { return UrlOf("wronghost", "127.0.0.1", strPath); }
    // A listener whose certificate, for the right names, comes from a CA nobody trusts.
    std::string UnknownCaUrl(std::string const& strPath) const { return UrlOf("unknownca", "127.0.0.1", strPath); }
    // The trusted certificate on a listener that speaks TLS 1.2 at most.
    std::string Tls12Url(std::string const& strPath) const { return UrlOf("tls12", "127.0.0.1", strPath); }
    // http://127.0.0.1:PORT/path: the same paths over plain HTTP.
    std::string PlainUrl(std::string const& strPath) const;
    // A port that answers every connection with bytes that are not TLS.
    std::string NotTlsUrl(std::string const& strPath) const { return UrlOf("nottls", "127.0.0.1", strPath); }

    // The test CA's certificate (PEM), to be trusted by the client under test.
    std::string const& CaFile() const { return m_strCaFile; }
    // A private folder that lives as long as the server.
    std::string const& TempDir() const { return m_strTempDir; }

private:
    bool MakeCertificates(std::string& strError);
    bool StartProcess(std::string& strError);
    bool ReadPorts(std::string& strError);
    std::string UrlOf(std::string const& strListener, std::string const& strHost, std::string const& strPath) const;

    std::string m_strTempDir;
    std::string m_strCaFile;
    std::map<std::string, int> m_mapPorts;
    pid_t m_pid = -1;
    int m_fdStdin = -1;
    int m_fdStdout = -1;
};
