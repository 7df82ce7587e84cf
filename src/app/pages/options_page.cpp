/*
 * Shows the program's options and acts at once on those that affect the running window. OnControl
 * handles the few boxes with an immediate effect, such as the ones that show or hide tabs, and
 * answers false for the rest. Buttons, the link and the icon arrive as commands in OnCommand,
 * which calls the matching method. Saving, the version check and the backup location run inside
 * the host's RunOperation, while choosing a font ends with a rebuild of the host's fonts.
 */
#include "app/pages/options_page.h"

#include <commctrl.h>
#include <commdlg.h>

#include "app/settings_file.h"
#include "app/shell_commands.h"
#include "system/folder_chooser.h"
#include "batch/usage_log.h"
#include "preview/preview_run.h"
#include "system/special_folders.h"

namespace {

using Item = DialogBuilder::ItemClass;

// OnInit adds these in order to a list that is not sorted, so the position here is the item's
// index in the box.
constexpr std::wstring_view kSaveLastExecDateItems[] = {L"Log batch use date OFF", L"Log batch use date ON",
                                                        L"Run all overdue batch"};

}  // namespace

void OptionsPage::Build(DialogBuilder& b) {
    struct Check {
        std::wstring_view text;
        ControlId id;
    };
    static constexpr Check kLeft[] = {
        {L"S&ubstitute Special dirs", ControlId::SubstSpecDirs},
        {L"Specify &Drives by name", ControlId::DrivesByName},
        {L"Com&pare files by content", ControlId::CompareFileContent},
        {L"C&opy file attributes", ControlId::CopyFileAttrib},
        {L"D&el. non empty dirs-mirror", ControlId::DelNonEmptyDirsMirror},
        {L"Make &Report", ControlId::MakeReport},
        {L"M&ake empty dirs too", ControlId::MakeEmptyDirs},
        {L"&List system+hidden too", ControlId::CopySysHidden},
        {L"S&kip too long paths", ControlId::SkipLongPaths},
    };
    static constexpr Check kMiddle[] = {
        {L"&Hide Simple backups", ControlId::HideSimpleBackup},
        {L"I&gnore NTFS Daylight time", ControlId::IgnoreNTFSDaylight},
        {L"Set &NT Creation dates", ControlId::SetNTCreationDate},
        {L"&Quiet mode", ControlId::QuietMode},
        {L"&Verify copied files", ControlId::VerifyCopy},
    };
    // Both columns step down by 13 units from 6. The left one has nine rows, the last at 6 + 8 *
    // 13 = 110. The middle one has five, which leaves y at 71 for the version check and puts the
    // two lists at 89 and 107. A box added to the middle table therefore moves everything below
    // it.
    short y = 6;
    for (const Check& c : kLeft) {
        if (c.id == ControlId::MakeEmptyDirs)  // unchecked, checked, grayed
            b.AddItem(Item::Button, c.text, Id(c.id), WS_TABSTOP | BS_AUTO3STATE, 8, y, 150, 10);
        else
            AddCheck(b, c.text, c.id, 8, y, 150);
        y += 13;
    }
    y = 6;
    for (const Check& c : kMiddle) {
        AddCheck(b, c.text, c.id, 166, y, 150);
        y += 13;
    }
    AddCheck(b, L"&Check for new version", ControlId::CheckUpdate, 166, y, 96);
    // The link begins at 264, just right of the 96 unit wide box that starts at 166. Its control
    // id is the command itself, which OnPageMessage compares with. The <a> tag marks the part of
    // the text that can be clicked.
    b.AddItem(WC_LINK, L"<a>now</a>", static_cast<WORD>(CommandId::CheckForNewVersionNow), WS_TABSTOP, 264, y + 1, 24,
              10);
    y += 18;
    b.AddItem(Item::ComboBox, L"", Id(ControlId::SaveLastExecDate), WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 166, y,
              130, 80);
    y += 18;
    b.AddItem(Item::ComboBox, L"", Id(ControlId::DirDateNameFormat), WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 166,
              y, 130, 120);
    AddCommandButton(b, CommandId::SetDefaultBackupDir, 330, 6, 140, 16);
    AddCommandButton(b, CommandId::SaveOptions, 330, 28, 140, 16);
    AddCommandButton(b, CommandId::Font, 330, 50, 140, 16);
    AddCommandButton(b, CommandId::DesktopIcon, 330, 72, 140, 16);
    // Beyond the page's design width: seen only in a widened window.
    b.AddItem(Item::Static, L"", static_cast<WORD>(CommandId::SystemFolders), SS_ICON | SS_NOTIFY, 496, 6, 20, 20);
    BeyondLast(b);
}

