// The main window: its frame (progress bar, page area, to-do panel with its
// coloured frame, status bar) and the Host the engine talks to. It owns the
// state of the process.
#pragma once

#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "system/display_pace.h"
#include "system/host.h"
#include "system/unique_handle.h"
#include "system/wait_window.h"
#include "todo/app_state.h"
#include "todo/todo_view.h"

inline constexpr wchar_t kMainWindowClass[] = L"FendraMainWindow";

class MainWindow final : public Host {
public:
    MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    // Creates the window (creation step) for a program in `exeFolder` with
    // the given command-line arguments. False when the window could not be made.
    bool Create(std::wstring_view exeFolder, std::vector<std::wstring> arguments);
    // Show step, then the window appears (and activates).
    void Show(int showCommand);
    // Runs the message loop until the window is gone; returns the exit code.
    int RunMessageLoop();

    [[nodiscard]] HWND Handle() const { return hwnd_; }
    AppState& State() { return app_; }

    // Host
    void ShowInfo(std::wstring_view text) override;
    void ShowError(std::wstring_view text) override;
    int AskQuestion(std::wstring_view text, int style) override;
    void ShowMessage(std::wstring_view text) override;
    int AskChoice(ChoiceKind kind, unsigned buttons, std::wstring_view text) override;
    std::optional<std::wstring> InputQuery(std::wstring_view caption, std::wstring_view prompt,
                                           std::wstring_view value) override;
    void SetPromptDeadline(PromptDeadline deadline) override;
    int PromptsClosedAtDeadline() const override;
    void ShowWait(std::wstring_view text) override;
    bool CloseWait() override;
    void SetStatus(StatusPanel panel, std::wstring_view text) override;
    void SetProgress(int percent) override;
    void SetPanelColour(PanelColour colour) override;
    void SetCaption(std::wstring_view caption) override;
    void SetBusyCursor(bool busy) override;
    void ShowPage(Page page) override;
    void ListChanged(int visibleLine) override;
    void ShowListHint(bool shown) override;
    void ReportChanged() override;
    void StateChanged() override;
    std::wstring PaneFolder(Side side) override;
    void ProcessMessages() override;
    std::wstring StatusText(StatusPanel panel) override;
    void MinimizeApplication() override;
    void CloseMainWindow() override;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate(HWND hwnd);
    void OnSize();
    void OnPaint();
    void OnActivate(WPARAM wParam, LPARAM lParam);
    // The activation step's work, also for a window shown without activation.
    void RunActivationStep();
    bool OnCloseQuery();
    void OnDpiChanged(UINT dpi, const RECT* suggested);
    void OnMeasureItem(MEASUREITEMSTRUCT* measure);
    void OnDrawItem(const DRAWITEMSTRUCT* draw);
    // Keys the window sees before its controls; true when handled.
    bool PreviewKey(const MSG& msg);
    // The splitter between the page area and the to-do panel.
    void OnSplitterButton(bool down, int y);
    [[nodiscard]] int SplitterTop() const;
    [[nodiscard]] bool OverSplitter() const;

    void Layout();
    void RebuildFonts();
    void ApplyWindowSizes();
    [[nodiscard]] int Scale(int designPixels) const;
    [[nodiscard]] int PageAreaHeight(int clientHeight) const;
    [[nodiscard]] COLORREF PanelColourValue() const;
    // Shows the status texts, progress and wait text held back by the pace
    // (at once when `now` or no operation runs, else when the pace allows);
    // a minimised window shows nothing until it is restored.
    void ShowPendingDisplay(bool now);

    AppState app_;
    ShellState shell_;
    std::minstd_rand random_;
    HWND hwnd_ = nullptr;
    HWND progress_ = nullptr;
    // The to-do list; draws from app_.todo.
    TodoView todoView_{app_.todo};
    HWND status_ = nullptr;
    UINT dpi_ = 96;
    RECT panelRect_{};
    UniqueGdiObject windowFont_;
    UniqueGdiObject listFont_;
    WaitWindow wait_;
    // What the status bar, the progress bar and the wait window are to show;
    // shown at the pace of a reader, not of the operation.
    DisplayPace displayPace_;
    std::wstring statusTexts_[2];
    int progressPercent_ = 0;
    std::wstring waitText_;
    bool displayPending_ = false;
    bool displayTimer_ = false;
    bool busyCursor_ = false;
    bool shown_ = false;
    bool activatedOnce_ = false;
    bool pumping_ = false;
    PromptDeadline promptDeadline_;
    // Page area height set by the splitter until the next page change; 0: none.
    int splitterPageHeight_ = 0;
    bool draggingSplitter_ = false;
};
