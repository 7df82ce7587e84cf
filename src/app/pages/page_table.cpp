/*
 * Holds the one list of pages, from which the frame takes order, captions, construction and
 * visibility. The lookups below only read this constant table; whether a tab shows is worked out
 * anew from the state passed in.
 */
#include "app/pages/page_table.h"

#include "app/pages/batch_page.h"
#include "app/pages/help_page.h"
#include "app/pages/manual_page.h"
#include "app/pages/options_page.h"
#include "app/pages/report_page.h"
#include "app/pages/simple_pages.h"
#include "app/pages/test_page.h"

namespace {

// Each instance has the same plain signature, so it fits the make pointer of an entry.
template <typename P>
std::unique_ptr<PageDialog> Make(PageHost& host) {
    return std::make_unique<P>(host);
}

bool SimplePagesShown(const AppState& app, const ShellState&) { return !app.options.HideSimpleBackup; }
bool ReportPageShown(const AppState& app, const ShellState&) { return app.display.reportTabShown; }
bool TestPageShown(const AppState&, const ShellState& shell) { return shell.testPageVisible; }

// Array order is tab order. Entries without a fourth value keep a null visible and always have a
// tab.
constexpr PageEntry kPages[] = {
    {Page::SimpleBack, kSimpleBackCaption, Make<SimpleBackPage>, SimplePagesShown},
    {Page::SimpleSync, kSimpleSyncCaption, Make<SimpleSyncPage>, SimplePagesShown},
    {Page::Manual, kManualCaption, Make<ManualPage>},
    {Page::Batch, kBatchCaption, Make<BatchPage>},
    {Page::Options, kOptionsCaption, Make<OptionsPage>},
    {Page::Report, kReportCaption, Make<ReportPage>, ReportPageShown},
    {Page::Help, kHelpCaption, Make<HelpPage>},
    {Page::Test, kTestCaption, Make<TestPage>, TestPageShown},
};
static_assert(std::size(kPages) == kPageCount);

}  // namespace

std::span<const PageEntry> PageTable() { return kPages; }

const PageEntry& PageEntryOf(Page page) {
    for (const PageEntry& entry : kPages)
        if (entry.page == page) return entry;
    // A page missing from the table yields the first entry, so the reference is always valid.
    return kPages[0];
}

bool PageVisible(const PageEntry& entry, const AppState& app, const ShellState& shell) {
    return !entry.visible || entry.visible(app, shell);
}
