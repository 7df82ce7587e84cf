// The message boxes and the download page. Every box stays on top, since the
// check often runs after Fendra's window has gone.
#pragma once

#include <string>

// OK and Cancel, question icon; true when the user chose OK.
[[nodiscard]] bool AskOffer(const std::string& caption, const std::string& text);
// OK only, question icon.
void ShowNoUpdate(const std::string& caption, const std::string& text);
// OK only, warning icon.
void ShowNotFound(const std::string& caption, const std::string& text);
// Hands the address to the shell (the user's browser); a failure is not reported.
void OpenDownloadPage(const std::string& address);
