// The simple pages: one-click backup, restore, synchronisation and mirror of
// one folder pair, each written as a one-line batch and previewed by the
// batch preview.
#pragma once

#include <string>

#include "system/host.h"
#include "state/app_state.h"

inline constexpr wchar_t kWrongDirectories[] = L"Wrong source or target directories !";
inline constexpr wchar_t kIncludeSourcePathOff[] = L"TURNED OFF [x] Include Source Path";
inline constexpr wchar_t kSimpleDoneHint[] = L"Click/Right-click To-do list for more actions";
// A preview that could not list its job (a drive not ready, a missing
// folder not made): nothing to execute.
inline constexpr wchar_t kSimpleNotListed[] = L" # Not listed - see the to-do list #";
inline constexpr wchar_t kSimpleBackCaption[] = L"Simple back ";
inline constexpr wchar_t kSimpleSyncCaption[] = L"Simple sync ";

// The fields of the two simple pages. The "Include Source Path" box is
// ProgramOptions.SimpleIncSrcPath.
struct SimplePanelFields {
    std::wstring backSource;
    std::wstring backTarget;
    bool backSubdirs = true;
    std::wstring syncSource;
    std::wstring syncTarget;
    bool syncSubdirs = true;
};

// letter: "u" Backup, "o" Restore (Simple back page), "U" Sync, "m" Mirror
// (Simple sync page). Returns whether the pages' Execute buttons are enabled
// afterwards (a preview that ended without a break). It writes a batch script
// of its own and previews it: it takes the state whole.
bool PreviewSimpleJob(AppState& app, Host& host, SimplePanelFields& fields, wchar_t letter);
