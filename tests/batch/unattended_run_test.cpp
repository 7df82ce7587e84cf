// The real fendra.exe run unattended from the command line, as the task
// scheduler starts it: a copy of the program in a fresh folder (its own
// settings file there), a .bal file, "/Rs", and then the target tree, the
// saved report, the usage section and the exit code.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/test_tree.h"
#include "system/ini_file.h"

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }  // ASCII paths

class UnattendedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CopyFileW(BuiltProgram().c_str(), tree.Path(L"fendra.exe").c_str(), FALSE))
            << "build fendra.exe first: " << Narrow(BuiltProgram());
        IniFile settings(tree.Path(L"Fendra.ini"));
        ASSERT_TRUE(settings.WriteInt(L"Fendra", L"SaveLastExecDate", 1).ok());
        ASSERT_TRUE(settings.WriteBool(L"Fendra", L"MakeReport", true).ok());
        ASSERT_TRUE(settings.WriteBool(L"Fendra", L"CheckUpdate", false).ok());
        tree.WriteFileOfSize(L"src\\big.bin", 300 * 1024);
        tree.WriteFile(L"src\\sub\\small.txt", "small");
    }

    // Runs the program with the arguments, its window shown as `showCommand`
    // asks (-1: as a plain start does); the exit code, or -1 when it did not
    // end within the time limit (the watchdog then ends it).
    int Run(const std::wstring& arguments, int showCommand = -1, DWORD timeLimitMs = 120000) {
        std::wstring command = L"\"" + tree.Path(L"fendra.exe") + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (showCommand >= 0) {
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = static_cast<WORD>(showCommand);
        }
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, tree.Root().c_str(), &startup,
                            &process))
            return -2;
        DWORD code = static_cast<DWORD>(-1);
        if (WaitForSingleObject(process.hProcess, timeLimitMs) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process.hProcess, &code);
        } else {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 10000);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return static_cast<int>(code);
    }

    std::string Line(const std::wstring& source, const std::wstring& target, const std::string& options) const {
        return Narrow(tree.Path(source)) + " > " + Narrow(tree.Path(target)) + " " + options + "\r\n";
    }

    TestTree tree;
};

TEST_F(UnattendedRunTest, CopiesSavesTheReportLogsTheUseAndExitsClean) {
    tree.WriteFile(L"jobs\\daily.bal", "# daily backup\r\n" + Narrow(tree.Path(L"src\\*.* > ")) +
                                           Narrow(tree.Path(L"out\\=")) + " /us\r\n");
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\daily.bal") + L"\" /Rs"), 0);
    EXPECT_EQ(tree.ReadFile(L"out\\src\\sub\\small.txt"), "small");
    EXPECT_TRUE(tree.Exists(L"out\\src\\big.bin"));

    std::string report = tree.ReadFile(L"jobs\\daily.txt");
    EXPECT_NE(report.find("# == Update - "), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n#="), std::string::npos) << report;

    IniFile settings(tree.Path(L"Fendra.ini"));
    const std::wstring section = tree.Path(L"jobs\\daily.bal").substr(2);
    EXPECT_EQ(settings.ReadString(section, L"TotCopykByte", L""), L"300");
    EXPECT_EQ(settings.ReadString(section, L"LastExecDate", L"").size(), 10u);
}

TEST_F(UnattendedRunTest, SkippedLineGivesExitCodeOneAndIsInTheReport) {
    tree.WriteFile(L"jobs\\weekly.bal", Narrow(tree.Path(L"src\\*.* > ")) + Narrow(tree.Path(L"out")) +
                                            " /us\r\nq:\\data\\*.* > " + Narrow(tree.Path(L"out2")) + " /u\r\n");
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\weekly.bal") + L"\" /Rs"), 1);
    EXPECT_TRUE(tree.Exists(L"out\\sub\\small.txt"));
    EXPECT_NE(tree.ReadFile(L"jobs\\weekly.txt").find("#-SKIPPED: Source drive not ready :  q:\\"), std::string::npos);
}

TEST_F(UnattendedRunTest, BatchLineArgumentAndMissingBatchFile) {
    // A batch line as the first argument is a one-line batch; without "s" no report.
    EXPECT_EQ(Run(L"\"" + tree.Path(L"src\\*.* > ") + tree.Path(L"line") + L" /u\" /R"), 0);
    EXPECT_TRUE(tree.Exists(L"line\\big.bin"));
    EXPECT_FALSE(tree.Exists(L"line\\sub"));
    EXPECT_FALSE(tree.Exists(L"Fendra.txt"));

    // Nothing to run: the program still ends, and says so.
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\missing.bal") + L"\" /Rs"), 2);
}

