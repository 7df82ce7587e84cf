// Which temporary copies are this program's own.
//
// A copy is written under a temporary name beside its target (see
// CopyTemporaryName) and takes the target's name only when complete. A run
// that is killed or crashes leaves such a file behind, but the name alone
// proves nothing: a user's file may be called the same. So each process
// writes the path of every temporary file it has made to a journal of its
// own, held open without sharing for as long as it may have temporary files.
// A journal that nobody holds belongs to a run that ended without clearing
// it; exactly the files it names are removed, nothing else.
#pragma once

#include <windows.h>

#include <string>

#include "system/unique_handle.h"

class CopyJournal {
public:
    // Journals are kept in `folder` (the program's temporary folder).
    explicit CopyJournal(std::wstring folder = {}) : folder_(std::move(folder)) {}
    CopyJournal(const CopyJournal&) = delete;
    CopyJournal& operator=(const CopyJournal&) = delete;
    ~CopyJournal() { Close(); }

    void SetFolder(const std::wstring& folder);

    // Right before a temporary file is made at `path`, and once it was made
    // (or, when the name was taken, that it was not). A file the journal
    // says was made is this process's own; one that was only about to be
    // made counts as its own only while still empty (the run died between
    // making it and writing to it). Without a journal to write to the copy
    // goes on: its temporary file is then only left behind, never taken for
    // another's, should the run die.
    void Intend(const std::wstring& path);
    void Record(const std::wstring& path);
    void Retract(const std::wstring& path);
    // A recorded temporary file took its target's name or was removed.
    void Resolved();
    // Between runs: the journal goes when every temporary file it names has
    // been resolved; otherwise it stays, closed, for the next run to clear.
    void Close();

private:
    void Write(wchar_t mark, const std::wstring& path);
    void CloseHeld();

    // Copies made ahead on other threads write to the same journal; the
    // system's own lock waits without a round trip to Wine's server.
    SRWLOCK lock_ = SRWLOCK_INIT;

    std::wstring folder_;
    std::wstring path_;
    UniqueFileHandle file_;
    long long unresolved_ = 0;
    bool failed_ = false;  // no journal could be made: not tried again
};

// Removes the temporary files named by the journals in `folder` that no
// running process holds, and those journals. An entry whose file cannot be
// reached now (a drive not plugged in) is kept for a later run.
void RemoveLeftoverTemporaries(const std::wstring& folder);

// The journal's file name pattern, for tests.
[[nodiscard]] std::wstring CopyJournalPatternForTesting();
