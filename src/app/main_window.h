// The main window's frame: progress bar, page area with its tabs, splitter,
// to-do panel with its coloured frame, status bar; creation, sizing, DPI,
// keys, drops and closing; the Host the engine talks to, and the PageHost the
// pages see. The pages are child dialogs of their own (app/pages/, listed in
// page_table.h); the commands are in commands.h. The window owns the state of
// the process.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/bindings.h"
#include "app/pages/page_dialog.h"
#include "app/pages/page_host.h"
#include "app/pages/page_table.h"
#include "app/shell_state.h"
#include "system/display_pace.h"
#include "system/host.h"
#include "system/unique_handle.h"
#include "system/wait_window.h"
#include "system/window_base.h"
#include "state/app_state.h"
#include "state/asking_policy.h"
#include "todo/todo_view.h"

inline constexpr wchar_t kMainWindowClass[] = L"FendraMainWindow";

class SimpleBackPage;
class SimpleSyncPage;
class ManualPage;
class BatchPage;
class OptionsPage;
class ReportPage;
class HelpPage;
class TestPage;

class MainWindow final : public WindowBase, public Host, public PageHost, private PromptAnswerer {
public:
    // The clock that paces the display; tests set its time.
    using DisplayClock = std::function<DisplayPace::Clock::time_point()>;
    explicit MainWindow(DisplayClock now = &DisplayPace::Clock::now);
    ~MainWindow() override;

    // Creates the window (creation step) for a program in `exeFolder` with
    // the given command-line arguments. False when the window could not be made.
    bool Create(std::wstring_view exeFolder, std::vector<std::wstring> arguments);
    // Show step, then the window appears (and activates).
    void Show(int showCommand);
    // Runs the message loop until the window is gone; returns the exit code.
    int RunMessageLoop();
    // Keys the window sees before its controls, Tab and mnemonics of the
    // pages; true when the message was used up.
    bool PreTranslate(MSG& msg);

    AppState& State() override { return app_; }
    ShellState& Shell() override { return shell_; }
    Host& EngineHost() override { return *this; }
    [[nodiscard]] HWND Frame() const override { return hwnd_; }
    [[nodiscard]] UINT Dpi() const override { return dpi_; }
    [[nodiscard]] int Scale(int designPixels) const override;
    // Minimised, or to appear so (an unattended start before its showing).
    [[nodiscard]] bool Minimised() const;

    // The controls into the state (an operation starts) and back (it ended).
    // Both look at the pages built so far only: a page not built keeps its
    // values in the state, and shows them when it is built.
    void ControlsToState();
    void StateToControls();
    // A control of a page built so far, or null; builds no page.
    [[nodiscard]] HWND FindControl(ControlId id) const override;
    [[nodiscard]] HWND TodoList() const { return todoView_.Handle(); }
    [[nodiscard]] HWND PageArea() const { return tabs_; }

    // A command of the table (commands.h): a page's command goes to that
    // page's OnCommand (the page built first), the frame's to its handler.
    // False for an unknown id or a command not enabled now.
    bool RunCommand(CommandId id) override;
    void ShowMenuAt(const MenuTable& menu, POINT screen) override;
    bool RunOperation(const PageOperation& operation) override;

