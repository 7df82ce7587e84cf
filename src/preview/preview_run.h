// The preview run: checks the job, asks before dangerous jobs, writes the job
// header, walks the trees so that the comparison fills the to-do list, and
// shows the summary.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "system/date_time.h"
#include "state/app_state.h"
#include "state/origin.h"

// Items of the dated-name list; the format is the item text from its third
// character on. Item 0 is a caption and stands for item 1.
inline constexpr std::array<std::wstring_view, 7> kDatedNameItems = {
    L"Backup [Date] dir. name", L"1-yyyy-mm-dd_hh-nn-ss", L"2-yyyy-mm-dd_hh-nn", L"3-yyyy-mm-dd_hh",
    L"4-yyyy-mm-dd",            L"5-yyyy-mm",             L"6-yyyy",
};

// The name of the dated backup folder for `time`, in the format the option
// selects. Moves the option from item 0 (or no selection) to item 1.
std::wstring DatedDirName(ProgramOptions& options, const DateTime& time);

// The preview. Started by a person: a manual preview that starts from an
// empty list and report, takes the folders of the two panes and holds the
// BusyFlag while it walks. The window runs the busy guard before it calls
// this; a start while the BusyFlag is set is refused here without a word.
// As a step of a batch pass: the batch form, which appends to the list of
// the pass, keeps the running totals and leaves the BusyFlag to the pass.
// A preview reads or writes nearly every part of the state (the job and the
// options, the flags, the pass, the list, the report, the display, the
// temporary folder), so it takes the whole.
void RunPreview(AppState& app, Host& host, Origin origin);

// The other side's folder for a job that keeps the source path: base + the
// drive letter + "(#)" + the path after "X:\"; a network path goes below
// "(#)" with its server and share.
std::wstring WithSourcePath(const std::wstring& base, const std::wstring& path);
