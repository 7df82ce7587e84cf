// End-to-end runs of tidings.exe: a copy of the built program with its own
// tidings.ini in a fresh folder, a local HTTP server for the version file,
// and the test in the user's seat in front of the message box.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>

#include "local_http_server.h"
#include "support/test_tree.h"
#include "tidings/wide_text.h"
#include "tidings_process.h"

namespace {

using namespace std::chrono_literals;

constexpr char kVersionTarget[] = "/tidings/Fendra.ver";
constexpr char kDownloadTarget[] = "/download/fendra.html";
constexpr char kAfterRunTarget[] = "/after-run.html";
// How long the shell's browser may take to ask for an opened page.
constexpr auto kBrowserWait = 20s;
const std::wstring kCaption = L"Fendra - Tidings 0.90";
const std::wstring kNotFoundCaption = L"Tidings 0.90";
const std::wstring kNotFoundText = L"Not able to find version info !   ";

struct Ini {
    std::string verNow = "2.60.0.a";
    std::string verFile = "Fendra";
    std::string urlFile;  // set by the fixture to the local server
    std::string urlDown;
};

// Lets the shell's "open" of a web address reach a program that fetches it
// (Wine hands addresses to the browsers listed here), so that an opened
// download page shows up as a request at the local server. Restored after.
class ShellBrowser {
public:
    ShellBrowser() {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key_, nullptr);
        DWORD size = 0;
        if (RegQueryValueExW(key_, L"Browsers", nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
            saved_.resize(size);
            RegQueryValueExW(key_, L"Browsers", nullptr, &type_, saved_.data(), &size);
        } else {
            type_ = REG_NONE;
        }
        const wchar_t browser[] = L"curl";
        RegSetValueExW(key_, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(browser), sizeof browser);
    }
    ShellBrowser(const ShellBrowser&) = delete;
    ShellBrowser& operator=(const ShellBrowser&) = delete;
    ~ShellBrowser() {
        if (type_ == REG_NONE)
            RegDeleteValueW(key_, L"Browsers");
        else
            RegSetValueExW(key_, L"Browsers", 0, type_, saved_.data(), static_cast<DWORD>(saved_.size()));
        RegCloseKey(key_);
    }

private:
    HKEY key_ = nullptr;
    DWORD type_ = REG_NONE;
    std::vector<BYTE> saved_;
};

class TidingsRun : public ::testing::Test {
protected:
    void SetUp() override { Install(L"app"); }

    // A copy of the program in its own folder below the test tree.
    void Install(const std::wstring& folder) {
        tree_.MakeDir(folder);
        exe_ = tree_.Path(folder + L"\\tidings.exe");
        ini_ = folder + L"\\tidings.ini";
        ASSERT_TRUE(CopyFileW(BuiltTidingsExe().c_str(), exe_.c_str(), FALSE)) << "no built tidings.exe";
    }

    Ini Config() const {
        return Ini{"2.60.0.a", "Fendra", server_.BaseUrl() + "/tidings/", server_.BaseUrl() + kDownloadTarget};
    }

    void WriteIni(const Ini& ini) {
        tree_.WriteFile(ini_, "[Check]\r\nver_now=" + ini.verNow + "\r\nver_file=" + ini.verFile +
                                  "\r\nurl_file=" + ini.urlFile + "\r\nurl_down=" + ini.urlDown + "\r\n");
    }

    void Publish(const std::string& body, int status = 200) { server_.Serve(kVersionTarget, HttpReply{status, body}); }

    // Runs the program, expects one box, presses the button and checks the clean end.
    MessageBoxSeen RunAndAnswer(const std::wstring& arguments, int button,
                                TidingsProcess::Start how = TidingsProcess::Start::Direct) {
        TidingsProcess run(exe_, arguments, how);
        std::optional<MessageBoxSeen> box = run.WaitForBox();
        if (!box) {
            ADD_FAILURE() << "no message box appeared";
            return {};
        }
        run.Press(*box, button);
        std::optional<DWORD> code = run.WaitForExit();
        EXPECT_EQ(code, std::optional<DWORD>(0));
        return *box;
    }