    // The pages. A page's dialog is built the first time it is asked for
    // here (also to be shown), so that a caller always finds its controls;
    // a run that never needs a page never pays for its windows.
    SimpleBackPage& SimpleBack();
    SimpleSyncPage& SimpleSync();
    ManualPage& Manual();
    BatchPage& Batch();
    OptionsPage& Options();
    ReportPage& Report();
    HelpPage& Help();
    TestPage& Test();
    PageDialog& PageOf(Page page);
    // The page if it is built already, else null; builds nothing.
    [[nodiscard]] PageDialog* BuiltPage(Page page) const override;
    template <typename P>
    [[nodiscard]] P* BuiltPage(Page page) const {
        return static_cast<P*>(BuiltPage(page));
    }
    [[nodiscard]] Page ShownPage() const { return shell_.shownPage; }
    // Shows `page` as a click on its tab would, with the page change's steps.
    void SelectPage(Page page) override;
    // The tabs of the pages that are visible now (hidden ones have none).
    void UpdateTabs() override;
    // A tool tip for a control.
    void SetHint(HWND control, std::wstring_view text) override;
    // Opens a folder in a directory pane; the pane's folder-changed handler runs.
    void OpenPaneFolder(Side side, const std::wstring& folder) override;
    // The to-do list is emptied and the frame becomes Idle (a pane clicked).
    void EmptyListForNewFolder() override;
    // Resizes the window to its design size (Ctrl+F1).
    void ResizeToDesignSize();
    // The font of the pages' controls and its dialog base units, at the
    // window's DPI; the pages are laid out in them.
    [[nodiscard]] HFONT PageFont() const override { return static_cast<HFONT>(pageFont_.get()); }
    // The page font for the captions of buttons, check boxes and labels
    // (their mnemonics' underlines under their letters, main_window.cpp).
    [[nodiscard]] HFONT CaptionFont() const override { return static_cast<HFONT>(captionFont_.get()); }
    [[nodiscard]] const DialogUnits& PageUnits() const override { return pageUnits_; }
    // Width of the page area at the window's design size: what lies further
    // right shows only in a widened window.
    [[nodiscard]] int DesignPageWidth() const override { return designPageWidth_; }
    // The client size that holds the widest and the tallest page (the window
    // is never made smaller), and the window's design client size.
    [[nodiscard]] SIZE MinimumClientSize();
    [[nodiscard]] SIZE DesignClientSize();
    // The fonts of the to-do list, the batch editor and the report pane.
    [[nodiscard]] HFONT ListFont() const override { return static_cast<HFONT>(listFont_.get()); }
    // The window's own font (status bar, page tabs; the plain look's pages).
    [[nodiscard]] HFONT WindowFont() const override { return static_cast<HFONT>(windowFont_.get()); }
    [[nodiscard]] const TodoView& TodoViewForTesting() const { return todoView_; }
    void ApplyListFont();
    // The window and list fonts again (after a DPI, look or font change).
    void RebuildFonts() override;
    // The page area's height follows the shown page (the Batch page's is BatchHeight).
    void Layout();

    // Host
    int Ask(const Question& question) override { return asking_.Ask(question); }
    std::optional<std::wstring> AskInput(const InputQuestion& question) override { return asking_.AskInput(question); }
    void ShowWait(std::wstring_view text) override;
    bool CloseWait() override;
    void SetStatus(StatusPanel panel, std::wstring_view text) override;
    void SetProgress(int percent) override;
    void SetCaption(std::wstring_view caption) override;
    void SetBusyCursor(bool busy) override;
    void PauseForViewer(unsigned milliseconds) override;
    void Changed(DisplayParts parts) override;
    bool ProcessMessages() override;
    // The text a status bar panel holds now (shown or still to be shown).
    [[nodiscard]] std::wstring StatusTextForTesting(StatusPanel panel) const;

private:
    // PromptAnswerer: the boxes themselves.
    int Answer(const Question& question, PromptDeadline deadline, bool& closedAtDeadline) override;
    std::optional<std::wstring> AnswerInput(const InputQuestion& question, PromptDeadline deadline,
                                            bool& closedAtDeadline) override;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCreate();
    // The frame's controls (progress bar, tabs, to-do list, status bar), made
    // once: at creation, or when a window that started minimised is restored
    // or needs a page. They show the state of the moment they are made.
    void BuildControls();
    // The steps of the messages (OnMessage is one line per message).
    void OnSize(WPARAM kind);
    // The window's size kept in the options (not while minimised), then the layout.
    void KeepWindowSize();
    // False for a timer not the frame's.
    bool OnTimer(WPARAM timer);
    // The window has been shown, activated or not.
    void OnShown();
    void OnMouseMove(int y);
    void OnCaptureChanged();
    // The splitter's and the busy cursor; false: the default cursor.
    bool OnSetCursor(WORD hitTest);
    // False while there is no page font to measure the pages with.
    bool OnGetMinMaxInfo(MINMAXINFO* info);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void OnPaint();
    void OnActivate(WPARAM wParam, LPARAM lParam);
    // The activation step's work, also for a window shown without activation.
    void RunActivationStep();
    bool AllowClose();
    void OnDpiChanged(UINT dpi, const RECT* suggested);
    void OnMeasureItem(MEASUREITEMSTRUCT* measure);
    void OnDrawItem(const DRAWITEMSTRUCT* draw);
    void OnDropFiles(HDROP drop);
    LRESULT OnNotify(const NMHDR* header);
    void OnPageChanged();
    // The splitter between the page area and the to-do panel.
    void OnSplitterButton(bool down, int y);
    [[nodiscard]] int SplitterTop() const;
    [[nodiscard]] bool OverSplitter() const;


