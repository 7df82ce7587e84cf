/*
 * Answers yes or no about a name, a path, a day or a size, so that the walk can decide on one
 * entry at a time. The functions keep no state: the two folder questions gather their answer in
 * flags that the SearchPattern callback sets, and the filters compare against bounds or lists
 * passed in. Name comparisons rely on upper case and on commas used as fences.
 */
#include "preview/walk_filters.h"

#include "preview/dir_listing.h"
#include "system/file_time.h"
#include "system/path_text.h"
#include "system/text_helpers.h"

#include <limits>

namespace {

}  // namespace

bool FileExistsAny(const std::wstring& path) {
    bool found = false;
    SearchPattern(path, L"", [&](const WIN32_FIND_DATAW& d) {
        if ((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) found = true;
    });
    return found;
}

bool IsDirectoryEmpty(const std::wstring& path) {
    bool empty = true;
    // `empty` starts true, so a listing that delivers nothing would look empty; `listed` and
    // `sawDot` are what rule that out.
    bool sawDot = false;
    bool listed = SearchPattern(path, L"*.*", [&](const WIN32_FIND_DATAW& d) {
        std::wstring_view n(d.cFileName);
        if (n == L".") sawDot = true;
        if (n != L"." && n != L"..") empty = false;
    });
    // A listing cut short before its "." says nothing (see DirectoryListing).
    return listed && empty && (sawDot || IsPathRoot(path));
}

bool FileExcluded(std::wstring_view fileName, std::wstring_view excludeList) {
    if (excludeList.empty()) return false;
    std::size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring_view::npos) return false;
    std::wstring upperName = UpperCase(fileName);
    std::wstring_view ext = std::wstring_view(upperName).substr(dot);
    // The closing comma lets the last mask match and keeps extensions whole: "A.C" looks for
    // "*.C,", which "*.CPP," does not contain.
    std::wstring listWithComma(excludeList);
    listWithComma += L',';
    std::wstring starExt = L"*";
    starExt.append(ext);
    starExt += L',';
    return listWithComma.find(starExt) != std::wstring::npos || excludeList.find(upperName) != std::wstring_view::npos;
}

std::int64_t LocalDayOf(const FILETIME& utc) {
    std::optional<DateTime> local = LocalDateTime(utc);
    // A time that cannot be converted gets the smallest value, which lies before any ordinary
    // fromDay and so fails an active date filter.
    return local ? DaysFromCivil(local->date()) : std::numeric_limits<std::int64_t>::min();
}

bool DateFilterPasses(const FilterRanges& ranges, const FILETIME& lastWriteUtc) {
    if (!ranges.dateFilter) return true;
    std::int64_t day = LocalDayOf(lastWriteUtc);
    return ranges.fromDay <= day && day <= ranges.toDay;
}

bool SizeFilterPasses(const FilterRanges& ranges, std::uint64_t sizeBytes) {
    if (!ranges.sizeFilter) return true;
    std::int64_t k = static_cast<std::int64_t>(sizeBytes / 1024);
    // Kilobytes are rounded down and the upper bound is exclusive: with toKB 10, 10239 bytes (9)
    // pass and 10240 bytes (10) do not.
    return ranges.fromKB <= k && k < ranges.toKB;
}

std::vector<std::wstring> SplitIncludeMasks(std::wstring_view masks) {
    std::vector<std::wstring> out;
    std::size_t start = 0;
    while (start <= masks.size()) {
        std::size_t comma = masks.find(L',', start);
        std::size_t end = comma == std::wstring_view::npos ? masks.size() : comma;
        std::wstring_view piece = TrimBlanks(masks.substr(start, end - start));
        if (!piece.empty()) out.emplace_back(piece);
        if (comma == std::wstring_view::npos) break;
        start = comma + 1;
    }
    return out;
}

bool NameInDirList(std::wstring_view name, std::wstring_view list) {
    // The added commas allow only whole items to match: "bin" is found in "obj,bin" but not in
    // "cabin".
    std::wstring needle = L"," + UpperCase(name) + L",";
    std::wstring hay = L"," + UpperCase(list) + L",";
    return hay.find(needle) != std::wstring::npos;
}
