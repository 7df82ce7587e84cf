// The controls that show JobSettings, ProgramOptions and the simple pages'
// fields, as tables of {control, member}. ReadControls copies the controls
// into the state when an operation starts; ShowState shows the state in the
// controls when an operation (the batch interpreter, a simple panel, the
// settings file) has changed it. Nothing else reads or writes these fields
// of the controls.
#pragma once

#include <windows.h>

#include <functional>
#include <span>

#include "batch/simple_panel.h"
#include "state/app_state.h"

// Identifiers of the controls that are not commands (commands.h has those).
enum class ControlId : WORD {
    // Manual page
    DriveLeft = 300,
    DriveRight,
    PaneLeft,
    PaneRight,
    ModeGroup,
    ModeFirst,  // seven radio buttons in CopyMode order
    ModeLast = ModeFirst + 6,
    DirectionLabel,
    FilterTabs,
    // Main Filters
    IncFilesMask = 330,
    ExcFilesMask,
    Subdirs,
    IncSrcPathMan,
    // Files
    DateFilter = 340,
    FromDate,
    ToDate,
    DateFormatLabel,
    SizeFilter,
    FromSize,
    ToSize,
    NewFilesOnly,
    ExistFilesOnly,
    KeepOldVersion,
    // Dirs
    IncDirMask = 360,
    ExcDirMask,
    NewDirsOnly,
    ExistDirsOnly,
    // Test page
    DirLEdit = 370,
    DirREdit,
    DelSource,
    AskBefore,
    Bidirectional,
    Subtract1h,
    CompareFileSize,
    StampEdit,
    TempMemo,
    DrivesList,
    // Options page
    SubstSpecDirs = 400,
    DrivesByName,
    CompareFileContent,
    CopyFileAttrib,
    DelNonEmptyDirsMirror,
    MakeReport,
    MakeEmptyDirs,
    CopySysHidden,
    HideSimpleBackup,
    SaveLastExecDate,
    IgnoreNTFSDaylight,
    SetNTCreationDate,
    DirDateNameFormat,
    QuietMode,
    VerifyCopy,
    CheckUpdate,
    SkipLongPaths,
    // Simple pages
    SimpleBackSource = 430,
    SimpleBackTarget,
    SimpleBackSubdirs,
    SimpleIncSrcPath,
    SimpleSyncSource,
    SimpleSyncTarget,
    SimpleSyncSubdirs,
    // Batch page
    BatchFileList = 450,
    BatchEditor,
    // Report and Help pages
    ReportPane = 460,
    HelpList,
    AboutIcon,
    AboutTitle,
    AboutVersion,
    AboutContact,
};

[[nodiscard]] constexpr WORD Id(ControlId id) { return static_cast<WORD>(id); }

struct OptionEntry;

template <typename Record, typename Field>
struct Binding {
    ControlId control;
    Field Record::*field;
};

// Check boxes and text fields, by record.
[[nodiscard]] std::span<const Binding<JobSettings, bool>> JobChecks();
[[nodiscard]] std::span<const Binding<JobSettings, std::wstring>> JobTexts();
[[nodiscard]] std::span<const Binding<ProgramOptions, bool>> OptionChecks();
// The option schema's drop-down lists (option_schema.h), whose position is
// the option's value.
[[nodiscard]] std::span<const OptionEntry> OptionLists();
[[nodiscard]] std::span<const Binding<SimplePanelFields, bool>> SimpleChecks();
[[nodiscard]] std::span<const Binding<SimplePanelFields, std::wstring>> SimpleTexts();

// Finds a control of the window by its identifier (null when absent).
using ControlLookup = std::function<HWND(ControlId)>;

void ReadControls(const ControlLookup& find, JobSettings& job, ProgramOptions& options, SimplePanelFields& simple);
void ShowState(const ControlLookup& find, const JobSettings& job, const ProgramOptions& options,
               const SimplePanelFields& simple);

// Small helpers for controls, shared by the pages.
[[nodiscard]] std::wstring ControlText(HWND control);
void SetControlText(HWND control, std::wstring_view text);
[[nodiscard]] bool IsChecked(HWND control);
void SetChecked(HWND control, bool checked);
