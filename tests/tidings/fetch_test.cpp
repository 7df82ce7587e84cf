#include "tidings/fetch.h"

#include <gtest/gtest.h>

#include <chrono>

#include "local_http_server.h"
#include "system/unique_handle.h"
#include "tidings/wide_text.h"

namespace {

using namespace std::chrono_literals;

// The target needs its leading slash, since BaseUrl ends with the port number.
std::wstring Address(const LocalHttpServer& server, const std::string& target) {
    return Utf8ToWide(server.BaseUrl() + target);
}

TEST(Fetch, ReadsTheBodyPieceByPieceWithinTheBound) {
    std::string zeroInFirstPiece = std::string(60, 'a') + std::string("\0zz", 3) + "b" + "ccc";
    struct Case {
        const char* name;
        std::string body;
        std::size_t maxBytes;
        std::string expected;
    } cases[] = {
        {"plain text", "ver=2.61\r\nmsg=hello\r\n", 64 * 1024, "ver=2.61\r\nmsg=hello\r\n"},
        {"empty answer", "", 64 * 1024, ""},
        // A zero byte ends its own 64-byte piece only; the next piece counts again.
        {"zero byte inside a piece", zeroInFirstPiece, 64 * 1024, std::string(60, 'a') + "ccc"},
        {"as long as the bound", std::string(64 * 1024, 'x'), 64 * 1024, std::string(64 * 1024, 'x')},
    };
    LocalHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/v.ver", HttpReply{200, c.body});
        FetchLimits limits;
        limits.maxBytes = c.maxBytes;
        std::optional<std::string> body = FetchText(Address(server, "/v.ver"), limits);
        ASSERT_TRUE(body.has_value());
        EXPECT_EQ(*body, c.expected);
    }
}

// What the bound would cut could read as another version ("ver=2.6" of
// "ver=2.61"): a longer answer is no version file at all, whether its length
// is announced or not.
TEST(Fetch, AnAnswerLongerThanTheBoundIsNoAnswer) {
    LocalHttpServer server;
    struct Case {
        const char* name;
        std::string body;
        std::size_t maxBytes;
        bool announced;
    } cases[] = {
        {"one byte more", std::string(64 * 1024 + 1, 'x'), 64 * 1024, true},
        {"one byte more, length not announced", std::string(64 * 1024 + 1, 'x'), 64 * 1024, false},
        {"bound inside a piece", "0123456789", 5, false},
        {"version across the bound", std::string(64 * 1024 - 6, '#') + "\rver=2.61.0.a\r\n", 64 * 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReply reply{200, c.body};
        reply.announceLength = c.announced;
        server.Serve("/v.ver", reply);
        FetchLimits limits;
        limits.maxBytes = c.maxBytes;
        EXPECT_FALSE(FetchText(Address(server, "/v.ver"), limits).has_value());
    }
}

TEST(Fetch, AnythingButAnOkAnswerIsNoAnswer) {
    LocalHttpServer server;
    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        // An error page that happens to look like a version file is still an error page.
        server.Serve("/v.ver", HttpReply{status, "ver=9.99\r\n"});
        EXPECT_FALSE(FetchText(Address(server, "/v.ver")).has_value());
    }
    // No reply was set for this target, so the server's own 404 is what comes back.
    EXPECT_FALSE(FetchText(Address(server, "/missing.ver")).has_value());
    EXPECT_FALSE(FetchText(L"not an address").has_value());
}

TEST(Fetch, AnAnswerCutShortIsNoAnswer) {
    // "ver=2.6" of "ver=2.61.0.a" would pass for an older version.
    LocalHttpServer server;
    HttpReply cut{200, "ver=2.6"};
    // The header announces 100 bytes but only 7 follow before the server ends its side, so the
    // client can tell that 93 are missing.
    cut.declaredLength = 100;
    server.Serve("/v.ver", cut);
    EXPECT_FALSE(FetchText(Address(server, "/v.ver")).has_value());
}

TEST(Fetch, FollowsARedirectOfTheServer) {
    // A moved version file keeps working for installed copies.
    LocalHttpServer server;
    // The extra header text goes into the answer unchanged, so it must carry its own line ending.
    server.Serve("/old/Fendra.ver", HttpReply{301, "", "Location: " + server.BaseUrl() + "/new/Fendra.ver\r\n"});
    server.Serve("/new/Fendra.ver", HttpReply{200, "ver=2.61\r\n"});
    EXPECT_EQ(FetchText(Address(server, "/old/Fendra.ver")), "ver=2.61\r\n");
    // Shows that the second address was really requested, and only once.
    EXPECT_EQ(server.CountOf("/new/Fendra.ver"), 1);
}

TEST(Fetch, AServerThatIsDownFailsAtOnce) {
    FetchLimits patient;
    // Set far above the 20 seconds allowed below, so that a fetch that waited for the connect
    // timeout could not pass.
    patient.connectTimeoutMs = 60000;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FetchText(Utf8ToWide("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/v.ver"), patient)
                     .has_value());
    // Refused, not timed out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

TEST(Fetch, AServerThatNeverAnswersEndsWithTheTimeout) {
    LocalHttpServer server;
    // With answer set to false the server reads the request and keeps the connection open without
    // a word, so only the receive timeout can end the fetch.
    server.Serve("/v.ver", HttpReply{200, "", "", false});
    FetchLimits quick;
    quick.connectTimeoutMs = 2000;
    quick.receiveTimeoutMs = 2000;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FetchText(Address(server, "/v.ver"), quick).has_value());
    // The margin over the 2 second limits keeps a slow machine from failing the test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    // The request did arrive, so the fetch failed while waiting for the answer and not while
    // connecting; it was also not sent again.
    EXPECT_EQ(server.CountOf("/v.ver"), 1);
}

