// A drive drop-down list: every drive with a root, each with the shell's
// small icon and display name. Wraps a ComboBoxEx32 control of a page.
#pragma once

#include <windows.h>

#include <string>

class DriveBox {
public:
    // Takes over the control and lists the drives; `droppedWidth` in pixels.
    void Attach(HWND comboEx, int droppedWidth);
    // Reads the drives again; the chosen drive stays chosen while it exists.
    void UpdateDrives();
    // The chosen drive as an upper-case letter, 0 when none.
    [[nodiscard]] wchar_t Drive() const;
    // Chooses the entry of `letter` (any case); nothing when it is not listed.
    void SetDrive(wchar_t letter);
    [[nodiscard]] HWND Handle() const { return combo_; }
    [[nodiscard]] const std::wstring& LettersForTesting() const { return letters_; }

private:
    HWND combo_ = nullptr;
    std::wstring letters_;  // letter of each entry
};
