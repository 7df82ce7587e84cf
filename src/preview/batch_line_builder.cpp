#include "preview/batch_line_builder.h"

#include "preview/walk_filters.h"
#include "system/drives.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/special_folders.h"
#include "system/text_helpers.h"
#include "state/clear_list.h"
#include "state/report_lines.h"

namespace {

// Indexed by the numeric value of CopyMode, so the order here must follow that enum.
constexpr std::wstring_view kModeCaptions[] = {
    L"Update", L"Mirror", L"Copy All files", L"Synchronize", L"Erase source", L"Backup [Date]", L"Restore <<",
};

// Step that every form shares: the fields the preview reads afterwards.
void NormaliseJob(JobSettings& job, ProgramOptions& options) {
    for (std::wstring* field : {&job.IncludeFileMasks, &job.ExcludeFileMasks, &job.IncludeDirs, &job.ExcludeDirs,
                                &job.DateFrom, &job.DateTo, &job.SizeFromKB, &job.SizeToKB})
        *field = std::wstring(TrimBlanksAndControls(*field));
    if (job.IncludeFileMasks.empty()) job.IncludeFileMasks = L"*.*";
    if (job.NewFilesOnly && job.ExistFilesOnly) job.NewFilesOnly = job.ExistFilesOnly = false;
    if (job.NewDirsOnly && job.ExistDirsOnly) job.NewDirsOnly = job.ExistDirsOnly = false;
    // No selection (-1) would write "/d-1", which no batch line can read back.
    if (options.DirDateNameFormat < 1) options.DirDateNameFormat = 1;
}

void UpperFirstLetter(std::wstring& path) {
    if (!path.empty() && path[0] >= L'a' && path[0] <= L'z') path[0] = static_cast<wchar_t>(path[0] - L'a' + L'A');
}

// "\==" when the target ends with the source's path below its drive,
// "\=" when only the last folder names agree.
void ApplyTargetShortcut(std::wstring_view source, std::wstring& target) {
    const std::wstring_view rest = source.substr(2);  // C:\work\docs -> \work\docs
    // rest must occur first at 1-based position d = target length - source
    // length + 3, which is where it ends the target.
    const std::size_t found = FindNoCase(target, rest);
    if (found != std::wstring::npos && found + 1 >= 3 && found + rest.size() == target.size()) {
        if (!source.starts_with(L"\\\\")) {
            target = target.substr(0, found + 1) + L"==";
            return;
        }
        // A network source's rest (srv\share\dir) has no leading backslash:
        // "\==" stands for it only where a backslash precedes it, and the cut
        // goes before it, or the line would name a folder such as "s==".
        if (target[found - 1] == L'\\') {
            target = target.substr(0, found) + L"==";
            return;
        }
    }
    const std::wstring sourceName(LastPathComponent(source));
    const std::wstring targetName(LastPathComponent(target));
    if (!sourceName.empty() && SamePath(sourceName, targetName)) {
        target = target.substr(0, target.size() - targetName.size()) + L"=";
    }
}

void ApplyDriveName(std::wstring& path) {
    if (path.size() < 2 || path[1] != L':') return;
    const std::wstring label = VolumeLabel(path.substr(0, 1));
    // With the label DATA, D:\work becomes |DATA|\work; a drive without a label keeps its letter.
    if (!label.empty()) ReplaceFirstNoCase(path.substr(0, 2), L"|" + label + L"|", path);
}

void ApplySpecialFolderCodes(std::wstring_view defaultBackupDir, std::wstring& line) {
    // Documents first: it normally lies inside the profile folder.
    const std::pair<std::wstring, std::wstring_view> folders[] = {
        {MyDocumentsFolder(), L"%mydocs%"},
        {UserProfileFolder(), L"%user%"},
        {ProgramFilesFolder(), L"%progfiles%"},
    };
    for (const auto& [folder, code] : folders) {
        if (!folder.empty() && folder != L"?") ReplaceAllNoCase(folder, code, line);
    }
    if (!defaultBackupDir.empty() && IsDirectory(defaultBackupDir)) ReplaceAllNoCase(defaultBackupDir, L"%backup%", line);
}

// `defaultBackupDir` is the folder that "%backup%" stands for in a line the
// user adds.
std::wstring BuildLine(JobSettings& job, ProgramOptions& options, std::wstring_view defaultBackupDir, Origin origin,
                       std::wstring source, std::wstring target) {
    NormaliseJob(job, options);
    const bool byUser = TakesPaneFolders(origin);

    UpperFirstLetter(source);
    UpperFirstLetter(target);

    if (job.IncludeSourcePath)
        target = AddTrailingBackslash(target) + L"===";
    else if (byUser && source.size() > 3 && options.SubstSpecDirs)
        ApplyTargetShortcut(source, target);

    if (byUser && options.DrivesByName) {
        ApplyDriveName(source);
        ApplyDriveName(target);
    }

    std::wstring line = AddTrailingBackslash(source) + job.IncludeFileMasks + L" > " + target;

    if (byUser && options.SubstSpecDirs) ApplySpecialFolderCodes(defaultBackupDir, line);

    switch (job.Mode) {
        case CopyMode::DatedBackup:
            line += L"  /d" + std::to_wstring(options.DirDateNameFormat);
            break;
        case CopyMode::EraseSource:
            // The target is not written; the interpreter puts its own there.
            line = line.substr(0, line.find(L" > ") + 3) + L" (nul)  /e";
            break;
        default:
            line += L"  /";
            line += CopyModeLetter(job.Mode);
            break;
    }

    if (job.NewFilesOnly) line += L'n';
    if (job.ExistFilesOnly) line += L'r';
    if (job.Subdirs) line += L's';
    if (job.DeleteSource == DeleteSourceState::Delete) line += L'x';
    if (job.DeleteSource == DeleteSourceState::Shred) line += L'h';
    if (job.ExistDirsOnly) line += L'p';
    if (job.NewDirsOnly) line += L'q';
    if (job.KeepOldVersion) line += L'v';
    if (job.AskBefore) line += L'y';

    if (job.DateFilter) line += L" t=[" + job.DateFrom + L"_" + job.DateTo + L"]";
    if (job.SizeFilter) line += L" z=[" + job.SizeFromKB + L"-" + job.SizeToKB + L"]";
    if (!job.ExcludeFileMasks.empty()) line += L" k=[" + UpperCase(job.ExcludeFileMasks) + L"]";
    if (!job.IncludeDirs.empty()) line += L" f=[" + UpperCase(job.IncludeDirs) + L"]";
    if (!job.ExcludeDirs.empty()) line += L" g=[" + UpperCase(job.ExcludeDirs) + L"]";
    return line;
}

}  // namespace