// A scheduled task or a shortcut set to "Run: Minimized" shows the window
// without activating it (or not at all); the run starts all the same.
TEST_F(UnattendedRunTest, RunsWhateverTheShowModeOfTheStart) {
    for (int show : {SW_SHOWMINNOACTIVE, SW_SHOWNOACTIVATE, SW_HIDE}) {
        SCOPED_TRACE(show);
        const std::wstring out = L"out" + std::to_wstring(show);
        tree.WriteFile(L"jobs\\shown.bal", Line(L"src\\*.*", out, "/us"));
        EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\shown.bal") + L"\" /Rs", show), 0);
        EXPECT_EQ(tree.ReadFile(out + L"\\sub\\small.txt"), "small");
    }
}

// Nobody at the screen: each box closes itself after UnattendedWait seconds
// with its safe answer, the report names it, the good lines around it run.
TEST_F(UnattendedRunTest, NobodyAnswersEveryBoxClosesItselfAndTheReportSaysSo) {
    ASSERT_TRUE(IniFile(tree.Path(L"Fendra.ini")).WriteInt(L"Fendra", L"UnattendedWait", 2).ok());
    tree.WriteFile(L"erase\\e.txt", "keep me");
    tree.WriteFile(L"jobs\\nobody.bal",
                   Line(L"src\\*.*", L"first", "/us") + "garbage line\r\n" + Line(L"src\\*.*", L"asked", "/uy") +
                       Line(L"src\\*.*", L"dated", "/u t=[_1/1/2020] x") + Line(L"src\\*.*", L"nosuch", "/o") +
                       Line(L"erase\\*.*", L"backup", "/e") + Line(L"src\\*.*", L"last", "/us"));
    // The watchdog: a box that waits for ever fails here instead of hanging.
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\nobody.bal") + L"\" /Rs", -1, 90000), 1);
    EXPECT_EQ(tree.ReadFile(L"first\\sub\\small.txt"), "small");
    EXPECT_EQ(tree.ReadFile(L"last\\sub\\small.txt"), "small");
    EXPECT_FALSE(tree.Exists(L"asked"));
    EXPECT_EQ(tree.ReadFile(L"erase\\e.txt"), "keep me");
    const std::string report = tree.ReadFile(L"jobs\\nobody.txt");
    for (const char* note : {"took OK: Invalid batch line: garbage line", "took No: Process line: ",
                             "took OK: Skipped - No date given: u t=[_1/1/2020] x",
                             "took OK: Restore location not exists (skipped) ",
                             "took Cancel: WARNING: Source data will be lost ? "})
        EXPECT_NE(report.find(std::string("#-WARNING: no answer within 2 s, ") + note), std::string::npos)
            << note << "\n" << report;

    // The drive prompt nobody answers breaks the pass off: exit code 2.
    tree.WriteFile(L"jobs\\drive.bal", Line(L"src\\*.*", L"before", "/u") + "?:\\x\\*.* > " +
                                            Narrow(tree.Path(L"never")) + " /u\r\n" + Line(L"src\\*.*", L"after", "/u"));
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\drive.bal") + L"\" /Rs", -1, 90000), 2);
    EXPECT_TRUE(tree.Exists(L"before\\big.bin"));
    EXPECT_FALSE(tree.Exists(L"after"));
    EXPECT_NE(tree.ReadFile(L"jobs\\drive.txt").find("#-WARNING: no answer within 2 s, took Cancel: Specify drive"),
              std::string::npos);
}

// A settings file that cannot be read leaves every option at its default: the
// saved report says so, and the run is not clean.
TEST_F(UnattendedRunTest, StartUpWarningsReachTheSavedReportAndTheExitCode) {
    tree.WriteFile(L"jobs\\daily.bal", Line(L"src\\*.*", L"out", "/us"));
    HANDLE held = CreateFileW(tree.Path(L"Fendra.ini").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int code = Run(L"\"" + tree.Path(L"jobs\\daily.bal") + L"\" /Rs");
    CloseHandle(held);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(tree.Exists(L"out\\sub\\small.txt"));
    const std::string report = tree.ReadFile(L"jobs\\daily.txt");
    EXPECT_EQ(report.find("#-WARNING: Unable to read the settings file " + Narrow(tree.Path(L"Fendra.ini"))), 0u)
        << report;
}

}  // namespace
