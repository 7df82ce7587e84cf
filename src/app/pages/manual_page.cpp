/*
 * Lets the user set up a copy job by hand and run it. A folder picked, dropped or browsed for goes
 * through OpenFolder to FolderChanged, which copies it into the display state, the job and the
 * matching edit field; a mode button goes through ModeChosen to ShowModeText. The filter fields
 * sit in three child dialogs that pass their WM_COMMAND up to the page, so Find searches the page
 * and the dialogs alike. Build describes the controls that OnInit then attaches to, so an id used
 * in one must exist in the other. Preview, Execute and AddToBatch work on the state shared through
 * App().
 */
#include "app/pages/manual_page.h"

#include <commctrl.h>

#include <algorithm>

#include "app/menus.h"
#include "app/pages/help_page.h"
#include "app/shell_commands.h"
#include "app/startup.h"
#include "exec/execute.h"
#include "preview/batch_line_builder.h"
#include "preview/preview_run.h"
#include "preview/walk_filters.h"
#include "system/drives.h"
#include "system/file_time.h"
#include "system/folder_chooser.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"

namespace {

// The design width of a drive box's drop-down list, in pixels.
constexpr int kDroppedWidth = 175;
// The to-do menu of the "v" button opens here, relative to the window.
constexpr POINT kTodoMenuOffset{220, 320};

// The order is a contract: the position of a caption is the index that FilterTabDialog's switch
// builds by and that ShowFilterTab casts to FilterTab.
constexpr std::array<std::wstring_view, 3> kFilterCaptions = {L"Main Filters", L"Files", L"Dirs"};

using Item = DialogBuilder::ItemClass;


}  // namespace

// The answer comes from the letter CopyModeLetter gives the mode, so a change to those letters
// also changes which mode counts as two-way.
bool IsBidirectional(CopyMode mode) { return CopyModeLetter(mode) == L'U'; }

// Modes without a case of their own, Update and Mirror among them, take the default and show the
// plain source to target direction.
std::wstring_view DirectionText(CopyMode mode) {
    switch (mode) {
        case CopyMode::Synchronize: return L"Src. 1 <> Src. 2";
        case CopyMode::Restore: return L"Source < Target";
        case CopyMode::EraseSource: return L"Source  > (nul)";
        default: return L"Source > Target";
    }
}

