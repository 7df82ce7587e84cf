// The console script that retries, outside the program, the copies that
// failed under the answer All.
#pragma once

#include <string>
#include <vector>

class RetryScript {
public:
    // Clears the script, draws its new name "$do" + N + ".bat" (0 <= N < 9999)
    // and adds its first line.
    void Begin();
    // One COPY line naming exactly `source` and `target`. A path the console
    // code page cannot hold is written in its short (8.3) form, and a target
    // of the source's name as its folder, so that no character turns into
    // "?" (a wildcard for COPY) or into another letter.
    void AddCopy(const std::wstring& source, const std::wstring& target);
    [[nodiscard]] bool HasCopies() const { return lines_.size() > 1; }
    // Adds the closing lines (pause, then the script deletes itself from
    // `folder`) and returns the full path it is to be saved under.
    std::wstring Finish(const std::wstring& folder);

    [[nodiscard]] const std::wstring& Name() const { return name_; }
    [[nodiscard]] const std::vector<std::wstring>& Lines() const { return lines_; }

    // The file's bytes, CR LF line ends: the console (OEM) code page, in which
    // the command processor reads scripts, when every line fits it exactly;
    // otherwise UTF-8, with a line after the first that switches the console
    // to UTF-8.
    [[nodiscard]] std::string Encode() const;

private:
    std::vector<std::wstring> lines_;
    std::wstring name_ = L"$do.bat";
};

// Escapes a path for a command script: every "%" doubled, so that the
// command processor does not expand it.
[[nodiscard]] std::wstring ScriptQuotedPath(const std::wstring& path);