void OptionsPage::OnInit() {
    // The copy gives CB_ADDSTRING the terminating null that a string_view does not promise. The
    // temporary lives until SendMessageW returns, and the box keeps its own copy.
    for (std::wstring_view text : kSaveLastExecDateItems)
        SendMessageW(Control(ControlId::SaveLastExecDate), CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
    for (std::wstring_view text : kDatedNameItems)
        SendMessageW(Control(ControlId::DirDateNameFormat), CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
    host_.SetHint(Control(ControlId::DirDateNameFormat), kDatedNameItems[0]);
    host_.SetHint(Control(CommandId::DesktopIcon), kDesktopIconHint);
    // An icon loaded from the system like this is shared, so it must not be destroyed.
    HICON icon = LoadIconW(nullptr, IDI_INFORMATION);
    SendMessageW(Control(CommandId::SystemFolders), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void OptionsPage::Shown() {
    host_.EngineHost().SetStatus(StatusPanel::First, App().environment.DefaultBackupDir);
    host_.EngineHost().SetStatus(StatusPanel::Second, App().environment.SettingsFile);
}

void OptionsPage::OnCommand(CommandId id) {
    switch (id) {
        case CommandId::SetDefaultBackupDir: SetBackupLocation(); break;
        case CommandId::SaveOptions: SaveOptionsToFile(); break;
        case CommandId::Font: ChooseListFont(); break;
        case CommandId::DesktopIcon: MakeProgramShortcutOnDesktop(host_.EngineHost()); break;
        case CommandId::CheckForNewVersionNow: CheckForNewVersionNow(); break;
        case CommandId::SystemFolders:
            ShowSystemFolders(App().environment, App().options, App().report, App().display, host_.EngineHost());
            break;
        default: break;
    }
}

// Only ever disables the box, and leaves its check mark alone.
void OptionsPage::StateShown() {
    if (IsWindows9xFamily(WindowsVersionCode())) EnableWindow(Control(ControlId::SetNTCreationDate), FALSE);
}

bool OptionsPage::OnControl(WORD id, WORD code, HWND control) {
    // The icon is a static control, which sends STN_CLICKED only because Build gave it SS_NOTIFY.
    if (id == static_cast<WORD>(CommandId::SystemFolders)) {
        if (code == STN_CLICKED) host_.RunCommand(CommandId::SystemFolders);
        return true;
    }
    AppState& app = App();
    ShellState& shell = host_.Shell();
    switch (static_cast<ControlId>(id)) {
        // The option and the flag for the tab are both set before UpdateTabs, which takes no
        // arguments and so has to find the new state in place. HideSimpleBackup keeps the same
        // order with the shell's flag.
        case ControlId::MakeReport:
            if (code != BN_CLICKED) return true;
            app.options.MakeReport = IsChecked(control);
            app.display.reportTabShown = app.options.MakeReport;
            host_.UpdateTabs();
            return true;
        case ControlId::HideSimpleBackup:
            if (code != BN_CLICKED) return true;
            app.options.HideSimpleBackup = IsChecked(control);
            shell.simplePagesHidden = app.options.HideSimpleBackup;
            host_.UpdateTabs();
            return true;
        // The option is also turned into the level in the run flags, 1 for on and 0 for off, so
        // the change counts without a restart.
        case ControlId::QuietMode:
            if (code != BN_CLICKED) return true;
            app.options.QuietMode = IsChecked(control);
            app.flags.QuietLevel = app.options.QuietMode ? 1 : 0;
            return true;
        // Warns only when the box is switched on. The option itself is not stored here.
        case ControlId::CompareFileContent:
            if (code == BN_CLICKED && IsChecked(control)) host_.EngineHost().Ask(InfoBox(kSlowerPreview));
            return true;
        case ControlId::SaveLastExecDate:
            // Windows sends CBN_SELCHANGE for the user's choice and not when code sets the
            // selection, so filling in the box does not list the usage details.
            if (code == CBN_SELCHANGE)
                host_.RunOperation([&] {
                    ListUsageDetails(app, host_.EngineHost(), TodayLocal());
                    return false;
                });
            return true;
        default: return false;
    }
}

// NM_CLICK is the mouse and NM_RETURN the Enter key on the focused link; without the second the
// link would not work from the keyboard.
INT_PTR OptionsPage::OnPageMessage(UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) return FALSE;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == static_cast<UINT_PTR>(CommandId::CheckForNewVersionNow) &&
        (header->code == NM_CLICK || header->code == NM_RETURN))
        host_.RunCommand(CommandId::CheckForNewVersionNow);
    return TRUE;
}

void OptionsPage::SaveOptionsToFile() {
    host_.RunOperation([this] {
        SaveOptions(App().options, App().environment, App().display, host_.EngineHost());
        return false;
    });
}

void OptionsPage::CheckForNewVersionNow() {
    host_.RunOperation([this] {
        StartVersionCheckNow(App().options, App().environment);
        return false;
    });
}

// Opens the font dialog with the present list font selected, which is what CF_INITTOLOGFONTSTRUCT
// and the filled LOGFONTW are for. Cancelling returns before anything has changed. Of the choice
// only the face and the size are kept, not weight or italics.
void OptionsPage::ChooseListFont() {
    AppState& app = App();
    LOGFONTW font{};
    GetObjectW(host_.ListFont(), sizeof(font), &font);
    CHOOSEFONTW choose{sizeof(choose)};
    choose.hwndOwner = host_.Frame();
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontW(&choose)) return;
    app.options.FontName = font.lfFaceName;
    // iPointSize counts tenths of a point: 120 gives 12, and 105 gives 10 because the division
    // drops the half.
    app.options.FontSize = choose.iPointSize / 10;
    // Has to come last, after the new name and size are in the options.
    host_.RebuildFonts();
}

void OptionsPage::SetBackupLocation() {
    // Turns ChooseFolder's empty string for "nothing chosen" into an empty optional.
    // SetDefaultBackupLocation gets the dialog as a function and so needs no window of its own.
    const auto chooseFolder = [this](std::wstring_view prompt,
                                     std::wstring_view start) -> std::optional<std::wstring> {
        std::wstring chosen = ChooseFolder(host_.Frame(), host_.EngineHost(), prompt, start);
        if (chosen.empty()) return std::nullopt;
        return chosen;
    };
    host_.RunOperation([&] {
        AppState& app = App();
        SetDefaultBackupLocation(app.environment, app.job, app.options, app.display, host_.Shell(), host_.EngineHost(),
                                 chooseFolder);
        return true;
    });
}
