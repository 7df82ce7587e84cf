// The real fendra.exe run unattended from the command line, as the task
// scheduler starts it: a copy of the program in a fresh folder (its own
// settings file there), a .bal file, "/Rs", and then the target tree, the
// saved report, the usage section and the exit code.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "support/test_places.h"
#include "support/test_tree.h"
#include "support/wine_files.h"
#include "system/ini_file.h"
#include "system/task_plan.h"

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }  // ASCII paths

// Starts a program in the folder. A loaded Wine now and then refuses a start
// just after a killed process of the same file went: try again briefly, and
// say why when it still fails, so that a test fails for its own cause.
bool StartProgram(std::wstring command, const std::wstring& folder, STARTUPINFOW& startup,
                  PROCESS_INFORMATION& process) {
    DWORD error = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                           &process))
            return true;
        error = GetLastError();
        Sleep(500);
    }
    ADD_FAILURE() << "cannot start " << Narrow(command) << ": system error " << error;
    return false;
}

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
        if (!StartProgram(command, tree.Root(), startup, process)) return -2;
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

    // The same run in a Linux process without the rights that let root read
    // any folder, so that a folder's permissions can refuse a listing as they
    // would for any user. The exit code comes back through a file, as Linux
    // programs started from here report none.
    int RunWithoutRootRights(const std::wstring& arguments) {
        const std::wstring codeFile = tree.Path(L"exit-code.txt");
        const std::string unixCode = UnixPath(codeFile);
        const std::string unixRoot = UnixPath(tree.Root());
        wchar_t wine[MAX_PATH] = L"";
        GetEnvironmentVariableW(L"WINE", wine, MAX_PATH);
        std::string command = Narrow(wine) + " '" + Narrow(tree.Path(L"fendra.exe")) + "' " + Narrow(arguments);
        std::wstring line = L"Z:\\usr\\sbin\\capsh --drop=cap_dac_override,cap_dac_read_search -- -c \"cd '" +
                            std::wstring(unixRoot.begin(), unixRoot.end()) + L"' && " +
                            std::wstring(command.begin(), command.end()) + L"; echo $? > '" +
                            std::wstring(unixCode.begin(), unixCode.end()) + L"'\"";
        RunUnixProgram(line);
        if (!PollFor([&] { return tree.Exists(L"exit-code.txt") && !tree.ReadFile(L"exit-code.txt").empty(); },
                     120000))
            return -1;
        return std::stoi(tree.ReadFile(L"exit-code.txt"));
    }

    TestTree tree;
};

// A target folder that exists but cannot be listed (no right to read it, a
// network or USB hiccup) yields no lines for its pair, an error line in the
// list and the report, and exit code 1: its files would otherwise count as
// missing and be overwritten without a date check (a mirror would also list
// the source's files as new). Other folders of the job go ahead.
TEST_F(UnattendedRunTest, AFolderThatCannotBeListedIsAnErrorAndOverwritesNothing) {
    tree.WriteDatedFile(L"src\\sub\\x.txt", "older source", 2020, 1, 1);
    tree.WriteDatedFile(L"mirror\\sub\\x.txt", "newer target", 2021, 1, 1);
    tree.WriteFile(L"mirror\\sub\\only here.txt", "kept");
    const std::string locked = UnixPath(tree.Path(L"mirror\\sub"));
    ASSERT_FALSE(locked.empty());
    // Search and write allowed, reading the listing not.
    RunUnixProgram(L"Z:\\bin\\chmod 300 \"" + std::wstring(locked.begin(), locked.end()) + L"\"");
    tree.WriteFile(L"jobs\\mirror.bal", Narrow(tree.Path(L"src\\*.* > ")) + Narrow(tree.Path(L"mirror")) + " /ms\r\n");

    const int code = RunWithoutRootRights(L"'" + tree.Path(L"jobs\\mirror.bal") + L"' /Rs");
    RunUnixProgram(L"Z:\\bin\\chmod 755 \"" + std::wstring(locked.begin(), locked.end()) + L"\"");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(tree.ReadFile(L"mirror\\sub\\x.txt"), "newer target");
    EXPECT_EQ(tree.ReadFile(L"mirror\\sub\\only here.txt"), "kept");
    EXPECT_EQ(tree.ReadFile(L"mirror\\big.bin").size(), 300u * 1024) << "the readable folders are mirrored";
    EXPECT_NE(tree.ReadFile(L"jobs\\mirror.txt").find("#-VVV ERROR - Unable to list folder: " +
                                                     Narrow(tree.Path(L"mirror\\sub"))),
              std::string::npos)
        << tree.ReadFile(L"jobs\\mirror.txt");
}

