// Deleting: to the recycle bin through the shell, or by overwriting first
// (shredding); and the to-do list's three delete commands.
#pragma once

#include <string>

#include "exec/file_copy.h"
#include "system/host.h"
#include "state/app_state.h"

// Sends a file or a whole folder tree to the recycle bin, silently and
// without questions. False when the path does not exist, is a drive root or
// shorter (3 characters or fewer), is a link (the shell would recycle what it
// leads to), or the shell reports a failure. An item
// that only the extended path form can name is recycled from a staging
// folder; should it be stuck there, `leftAt` receives where it now is.
[[nodiscard]] bool DeleteToRecycleBin(const std::wstring& path, std::wstring* leftAt = nullptr);

// Renames the file to "$" + number + ".tmp" in its folder, overwrites its
// content with random bytes and deletes it. Done when the file is gone;
// CopyStatus::Cancelled when Esc cut the overwriting short (the file is still
// deleted). When the file could not be deleted after the rename, `leftAs`
// receives the name it is left under. A link or a file with other names is
// left alone (CopyStatus::NothingDone): overwriting it would destroy the file under
// its other names or where the link leads.
CopyStatus ShredFile(Host& host, const std::wstring& path, std::wstring* leftAs = nullptr);

// The to-do list's context-menu commands: delete the left or right files of
// the selected copy lines, or the left folders of the selected
// create-directory lines, to the recycle bin.
void DeleteSelectedLeftFiles(ToDoList& list, ReportLog& report, const ProgramOptions& options, Host& host);
void DeleteSelectedRightFiles(ToDoList& list, ReportLog& report, const ProgramOptions& options, Host& host);
void DeleteSelectedLeftFolders(ToDoList& list, ReportLog& report, const ProgramOptions& options, Host& host);