std::wstring_view ModeCaption(CopyMode mode) { return kModeCaptions[static_cast<int>(mode)]; }

std::wstring BuildBatchLine(JobSettings& job, ProgramOptions& options, const Environment& environment, const DisplayState& display, Host& host,
                            Origin origin) {
    if (TakesPaneFolders(origin))
        return BuildLine(job, options, environment.DefaultBackupDir, origin, display.PaneFolder(Side::Left),
                         display.PaneFolder(Side::Right));
    return BuildLine(job, options, environment.DefaultBackupDir, origin, job.SourceDir, job.TargetDir);
}

std::wstring JobHeaderText(JobSettings& job, ProgramOptions& options) {
    const std::wstring line = BuildLine(job, options, {}, Origin::Program, job.SourceDir, job.TargetDir);
    return JobHeaderLine(ModeCaption(job.Mode), line);
}

void AddJobToBatch(JobSettings& job, ProgramOptions& options, const Environment& environment, BatchScript& batch,
                   DisplayState& display, Host& host) {
    batch.lines.push_back(BuildBatchLine(job, options, environment, display, host, Origin::ManualPage));
    ShowPage(display, host, Page::Batch);
    host.Changed(kControlsPart);
}

void AddJobHeaderToList(JobSettings& job, ProgramOptions& options, ToDoList& list, ReportLog& report) {
    const std::wstring header = JobHeaderText(job, options);
    list.Add(header);
    AddReportLine(report, options, header);
}