// A job whose folders nest under other names is refused: nothing copied
// into itself, nothing of the source recycled as surplus, and exit code 1.
// The names: an 8.3 short name of the source's folder, Y: as a second letter
// for T:\alias, \\localhost\t$ as a share for T: (scripts/env.sh make both),
// and a folder link to the target. Under Wine a junction cannot be made (the
// Linux link stands for it) and a volume name (\\?\Volume{...}\) leads to
// no folder, so those two are not among them.
TEST_F(UnattendedRunTest, FoldersThatNestUnderOtherNamesAreRefused) {
    ASSERT_TEST_DRIVE(L'Y');  // a second letter for T:\alias (scripts/env.sh)
    const std::wstring name = L"fendra-nest-run-" + std::to_wstring(GetCurrentProcessId());
    TestTree onT(L"T:\\alias\\" + name);
    onT.WriteFile(L"backup_collection\\src\\a.txt", "a");
    onT.WriteFile(L"b\\src\\s.txt", "s");
    onT.WriteFile(L"b\\surplus.txt", "x");
    const std::wstring share = L"\\\\localhost\\t$\\alias\\" + name;
    ASSERT_NE(GetFileAttributesW((share + L"\\b\\src\\s.txt").c_str()), INVALID_FILE_ATTRIBUTES)
        << "no share \\\\localhost\\t$ for T: (run the tests through scripts/test.sh)";
    MadeLinks links;
    ASSERT_TRUE(links.Symbolic(onT.Path(L"b"), onT.Path(L"lnk")));
    wchar_t shortName[MAX_PATH];
    const DWORD n = GetShortPathNameW(onT.Path(L"backup_collection").c_str(), shortName, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    const std::string source = Narrow(onT.Path(L"b\\src")) + "\\*.* > ";
    tree.WriteFile(L"jobs\\nest.bal", Narrow(std::wstring(shortName, n)) + "\\src\\*.* > " +
                                           Narrow(onT.Path(L"backup_collection\\src\\bk")) + " /us\r\n" + source +
                                           "Y:\\" + Narrow(name) + "\\b /ms\r\n" + source + Narrow(share) + "\\b /ms\r\n" +
                                           source + Narrow(onT.Path(L"lnk")) + " /ms\r\n");
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\nest.bal") + L"\" /Rs"), 1);
    EXPECT_FALSE(onT.Exists(L"backup_collection\\src\\bk"));
    EXPECT_EQ(onT.ReadFile(L"b\\src\\s.txt"), "s");
    EXPECT_EQ(onT.ReadFile(L"b\\surplus.txt"), "x");
    const std::string report = tree.ReadFile(L"jobs\\nest.txt");
    std::size_t refused = 0;
    for (std::size_t at = 0; (at = report.find("#-ERROR - Job not run, one folder lies inside the other: ", at)) !=
                             std::string::npos;
         ++at)
        ++refused;
    EXPECT_EQ(refused, 4u) << report;
}