// One tab of the filters: a child dialog of the Manual page whose controls
// report to the page, laid out in the page's font.
class FilterTabDialog final : public DialogBase {
public:
    // The index picks the set of fields: 0 and 1 have their own case, any other value builds the
    // directory filters. Positions are dialog units inside the 124 by 94 template.
    FilterTabDialog(HWND page, int index, HFONT font, HFONT captionFont) {
        DialogBuilder b(L"", DS_CONTROL | WS_CHILD, WS_EX_CONTROLPARENT, 124, 94, kPageFontFace, kPagePointSize);
        // A label without an id gets 0xFFFF, the usual id of a static control that is not looked
        // up later.
        auto label = [&b](std::wstring_view text, short y, ControlId id = ControlId{}) {
            b.AddItem(Item::Static, text, id == ControlId{} ? WORD(0xFFFF) : Id(id), SS_LEFT, 4, y, 116, 9);
        };
        auto edit = [&b](ControlId id, short x, short y, short cx) {
            b.AddItem(Item::Edit, L"", Id(id), WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, x, y, cx, 12);
        };
        auto check = [&b](std::wstring_view text, ControlId id, short x, short y, short cx) {
            b.AddItem(Item::Button, text, Id(id), WS_TABSTOP | BS_AUTOCHECKBOX, x, y, cx, 10);
        };
        switch (index) {
            case 0:
                // Each label is added directly before its field, because the Alt key of a static
                // control moves the focus to the next control in the order. Another control placed
                // between the two would take the focus instead.
                label(L"&Include files (masks):", 4);
                edit(ControlId::IncFilesMask, 4, 14, 116);
                label(L"E&xclude files:", 30);
                edit(ControlId::ExcFilesMask, 4, 40, 116);
                check(L"Subdirs &too", ControlId::Subdirs, 4, 58, 116);
                check(L"Include Source pat&h", ControlId::IncSrcPathMan, 4, 72, 116);
                break;
            case 1:
                check(L"&From  - To", ControlId::DateFilter, 4, 3, 56);
                // Starts empty and is filled by ManualPage::OnInit with the short date format in
                // brackets. SS_NOPREFIX keeps an ampersand in the text from turning into an
                // underline.
                b.AddItem(Item::Static, L"", Id(ControlId::DateFormatLabel), SS_LEFT | SS_NOPREFIX, 62, 4, 58, 9);
                edit(ControlId::FromDate, 4, 15, 56);
                edit(ControlId::ToDate, 64, 15, 56);
                check(L"Size  Fr&om", ControlId::SizeFilter, 4, 31, 116);
                edit(ControlId::FromSize, 4, 43, 44);
                b.AddItem(Item::Static, L"to", 0xFFFF, SS_CENTER | SS_NOPREFIX, 48, 45, 16, 9);
                edit(ControlId::ToSize, 64, 43, 40);
                b.AddItem(Item::Static, L"kB", 0xFFFF, SS_LEFT | SS_NOPREFIX, 106, 45, 14, 9);
                check(L"&New files only", ControlId::NewFilesOnly, 4, 58, 116);
                check(L"Existin&g files only", ControlId::ExistFilesOnly, 4, 70, 116);
                check(L"Keep old &versions", ControlId::KeepOldVersion, 4, 82, 116);
                break;
            default:
                label(L"Inc&lude dirs (names):", 4);
                edit(ControlId::IncDirMask, 4, 14, 116);
                label(L"Exclude &dirs:", 30);
                edit(ControlId::ExcDirMask, 4, 40, 116);
                check(L"Ne&w dirs only", ControlId::NewDirsOnly, 4, 58, 116);
                check(L"Existing dirs onl&y", ControlId::ExistDirsOnly, 4, 72, 116);
                break;
        }
        layout_.Take(b);
        // The fonts must be stored before CreateModeless: Windows sends WM_INITDIALOG while the
        // dialog is being created, and OnMessage already hands both fonts to the layout there.
        font_ = font;
        captionFont_ = captionFont;
        CreateModeless(page, b);
    }

    // The handles are borrowed; this class deletes neither. The page calls this when the fonts
    // change, so that neither the fields nor the layout keep the previous handles.
    void SetFont(HFONT font, HFONT captionFont) {
        font_ = font;
        captionFont_ = captionFont;
        layout_.SetFont(font, captionFont);
    }
    void Arrange(const DialogUnits& units, int width, int height) { layout_.Arrange(units, width, height, width); }

private:
    // FALSE for WM_INITDIALOG tells Windows not to move the focus into the tab while it is
    // created. WM_COMMAND is sent on with its parameters unchanged, so the page sees the field's
    // id and notification code as if the field were its own.
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_INITDIALOG) {
            layout_.Attach(hwnd_);
            layout_.SetFont(font_, captionFont_);
            return FALSE;
        }
        // The page handles what its filter fields report.
        if (message == WM_COMMAND) return SendMessageW(GetParent(hwnd_), message, wParam, lParam);
        return FALSE;
    }

    ControlLayout layout_;
    HFONT font_ = nullptr;
    HFONT captionFont_ = nullptr;
};

ManualPage::ManualPage(PageHost& host) : PageDialog(host) {}
// Defined here and not in the header, where FilterTabDialog is only declared: the unique_ptr
// members need the complete class to delete it.
ManualPage::~ManualPage() = default;

