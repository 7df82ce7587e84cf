// Runs a copy of the built tidings.exe and plays the person at the screen:
// finds the message box the process shows, reads it and presses its buttons.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "system/unique_handle.h"

// The tidings.exe built beside the test programs' folder.
[[nodiscard]] std::wstring BuiltTidingsExe();

enum class BoxIcon { None, Unknown, Question, Warning, Error, Information };
void PrintTo(BoxIcon icon, std::ostream* out);

struct MessageBoxSeen {
    HWND window = nullptr;
    std::wstring caption;
    std::wstring text;
    bool textShownAsIs = false;  // "&" is drawn, not taken for a mnemonic
    bool hasOk = false;
    bool hasCancel = false;
    bool topmost = false;
    BoxIcon icon = BoxIcon::None;
};

class TidingsProcess {
public:
    enum class Start { Direct, ThroughShell };
    // Starts exe with the arguments (appended after the quoted program path),
    // directly or, as Fendra does, through the shell in a normal window.
    TidingsProcess(const std::wstring& exe, const std::wstring& arguments, Start how = Start::Direct);
    TidingsProcess(const TidingsProcess&) = delete;
    TidingsProcess& operator=(const TidingsProcess&) = delete;
    // Ends a process a failed test left behind.
    ~TidingsProcess();

    // The first visible dialog window of the process, or nothing when the
    // process ends or the time runs out first.
    std::optional<MessageBoxSeen> WaitForBox(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Presses a button of the box (IDOK, IDCANCEL) as a click would.
    void Press(const MessageBoxSeen& box, int buttonId);
    // Exit code once the process has ended; nothing on time-out.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // True when a visible window of the process appeared while WaitForExit polled.
    [[nodiscard]] bool SawWindow() const { return sawWindow_; }

private:
    UniqueKernelObject process_;
    DWORD processId_ = 0;
    bool sawWindow_ = false;
};
