#include "exec/retry_script.h"

#include <windows.h>

#include "system/path_text.h"
#include "system/paths.h"
#include "system/random_number.h"

namespace {

constexpr wchar_t kFirstLine[] = L"PAUSE Try copy from DOS after you close FENDRA (Enter/ Ctrl-C)";
constexpr wchar_t kPauseLine[] = L"PAUSE ";
constexpr char kUtf8Switch[] = "CHCP 65001 >NUL";

// The command processor reads a script in the console's code page, which is
// the OEM code page unless changed.
bool FitsConsole(const std::wstring& text) {
    // A zero length makes WideCharToMultiByte fail, which would pass for text that does not fit.
    if (text.empty()) return true;
    BOOL usedDefault = FALSE;
    // With best-fit mapping off, a letter that has only a lookalike in the code page sets
    // usedDefault instead of being swapped silently.
    int n = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr,
                                0, nullptr, &usedDefault);
    return n > 0 && !usedDefault;
}

std::wstring ShortPath(const std::wstring& path) { return PlainPathForm(ShortPathName(path)); }

// A spelling of `path` that the console code page can hold: the path itself,
// else its short (8.3) form; empty when there is none.
std::wstring ConsoleSpelling(const std::wstring& path) {
    if (FitsConsole(path)) return path;
    std::wstring shortPath = ShortPath(path);
    return !shortPath.empty() && FitsConsole(shortPath) ? shortPath : std::wstring();
}

std::string Convert(UINT codePage, const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::wstring ScriptQuotedPath(const std::wstring& path) {
    std::wstring out = L"\"";
    for (wchar_t c : path) {
        out += c;
        if (c == L'%') out += L'%';
    }
    return out + L"\"";
}

void RetryScript::Begin() {
    name_ = L"$do" + std::to_wstring(RandomNumberBetween(0, 9998)) + L".bat";
    // Exactly one line remains here; HasCopies takes anything beyond it for a copy.
    lines_.assign(1, kFirstLine);
}

void RetryScript::AddCopy(const std::wstring& source, const std::wstring& target) {
    std::wstring from = ConsoleSpelling(source);
    std::wstring to = ConsoleSpelling(target);
    if (to.empty() && !from.empty() && LastPathComponent(source) == LastPathComponent(target)) {
        // COPY into a folder keeps the source's own (long) name.
        to = AddTrailingBackslash(ConsoleSpelling(FolderOfPath(target)));
    }
    if (from.empty() || to.empty()) {
        // Only UTF-8 can name these; the script switches the console to it.
        from = source;
        to = target;
    }
    lines_.push_back(L"COPY " + ScriptQuotedPath(from) + L"   " + ScriptQuotedPath(to));
}

std::wstring RetryScript::Finish(const std::wstring& folder) {
    const std::wstring path = AddTrailingBackslash(folder) + name_;
    // Only the folder is respelled: a short name belongs to a file already on disk, and the script
    // is yet to be saved.
    const std::wstring spelledFolder = AddTrailingBackslash(ConsoleSpelling(folder));
    lines_.push_back(kPauseLine);
    lines_.push_back(L"DEL  " + ScriptQuotedPath(spelledFolder.empty() ? path : spelledFolder + name_));
    return path;
}

std::string RetryScript::Encode() const {
    bool console = true;
    for (const auto& line : lines_) console = console && FitsConsole(line);
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += Convert(console ? CP_OEMCP : CP_UTF8, lines_[i]);
        out += "\r\n";
        // The switch can follow the first line because that line is plain ASCII, which reads alike
        // in both code pages.
        if (i == 0 && !console) out += std::string(kUtf8Switch) + "\r\n";
    }
    return out;
}