void ManualPage::Build(DialogBuilder& b) {
    const DWORD driveStyle = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // LBS_NOTIFY is what makes the panes send the LBN_SELCHANGE that OnControl waits for. They are
    // owner-drawn, yet LBS_HASSTRINGS leaves the text in the list box. Without
    // LBS_NOINTEGRALHEIGHT Windows would shrink a pane to whole rows and it would miss its planned
    // height.
    const DWORD paneStyle = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                            LBS_NOINTEGRALHEIGHT;
    // A wider page widens the two panes and moves what lies right of them;
    // a taller one makes the panes taller.
    b.AddItem(WC_COMBOBOXEXW, L"", Id(ControlId::DriveLeft), driveStyle | WS_GROUP, 4, 3, 112, 150);
    // The four numbers are percentages of the page's extra size: move right, grow wider, move
    // down, grow taller. With 40 pixels of extra width the left pane grows by 20, the Mode group
    // moves by 20, the right pane moves by 20 and grows by 20, and the filter tabs move by 40. The
    // shares of a row have to add up like this, or its controls overlap.
    StretchLast(b, {0, 50, 0, 0});
    AddCommandButton(b, CommandId::BrowseLeft, 118, 2, 16, 14);
    StretchLast(b, {50, 0, 0, 0});
    b.AddItem(Item::ListBox, L"", Id(ControlId::PaneLeft), paneStyle, 4, 19, 130, 119);
    StretchLast(b, {0, 50, 0, 100});

    b.AddItem(Item::Button, L"Mode", Id(ControlId::ModeGroup), BS_GROUPBOX | WS_GROUP, 138, 0, 72, 96);
    StretchLast(b, {50, 0, 0, 0});
    // Button i has the id ModeFirst + i, and OnControl subtracts ModeFirst again to get the
    // CopyMode, so captions and enum values must keep the same order. Only the first button
    // carries WS_GROUP and WS_TABSTOP: the Tab key enters the group once and the arrow keys move
    // within it. The last button starts at 10 + 12 * 6 = 82 and ends at 92, inside the group box
    // of height 96.
    for (int i = 0; i < 7; ++i) {
        b.AddItem(Item::Button, kModeCaptions[static_cast<size_t>(i)], static_cast<WORD>(Id(ControlId::ModeFirst) + i),
                  BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), 143, static_cast<short>(10 + 12 * i), 64,
                  10);
        StretchLast(b, {50, 0, 0, 0});
    }
    // WS_GROUP here ends the group of radio buttons; without it the arrow keys and the automatic
    // unchecking would run on into the controls that follow.
    b.AddItem(Item::Static, L"", Id(ControlId::DirectionLabel), SS_OWNERDRAW | WS_GROUP, 138, 99, 72, 9);
    StretchLast(b, {50, 0, 0, 0});
    AddCommandButton(b, CommandId::Swap, 138, 110, 22, 13, WS_GROUP);
    StretchLast(b, {50, 0, 0, 0});
    AddCommandButton(b, CommandId::TodoMenu, 163, 110, 22, 13);
    StretchLast(b, {50, 0, 0, 0});
    AddCommandButton(b, CommandId::ClearList, 188, 110, 22, 13);
    StretchLast(b, {50, 0, 0, 0});
    AddCommandButton(b, CommandId::MakeDir, 138, 125, 72, 13);
    StretchLast(b, {50, 0, 0, 0});

    b.AddItem(WC_COMBOBOXEXW, L"", Id(ControlId::DriveRight), driveStyle, 214, 3, 112, 150);
    StretchLast(b, {50, 50, 0, 0});
    AddCommandButton(b, CommandId::BrowseRight, 328, 2, 16, 14);
    StretchLast(b, {100, 0, 0, 0});
    b.AddItem(Item::ListBox, L"", Id(ControlId::PaneRight), paneStyle, 214, 19, 130, 119);
    StretchLast(b, {50, 50, 0, 100});

    // The filter dialogs are siblings of the tab control and lie over it. WS_CLIPSIBLINGS keeps
    // the tab control from painting over them.
    b.AddItem(WC_TABCONTROLW, L"", Id(ControlId::FilterTabs), WS_TABSTOP | WS_CLIPSIBLINGS, 348, 1, 128, 113);
    StretchLast(b, {100, 0, 0, 0});
    AddCommandButton(b, CommandId::Preview, 348, 118, 36, 16);
    StretchLast(b, {100, 0, 0, 0});
    AddCommandButton(b, CommandId::Execute, 387, 118, 36, 16);
    StretchLast(b, {100, 0, 0, 0});
    AddCommandButton(b, CommandId::AddToBatch, 426, 118, 50, 16);
    StretchLast(b, {100, 0, 0, 0});
}

