/*
 * Tells whether a path reaches its item through a link, by resolving its folders from a job's top
 * downwards and checking each against the resolved path of the one that holds it. Both queries
 * strip the path with Bare and hand the holding folder to Resolve, which keeps its answers in
 * folders_. Those answers depend on the tops and on the disk, so SetTops comes before a job's
 * queries.
 */
#include "exec/link_guard.h"

#include "system/file_links.h"
#include "system/path_text.h"
#include "system/text_helpers.h"

namespace {

std::wstring Bare(std::wstring_view path) { return std::wstring(WithoutTrailingBackslash(PlainPathForm(path), RootBackslash::Drop)); }

}  // namespace

void LinkGuard::SetTops(std::wstring_view left, std::wstring_view right) {
    tops_ = {Bare(left), Bare(right)};
    // A folder that was a top counted as no link whatever it led to; under new tops it may be one.
    folders_.clear();
}

bool LinkGuard::IsTop(const std::wstring& folder) const {
    for (const std::wstring& top : tops_)
        if (SamePath(top, folder)) return true;
    return false;
}

bool LinkGuard::BelowATop(const std::wstring& folder) const {
    // The backslash test keeps C:\data2 from passing as below C:\data.
    for (const std::wstring& top : tops_)
        if (folder.size() > top.size() && folder[top.size()] == L'\\' && StartsWithNoCase(folder, top)) return true;
    return false;
}

LinkGuard::Folder LinkGuard::Resolve(const std::wstring& path) {
    const std::wstring folder = Bare(path);
    const std::wstring key = UpperCase(folder);
    if (auto it = folders_.find(key); it != folders_.end()) return it->second;
    Folder result;
    if (IsTop(folder) || IsPathRoot(folder)) {
        // link stays false here, so a top that is itself a link is accepted and its destination
        // becomes the base for what lies below.
        result.final = FinalPathOf(WithRootBackslash(folder));
    } else {
        // Above the tops (a list made by hand) only the folder itself is
        // checked against the one that holds it.
        const std::wstring above = FolderOfPath(folder);
        // With top C:\a, C:\a\b\c resolves C:\a first, then b, then c.
        Folder parent = BelowATop(folder) ? Resolve(above) : Folder{false, FinalPathOf(WithRootBackslash(above))};
        if (parent.link) {
            result.link = true;
        } else {
            const LinkState state = LinkStateOfEntry(parent.final, folder, &result.final);
            result.link = state == LinkState::Link;
            // A folder still to be made resolves to where it will stand.
            if (state == LinkState::None && !parent.final.empty())
                result.final = FinalPathOfEntry(parent.final, LastPathComponent(folder));
            if (state == LinkState::None) return result;  // not kept: it may be made
        }
    }
    // An unresolved folder is not kept, so the next query tries it again.
    if (result.link || !result.final.empty()) folders_[key] = result;
    return result;
}

bool LinkGuard::BehindLink(const std::wstring& path) {
    const std::wstring item = Bare(path);
    if (IsTop(item) || IsPathRoot(item)) return false;
    // Only the holding folders count here; the item itself may be a link.
    return Resolve(FolderOfPath(item)).link;
}

bool LinkGuard::IsLink(const std::wstring& path) {
    const std::wstring item = Bare(path);
    if (IsTop(item) || IsPathRoot(item)) return false;
    const Folder folder = Resolve(FolderOfPath(item));
    if (folder.link) return true;
    return LinkStateOfEntry(folder.final, item) == LinkState::Link;
}