// Links inside the trees lead to folders and files beside them: the real
// program neither copies into them nor deletes what they lead to. In a
// mirror, a target folder that is a link is an error of the job and a surplus
// link goes only as a link (under Wine, which would follow it, it stays with
// an error line); the back pass of a two-way job meets a link on the source
// side. The exit code is 1.
TEST_F(UnattendedRunTest, LinksInEitherTreeAreNotFollowed) {
    tree.WriteFile(L"beside\\inner\\deep.txt", "beside the trees");
    tree.WriteFile(L"beside\\old\\o.txt", "beside the trees too");
    tree.WriteFile(L"beside\\keep.txt", "kept beside");
    tree.WriteFile(L"beside\\two-way\\t.txt", "beside the two-way job");
    tree.MakeDir(L"mirror");
    tree.WriteFile(L"two-way\\left\\l.txt", "left");
    tree.WriteFile(L"two-way\\right\\lnk\\t.txt", "would replace the one beside");
    tree.WriteFile(L"two-way\\right\\lnk\\new.txt", "would land beside");
    MadeLinks links;
    ASSERT_TRUE(links.Symbolic(tree.Path(L"beside\\inner"), tree.Path(L"mirror\\sub")));
    ASSERT_TRUE(links.Symbolic(tree.Path(L"beside\\old"), tree.Path(L"mirror\\old")));
    ASSERT_TRUE(links.Symbolic(tree.Path(L"beside\\keep.txt"), tree.Path(L"mirror\\f.txt")));
    ASSERT_TRUE(links.Symbolic(tree.Path(L"beside\\two-way"), tree.Path(L"two-way\\left\\lnk")));
    tree.WriteFile(L"jobs\\links.bal", Narrow(tree.Path(L"src\\*.* > ")) + Narrow(tree.Path(L"mirror")) + " /ms\r\n" +
                                            Narrow(tree.Path(L"two-way\\left\\*.* > ")) +
                                            Narrow(tree.Path(L"two-way\\right")) + " /Us\r\n");

    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\links.bal") + L"\" /Rs"), 1);
    EXPECT_EQ(tree.ReadFile(L"beside\\inner\\deep.txt"), "beside the trees");
    EXPECT_FALSE(tree.Exists(L"beside\\inner\\small.txt")) << "nothing is copied through a link";
    EXPECT_EQ(tree.ReadFile(L"beside\\old\\o.txt"), "beside the trees too");
    EXPECT_EQ(tree.ReadFile(L"beside\\keep.txt"), "kept beside");
    EXPECT_EQ(tree.ReadFile(L"beside\\two-way\\t.txt"), "beside the two-way job");
    EXPECT_FALSE(tree.Exists(L"beside\\two-way\\new.txt"));
    const std::string report = tree.ReadFile(L"jobs\\links.txt");
    EXPECT_EQ(tree.ReadFile(L"mirror\\big.bin").size(), 300u * 1024) << "the rest of the job is done\n" << report;
    EXPECT_EQ(tree.ReadFile(L"two-way\\right\\l.txt"), "left");
    for (const wchar_t* inTheWay : {L"mirror\\sub", L"two-way\\left\\lnk"}) {
        EXPECT_NE(report.find("#-VVV ERROR - Link in the way, not followed: " + Narrow(tree.Path(inTheWay))),
                  std::string::npos)
            << report;
    }
    for (const wchar_t* surplus : {L"mirror\\old", L"mirror\\f.txt"}) {
        if (tree.Exists(surplus)) {
            EXPECT_NE(report.find("ERROR - Unable to delete link, not followed: " + Narrow(tree.Path(surplus))),
                      std::string::npos)
                << report;
        }
    }
}

