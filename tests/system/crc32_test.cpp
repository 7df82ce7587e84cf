/*
 * Checks the CRC-32 code in two layers: folding bytes in memory, then reading whole files from a
 * temporary tree through FileCrc32. The in-memory layer is pinned to literal check values, and the
 * large-file test then takes its expected sums from Crc32Of, so it rests on that first test. A
 * scripted host takes the place of the running program; it counts the message pumps and can change
 * the status while a file is being read. Checksum, size and status travel by reference, which is
 * how a stop request reaches a run in progress.
 */
#include "system/crc32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_host.h"
#include "support/test_tree.h"
#include "system/unique_handle.h"

namespace {

// The bytes count 0 to 250 and start again, so byte 251 is 0. Because 251 is odd, the cycle does
// not line up with 32768-byte blocks: the second block starts at 32768 % 251 = 138. A block
// skipped, repeated or swapped therefore changes the checksum, which a run of equal characters
// would hide.
std::string Pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i % 251);
    return s;
}

// The start values are markers that tell a field FileCrc32 wrote from one it left alone. After a
// failed open, crc must have become 0 while size must still be -7.
struct ChecksumRun {
    std::uint32_t crc = 0x5555AAAAu;
    std::int64_t size = -7;  // "as the caller set it"
    std::int16_t status = 0;
};

// The result is local until the call returns, so a test that changes the status during the run has
// to call FileCrc32 with its own ChecksumRun.
ChecksumRun Checksum(const std::wstring& path, ScriptedHost& host) {
    ChecksumRun r;
    FileCrc32(path, r.crc, r.size, r.status, host);
    return r;
}

}  // namespace

TEST(Crc32, IsTheStandardChecksum) {
    EXPECT_EQ(kCrc32Table[1], 0x77073096u);
    EXPECT_EQ(kCrc32Table[255], 0x2D02EF8Du);
    EXPECT_EQ(Crc32Of("abc", 3), 0x352441C2u);
    EXPECT_EQ(Crc32Of("123456789", 9), 0xCBF43926u);
    // With no bytes the register keeps its start value, and 0xFFFFFFFF ^ 0xFFFFFFFF is 0.
    EXPECT_EQ(Crc32Of("", 0), 0u);
    // Folding in pieces gives the same register as folding at once.
    std::uint32_t crc = 0xFFFFFFFFu;
    // Crc32Update works on the raw register: the caller supplies the all-ones start value and does
    // the final inversion, once, after the last piece.
    Crc32Update(reinterpret_cast<const std::uint8_t*>("1234"), 4, crc);
    Crc32Update(reinterpret_cast<const std::uint8_t*>("56789"), 5, crc);
    EXPECT_EQ(crc ^ 0xFFFFFFFFu, 0xCBF43926u);
}