// Attaches the drive boxes and panes to their controls, then creates the filter dialogs.
// ShowFilterTab and the calls of Find for filter fields come after that loop, since they need the
// dialogs to exist.
void ManualPage::OnInit() {
    const int dropped = host_.Scale(kDroppedWidth);
    drives_[0].Attach(Control(ControlId::DriveLeft), dropped);
    drives_[1].Attach(Control(ControlId::DriveRight), dropped);
    panes_[0].Attach(Control(ControlId::PaneLeft), host_.Dpi());
    panes_[1].Attach(Control(ControlId::PaneRight), host_.Dpi());
    ShowDirectionFont();
    host_.SetHint(Control(CommandId::BrowseLeft), kChooseSourceHint);
    host_.SetHint(Control(CommandId::BrowseRight), kChooseTargetHint);
    host_.SetHint(Control(CommandId::Execute), kExecuteHint);

    HWND tabs = Control(ControlId::FilterTabs);
    // The filter fields follow the tab strip in the Tab order (the order of
    // the page's windows), before Preview.
    HWND after = tabs;
    for (size_t i = 0; i < kFilterCaptions.size(); ++i) {
        // TCITEMW wants a writable, null-terminated text, which a string_view does not promise, so
        // the caption is copied first. The tab control keeps its own copy.
        std::wstring caption(kFilterCaptions[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        filters_[i] = std::make_unique<FilterTabDialog>(hwnd_, static_cast<int>(i), host_.PageFont(),
                                                       host_.CaptionFont());
        // Each dialog goes behind the one before it: tab control, first dialog, second, third.
        SetWindowPos(filters_[i]->Handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = filters_[i]->Handle();
    }
    // This also sets the shown tab in the display state to the first one. It dereferences all
    // three dialogs without a null test.
    ShowFilterTab(0);
    host_.SetHint(Find(ControlId::Subdirs), kSubdirsHint);

    SetControlText(Find(ControlId::DateFormatLabel), L"[" + ShortDateFormat() + L"]");
}

// Looks among the page's own controls first, then in each filter dialog, and gives null when none
// has the id. The test for a missing dialog allows calls made before OnInit has created them all.
HWND ManualPage::Find(ControlId id) const {
    if (HWND own = Control(id)) return own;
    for (const auto& f : filters_)
        if (f)
            if (HWND inner = f->Item(Id(id))) return inner;
    return nullptr;
}

// The base class has to place the tab control first, because the dialogs take their position from
// its new rectangle.
void ManualPage::Arrange(int width, int height) {
    PageDialog::Arrange(width, height);
    // The filter tabs inside the tab control's display area.
    HWND tabs = Control(ControlId::FilterTabs);
    RECT r{};
    GetWindowRect(tabs, &r);
    // The rectangle is converted from screen to page coordinates as two points, since MoveWindow
    // places a child relative to its parent. TCM_ADJUSTRECT with FALSE then takes off the tab
    // strip and borders, leaving the display area.
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    for (auto& f : filters_) {
        if (!f) continue;
        MoveWindow(f->Handle(), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
        f->Arrange(Units(), r.right - r.left, r.bottom - r.top);
    }
}

// Attaches the drive boxes and panes to the same controls again, because the drop-down width and
// the DPI they were given in OnInit may no longer hold.
void ManualPage::OnFontsChanged() {
    for (auto& f : filters_)
        if (f) f->SetFont(host_.PageFont(), host_.CaptionFont());
    const int dropped = host_.Scale(kDroppedWidth);
    drives_[0].Attach(Control(ControlId::DriveLeft), dropped);
    drives_[1].Attach(Control(ControlId::DriveRight), dropped);
    panes_[0].Attach(Control(ControlId::PaneLeft), host_.Dpi());
    panes_[1].Attach(Control(ControlId::PaneRight), host_.Dpi());
    ShowDirectionFont();
}

// The new font stays in a local owner until the label has been told to use it; only then does the
// move into directionFont_ release the old one. Released earlier, the label would still hold a
// deleted font. In the plain look the label gets the host's window font and the local owner stays
// empty, so nothing of the host's is deleted here.
void ManualPage::ShowDirectionFont() {
    UniqueGdiObject made;
    HFONT font = host_.WindowFont();
    overstrikeDirection_ = false;
    if (App().options.AltLook != Look::Plain) {
        LOGFONTW bold{};
        GetObjectW(host_.PageFont(), sizeof(bold), &bold);
        bold.lfWeight = FW_BOLD;
        made.reset(CreateFontIndirectW(&bold));
        font = static_cast<HFONT>(made.get());
        overstrikeDirection_ = BoldDrawsAsRegular(font);
    }
    SendMessageW(Control(ControlId::DirectionLabel), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The label no longer uses the font it had.
    directionFont_ = std::move(made);
}

HWND ManualPage::Pane(Side side) const { return panes_[Index(side)].Handle(); }

// Called both by code and from the tab control's TCN_SELCHANGE. TCM_SETCURSEL does not send that
// notification itself, so the call does not come back here.
void ManualPage::ShowFilterTab(int index) {
    App().display.shownFilterTab = static_cast<FilterTab>(index);
    HWND tabs = Control(ControlId::FilterTabs);
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Read before any dialog is hidden, so the test in the loop sees where the focus was when the
    // switch began.
    HWND focus = GetFocus();
    for (size_t i = 0; i < filters_.size(); ++i) {
        ShowWindow(filters_[i]->Handle(), static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
        // A field of a tab now hidden would keep the keys.
        if (static_cast<int>(i) != index && focus && IsChild(filters_[i]->Handle(), focus)) SetFocus(tabs);
    }
}

INT_PTR ManualPage::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SHOWWINDOW:
            // A page shown at start-up gets no page change: its drive boxes
            // are listed when it first appears.
            if (wParam)
                for (DriveBox& box : drives_) box.EnsureListed();
            return FALSE;
        // Both panes and the direction label are owner-drawn and share this message; hwndItem
        // tells which of them asks.
        case WM_DRAWITEM: {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (draw->hwndItem == panes_[0].Handle()) panes_[0].Draw(*draw);
            if (draw->hwndItem == panes_[1].Handle()) panes_[1].Draw(*draw);
            if (draw->hwndItem == Control(ControlId::DirectionLabel))
                DrawLabel(*draw, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX, overstrikeDirection_);
            return TRUE;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->idFrom == Id(ControlId::FilterTabs) && header->code == TCN_SELCHANGE)
                ShowFilterTab(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
            return TRUE;
        }
    }
    (void)wParam;
    return FALSE;
}

// Handles reports from the page's own controls and from those on the filter tabs. The result is
// true for an id known here, even when its notification code leads to no action, and false for
// other ids.
bool ManualPage::OnControl(WORD id, WORD code, HWND) {
    const ControlId control = static_cast<ControlId>(id);
    switch (control) {
        case ControlId::DriveLeft:
        case ControlId::DriveRight: {
            const Side side = control == ControlId::DriveLeft ? Side::Left : Side::Right;
            // CBN_DROPDOWN arrives before the list opens, so drives that came or went are up to
            // date when it shows.
            if (code == CBN_DROPDOWN) drives_[Index(side)].UpdateDrives();
            if (code == CBN_SELCHANGE) DriveChanged(side, true);
            return true;
        }
        case ControlId::PaneLeft:
        case ControlId::PaneRight: {
            const Side side = control == ControlId::PaneLeft ? Side::Left : Side::Right;
            FolderPane& pane = panes_[Index(side)];
            // An arrow key only moves the selection: opening would empty the list.
            if (code != LBN_SELCHANGE || !pane.PickedByUser()) return true;
            // The path is held in a string of its own while OpenFolder refills the list it came
            // from. An empty path opens nothing.
            const std::wstring folder =
                pane.FolderAt(static_cast<int>(SendMessageW(pane.Handle(), LB_GETCURSEL, 0, 0)));
            if (!folder.empty()) OpenFolder(side, folder);
            host_.EmptyListForNewFolder();
            return true;
        }
        case ControlId::DateFilter:
        case ControlId::SizeFilter:
            if (code == BN_CLICKED) EnableFilterFields();
            return true;
        default:
            break;
    }
    // A mode button's id becomes the mode by its distance from ModeFirst: ModeFirst + 3 gives the
    // CopyMode with value 3.
    if (id >= Id(ControlId::ModeFirst) && id <= Id(ControlId::ModeLast)) {
        if (code == BN_CLICKED) ModeChosen(static_cast<CopyMode>(id - Id(ControlId::ModeFirst)));
        return true;
    }
    return false;
}

// Both check boxes and all four fields are on the second filter tab, so they are reached through
// Find; Control alone sees just the page's own windows.
void ManualPage::EnableFilterFields() {
    const bool dates = IsChecked(Find(ControlId::DateFilter));
    const bool sizes = IsChecked(Find(ControlId::SizeFilter));
    EnableWindow(Find(ControlId::FromDate), dates);
    EnableWindow(Find(ControlId::ToDate), dates);
    EnableWindow(Find(ControlId::FromSize), sizes);
    EnableWindow(Find(ControlId::ToSize), sizes);
}

void ManualPage::StateShown() {
    ShowFilterTab(static_cast<int>(App().display.shownFilterTab));
    EnableFilterFields();
    ShowModeText(false);
    for (size_t i = 0; i < 2; ++i) {
        // A saved folder is opened only if it is not empty and differs from the one in the pane,
        // which spares listing the same folder again. If SetFolder fails, FolderChanged is not
        // called and the job keeps its directories.
        const std::wstring& folder = i == 0 ? App().display.leftPaneFolder : App().display.rightPaneFolder;
        // Shown quietly: the status bar keeps what the operation left there.
        if (!folder.empty() && !SamePath(folder, panes_[i].Folder()) &&
            panes_[i].SetFolder(folder))
            FolderChanged(i == 0 ? Side::Left : Side::Right, false);
    }
}

// RefreshPanes must run before the pane folders are read, since it can change them. It reports
// only a changed folder, so the job and both edit fields are set here in every case; the job then
// matches the panes even if its directories were set elsewhere.
void ManualPage::Shown() {
    for (DriveBox& box : drives_) box.EnsureListed();
    RefreshPanes();
    AppState& app = App();
    app.job.SourceDir = panes_[0].Folder();
    app.job.TargetDir = panes_[1].Folder();
    SetControlText(host_.FindControl(ControlId::DirLEdit), app.job.SourceDir);
    SetControlText(host_.FindControl(ControlId::DirREdit), app.job.TargetDir);
    ShowFilterTab(0);
    HWND include = Find(ControlId::IncFilesMask);
    // A mask without a star is replaced: an empty field or "a.txt" becomes "*.*", while "*.txt"
    // stays.
    if (ControlText(include).find(L'*') == std::wstring::npos) SetControlText(include, L"*.*");
}

// Sets each pane to its own folder again, or to the saved one while the pane has none. The old
// path is copied first because SetFolder may change it, and comparing the two tells whether
// FolderChanged has to run.
void ManualPage::RefreshPanes() {
    for (size_t i = 0; i < 2; ++i) {
        const Side side = i == 0 ? Side::Left : Side::Right;
        const std::wstring before = panes_[i].Folder();
        if (panes_[i].SetFolder(before.empty() ? (i == 0 ? App().display.leftPaneFolder
                                                          : App().display.rightPaneFolder)
                                               : before) &&
            panes_[i].Folder() != before)
            FolderChanged(side);
    }
}

void ManualPage::OpenFolder(Side side, const std::wstring& folder) {
    if (panes_[Index(side)].SetFolder(folder)) FolderChanged(side);
}

// Brings everything that depends on a pane's folder into line with it, so code that changes a
// folder has to end here. The drive box follows only a path with a colon in second place:
// "D:\Data" selects D, while a network path such as "\\server\share" leaves the box as it is.
void ManualPage::FolderChanged(Side side, bool toStatusBar) {
    const std::wstring& folder = panes_[Index(side)].Folder();
    AppState& app = App();
    if (side == Side::Left) {
        app.display.leftPaneFolder = folder;
        if (toStatusBar) host_.EngineHost().SetStatus(StatusPanel::First, folder);
        app.job.SourceDir = folder;
        SetControlText(host_.FindControl(ControlId::DirLEdit), folder);
    } else {
        app.display.rightPaneFolder = folder;
        if (toStatusBar) host_.EngineHost().SetStatus(StatusPanel::Second, L" " + folder);
        app.job.TargetDir = folder;
        SetControlText(host_.FindControl(ControlId::DirREdit), folder);
    }
    // The drive box follows the folder's drive.
    if (folder.size() >= 2 && folder[1] == L':') drives_[Index(side)].SetDrive(folder[0]);
}

// Opens a folder on the drive now selected in the box; a zero letter means no drive and changes
// nothing. For D the root is "D:\".
void ManualPage::DriveChanged(Side side, bool byUser) {
    const wchar_t letter = drives_[Index(side)].Drive();
    if (!letter) return;
    const std::wstring root{letter, L':', L'\\'};
    // A pulled stick may still answer the volume query: its root must be there too.
    if (DriveReady(root) && DriveRootPresent(root)) {
        // The folder the process last had on that drive.
        // (A bare "X:" comes back when the system cannot say.)
        const std::wstring current = FullPathName(std::wstring{letter, L':'});
        // A result of two characters is the bare "D:" and falls back to the root, as does a
        // remembered folder that no longer exists.
        OpenFolder(side, current.size() > 2 && IsDirectory(current) ? current : root);
        return;
    }
    if (byUser) host_.EngineHost().Ask(ErrorBox(std::wstring(1, letter) + kDriveNotReady));
    // A drive that is not ready sends the pane to the root of the program's drive: "C:\Tools"
    // becomes "C:\Tools\", and its first three characters are "C:\". The added backslash makes
    // this work for a bare "C:" too.
    const std::wstring exe = App().environment.ExeFolder + L"\\";
    OpenFolder(side, exe.substr(0, 3));
}

void ManualPage::ModeChosen(CopyMode mode) {
    App().job.Mode = mode;
    ShowModeText(true);
}

// Derives the two-way flag, the label, the description and the hints from the job's mode.
// StateShown passes false so that merely showing the state neither writes to the status bar nor
// opens a message box.
void ManualPage::ShowModeText(bool toStatusBar) {
    AppState& app = App();
    const CopyMode mode = app.job.Mode;
    app.job.Bidirectional = IsBidirectional(mode);
    SetChecked(host_.FindControl(ControlId::Bidirectional), app.job.Bidirectional);
    SetControlText(Control(ControlId::DirectionLabel), DirectionText(mode));
    // The mode's description is its line of the help text.
    const auto help = HelpText();
    const auto modes = std::find(help.begin(), help.end(), kBatchModeLine);
    if (modes == help.end()) {
        if (toStatusBar) host_.EngineHost().Ask(ErrorBox(L"?"));
        return;
    }
    const auto at = static_cast<size_t>(modes - help.begin()) + static_cast<size_t>(mode) + 1;
    const std::wstring_view line = at < help.size() ? help[at] : std::wstring_view();
    const std::wstring description(line.size() > 4 ? line.substr(4) : std::wstring_view());
    if (toStatusBar) host_.EngineHost().SetStatus(StatusPanel::First, description);
    // The group's hint: a group box never gets the mouse, so its buttons
    // carry it.
    for (int i = 0; i < static_cast<int>(kModeCaptions.size()); ++i)
        host_.SetHint(Item(Id(ControlId::ModeFirst) + i), description);
}

void ManualPage::OnCommand(CommandId id) {
    switch (id) {
        case CommandId::Preview: Preview(); break;
        case CommandId::Execute: Execute(); break;
        case CommandId::AddToBatch: AddToBatch(); break;
        case CommandId::Swap: SwapFolders(); break;
        case CommandId::TodoMenu: OpenTodoMenu(); break;
        case CommandId::ClearList: ClearList(); break;
        case CommandId::MakeDir: MakeTargetSubfolder(); break;
        case CommandId::BrowseLeft: BrowseForFolder(Side::Left); break;
        case CommandId::BrowseRight: BrowseForFolder(Side::Right); break;
        default: break;
    }
}

// The point is compared in the frame's client coordinates, so each pane's screen rectangle is
// converted to those first. A hidden pane is skipped, and a drop outside both panes does nothing.
void ManualPage::OnFolderDropped(const std::wstring& folder, POINT point) {
    for (Side side : {Side::Left, Side::Right}) {
        HWND pane = Pane(side);
        if (!pane || !IsWindowVisible(pane)) continue;
        RECT r{};
        GetWindowRect(pane, &r);
        MapWindowPoints(nullptr, host_.Frame(), reinterpret_cast<POINT*>(&r), 2);
        if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom) {
            OpenFolder(side, folder);
            return;
        }
    }
}

void ManualPage::Preview() {
    host_.RunOperation([this] {
        RunPreview(App(), host_.EngineHost(), Origin::ManualPage);
        return true;
    });
}

void ManualPage::Execute() {
    host_.RunOperation([this] {
        ExecuteList(App(), host_.EngineHost(), Origin::ManualPage);
        return true;
    });
}

void ManualPage::AddToBatch() {
    host_.RunOperation([this] {
        AppState& app = App();
        AddJobToBatch(app.job, app.options, app.environment, app.batch, app.display, host_.EngineHost());
        return true;
    });
}

// Both paths are copied before either pane changes; otherwise the second call would read the
// folder the first one had just opened.
void ManualPage::SwapFolders() {
    const std::wstring left = panes_[0].Folder();
    const std::wstring right = panes_[1].Folder();
    OpenFolder(Side::Left, right);
    OpenFolder(Side::Right, left);
}

void ManualPage::ClearList() {
    AppState& app = App();
    ClearTodoList(app.todo, app.report, app.flags, app.display, host_.EngineHost(), Origin::ManualPage);
}

// Suggests the source folder's own name: "C:\Data\Photos" offers "Photos". A drive root has no
// usable name and offers kNewDirName.
void ManualPage::MakeTargetSubfolder() {
    std::wstring name(LastPathComponent(panes_[0].Folder()));
    if (name.empty() || name.find(L':') != std::wstring::npos) name = kNewDirName;
    const std::wstring right = panes_[1].Folder();
    if (auto chosen = host_.EngineHost().AskInput(InputBox(kMakeDirCaption, right, name))) {
        // Choosing "Photos" under "D:\Backup" gives "D:\Backup\Photos". Success is judged by
        // whether the directory is there afterwards, so one that existed already is simply opened.
        const std::wstring made = AddTrailingBackslash(right) + *chosen;
        (void)CreateDirectoryPath(made);
        if (IsDirectory(made))
            OpenFolder(Side::Right, made);
        else
            host_.EngineHost().Ask(ErrorBox(kUnableToCreateDirectory));
    }
    // Runs after a cancelled input as well, so the target pane is listed afresh either way.
    panes_[1].Refresh();
}

// An empty path from ChooseFolder opens nothing and shows no message. The to-do list is cleared
// after each outcome.
void ManualPage::BrowseForFolder(Side side) {
    FolderPane& pane = panes_[Index(side)];
    const std::wstring chosen = ChooseFolder(host_.Frame(), host_.EngineHost(),
                                             side == Side::Left ? kChooseSourceHint : kChooseTargetHint, pane.Folder());
    if (!chosen.empty()) {
        if (IsDirectory(chosen))
            OpenFolder(side, chosen);
        else
            host_.EngineHost().Ask(InfoBox(kNotReadyPrefix + chosen));
    }
    ClearList();
}

void ManualPage::OpenTodoMenu() {
    // The to-do list's own menu, at its fixed place by the window.
    RECT r{};
    // The offset counts from the frame's top left corner on the screen and is scaled with the
    // window: at 150 percent, 220 by 320 becomes 330 by 480.
    GetWindowRect(host_.Frame(), &r);
    host_.ShowMenuAt(TodoMenu(),
                     POINT{r.left + host_.Scale(kTodoMenuOffset.x), r.top + host_.Scale(kTodoMenuOffset.y)});
}