// A file in the target where the source has a folder: that one folder cannot
// be made, which is an error of the run, but the folders after it are still
// copied and nothing waits for an answer.
TEST_F(UnattendedRunTest, AFolderThatCannotBeMadeIsAnErrorAndTheJobGoesOn) {
    ASSERT_TRUE(IniFile(tree.Path(L"Fendra.ini")).WriteInt(L"Fendra", L"UnattendedWait", 30).ok());
    tree.WriteFile(L"src\\a\\1.txt", "a");
    tree.WriteFile(L"src\\b\\2.txt", "b");
    tree.WriteFile(L"src\\c\\3.txt", "c");
    tree.WriteFile(L"out\\b", "a file, not a folder");
    tree.WriteFile(L"jobs\\update.bal", Line(L"src\\*.*", L"out", "/us") + Line(L"src\\a\\*.*", L"next", "/u"));

    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\update.bal") + L"\" /Rs", -1, 25000), 1);
    EXPECT_EQ(tree.ReadFile(L"out\\b"), "a file, not a folder");
    EXPECT_EQ(tree.ReadFile(L"out\\a\\1.txt"), "a");
    EXPECT_EQ(tree.ReadFile(L"out\\c\\3.txt"), "c");
    EXPECT_EQ(tree.ReadFile(L"out\\sub\\small.txt"), "small");
    EXPECT_EQ(tree.ReadFile(L"next\\1.txt"), "a") << "the later lines run too";
    const std::string report = tree.ReadFile(L"jobs\\update.txt");
    EXPECT_NE(report.find("ERROR create dir: " + Narrow(tree.Path(L"out\\b"))), std::string::npos) << report;
    EXPECT_EQ(report.find("no answer within"), std::string::npos) << report;
}

// A switch the mode cannot carry out: the line would do more than it says (a
// restore of new files only brings old backup copies over newer originals),
// so it is not run; the run says why and is not clean. The lines around it run.
TEST_F(UnattendedRunTest, ALineWithASwitchItsModeCannotCarryOutIsNotRun) {
    tree.WriteDatedFile(L"orig\\doc.txt", "newer original", 2022, 1, 1);
    tree.WriteDatedFile(L"backup\\doc.txt", "old backup copy", 2020, 1, 1);
    tree.WriteDatedFile(L"mirror\\doc.txt", "kept only by the version switch", 2000, 1, 1);
    tree.WriteFile(L"jobs\\restore.bal", Line(L"src\\*.*", L"before", "/u") + Line(L"orig\\*.*", L"backup", "/on") +
                                             Line(L"orig\\*.*", L"mirror", "/mv") + Line(L"src\\*.*", L"after", "/u"));

    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\restore.bal") + L"\" /Rs"), 1);
    EXPECT_EQ(tree.ReadFile(L"orig\\doc.txt"), "newer original");
    EXPECT_EQ(tree.ReadFile(L"mirror\\doc.txt"), "kept only by the version switch");
    EXPECT_TRUE(tree.Exists(L"before\\big.bin"));
    EXPECT_TRUE(tree.Exists(L"after\\big.bin"));
    const std::string report = tree.ReadFile(L"jobs\\restore.txt");
    for (const std::string& error :
         {"#-ERROR - Job not run, New Files Only is not usable in mode Restore <<: " + Narrow(tree.Path(L"backup")),
          "#-ERROR - Job not run, Keep old version is not usable in mode Mirror: " + Narrow(tree.Path(L"orig"))})
        EXPECT_NE(report.find(error), std::string::npos) << error << "\n" << report;
    // The same without a saved report.
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\restore.bal") + L"\" /R"), 1);
    EXPECT_EQ(tree.ReadFile(L"orig\\doc.txt"), "newer original");
    EXPECT_EQ(tree.ReadFile(L"mirror\\doc.txt"), "kept only by the version switch");
}

