#include "exec/retry_script.h"

#include <windows.h>

#include <random>

namespace {

constexpr wchar_t kFirstLine[] = L"PAUSE Try copy from DOS after you close FENDRA (Enter/ Ctrl-C)";
constexpr wchar_t kPauseLine[] = L"PAUSE ";
constexpr char kUtf8Switch[] = "CHCP 65001 >NUL";

bool FitsAnsi(const std::wstring& text) {
    if (text.empty()) return true;
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, &usedDefault);
    return n > 0 && !usedDefault;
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
    static std::mt19937 generator{std::random_device{}() ^ static_cast<unsigned>(GetTickCount64())};
    name_ = L"$do" + std::to_wstring(std::uniform_int_distribution<int>(0, 9998)(generator)) + L".bat";
    lines_.assign(1, kFirstLine);
}

void RetryScript::AddCopy(const std::wstring& source, const std::wstring& target) {
    lines_.push_back(L"COPY " + ScriptQuotedPath(source) + L"   " + ScriptQuotedPath(target));
}

std::wstring RetryScript::Finish(const std::wstring& folder) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += name_;
    lines_.push_back(kPauseLine);
    lines_.push_back(L"DEL  " + ScriptQuotedPath(path));
    return path;
}

std::string RetryScript::Encode() const {
    bool ansi = true;
    for (const auto& line : lines_) ansi = ansi && FitsAnsi(line);
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += Convert(ansi ? CP_ACP : CP_UTF8, lines_[i]);
        out += "\r\n";
        if (i == 0 && !ansi) out += std::string(kUtf8Switch) + "\r\n";
    }
    return out;
}