// Each read and the wait for the answer have their own timeouts; the whole
// fetch has one more, which a server that trickles its answer (every byte
// within the read timeout) or a read that waits out a long timeout cannot
// stretch.
TEST(Fetch, TheWholeFetchEndsAtItsDeadline) {
    LocalHttpServer trickling;
    HttpReply slow{200, "ver=2.61\r\n" + std::string(400, '#') + "\r\n"};
    slow.pause = 50ms;  // 20 s for the whole body
    trickling.Serve("/v.ver", slow);
    LocalHttpServer silent;
    silent.Serve("/v.ver", HttpReply{200, "", "", false});
    for (const LocalHttpServer* server : {&trickling, &silent}) {
        SCOPED_TRACE(server == &silent ? "never answers" : "trickles");
        FetchLimits limits;
        limits.connectTimeoutMs = 60000;
        limits.receiveTimeoutMs = 60000;
        limits.totalTimeoutMs = 3000;
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(FetchText(Address(*server, "/v.ver"), limits).has_value());
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_EQ(server->CountOf("/v.ver"), 1);
    }
}

TEST(Fetch, NamesItselfAndAlwaysAsksTheServer) {
    LocalHttpServer server;
    // The server invites caching; every check must still reach it.
    server.Serve("/v.ver", HttpReply{200, "ver=2.61\r\n",
                                     "Cache-Control: public, max-age=86400\r\n"
                                     "Last-Modified: Mon, 01 Jan 2024 00:00:00 GMT\r\n"});
    ASSERT_EQ(FetchText(Address(server, "/v.ver")), "ver=2.61\r\n");
    // A fetch answered from a cache would still return 2.61 after this change.
    server.Serve("/v.ver", HttpReply{200, "ver=2.62\r\n"});
    EXPECT_EQ(FetchText(Address(server, "/v.ver")), "ver=2.62\r\n");
    std::vector<HttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const HttpRequest& r : requests) {
        EXPECT_EQ(r.method, "GET");
        // The line break in front ties the match to the start of a header line, and the one behind
        // it to the complete value.
        EXPECT_NE(r.head.find("\r\nUser-Agent: Tidings\r\n"), std::string::npos) << r.head;
        EXPECT_NE(r.head.find("no-cache"), std::string::npos) << r.head;
        // The Last-Modified date sent above is what a cache would use for a conditional request,
        // which would show up as this header.
        EXPECT_EQ(r.head.find("If-Modified-Since"), std::string::npos) << r.head;
    }
}

// The system's proxy settings are those of Internet Settings in the user's
// registry; the test points them at a second local server for one fetch.
class ProxySettings {
public:
    // Both old values are read before either is overwritten, since the destructor can only put
    // back what was saved here.
    explicit ProxySettings(const std::wstring& server) {
        RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        savedEnable_ = Read(L"ProxyEnable", &hadEnable_);
        savedServer_ = Read(L"ProxyServer", &hadServer_);
        DWORD one = 1;
        RegSetValueExW(key_, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        // The size is in bytes and includes the terminating null: a 15-character address takes (15
        // + 1) * 2 = 32.
        RegSetValueExW(key_, L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                       static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
    }
    // A copy would restore the values and close the same key a second time.
    ProxySettings(const ProxySettings&) = delete;
    ProxySettings& operator=(const ProxySettings&) = delete;
    ~ProxySettings() {
        Restore(L"ProxyEnable", hadEnable_, savedEnable_);
        Restore(L"ProxyServer", hadServer_, savedServer_);
        RegCloseKey(key_);
    }

private:
    static constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

    // Asks first for type and size, then for the data. A value that does not exist leaves the type
    // at REG_NONE, which Restore takes as the sign that there was nothing to keep.
    std::vector<BYTE> Read(const wchar_t* name, DWORD* type) {
        DWORD size = 0;
        *type = REG_NONE;
        if (RegQueryValueExW(key_, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return {};
        std::vector<BYTE> data(size);
        RegQueryValueExW(key_, name, nullptr, type, data.data(), &size);
        return data;
    }
    // Deletes a value that was absent before instead of leaving an empty one. Others go back with
    // their own type and raw bytes, so no conversion can alter them.
    void Restore(const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
        if (type == REG_NONE)
            RegDeleteValueW(key_, name);
        else
            RegSetValueExW(key_, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    }

    HKEY key_ = nullptr;
    // Holds the registry type of the saved value, not a yes or no; REG_NONE means it was absent.
    DWORD hadEnable_ = REG_NONE;
    DWORD hadServer_ = REG_NONE;
    std::vector<BYTE> savedEnable_;
    std::vector<BYTE> savedServer_;
};

TEST(Fetch, GoesThroughTheSystemProxy) {
    LocalHttpServer proxy;
    // Nothing listens at the address itself: only the proxy can answer.
    std::string address = "http://127.0.0.2:" + std::to_string(UnusedLoopbackPort()) + "/tidings/Fendra.ver";
    // A client sends a proxy the whole address in the request line, so the reply is stored under
    // the address and not under a path.
    proxy.Serve(address, HttpReply{200, "ver=2.61\r\n"});
    {
        // The settings must outlive the fetch, and the block puts the old ones back before the
        // count is checked.
        ProxySettings settings(L"127.0.0.1:" + std::to_wstring(proxy.Port()));
        EXPECT_EQ(FetchText(Utf8ToWide(address)), "ver=2.61\r\n");
    }
    EXPECT_EQ(proxy.CountOf(address), 1);
}

}  // namespace