    // Runs the program and expects it to end on its own without showing anything.
    void RunSilently(const std::wstring& arguments, TidingsProcess::Start how = TidingsProcess::Start::Direct) {
        TidingsProcess run(exe_, arguments, how);
        std::optional<DWORD> code = run.WaitForExit();
        EXPECT_EQ(code, std::optional<DWORD>(0));
        EXPECT_FALSE(run.SawWindow()) << "a window appeared";
    }

    LocalHttpServer server_;
    TestTree tree_;
    std::wstring exe_;
    std::wstring ini_;
};

TEST_F(TidingsRun, OffersANewerVersionAndCancelOpensNothing) {
    ShellBrowser browser;
    WriteIni(Config());
    // The answer names another page; only the configured one may ever be opened.
    Publish("ver=2.60.0.b\r\nmsg=Faster previews & more, see " + server_.BaseUrl() +
            "/from-answer\r\nfile=fendra-2.60.0.b.zip\r\n");

    MessageBoxSeen box = RunAndAnswer(L"", IDCANCEL);
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_EQ(box.text, Utf8ToWide("There is NEW VERSION available :   \r\n\r\nremote ver: 2.60.0.b.\r\n\r\n"
                                   "your ver: 2.60.0.a.\r\n\r\nFaster previews & more, see " + server_.BaseUrl() +
                                   "/from-answer\r\n\r\nDownload the new version now ?\r\n\r\nfendra-2.60.0.b.zip"));
    EXPECT_TRUE(box.textShownAsIs);
    EXPECT_TRUE(box.hasOk);
    EXPECT_TRUE(box.hasCancel);
    EXPECT_TRUE(box.topmost);
    EXPECT_EQ(box.icon, BoxIcon::Question);

    EXPECT_EQ(server_.CountOf(kVersionTarget), 1);
    // A page the test opens through the same browser after the run: once it
    // has arrived, a download page opened by the run would have too (the
    // wait is the one the opening twin allows, so a loaded machine cannot
    // make an opened page look unopened).
    server_.Serve(kAfterRunTarget, HttpReply{200, "after the run\n"});
    ShellExecuteW(nullptr, L"open", Utf8ToWide(server_.BaseUrl() + kAfterRunTarget).c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
    ASSERT_TRUE(server_.WaitFor(kAfterRunTarget, kBrowserWait)) << "the browser did not open the page after the run";
    EXPECT_EQ(server_.CountOf(kDownloadTarget), 0);
    EXPECT_EQ(server_.CountOf("/from-answer"), 0);
}

TEST_F(TidingsRun, SilentCheckStillOffersAndOkOpensTheConfiguredPage) {
    ShellBrowser browser;
    WriteIni(Config());
    server_.Serve(kDownloadTarget, HttpReply{200, "download page\n"});
    Publish("ver=2.61\r\nmsg=" + server_.BaseUrl() + "/from-answer\r\nfile=fendra-2.61.zip\r\n");

    MessageBoxSeen box = RunAndAnswer(L"/@", IDOK);
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_TRUE(box.hasCancel);
    EXPECT_TRUE(server_.WaitFor(kDownloadTarget, kBrowserWait)) << "the download page was not opened";
    EXPECT_EQ(server_.CountOf("/from-answer"), 0);
}

TEST_F(TidingsRun, SameVersionSilentShowsNothing) {
    WriteIni(Config());
    Publish("ver=2.60.0.a\r\n");
    RunSilently(L"/@");
    EXPECT_EQ(server_.CountOf(kVersionTarget), 1);
}

TEST_F(TidingsRun, SameOrOlderVersionWithoutArgumentSaysNoUpdateIsNeeded) {
    WriteIni(Config());
    // Blanks, a final line without a line end, and a version that only looks larger as a number.
    Publish("file=x\r\nver=  2.100  ");
    MessageBoxSeen box = RunAndAnswer(L"", IDOK);
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_EQ(box.text, L"You do not need to update !     \r\n\r\nremote ver: 2.100.\r\n\r\nyour ver: 2.60.0.a.");
    EXPECT_TRUE(box.hasOk);
    EXPECT_FALSE(box.hasCancel);
    EXPECT_TRUE(box.topmost);
    EXPECT_EQ(box.icon, BoxIcon::Question);
}

TEST_F(TidingsRun, NoVersionInfoIsReportedOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool writeIni;
        std::string verNow;
        bool folderWithoutSlash;
        bool serverDown;
        int status;
        std::string body;
        bool alsoSilent;
    };
    const std::string beyondTheBound = std::string(70 * 1024, '#') + "\r\nver=9.99\r\n";
    // Cut at the bound it would read "ver=2", older than the installed version.
    const std::string acrossTheBound = std::string(64 * 1024 - 6, '#') + "\rver=2.61.0.a\r\n";
    const Case cases[] = {
        {"server down", true, "2.60.0.a", false, true, 200, "", true},
        {"no configuration file", false, "", false, false, 200, "ver=9.99\r\n", true},
        {"empty installed version", true, "   ", false, false, 200, "ver=9.99\r\n", false},
        {"error page holding a version", true, "2.60.0.a", false, false, 404, "ver=9.99\r\n", false},
        {"answer without a ver entry", true, "2.60.0.a", false, false, 200, "<html>Moved</html>", false},
        {"version only beyond the bound", true, "2.60.0.a", false, false, 200, beyondTheBound, false},
        {"version across the bound", true, "2.60.0.a", false, false, 200, acrossTheBound, false},
        {"url_file without a final slash", true, "2.60.0.a", true, false, 200, "ver=9.99\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(tree_.Path(ini_).c_str());
        Ini ini = Config();
        ini.verNow = c.verNow;
        if (c.folderWithoutSlash) ini.urlFile.pop_back();
        if (c.serverDown) ini.urlFile = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/tidings/";
        if (c.writeIni) WriteIni(ini);
        Publish(c.body, c.status);

        MessageBoxSeen box = RunAndAnswer(L"", IDOK);
        EXPECT_EQ(box.caption, kNotFoundCaption);
        EXPECT_EQ(box.text, kNotFoundText);
        EXPECT_TRUE(box.hasOk);
        EXPECT_FALSE(box.hasCancel);
        EXPECT_TRUE(box.topmost);
        EXPECT_EQ(box.icon, BoxIcon::Warning);
        if (c.alsoSilent) RunSilently(L"/@");
    }
    // Only the run with a configuration but an address running folder and name together asked for this.
    EXPECT_EQ(server_.CountOf("/tidingsFendra.ver"), 1);
}

TEST_F(TidingsRun, StartedThroughTheShellAsFendraStartsIt) {
    WriteIni(Config());
    Publish("ver=2.60.0.a\r\n");
    // On close, with "/@": nothing to say.
    RunSilently(L"/@", TidingsProcess::Start::ThroughShell);
    EXPECT_EQ(server_.CountOf(kVersionTarget), 1);
    // From the "now" link, without an argument: always an answer.
    MessageBoxSeen box = RunAndAnswer(L"", IDOK, TidingsProcess::Start::ThroughShell);
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_FALSE(box.hasCancel);
    EXPECT_EQ(server_.CountOf(kVersionTarget), 2);
}

TEST_F(TidingsRun, FindsItsConfigurationInAFolderWithAnyName) {
    Install(L"Pr\u00fcfung \u2713 \u68c0\u67e5");
    WriteIni(Config());
    Publish("ver=2.60.0.a\r\n");
    RunSilently(L"/@");
    EXPECT_EQ(server_.CountOf(kVersionTarget), 1);
}

}  // namespace
