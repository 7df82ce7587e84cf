#include "app/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "batch/batch_commands.h"
#include "system/path_text.h"
#include "system/paths.h"

namespace {

// The absolute form of a folder given on the command line, without its trailing backslash.
std::wstring FullPath(const std::wstring& path) { return std::wstring(WithoutTrailingBackslash(FullPathName(path))); }

}  // namespace

FirstArgumentForm ClassifyFirstArgument(std::wstring_view argument) {
    if (argument.empty()) return FirstArgumentForm::None;
    // The first ">" decides: at the very start it is no batch line.
    size_t gt = argument.find(L'>');
    if (gt != std::wstring_view::npos && gt > 0) return FirstArgumentForm::BatchLine;
    if (SamePath(FileExtension(argument), L".bal")) return FirstArgumentForm::BatchFile;
    return FirstArgumentForm::Folder;
}

std::vector<std::wstring> SplitCommandLineArguments(const wchar_t* commandLine) {
    std::vector<std::wstring> out;
    if (!commandLine) return out;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(commandLine, &count);
    if (!argv) return out;
    for (int i = 1; i < count; ++i) out.emplace_back(argv[i]);
    LocalFree(argv);
    return out;
}

void ApplyFirstArgument(BatchScript& batch, Environment& environment, DisplayState& display, ShellState& shell,
                        std::wstring_view argument) {
    switch (ClassifyFirstArgument(argument)) {
        case FirstArgumentForm::None:
            return;
        case FirstArgumentForm::BatchLine:
            batch.lines.emplace_back(argument);
            return;
        case FirstArgumentForm::BatchFile: {
            std::wstring file(argument);
            // A share's path ("\\server\share\a.bal") names its place as a
            // drive's does.
            if (file.find(L':') == std::wstring::npos && file.rfind(L"\\\\", 0) != 0)
                file = environment.DataFolder + L"\\" + file;
            environment.DefaultBatchFile = file;
            environment.DataFolder = FolderOfPath(file);
            return;
        }
        case FirstArgumentForm::Folder: {
            std::wstring folder = FolderOfPath(argument);
            if (!folder.empty() && IsDirectory(folder)) {
                display.leftPaneFolder = FullPath(folder);
                shell.folderFromCommandLine = true;
            }
            return;
        }
    }
}

void ApplySecondArgument(AppState& app, ShellState& shell, Host& host, std::wstring_view argument) {
    // Forms "/l" and "/r" act only when the editor holds lines; "/R" with
    // nothing to run still ends an unattended start.
    if (app.batch.lines.empty() && argument.substr(0, 2) != L"/R") return;
    shell.secondArgument = std::wstring(argument);
    shell.hasSecondArgument = !argument.empty();
    // The window activates again whenever a prompt closes; the run the
    // command line asks for starts once, at the first activation.
    if (shell.secondArgumentApplied) return;
    shell.secondArgumentApplied = true;
    RunSecondArgument(app, host, argument);
}
