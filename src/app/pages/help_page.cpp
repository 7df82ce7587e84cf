#include "app/pages/help_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell_commands.h"
#include "res/resource_ids.h"
#include "system/file_time.h"
#include "system/text_helpers.h"

namespace {

using Item = DialogBuilder::ItemClass;

constexpr WORD kPanelId = 0x7001;
constexpr int kPanelHeight = 48;  // design pixels
constexpr wchar_t kHomePageHint[] = L"Go to Homepage";
constexpr wchar_t kSendMailHint[] = L"Send e-mail";

// Stands for the date filter's lines, which show dates in the user's own
// short date form: a line typed as shown must decode on this machine.
constexpr std::wstring_view kDateFilterLines = L"\x1f dates";

constexpr std::wstring_view kHelpText[] = {
    L"Fendra backs up and synchronises folders on local, removable and network drives.",
    L"",
    L"Manual operation:",
    L"  Choose the Source directory in the left pane and the Target directory in the right pane",
    L"  (drive box, click in the pane, the browse button, or drop a folder on the pane).",
    L"  Choose a Mode, set the filters (Main Filters, Files, Dirs) and press Preview.",
    L"  The to-do list shows what will be done: click a line's icon to disable, enable or reverse it.",
    L"  Press Execute to carry out the enabled lines. Esc breaks a running preview or execution.",
    L"  Add to Batch writes the job as a batch line into the Batch page's editor.",
    L"",
    L"Filters:",
    L"  Include / Exclude files: masks separated by commas (*.doc,*.xls).",
    L"  From - To: only files whose date lies in the range; Size From: only files of that size in kB.",
    L"  New files only / Existing files only; Keep old versions of replaced files.",
    L"  Include / Exclude dirs: folder names separated by commas; New dirs only / Existing dirs only.",
    L"",
    L"Batch operation:",
    L"  A batch file (*.bal) holds one job per line. Preview B previews all lines,",
    L"  Execute B executes the list, Batch Run previews and executes line after line.",
    L"",
    L"Batch line format:",
    L"  SourcePath\\Mask  > TargetPath  [/mode[options]]   (examples below)",
    L"",
    L"  Batch mode:",
    L"  u= Update  (backup) (= Refresh existing files+ add New files)",
    L"  m= Mirror Src to Target (= Refresh+ New+ Erase surplus Target files)",
    L"  c= Copy all files from Source to Target regardless of which is newer",
    L"  U= Update bidirectional <> (Sync. Source to Target and back)",
    L"  e= Erase Source files (caution !)",
    L"  d= Backup - copy files to unique dir.: TargetDir\\[Date_Time]\\",
    L"  o= Restore files from Target to Source",
    L"",
    L"  Batch options: letters after the mode letter, in any order:",
    L"  s= include subdirectories      n= new files only              r= existing files only",
    L"  q= new dirs only               p= existing dirs only          v= keep old versions",
    L"  x= delete source files (move)  h= shred source files          y= ask before the line",
    L"  b= bidirectional (u becomes U)   R= Ur: sync existing files only",
    L"  A digit after d or v picks the date format of the name: d1 .. d6, v1 .. v6.",
    L"",
    L"  Filters, written after the letters (each once; blanks and commas allowed inside):",
    L"  k=[*.tmp,*.bak]           exclude these files",
    L"  f=[Work,My Pictures]      only these folders and their subfolders",
    L"  g=[Windows,Temp]          leave out these folders and their subfolders",
    L"  z=[10-2000]               only files of 10 to 2000 kB",
    kDateFilterLines,
    L"  Letters written after t=[...] or z=[...] are ignored: write those two last.",
    L"",
    L"  Examples:",
    L"  c:\\work\\*.*  >  d:\\backup\\work  /us   #(backup current work to D:)",
    L"  c:\\work\\*.doc  >  d:\\backup\\work  /msv k=[~*.doc]   #(mirror the documents, keep replaced ones)",
    L"  c:\\photos\\*.*  >  e:\\=  /usn f=[2024,2025]   #(new photos of two folders into e:\\photos)",
    L"  c:\\data\\*.*  >  f:\\data  /Rs   #(sync with a stick: only files that both sides have)",
    L"  c:\\mail\\*.*  >  d:\\backup\\==  /us z=[0-50000]   #(mail files up to 50 MB into d:\\backup\\mail)",
    L"",
    L"  Special codes:",
    L"  %:  drive of the program     |name|  drive with that volume name    ?:  drive asked once",
    L"  %mydocs%  %user%  %progfiles%  %backup%   special folders",
    L"  \\=  \\==  \\===  at the end of the target: the source's name, path, or drive and path",
    L"  #  comment line     ##  end of the batch     <=>  reverse all lines",
    L"  $old=>new  replace text     $a<>b  swap texts     ?=X  define the asked drive",
    L"",
    L"Command line:",
    L"  fendra.exe  [batch file (.bal) | \"batch line\" | file or folder]  [/l | /r | /R | /Rs]",
    L"  /l  preview the batch     /r  run the batch",
    L"  /R  run the batch unattended and close     /Rs  also save the report beside the batch file",
    L"",
    L"Keys: F1 User's Guide,  Esc break,  Ctrl+F1 design size of the window.",
};

}  // namespace

