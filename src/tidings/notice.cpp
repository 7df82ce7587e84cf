#include "tidings/notice.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "tidings/wide_text.h"

namespace {

// Always on top: MB_SYSTEMMODAL is MB_APPLMODAL plus the topmost style, and
// with no owner window nothing else changes; some message box builds honour
// only that form, so both are given.
int Box(const std::string& caption, const std::string& text, UINT style) {
    return MessageBoxW(nullptr, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(),
                       style | MB_TOPMOST | MB_SYSTEMMODAL);
}

}  // namespace

bool AskOffer(const std::string& caption, const std::string& text) {
    return Box(caption, text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void ShowNoUpdate(const std::string& caption, const std::string& text) { Box(caption, text, MB_OK | MB_ICONQUESTION); }

void ShowNotFound(const std::string& caption, const std::string& text) { Box(caption, text, MB_OK | MB_ICONWARNING); }

void OpenDownloadPage(const std::string& address) {
    // The shell may hand the address to components that need COM.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ShellExecuteW(nullptr, L"open", Utf8ToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (SUCCEEDED(com)) CoUninitialize();
}
