/*
 * Checks what the drive functions answer for the test runner's drive letters: readiness, type
 * text, the set of present drives, labels, the table of names and free space. Most tests run a
 * table of cases through one loop, and SCOPED_TRACE tells which row failed. The expected values
 * hold only with the letters set up as listed below. One test moves the folder behind S: away
 * while it runs, so tests that read S: must not run beside it on the same drives.
 */
#include "system/drives.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The test drives of the test runner: T: fixed "FENDRA_T", R: removable
// "STICK", S: fixed "Backup2" (read as BACKUP2), Q: without a link (not ready).
TEST(DriveReady, KnowsMountedRootsWithoutAsking) {
    // The colon has to be there, and after it the path ends or goes on with a backslash. So "T"
    // and "T:x" give false although T: is mounted.
    struct Case {
        const wchar_t* path;
        bool ready;
    } cases[] = {
        {L"T:", true},          {L"T:\\", true},     {L"t:\\", true},  {L"R:\\", true},
        {L"T:\\some\\folder", true},  // the root of a longer path
        {L"Q:", false},         {L"Q:\\", false},    {L"T", false},    {L"", false},
        {L"\\\\srv\\share", false},   {L"T:x", false}, {L"relative\\x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DriveReady(c.path), c.ready);
    }
    // The error mode of the thread is restored afterwards.
    const UINT before = GetThreadErrorMode();
    (void)DriveReady(L"Q:\\");
    EXPECT_EQ(GetThreadErrorMode(), before);
}

// Moves a test drive's folder away for one scope, leaving its link dangling.
class DanglingDrive {
public:
    // Z: shows the Linux root, so the Linux path from the variable only needs its slashes turned:
    // "/tmp/d" with "second" becomes "Z:\tmp\d\second", moved to "Z:\tmp\d\second.away".
    explicit DanglingDrive(const std::wstring& folderName) {
        wchar_t root[4096] = {};
        const DWORD n = GetEnvironmentVariableW(L"FENDRA_TEST_DRIVE_ROOT", root, 4096);
        std::wstring unix(root, n);
        for (wchar_t& c : unix) c = c == L'/' ? L'\\' : c;
        from_ = L"Z:" + unix + L"\\" + folderName;
        to_ = from_ + L".away";
        // An unset variable gives n = 0, and then nothing is moved.
        moved_ = n > 0 && MoveFileW(from_.c_str(), to_.c_str());
    }
    // Also runs when an ASSERT leaves the test early, so later tests find the folder in place.
    // Without a successful move there is nothing to undo.
    ~DanglingDrive() {
        if (moved_) MoveFileW(to_.c_str(), from_.c_str());
    }
    [[nodiscard]] bool moved() const { return moved_; }

private:
    std::wstring from_, to_;
    bool moved_ = false;
};

// True from DriveReady is therefore no proof that the root can be opened; callers still have to
// handle a failure there.
TEST(DriveReady, ALinkToAMissingFolderCountsAsReady) {
    DanglingDrive gone(L"second");  // S:
    // If the move had failed, S: would be intact and the check below would pass without testing
    // anything.
    ASSERT_TRUE(gone.moved());
    EXPECT_TRUE(DriveReady(L"S:\\"));
}

// The leading number is the value of GetDriveTypeW: 1 for no root, 2 for removable, 3 for fixed. A
// bare letter such as "t" is enough here, while DriveReady refuses "T".
TEST(DriveTypeText, GivesTheNumberedTextOfEachType) {
    struct Case {
        const wchar_t* root;
        const wchar_t* text;
    } cases[] = {
        {L"R:\\", L"2-removable drive"},
        {L"T:\\", L"3-fixed drive"},
        {L"T:", L"3-fixed drive"},
        {L"t", L"3-fixed drive"},
        {L"Q:\\", L"1-The root directory does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        // A starting text that no case expects makes a call that writes nothing fail.
        std::wstring text = L"unchanged";
        DriveTypeText(c.root, text);
        EXPECT_EQ(text, c.text);
    }
}

// The set of drives agrees with the types: a letter outside it has no root.
TEST(PresentDrives, HoldsTheDrivesWithARootInEitherCase) {
    const std::uint32_t drives = PresentDrives();
    struct Case {
        wchar_t letter;
        bool present;
    } cases[] = {
        {L'T', true}, {L't', true}, {L'r', true}, {L'S', true}, {L'C', true},
        {L'Q', false}, {L'q', false},  // no link: no root
        {L'1', false}, {L':', false}, {L'\0', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.letter));
        EXPECT_EQ(DrivePresent(drives, c.letter), c.present);
    }
    // Checks one direction only: a letter outside the set must have no root. Letters inside the
    // set are not compared with their type here.
    for (wchar_t letter = L'a'; letter <= L'z'; ++letter) {
        SCOPED_TRACE(static_cast<int>(letter));
        const wchar_t root[] = {letter, L':', L'\\', 0};
        if (!DrivePresent(drives, letter)) EXPECT_EQ(GetDriveTypeW(root), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    }
}

// A bare letter, a letter with colon and a full root all work. A drive that is not ready gives an
// empty label.
TEST(VolumeLabel, ReadsTheLabelInUpperCase) {
    struct Case {
        const wchar_t* drive;
        const wchar_t* label;
    } cases[] = {
        {L"T", L"FENDRA_T"}, {L"T:\\", L"FENDRA_T"}, {L"r", L"STICK"}, {L"S:", L"BACKUP2"}, {L"Q", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive);
        EXPECT_EQ(VolumeLabel(c.drive), c.label);
    }
}

TEST(DriveNameTable, FillListsReadyDrivesInLetterOrder) {
    DriveNameTable table;
    // This older entry must be gone after filling, which shows that the table is replaced and not
    // added to.
    table.entries = {L"OLD=X"};
    FillDriveNameTable(table);

    EXPECT_EQ(std::count(table.entries.begin(), table.entries.end(), L"OLD=X"), 0);
    for (const wchar_t* entry : {L"FENDRA_T=T", L"STICK=R", L"BACKUP2=S"}) {
        EXPECT_EQ(std::count(table.entries.begin(), table.entries.end(), entry), 1) << entry;
    }
    // Starting at B means the first letter must be C or later. The strict comparison below also
    // rules out a letter listed twice.
    wchar_t previous = L'B';
    for (const std::wstring& entry : table.entries) {
        // Guards the index below: the shortest entry has an empty label, such as "=C".
        ASSERT_GE(entry.size(), 2u);
        EXPECT_EQ(entry[entry.size() - 2], L'=');
        EXPECT_GT(entry.back(), previous) << entry;
        EXPECT_NE(entry.back(), L'Q') << "a drive that is not ready is left out";
        previous = entry.back();
    }
    EXPECT_EQ(table.MaybeFindLetter(L"stick"), L'R');
    EXPECT_EQ(table.MaybeFindLetter(L"Fendra_T"), L'T');
}

TEST(DriveNameTable, LookupIsCaseInsensitiveAndTheFirstMatchWins) {
    DriveNameTable table;
    table.Add(L"", L'C');
    table.Add(L"BACKUP DISK", L'E');
    table.Add(L"DATA", L'F');
    table.Add(L"BACKUP DISK", L'G');
    table.Add(L"A=B", L'H');  // a label with "=" in it
    table.Add(L"ÄRCHIV", L'K');
    // "a=b" finds H because only the last "=" of "A=B=H" parts label and letter. An empty name
    // finds nothing although C: was added with an empty label, and "BACKUP" is only the start of a
    // label, which is no match.
    struct Case {
        const wchar_t* name;
        std::optional<wchar_t> letter;
    } cases[] = {
        {L"BACKUP DISK", L'E'}, {L"backup disk", L'E'}, {L"Data", L'F'}, {L"a=b", L'H'},
        {L"ärchiv", L'K'},      {L"", std::nullopt},    {L"BACKUP", std::nullopt}, {L"B", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.MaybeFindLetter(c.name), c.letter);
    }
    // Entries stay in the order they were added, so E comes before the later G with the same
    // label.
    EXPECT_EQ(table.entries[1], L"BACKUP DISK=E");
}

TEST(DiskFreeSpace, ReportsSizeOfReadyDrivesOnly) {
    const std::optional<DiskSpace> space = DiskFreeSpace(L"T:\\");
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->totalBytes, 0u);
    EXPECT_LE(space->freeBytes, space->totalBytes);
    // A drive that is not ready gives no value, rather than sizes of zero.
    EXPECT_FALSE(DiskFreeSpace(L"Q:\\").has_value());
}