// A job without subfolders from a drive's root into a folder on that drive
// cannot nest: the root's files are copied, as the user asked.
TEST_F(UnattendedRunTest, ARootJobWithoutSubfoldersCopiesTheRootsFiles) {
    ASSERT_TEST_DRIVE(L'Y');  // a second letter for T:\alias (scripts/env.sh)
    const std::wstring name = L"fendra-root-run-" + std::to_wstring(GetCurrentProcessId());
    TestTree onY(L"Y:\\" + name);
    const std::wstring rootFile = L"Y:\\" + name + L".txt";
    struct Remove {
        std::wstring path;
        ~Remove() { DeleteFileW(path.c_str()); }
    } removeRootFile{rootFile};
    tree.WriteFile(L"root file.txt", "on the root");
    ASSERT_TRUE(CopyFileW(tree.Path(L"root file.txt").c_str(), rootFile.c_str(), FALSE));
    tree.WriteFile(L"jobs\\root.bal", "Y:\\*.* > Y:\\" + Narrow(name) + "\\bk /u\r\nY:\\*.* > Y:\\" + Narrow(name) +
                                           "\\bk2\\== /u\r\n");
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\root.bal") + L"\" /Rs"), 0) << tree.ReadFile(L"jobs\\root.txt");
    EXPECT_EQ(onY.ReadFile(L"bk\\" + name + L".txt"), "on the root");
    EXPECT_EQ(onY.ReadFile(L"bk2\\" + name + L".txt"), "on the root");
    EXPECT_FALSE(onY.Exists(L"bk\\" + name)) << "no folder of the root is copied";
}

// Two versions of a file from before 1980, the same size: the newer one is
// copied by an update and by a mirror, and the next run has nothing to do.
TEST_F(UnattendedRunTest, AChangeThatStaysBefore1980IsCopied) {
    for (const char* options : {"/u", "/m"}) {
        SCOPED_TRACE(options);
        tree.WriteFile(L"old\\f.txt", "changed");
        tree.SetLocalWriteTime(L"old\\f.txt", 1975, 5, 15, 12, 0, 0);
        tree.WriteFile(L"oldcopy\\f.txt", "earlier");
        tree.SetLocalWriteTime(L"oldcopy\\f.txt", 1975, 5, 5, 12, 0, 0);
        tree.WriteFile(L"jobs\\old.bal", Line(L"old\\*.*", L"oldcopy", options));
        EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\old.bal") + L"\" /Rs"), 0) << tree.ReadFile(L"jobs\\old.txt");
        EXPECT_EQ(tree.ReadFile(L"oldcopy\\f.txt"), "changed");
        // The same size and time as the copy: a second copy would show.
        tree.WriteFile(L"oldcopy\\f.txt", "marker!");
        tree.SetLocalWriteTime(L"oldcopy\\f.txt", 1975, 5, 15, 12, 0, 0);
        EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\old.bal") + L"\" /Rs"), 0);
        EXPECT_EQ(tree.ReadFile(L"oldcopy\\f.txt"), "marker!") << "nothing copied again";
    }
}

// A NUL in a line (a file damaged, a tool that wrote UTF-16 into a UTF-8
// file) would hand the system a shorter target than the line names: a mirror
// into "d<NUL>zz" must not touch "d". The line is invalid; the others run.
TEST_F(UnattendedRunTest, ALineHoldingANulIsInvalidAndTouchesNothing) {
    ASSERT_TRUE(IniFile(tree.Path(L"Fendra.ini")).WriteInt(L"Fendra", L"UnattendedWait", 2).ok());
    tree.WriteFile(L"d\\keep.txt", "not in the source");
    tree.WriteFile(L"d\\zz\\old", "relative zz");
    const std::string nul("\0", 1);
    tree.WriteFile(L"jobs\\zero.bal", Narrow(tree.Path(L"src\\*.* > ")) + Narrow(tree.Path(L"d")) + nul + "zz /ms\r\n" +
                                       Line(L"src\\*.*", L"after", "/u"));

    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\zero.bal") + L"\" /Rs", -1, 60000), 1);
    EXPECT_EQ(tree.ReadFile(L"d\\keep.txt"), "not in the source");
    EXPECT_EQ(tree.ReadFile(L"d\\zz\\old"), "relative zz");
    EXPECT_FALSE(tree.Exists(L"d\\big.bin"));
    EXPECT_TRUE(tree.Exists(L"after\\big.bin"));
    const std::string report = tree.ReadFile(L"jobs\\zero.txt");
    EXPECT_NE(report.find("took OK: Invalid batch line: " + Narrow(tree.Path(L"src\\*.* > ")) + Narrow(tree.Path(L"d")) +
                          "<NUL>zz /ms"),
              std::string::npos)
        << report;
}

