#include <windows.h>

#include <gtest/gtest.h>

#include "state/app_state.h"
#include "support/sample_list.h"

namespace {

// Committed private memory of the process, from its address space (the
// process counters are not kept up to date by every Windows implementation).
std::size_t CommittedBytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION info{};
    for (auto* address = static_cast<char*>(nullptr);
         VirtualQuery(address, &info, sizeof(info)) == sizeof(info); address += info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
        if (info.RegionSize == 0) break;
    }
    return total;
}

// A million lines must fit in well under 300 bytes per line beyond their text,
// or the list of a large preview exhausts memory.
TEST(ListMemory, AMillionLinesCostLessThan300BytesEachBeyondTheirText) {
    constexpr int kLines = 1'000'000;
    const std::size_t before = CommittedBytes();
    AppState app;
    FillSampleList(app, kLines);
    const std::size_t after = CommittedBytes();
    ASSERT_EQ(app.todo.Count(), kLines);

    std::size_t textBytes = 0;
    for (int i = 0; i < kLines; ++i) textBytes += app.todo.Get(i).size() * sizeof(wchar_t);
    const double measured = (static_cast<double>(after) - static_cast<double>(before) - static_cast<double>(textBytes)) / kLines;
    const double counted = static_cast<double>(app.todo.OverheadBytesForTesting()) / kLines;
    RecordProperty("bytes_per_line_beyond_text", static_cast<int>(measured));
    std::printf("to-do list: %.1f bytes per line beyond text measured, %.1f counted, %.1f text\n", measured, counted,
                static_cast<double>(textBytes) / kLines);
    EXPECT_LT(measured, 300.0);
    EXPECT_LT(counted, 300.0);

    // Paths still resolve through the label index in the last block.
    EXPECT_EQ(ResolveLinePath(app.todo, app.todo.Get(kLines - 1), kLines - 1, Side::Right).Path.substr(0, 21), L"D:\\Backup\\Documents\\P");
    EXPECT_TRUE(app.report.lines.empty());
}

}  // namespace
