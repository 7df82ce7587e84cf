#include "app/pages/test_page.h"

#include <algorithm>

#include "system/drives.h"

namespace {
using Item = DialogBuilder::ItemClass;
}  // namespace

void TestPage::Build(DialogBuilder& b) {
    AddLabel(b, L"&Source", 4, 5, 30);
    AddEdit(b, ControlId::DirLEdit, 36, 3, 180);
    AddLabel(b, L"&Target", 4, 20, 30);
    AddEdit(b, ControlId::DirREdit, 36, 18, 180);
    b.AddItem(Item::Button, L"&Del. source", Id(ControlId::DelSource), WS_TABSTOP | BS_AUTO3STATE, 4, 36, 100, 10);
    AddCheck(b, L"&Bidirectional", ControlId::Bidirectional, 4, 48, 100, WS_DISABLED);
    AddCheck(b, L"&Ask before", ControlId::AskBefore, 4, 60, 100);
    AddCheck(b, L"Subtract &1h file time", ControlId::Subtract1h, 4, 72, 100);
    AddCheck(b, L"&Compare file size", ControlId::CompareFileSize, 4, 84, 100);
    AddLabel(b, L"&Old version stamp", 4, 100, 70);
    AddEdit(b, ControlId::StampEdit, 76, 98, 16);
    b.AddItem(Item::ListBox, L"", Id(ControlId::DrivesList), WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
              110, 36, 106, 80);
    AddCommandButton(b, CommandId::FillDriveList, 110, 120, 106, 14);
    b.AddItem(Item::Edit, L"", Id(ControlId::TempMemo),
              WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 222, 3,
              250, 131);
}

// The stamp is a single character.
void TestPage::OnInit() { SendMessageW(Control(ControlId::StampEdit), EM_LIMITTEXT, 1, 0); }

void TestPage::Resize(const RECT& area) {
    PageDialog::Resize(area);
    HWND memo = Control(ControlId::TempMemo);
    RECT r{};
    GetWindowRect(memo, &r);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(memo, r.left, r.top, std::max(0, static_cast<int>(area.right - area.left - r.left - host_.Scale(4))),
               std::max(0, static_cast<int>(area.bottom - area.top - r.top - host_.Scale(4))), TRUE);
}

void TestPage::OnCommand(CommandId id) {
    if (id == CommandId::FillDriveList) ListDriveNames();
}

void TestPage::ListDriveNames() {
    AppState& app = App();
    FillDriveNameTable(app.driveNames);
    HWND list = Control(ControlId::DrivesList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& entry : app.driveNames.entries)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}