// A UTF-8 batch file without its mark to which a note was added from the
// console in the console's code page: the names of the UTF-8 lines are read
// as written, not the whole file as the ANSI code page ("B\u00c3\u00bccher"
// made and filled). A job line holding such a byte is invalid and runs not.
TEST_F(UnattendedRunTest, AFewBytesOfAnotherCodePageMisreadNoName) {
    ASSERT_TRUE(IniFile(tree.Path(L"Fendra.ini")).WriteInt(L"Fendra", L"UnattendedWait", 2).ok());
    tree.WriteFile(L"B\u00fccher\\a.txt", "a");
    const std::string job = Narrow(tree.Path(L"B")) + "\xC3\xBC" "cher\\*.* > " + Narrow(tree.Path(L"out\\B")) +
                            "\xC3\xBC" "cher /u\r\n";
    tree.WriteFile(L"jobs\\mixed.bal", job + "# copied from B\x81" "cher\r\n");
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\mixed.bal") + L"\" /Rs", -1, 60000), 0) << tree.ReadFile(L"jobs\\mixed.txt");
    EXPECT_EQ(tree.ReadFile(L"out\\B\u00fccher\\a.txt"), "a");
    EXPECT_FALSE(tree.Exists(L"B\u00c3\u00bccher"));
    EXPECT_FALSE(tree.Exists(L"out\\B\u00c3\u00bccher"));

    tree.WriteFile(L"jobs\\doubt.bal", job + Narrow(tree.Path(L"B")) + "\x81" "cher\\*.* > " + Narrow(tree.Path(L"out2")) +
                                            " /u\r\n");
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\doubt.bal") + L"\" /Rs", -1, 60000), 1);
    EXPECT_FALSE(tree.Exists(L"out2"));
    const std::string report = tree.ReadFile(L"jobs\\doubt.txt");
    EXPECT_NE(report.find("took OK: Invalid batch line: " + Narrow(tree.Path(L"B")) + "<0x81>cher\\*.* > " +
                          Narrow(tree.Path(L"out2")) + " /u"),
              std::string::npos)
        << report;
}

// The exit code tells the truth both ways: a mirror that deleted its surplus
// folder as asked is clean, and an update whose missing source had to be
// made is not, with the cause in the saved report.
TEST_F(UnattendedRunTest, TheExitCodeIsOneOnlyForACauseTheReportNames) {
    ASSERT_TRUE(IniFile(tree.Path(L"Fendra.ini")).WriteBool(L"Fendra", L"DelNonEmptyDirsMir", true).ok());
    tree.WriteFile(L"mirror\\surplus\\old.txt", "surplus");
    tree.WriteFile(L"jobs\\mirror.bal", Line(L"src\\*.*", L"mirror", "/ms"));
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\mirror.bal") + L"\" /Rs"), 0) << tree.ReadFile(L"jobs\\mirror.txt");
    EXPECT_FALSE(tree.Exists(L"mirror\\surplus"));
    EXPECT_EQ(tree.ReadFile(L"mirror\\sub\\small.txt"), "small");

    tree.WriteFile(L"jobs\\made.bal", Line(L"missing\\*.*", L"made", "/us"));
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\made.bal") + L"\" /Rs"), 1);
    const std::string report = tree.ReadFile(L"jobs\\made.txt");
    EXPECT_NE(report.find("#-# WARNING: Source Directory not found, created: " + Narrow(tree.Path(L"missing"))),
              std::string::npos)
        << report;
}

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