std::span<const std::wstring_view> HelpText() {
    static const std::vector<std::wstring> lines = [] {
        std::vector<std::wstring> out;
        for (std::wstring_view line : kHelpText) {
            if (line != kDateFilterLines) {
                out.emplace_back(line);
                continue;
            }
            const std::wstring from = FormatShortDate(Date{2010, 1, 1});
            const std::wstring to = FormatShortDate(Date{2010, 12, 31});
            auto form = [](const std::wstring& text) { return PaddedRight(L"  " + text, 28); };
            out.push_back(form(L"t=[" + from + L"_" + to + L"]") + L"only files dated from .. to (the date form of the Files tab)");
            out.push_back(form(L"t=[" + from + L"]") + L"only files dated from that day up to today");
        }
        return out;
    }();
    static const std::vector<std::wstring_view> views(lines.begin(), lines.end());
    return views;
}

void HelpPage::Build(DialogBuilder& b) {
    b.AddItem(Item::Static, L"", Id(ControlId::AboutIcon), SS_ICON, 6, 4, 20, 20);
    b.AddItem(Item::Static, L"Fendra", static_cast<WORD>(CommandId::HomePage), SS_OWNERDRAW | SS_NOTIFY, 34,
              3, 90, 22);
    b.AddItem(Item::Static, kVersionLabel, Id(ControlId::AboutVersion), SS_LEFT | SS_NOPREFIX, 130, 5, 80, 9);
    b.AddItem(Item::Static, kContactAddress, static_cast<WORD>(CommandId::SendMail), SS_LEFT | SS_NOTIFY | SS_NOPREFIX,
              130, 16, 200, 9);
    AddCommandButton(b, CommandId::UserGuide, 380, 7, 90, 16);
    b.AddItem(Item::ListBox, L"", Id(ControlId::HelpList),
              WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, 2, 32, 100, 60);
    // The panel's colour lies below the items on it. The list and the panel
    // take the page's width (Resize).
    b.AddItem(Item::Static, L"", kPanelId, SS_LEFT | WS_CLIPSIBLINGS, 0, 0, 100, 30);
}

void HelpPage::OnInit() {
    panelBrush_.reset(CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT)));
    host_.SetHint(Control(CommandId::HomePage), kHomePageHint);
    host_.SetHint(Control(CommandId::SendMail), kSendMailHint);
    HWND list = Control(ControlId::HelpList);
    for (std::wstring_view line : HelpText())
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::wstring(line).c_str()));
    OnFontsChanged();
}

void HelpPage::OnFontsChanged() {
    titleFont_.reset(CreateFontW(-host_.Scale(24), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                 L"Tahoma"));
    overstrikeTitle_ = BoldDrawsAsRegular(static_cast<HFONT>(titleFont_.get()));
    SendMessageW(Control(CommandId::HomePage), WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.get()), FALSE);
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                               host_.Scale(32), host_.Scale(32), 0));
    HICON old = reinterpret_cast<HICON>(
        SendMessageW(Control(ControlId::AboutIcon), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
    if (old && old != icon) DestroyIcon(old);

    HWND list = Control(ControlId::HelpList);
    HFONT font = host_.WindowFont();
    UniqueGdiObject previous;
    if (App().options.AltLook != Look::Plain) {
        if (!textFont_ || textFontDpi_ != host_.Dpi()) {
            // Dropped once the list has the new one.
            previous = std::move(textFont_);
            // Any fixed-pitch font where Courier New is missing.
            textFont_.reset(CreateFontW(-MulDiv(9, static_cast<int>(host_.Dpi()), 72), 0, 0, 0, FW_NORMAL, FALSE,
                                        FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                        DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New"));
            textFontDpi_ = host_.Dpi();
        }
        font = static_cast<HFONT>(textFont_.get());
    }
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    int widest = 0;
    HDC dc = GetDC(list);
    HGDIOBJ selected = SelectObject(dc, font);
    for (std::wstring_view line : HelpText()) {
        SIZE size{};
        GetTextExtentPoint32W(dc, line.data(), static_cast<int>(line.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, selected);
    ReleaseDC(list, dc);
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + host_.Scale(8)), 0);
}

void HelpPage::Resize(const RECT& area) {
    PageDialog::Resize(area);
    const int width = area.right - area.left;
    const int panel = std::max(host_.Scale(kPanelHeight), Units().Y(30));
    MoveWindow(Item(kPanelId), 0, 0, width, panel, TRUE);
    HWND guide = Control(CommandId::UserGuide);
    RECT r{};
    GetWindowRect(guide, &r);
    const int guideWidth = r.right - r.left;
    const int guideHeight = r.bottom - r.top;
    MoveWindow(guide, width - guideWidth - host_.Scale(8), (panel - guideHeight) / 2, guideWidth, guideHeight, TRUE);
    const int margin = host_.Scale(3);
    MoveWindow(Control(ControlId::HelpList), margin, panel + margin, width - 2 * margin,
               std::max(0, static_cast<int>(area.bottom - area.top) - panel - 2 * margin), TRUE);
}

void HelpPage::OnCommand(CommandId id) {
    switch (id) {
        case CommandId::UserGuide: OpenUserGuide(App().environment); break;
        case CommandId::HomePage: OpenHomePage(); break;
        case CommandId::SendMail: StartMailToContact(); break;
        default: break;
    }
}

bool HelpPage::OnControl(WORD id, WORD code, HWND) {
    // The title and the contact line are links.
    if ((id == static_cast<WORD>(CommandId::HomePage) || id == static_cast<WORD>(CommandId::SendMail)) &&
        code == STN_CLICKED) {
        host_.RunCommand(static_cast<CommandId>(id));
        return true;
    }
    return false;
}

INT_PTR HelpPage::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->hwndItem != Control(CommandId::HomePage)) return FALSE;
        DrawLabel(*draw, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX, overstrikeTitle_);
        return TRUE;
    }
    if (message != WM_CTLCOLORSTATIC) return FALSE;
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control == Control(ControlId::HelpList)) return FALSE;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(panelBrush_.get());
}
