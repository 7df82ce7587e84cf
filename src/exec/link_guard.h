// Keeps the execution from writing or deleting through a link: a file or
// folder that a line names must be the item of that name, in folders that
// are their own names, below the job's top folders (which the person named,
// and which may themselves be links).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class LinkGuard {
public:
    // The top folders of the job whose lines follow.
    void SetTops(std::wstring_view left, std::wstring_view right);
    // Some folder on the way to `path`, below the tops, leads elsewhere.
    [[nodiscard]] bool BehindLink(const std::wstring& path);
    // The item at `path` is a link itself (or lies behind one).
    [[nodiscard]] bool IsLink(const std::wstring& path);
    // Folders may have gone or come since they were looked at.
    void Forget() { folders_.clear(); }

private:
    struct Folder {
        bool link = false;
        std::wstring final;  // what it resolves to; empty when unknown or missing
    };
    Folder Resolve(const std::wstring& folder);
    [[nodiscard]] bool IsTop(const std::wstring& folder) const;
    [[nodiscard]] bool BelowATop(const std::wstring& folder) const;

    std::vector<std::wstring> tops_;
    std::unordered_map<std::wstring, Folder> folders_;  // by upper-cased path
};
