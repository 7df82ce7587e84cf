/*
 * Checks how a path is judged as a network location and what the user gets to see meanwhile.
 * ScriptedHost stands in for the user interface: it supplies scripted answers and records prompts
 * and wait texts. A local path returns at once; a path on this computer brings a question first;
 * then comes a wait text, the test itself, and a message only if the location is not reachable.
 * The result and breakFlag have to be read together, as a cancelled question also gives
 * Unreachable.
 */
#include "system/network_location.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/scripted_host.h"
#include "system/special_folders.h"

TEST(NetworkLocation, ShareIsTheTextBeforeTheFourthBackslash) {
    struct Case {
        const wchar_t* path;
        const wchar_t* share;
    } cases[] = {
        {L"\\\\server\\share\\dir", L"\\\\server\\share"},
        {L"\\\\server\\share\\dir\\", L"\\\\server\\share"},
        {L"\\\\server\\share", L"\\\\server\\share"},
        {L"\\\\server", L""},
        {L"\\\\", L""},
    };
    // In "\\server\share\dir" the fourth backslash stands before "dir", so the share is
    // "\\server\share". With just three backslashes the whole text is the share; with fewer there
    // is no share and the result is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ShareOfUncPath(c.path), c.share);
    }
}

TEST(NetworkLocation, LocalPathsAreNotNetworkAndShowNothing) {
    // Only two leading backslashes make a network path here, so a single one is local. T: counts
    // as local by its form alone, whatever the drive is connected to.
    for (const wchar_t* path : {L"C:\\Windows", L"T:\\", L"relative", L"\\single", L""}) {
        SCOPED_TRACE(path);
        ScriptedHost host;
        bool breakFlag = false;
        EXPECT_EQ(TestNetworkLocation(path, host, breakFlag), NotNetwork);
        EXPECT_TRUE(host.prompts.empty());
        EXPECT_TRUE(host.waitTexts.empty());
        EXPECT_FALSE(breakFlag);
    }
}

TEST(NetworkLocation, AMissingServerIsUnreachableAndSaysSoPromptly) {
    struct Case {
        const wchar_t* path;
        const wchar_t* message;
    } cases[] = {
        {L"\\\\nosuchserver-fendra\\share\\x", L"LAN location not ready or denied: \\\\nosuchserver-fendra\\share"},
        {L"\\\\nosuchserver-fendra", L"LAN location not ready or denied: "},  // a server alone names no share
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ScriptedHost host;
        host.messagesExpected = true;
        bool breakFlag = false;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(TestNetworkLocation(c.path, host, breakFlag, 5000), Unreachable);
        // Leaves room above the 5000 passed to the call but still fails if the test waits for the
        // system's own, possibly much longer, network timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12));
        EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Info), std::vector<std::wstring>{c.message});
        // The wait text shows the path as given, whereas the message shows only its share, which
        // is why the second case ends in a blank after the colon.
        EXPECT_EQ(host.waitTexts, std::vector<std::wstring>{std::wstring(L"WAIT..test LAN location: ") + c.path});
        // waitOpen must be back at 0 although a wait text was shown, on the failing path as well
        // as on the successful one.
        EXPECT_EQ(host.waitOpen, 0);
        EXPECT_FALSE(breakFlag);
    }
}

// "\\.\C:\..." begins with two backslashes and can be reached on any machine,
// so it stands in for a folder on a share that answers.
TEST(NetworkLocation, AnExistingFolderIsReachableWithoutAMessage) {
    ScriptedHost host;
    bool breakFlag = false;
    EXPECT_EQ(TestNetworkLocation(L"\\\\.\\C:\\windows", host, breakFlag), Reachable);
    EXPECT_TRUE(host.prompts.empty());
    // The wait text appears even when the folder answers, as it comes before the outcome is known;
    // only the message is left out.
    EXPECT_EQ(host.waitTexts.size(), 1u);
    EXPECT_EQ(host.waitOpen, 0);
}

TEST(NetworkLocation, ThisComputerIsAPlainPrefixOfTheServerName) {
    struct Case {
        const wchar_t* path;
        const wchar_t* computer;
        bool onIt;
    } cases[] = {
        {L"\\\\pc\\share", L"PC", true},
        {L"\\\\PC2\\share", L"pc", true},  // a plain prefix test
        {L"\\\\server\\share", L"PC", false},
        {L"\\\\server\\share", L"", false},  // an unknown name is no computer at all
        {L"\\\\", L"", false},
    };
    // The name after the two backslashes is compared without regard to case: "PC2\share" starts
    // with "pc", so it matches. Empty text is a prefix of everything, so an unknown computer name
    // has to be ruled out separately, or the last two rows would match.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.path) + L" on " + c.computer);
        EXPECT_EQ(IsOnComputer(c.path, c.computer), c.onIt);
    }
}

TEST(NetworkLocation, APathOnThisComputerAsksFirst) {
    const std::wstring computer = ComputerName();
    ASSERT_FALSE(computer.empty());
    // Lower case and a longer server name both match: a plain prefix test.
    std::wstring lower = computer;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    // The added "2" still matches as a prefix but names a different server, so once the question
    // is answered with OK the location is expected not to answer.
    const std::wstring path = L"\\\\" + lower + L"2\\share\\dir";
    const std::wstring question =
        L"LAN location is on this computer: \r\n\r\n" + path + L"\r\n\r\nContinue ?";

    // Cancel, and a box closed without an answer, stop at once.
    for (int answer : {kAnswerCancel, kAnswerNone}) {
        SCOPED_TRACE(answer);
        ScriptedHost cancel;
        cancel.messagesExpected = true;
        cancel.answers = {answer};
        // breakFlag is what tells a cancel from a failed test, since both return Unreachable. No
        // wait text may appear, which shows that the network was not tried.
        bool breakFlag = false;
        EXPECT_EQ(TestNetworkLocation(path, cancel, breakFlag), Unreachable);
        EXPECT_TRUE(breakFlag);
        ASSERT_EQ(cancel.prompts.size(), 1u);
        EXPECT_EQ(cancel.prompts[0].text, question);
        EXPECT_EQ(cancel.prompts[0].style, kStyleOkCancelExclamation);
        EXPECT_TRUE(cancel.waitTexts.empty());
    }

    // With OK the call goes on as for any other server: one question, one wait text, then one
    // message that the location is not ready, and breakFlag stays false.
    ScriptedHost ok;
    ok.messagesExpected = true;
    ok.answers = {kAnswerOk};
    bool breakFlag = false;
    EXPECT_EQ(TestNetworkLocation(path, ok, breakFlag, 5000), Unreachable);  // asked, then tested
    EXPECT_FALSE(breakFlag);
    EXPECT_EQ(ok.PromptTexts(ScriptedHost::Prompt::Question), std::vector<std::wstring>{question});
    EXPECT_EQ(ok.waitTexts.size(), 1u);
    EXPECT_EQ(ok.PromptTexts(ScriptedHost::Prompt::Info).size(), 1u);
}