    void ApplyWindowSizes();
    // The page font at the window's DPI, its base units and the design page width.
    void MakePageFont();
    // Width and height that the page area adds around a page (tabs, frame).
    [[nodiscard]] SIZE PageFrame() const;
    // The widest and the tallest need of the pages, in pixels.
    [[nodiscard]] SIZE PagesNeed();
    [[nodiscard]] int TabWidth() const;
    [[nodiscard]] int PageAreaHeight(int clientHeight);
    [[nodiscard]] COLORREF PanelColourValue() const;
    // Shows the status texts, progress and wait text held back by the pace
    // (at once when `now` or no operation runs, else when the pace allows);
    // a minimised window shows nothing until it is restored.
    void ShowPendingDisplay(bool now);
    // Builds a page's dialog where it belongs, as if it had been there from
    // the start: above the tab control, in the page area, with the current
    // fonts and the state shown in its controls.
    void BuildPage(PageDialog& page);
    // Shows the shown page (built if need be) and hides the others; a focus
    // left in a page now hidden goes into the shown page.
    void ShowOnlyShownPage();
    // The focus to the shown page's first control that takes it.
    void FocusShownPage();
    // A key for a window not shown (a control of a hidden page that kept
    // the focus) is taken from it: true when the message was such a key.
    bool KeyForHiddenWindow(const MSG& msg);
    // The tabs of the visible pages, without showing a page (none while the
    // controls are not built).
    void UpdateTabItems();
    // The tabs' pictures in the size that suits the DPI.
    void LoadTabPictures();
    void SelectShownTab();
    // The page area inside the tab control, in client coordinates.
    [[nodiscard]] RECT PageDisplayArea() const;

    AppState app_;
    // The boxes of this window answer the engine's prompts, as the run's
    // policy lets them.
    AskingPolicy asking_{app_, *this, *this};
    ShellState shell_;
    std::array<std::unique_ptr<PageDialog>, kPageCount> pages_;
    // Page of each tab, in tab order (the visible entries of the page table).
    std::vector<Page> tabPages_;
    HWND progress_ = nullptr;
    HWND tabs_ = nullptr;
    // The to-do list; draws from app_.todo.
    TodoView todoView_{app_.todo};
    HWND status_ = nullptr;
    HWND tooltip_ = nullptr;
    UINT dpi_ = 96;
    RECT panelRect_{};
    UniqueGdiObject windowFont_;
    struct ImageListDestroyer {
        void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
    };
    std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDestroyer> tabPictures_;
    int tabPictureSize_ = 0;
    UniqueGdiObject pageFont_;
    UniqueGdiObject captionFont_;
    DialogUnits pageUnits_;
    int designPageWidth_ = 0;
    UniqueGdiObject listFont_;
    WaitWindow wait_;
    // What the status bar, the progress bar and the wait window are to show;
    // shown at the pace of a reader, not of the operation.
    DisplayClock now_;
    DisplayPace displayPace_;
    // A running operation offers to pump per folder and per few lines; each
    // look at the queue is a round trip to the window system, so it looks at
    // most this often, which still sees Esc within a fraction of a second.
    DisplayPace pumpPace_{std::chrono::milliseconds(20)};
    std::wstring statusTexts_[2];
    int progressPercent_ = 0;
    std::wstring waitText_;
    bool displayPending_ = false;
    bool displayTimer_ = false;
    bool busyCursor_ = false;
    bool shown_ = false;
    bool activatedOnce_ = false;
    bool pumping_ = false;
    // Page area height set by the splitter until the next page change; 0: none.
    int splitterPageHeight_ = 0;
    bool draggingSplitter_ = false;
};
