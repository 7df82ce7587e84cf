// A drive drop-down list: every drive with a root, each with the shell's
// small icon and display name. Wraps a ComboBoxEx32 control of a page.
#pragma once

#include <windows.h>

#include <string>

class DriveBox {
public:
    // Takes over the control; `droppedWidth` in pixels. The drives are
    // listed when the box is first shown or asked: the shell's icons and
    // names cost a good part of a start-up, and an unattended run never
    // shows the box.
    void Attach(HWND comboEx, int droppedWidth);
    // Lists the drives unless done already.
    void EnsureListed();
    // Reads the drives again; the chosen drive stays chosen while it exists.
    void UpdateDrives();
    // The chosen drive as an upper-case letter, 0 when none.
    [[nodiscard]] wchar_t Drive();
    // Chooses the entry of `letter` (any case); nothing when it is not listed.
    void SetDrive(wchar_t letter);
    [[nodiscard]] HWND Handle() const { return combo_; }

private:
    HWND combo_ = nullptr;
    bool listed_ = false;
    wchar_t wanted_ = 0;    // chosen before the drives were listed
    std::wstring letters_;  // letter of each entry
};