// What a task registered from the window starts, started as the task
// scheduler starts it: the program of the action, its arguments, its folder,
// a normal show mode (the action has none of its own; the program shows
// itself minimised for /Rs, see MainWindowUnattended). It is the run above:
// files copied, the report beside the batch file, the use logged, code 0.
TEST_F(UnattendedRunTest, AScheduledTasksActionIsTheUnattendedRun) {
    const std::wstring name = L"Tom & Jerry's \u00e4 \u65e5.bal";
    tree.WriteFile(L"my jobs\\" + name, Line(L"src\\*.*", L"out", "/us"));
    const UnattendedActionResult made = UnattendedRunAction(tree.Path(L"fendra.exe"), tree.Path(L"my jobs\\" + name));
    ASSERT_TRUE(made.action);
    const TaskAction& action = *made.action;
    std::wstring command = L"\"" + action.program + L"\" " + action.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(action.program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               action.workingFolder.c_str(), &startup, &process))
        << GetLastError();
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    else TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(tree.ReadFile(L"out\\sub\\small.txt"), "small");
    EXPECT_TRUE(tree.Exists(L"my jobs\\Tom & Jerry's \u00e4 \u65e5.txt"));
    const std::wstring section = tree.Path(L"my jobs\\" + name).substr(2);
    EXPECT_EQ(IniFile(tree.Path(L"Fendra.ini")).ReadString(section, L"LastExecDate", L"").size(), 10u);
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
    // With /Rs the report says why, in place of an earlier run's report.
    tree.WriteFile(L"jobs\\empty.bal", "");
    tree.WriteFile(L"jobs\\empty.txt", "yesterday's report: all copied");
    EXPECT_EQ(Run(L"\"" + tree.Path(L"jobs\\empty.bal") + L"\" /Rs"), 2);
    EXPECT_EQ(tree.ReadFile(L"jobs\\empty.txt"),
              "#-ERROR - Nothing to run, no batch lines in " + Narrow(tree.Path(L"jobs\\empty.bal")) + "\r\n");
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

