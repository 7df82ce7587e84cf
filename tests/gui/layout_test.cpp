// The layout of every page as a person sees it at other DPIs and with a
// wider dialog font: page_geometry.exe runs in the test prefix with the
// session's DPI (LogPixels) and dialog font (FontSubstitutes) set for it,
// and both are put back afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kSubstitutesKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";
// Installed by the setup script; wider than Wine's Tahoma, as the dialog
// fonts of some systems are.
constexpr wchar_t kWideFont[] = L"DejaVu Sans";

// A registry value set for the length of a test and then put back as it was.
class RegistryValue {
public:
    RegistryValue(HKEY root, const wchar_t* key, const wchar_t* name) : root_(root), key_(key), name_(name) {
        DWORD type = 0, size = sizeof(buffer_);
        if (RegGetValueW(root_, key_.c_str(), name_.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, buffer_, &size) ==
            ERROR_SUCCESS) {
            oldType_ = type;
            oldSize_ = size;
        }
    }
    ~RegistryValue() {
        HKEY key = nullptr;
        if (RegCreateKeyExW(root_, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        if (oldType_)
            RegSetValueExW(key, name_.c_str(), 0, *oldType_, buffer_, oldSize_);
        else
            RegDeleteValueW(key, name_.c_str());
        RegCloseKey(key);
    }
    void Set(DWORD value) { Write(REG_DWORD, &value, sizeof(value)); }
    void Set(const std::wstring& text) {
        Write(REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

private:
    void Write(DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root_, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name_.c_str(), 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    HKEY root_;
    std::wstring key_, name_;
    std::optional<DWORD> oldType_;
    BYTE buffer_[512] = {};
    DWORD oldSize_ = 0;
};

struct ProbeResult {
    DWORD exitCode = 0xFFFF;
    std::string output;
};

std::wstring ProbePath() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"page_geometry.exe";
}

// Runs the probe with `arguments` in a session of `dpi` and, unless empty,
// with `dialogFont` standing for the dialog font.
ProbeResult RunProbe(DWORD dpi, const std::wstring& dialogFont, const std::wstring& arguments = L"") {
    RegistryValue logPixels(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
    RegistryValue shellDlg(HKEY_LOCAL_MACHINE, kSubstitutesKey, L"MS Shell Dlg");
    RegistryValue shellDlg2(HKEY_LOCAL_MACHINE, kSubstitutesKey, L"MS Shell Dlg 2");
    logPixels.Set(dpi);
    if (!dialogFont.empty()) {
        shellDlg.Set(dialogFont);
        shellDlg2.Set(dialogFont);
    }

    ProbeResult result;
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{sizeof(startup)};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring command = L"\"" + ProbePath() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        char chunk[4096];
        DWORD read = 0;
        while (ReadFile(readEnd, chunk, sizeof(chunk), &read, nullptr) && read > 0) result.output.append(chunk, read);
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &result.exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return result;
}

std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

}  // namespace

// No control of any page lies partly outside its page or the window, no
// caption is wider than its control, and no two controls of a page share a
// mnemonic: with the prefix's dialog font and a wider one, at 96, 120, 144
// and 192 DPI.
TEST(PageLayout, EveryPageHoldsItsControlsAtEachDpiWithEitherFont) {
    for (const std::wstring& font : {std::wstring(), std::wstring(kWideFont)}) {
        for (DWORD dpi : {96u, 120u, 144u, 192u}) {
            SCOPED_TRACE(::testing::Message() << "dpi " << dpi << ", font " << (font.empty() ? "of the prefix" : "wide"));
            const ProbeResult probe = RunProbe(dpi, font);
            EXPECT_EQ(probe.exitCode, 0u) << probe.output;
            const auto fonts = LinesStartingWith(probe.output, "font ");
            ASSERT_EQ(fonts.size(), 1u) << probe.output;
            EXPECT_NE(fonts[0].find(" dpi " + std::to_string(dpi)), std::string::npos) << fonts[0];
        }
    }
}

// The wider font really is wider: the layout test above sees the fault it is
// there for.
TEST(PageLayout, TheWideFontHasWiderDialogUnits) {
    auto baseX = [](const ProbeResult& probe) {
        const auto fonts = LinesStartingWith(probe.output, "font ");
        if (fonts.empty()) return 0;
        std::istringstream in(fonts[0]);
        std::string word;
        std::vector<std::string> words;
        while (in >> word) words.push_back(word);
        // "font <face...> <x> <y> dpi <dpi>"
        return words.size() >= 5 ? std::stoi(words[words.size() - 4]) : 0;
    };
    const int own = baseX(RunProbe(96, L""));
    const int wide = baseX(RunProbe(96, kWideFont));
    EXPECT_GT(own, 0);
    EXPECT_GT(wide, own);
}

// Moving the window to a monitor of another DPI gives every control the
// place that a start at that DPI gives it.
TEST(PageLayout, ADpiChangeLaysThePagesOutAsAStartAtThatDpi) {
    const ProbeResult started = RunProbe(144, L"", L"--rects");
    ASSERT_EQ(started.exitCode, 0u) << started.output;
    const auto client = LinesStartingWith(started.output, "client ");
    ASSERT_EQ(client.size(), 1u);
    std::istringstream in(client[0].substr(7));
    int width = 0, height = 0;
    in >> width >> height;
    const ProbeResult changed =
        RunProbe(96, L"", L"--rects --dpi-change 144 --client " + std::to_wstring(width) + L" " + std::to_wstring(height));
    EXPECT_EQ(changed.exitCode, 0u) << changed.output;
    EXPECT_EQ(LinesStartingWith(changed.output, "client "), client);
    const auto expected = LinesStartingWith(started.output, "RECT ");
    const auto actual = LinesStartingWith(changed.output, "RECT ");
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]);
}