TEST(FileCrc32, ChecksumsWholeFiles) {
    TestTree tree;
    struct Case {
        const wchar_t* name;
        std::string content;
        std::uint32_t crc;
    } cases[] = {
        {L"abc.txt", "abc", 0x352441C2u},
        {L"check.txt", "123456789", 0xCBF43926u},
        {L"empty.txt", "", 0u},
        {L"block.bin", std::string(32768, 'x'), 0xBA3E1BC1u},   // one block, then a read of nothing
        {L"pattern.bin", Pattern(32768), 0xEEFF4E7Eu},
        {L"über ünïcode.txt", "abc", 0x352441C2u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tree.WriteFile(c.name, c.content);
        ScriptedHost host;
        const ChecksumRun r = Checksum(path, host);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.crc, c.crc);
        EXPECT_EQ(r.size, static_cast<std::int64_t>(c.content.size()));
        // The largest file here is a single block, far below the 320 that bring a message pump.
        EXPECT_EQ(host.processMessagesCalls, 0);
    }
    // Read-only, hidden and system files are read like any other.
    tree.WriteFile(L"ro.txt", "abc");
    // The attributes come after the write, since a read-only file would refuse it.
    tree.SetAttributes(L"ro.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    ScriptedHost host;
    EXPECT_EQ(Checksum(tree.Path(L"ro.txt"), host).crc, 0x352441C2u);
}

TEST(FileCrc32, UnreadableFilesGiveTheSystemErrorAndNoChecksum) {
    TestTree tree;
    const std::wstring locked = tree.WriteFile(L"locked.txt", "abc");
    // Share mode 0 makes each further open fail with a sharing violation for as long as this
    // handle lives. It is declared after the tree, so it closes first and the folder can be
    // removed.
    UniqueFileHandle holder(CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
    ASSERT_TRUE(holder.valid());
    struct Case {
        std::wstring path;
        std::int16_t status;
    } cases[] = {
        {locked, ERROR_SHARING_VIOLATION},
        {tree.Path(L"missing.txt"), ERROR_FILE_NOT_FOUND},
        {tree.Path(L"no-dir\\missing.txt"), ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ScriptedHost host;
        const ChecksumRun r = Checksum(c.path, host);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.crc, 0u);
        EXPECT_EQ(r.size, -7) << "size is left as the caller set it";
    }
}

TEST(FileCrc32, AnErrorNumberNeverReadsAsSuccessInTheSixteenBitStatus) {
    struct Case {
        std::uint32_t error;
        std::int16_t status;
    } cases[] = {
        {0, 0},
        {ERROR_ACCESS_DENIED, 5},
        {ERROR_SHARING_VIOLATION, 32},
        {0x00010000u, -1},  // would wrap to 0
        {0x80070000u, -1},
        {0x00010005u, 5},   // still a failure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The low 16 bits are kept unless that would turn an error into 0, in which case -1 stands
        // in: 0x00010005 gives 5, 0x80070000 gives -1.
        EXPECT_EQ(Crc32Status(c.error), c.status);
    }
}

TEST(FileCrc32, LetsMessagesRunEveryTenMebibytesAndStopsOnABreak) {
    TestTree tree;
    constexpr std::size_t kTenMiB = kCrc32BlockSize * kCrc32BlocksPerMessagePump;
    // This makes 320 full blocks, 5 more and a short one of 17 bytes: one pump falls due after
    // block 320, and the rest stays far from a second.
    const std::string content = Pattern(kTenMiB + 5 * kCrc32BlockSize + 17);
    const std::wstring path = tree.WriteFile(L"big.bin", content);

    ScriptedHost whole;
    const ChecksumRun all = Checksum(path, whole);
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.crc, Crc32Of(content.data(), content.size()));
    EXPECT_EQ(all.size, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(whole.processMessagesCalls, 1);

    // Esc at the first pump writes 1 into the shared cell: the run ends there
    // with the partial checksum of the first 10 MiB.
    ChecksumRun r;
    ScriptedHost esc;
    // The lambda writes to the very status FileCrc32 was given, so the reading loop sees the
    // change when the pump returns.
    esc.onProcessMessages = [&r](int) { r.status = 1; };
    FileCrc32(path, r.crc, r.size, r.status, esc);
    EXPECT_EQ(r.status, 1);
    // A stopped run reports the bytes it folded, 320 * 32768 = 10485760, unlike a failed open,
    // which leaves the size untouched.
    EXPECT_EQ(r.size, static_cast<std::int64_t>(kTenMiB));
    EXPECT_EQ(r.crc, Crc32Of(content.data(), kTenMiB));
    EXPECT_EQ(esc.processMessagesCalls, 1);

    // 319 blocks and the read of nothing that ends them: no pump, since only
    // blocks with data count.
    const std::size_t justUnder = kTenMiB - kCrc32BlockSize;
    const std::wstring under = tree.WriteFile(L"under.bin", content.substr(0, justUnder));
    ScriptedHost none;
    const ChecksumRun u = Checksum(under, none);
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.crc, Crc32Of(content.data(), justUnder));
    EXPECT_EQ(none.processMessagesCalls, 0);
}