// A run killed at any moment (a crash, a power cut) leaves every target
// either as it was or complete, never cut off; the next run copies what is
// missing and removes the temporary files the killed run left behind, and
// only those: a user's files that merely have such a name are copied and
// kept like any other.
TEST_F(UnattendedRunTest, AKilledRunLosesNothingAndTheNextRunCompletesIt) {
    constexpr int kFiles = 4;
    constexpr int kSmall = 300;
    constexpr std::uint64_t kSize = 48ull << 20;
    auto name = [](int i) { return L"big\\f" + std::to_wstring(i) + L".bin"; };
    auto small = [](int i) { return L"small\\s" + std::to_wstring(i) + L".txt"; };
    auto smallContent = [](int i) { return "small file " + std::to_string(i) + std::string(i % 50, '+'); };
    for (int i = 0; i < kFiles; ++i) {
        tree.WriteFileOfSize(L"src\\" + name(i), kSize, static_cast<char>('a' + i));
        tree.SetLocalWriteTime(L"src\\" + name(i), 2022, 1, 1, 0, 0, 0);
    }
    for (int i = 0; i < kSmall; ++i) tree.WriteFile(L"src\\" + small(i), smallContent(i));
    const std::wstring usersInSource = L"small\\~fendra0123abcd.tmp", usersInTarget = L"small\\~fendra89abcdef.tmp";
    tree.WriteFile(L"src\\" + usersInSource, "the user's file in the source");
    tree.WriteFile(L"dst\\" + usersInTarget, "the user's file in the target");
    tree.WriteFile(L"jobs\\update.bal", Narrow(tree.Path(L"src\\big\\*.* > ")) + Narrow(tree.Path(L"dst")) + " /u\r\n" +
                                            Narrow(tree.Path(L"src\\small\\*.* > ")) +
                                            Narrow(tree.Path(L"dst\\small")) + " /u\r\n");
    const std::string oldContent = "previous version";
    auto resetTargets = [&] {
        for (int i = 0; i < kFiles; ++i) {
            tree.WriteFile(L"dst\\f" + std::to_wstring(i) + L".bin", oldContent);
            tree.SetLocalWriteTime(L"dst\\f" + std::to_wstring(i) + L".bin", 2020, 1, 1, 0, 0, 0);
        }
        for (int i = 0; i < kSmall; ++i) DeleteFileW(tree.Path(L"dst\\" + small(i)).c_str());
        DeleteFileW(tree.Path(L"dst\\" + usersInSource).c_str());
    };
    // Temporary files in the target folders, other than the user's own.
    auto leftoverNames = [&] {
        std::vector<std::wstring> found;
        for (const wchar_t* folder : {L"dst\\", L"dst\\small\\"}) {
            WIN32_FIND_DATAW d;
            HANDLE h = FindFirstFileW(tree.Path(std::wstring(folder) + L"~fendra*.tmp").c_str(), &d);
            if (h == INVALID_HANDLE_VALUE) continue;
            do {
                const std::wstring relative = std::wstring(folder).substr(4) + d.cFileName;
                if (relative != usersInSource && relative != usersInTarget) found.push_back(folder + std::wstring(d.cFileName));
            } while (FindNextFileW(h, &d));
            FindClose(h);
        }
        return found;
    };
    auto leftovers = [&] { return !leftoverNames().empty(); };
    auto newTargets = [&] {
        int n = 0;
        for (int i = 0; i < kFiles; ++i) n += tree.ReadFile(L"dst\\f" + std::to_wstring(i) + L".bin").size() == kSize;
        return n;
    };
    auto smallTargets = [&] {
        int n = 0;
        for (int i = 0; i < kSmall; ++i) n += tree.Exists(L"dst\\" + small(i));
        return n;
    };
    // Each target is the old version or the whole new one.
    auto checkTargets = [&] {
        for (int i = 0; i < kFiles; ++i) {
            std::string t = tree.ReadFile(L"dst\\f" + std::to_wstring(i) + L".bin");
            if (t == oldContent) continue;
            EXPECT_EQ(t.size(), kSize) << i;
            EXPECT_EQ(t.find_first_not_of(static_cast<char>('a' + i)), std::string::npos) << i;
        }
        for (int i = 0; i < kSmall; ++i)
            if (tree.Exists(L"dst\\" + small(i))) EXPECT_EQ(tree.ReadFile(L"dst\\" + small(i)), smallContent(i)) << i;
        EXPECT_EQ(tree.ReadFile(L"src\\" + usersInSource), "the user's file in the source");
        EXPECT_EQ(tree.ReadFile(L"dst\\" + usersInTarget), "the user's file in the target");
    };
    struct KillPoint {
        const char* name;
        std::function<bool()> reached;
    } points[] = {
        {"early", [] { return true; }},
        {"mid-file", leftovers},
        {"between files", [&] { return newTargets() >= 1; }},
        {"among small files", [&] { return smallTargets() >= 1; }},
    };
    const std::wstring arguments = L"\"" + tree.Path(L"jobs\\update.bal") + L"\" /Rs";
    // One copy at a time, and several at once.
    for (int threads : {1, 4}) for (const auto& point : points) {
        SCOPED_TRACE(testing::Message() << point.name << ", " << threads << " threads");
        ASSERT_TRUE(IniFile(tree.Path(L"Fendra.ini")).WriteInt(L"Fendra", L"CopyThreads", threads).ok());
        resetTargets();
        std::wstring command = L"\"" + tree.Path(L"fendra.exe") + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(StartProgram(command, tree.Root(), startup, process));
        for (int waited = 0; waited < 60000 && !point.reached(); ++waited) {
            if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
        }
        TerminateProcess(process.hProcess, 9);
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        EXPECT_TRUE(point.reached()) << "the run ended before the point was reached";
        checkTargets();

        EXPECT_EQ(Run(arguments), 0);
        EXPECT_EQ(newTargets(), kFiles);
        EXPECT_EQ(smallTargets(), kSmall);
        EXPECT_EQ(tree.ReadFile(L"dst\\" + usersInSource), "the user's file in the source")
            << "a user's file of that name is copied like any other";
        checkTargets();
        EXPECT_EQ(leftoverNames(), std::vector<std::wstring>{}) << "the next run removes what the killed one left";
    }
}

}  // namespace
