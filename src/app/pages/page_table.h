// The pages of the main window in one table, in the order of their tabs:
// each with its caption, how it is made, and when its tab is shown. The
// frame builds a page's dialog only when it is first needed.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "app/pages/page_dialog.h"

inline constexpr int kPageCount = 8;

struct PageEntry {
    Page page;
    // The tab's caption (its trailing blanks are part of it).
    std::wstring_view caption;
    std::unique_ptr<PageDialog> (*make)(PageHost& host);
    // Whether the page has a tab now; null: always.
    bool (*visible)(const AppState& app, const ShellState& shell) = nullptr;
};

// Every page, in tab order.
[[nodiscard]] std::span<const PageEntry> PageTable();
[[nodiscard]] const PageEntry& PageEntryOf(Page page);
// Whether the page has a tab with the state as it is now.
[[nodiscard]] bool PageVisible(const PageEntry& entry, const AppState& app, const ShellState& shell);
