// The text helpers under the batch language: searches without case, the
// replacements that directives and drive names apply, the swap.
#include "system/path_text.h"
#include "system/text_helpers.h"

#include <optional>

#include "fuzz_input.h"

namespace {

// The plain definition that FindNoCase must agree with.
std::size_t FindNoCaseSlowly(std::wstring_view text, std::wstring_view search, std::size_t from) {
    if (search.empty()) return std::wstring_view::npos;
    for (std::size_t i = from; i + search.size() <= text.size(); ++i) {
        if (EqualsNoCase(text.substr(i, search.size()), search)) return i;
    }
    return std::wstring_view::npos;
}

// Every occurrence replaced, the leftmost first, until none is left; nothing
// when the text would grow past `limit`. An occurrence starts no earlier than
// the replaced one's length before it: the text up to there had none.
template <typename Find>
std::optional<std::wstring> ReplacedSlowly(std::wstring text, const std::wstring& search,
                                           const std::wstring& replacement, Find find, std::size_t limit) {
    std::size_t from = 0;
    for (std::size_t at; (at = find(text, search, from)) != std::wstring::npos;) {
        text = text.substr(0, at) + replacement + text.substr(at + search.size());
        if (text.size() > limit) return std::nullopt;
        from = at >= search.size() - 1 ? at - (search.size() - 1) : 0;
    }
    return text;
}

template <typename Find>
void CheckReplaceAll(const std::wstring& text, const std::wstring& search, const std::wstring& replacement,
                     void (*replaceAll)(std::wstring_view, std::wstring_view, std::wstring&), Find find) {
    std::wstring replaced = text;
    replaceAll(search, replacement, replaced);
    if (search.empty() || find(replacement, search, 0) != std::wstring::npos) {
        FUZZ_CHECK(replaced == text);  // refused: it would feed itself
        return;
    }
    // Replacements that end within far more than the text's own growth are
    // all done; only ones that keep forming new occurrences may give the text
    // back as it was.
    if (const auto expected = ReplacedSlowly(text, search, replacement, find, text.size() + 65536)) {
        FUZZ_CHECK(replaced == *expected);
    } else {
        FUZZ_CHECK(find(replaced, search, 0) == std::wstring::npos || replaced == text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::wstring search = ConsumeWide(data, 16);
    const std::wstring replacement = ConsumeWide(data, 16);
    const std::size_t from = data.ConsumeIntegralInRange<std::size_t>(0, 64);
    const std::wstring text = WideFromFuzzBytes(data.ConsumeRemainingBytesAsString());

    FUZZ_CHECK(FindNoCase(text, search, from) == FindNoCaseSlowly(text, search, from));
    FUZZ_CHECK(EqualsNoCase(text, search) == (UpperCase(text) == UpperCase(search)));
    FUZZ_CHECK(StartsWithNoCase(text, search) ==
               (text.size() >= search.size() && EqualsNoCase(text.substr(0, search.size()), search)));
    FUZZ_CHECK(EndsWithNoCase(text, search) ==
               (text.size() >= search.size() && EqualsNoCase(text.substr(text.size() - search.size()), search)));

    // Between the first open and the next close, where both exist.
    const std::wstring between = TextBetween(text, search, replacement);
    if (!between.empty()) {
        const std::size_t open = text.find(search);
        FUZZ_CHECK(open != std::wstring::npos);
        FUZZ_CHECK(text.compare(open + search.size(), between.size() + replacement.size(), between + replacement) == 0);
    }

    CheckReplaceAll(text, search, replacement, ReplaceAll,
                    [](std::wstring_view t, std::wstring_view s, std::size_t from) { return t.find(s, from); });
    CheckReplaceAll(text, search, replacement, ReplaceAllNoCase, FindNoCaseSlowly);

    std::wstring once = text;
    ReplaceFirstNoCase(search, replacement, once);
    if (const std::size_t at = FindNoCaseSlowly(text, search, 0); at != std::wstring::npos) {
        FUZZ_CHECK(once == text.substr(0, at) + replacement + text.substr(at + search.size()));
    } else {
        FUZZ_CHECK(once == text);
    }

    // A swap exchanges texts of their own length: nothing else moves.
    std::wstring swapped = text;
    SwapAllNoCase(search, replacement, swapped);
    if (search.empty() || replacement.empty()) FUZZ_CHECK(swapped == text);
    if (search.size() == replacement.size()) FUZZ_CHECK(swapped.size() == text.size());

    const std::wstring withSlash = AddTrailingBackslash(text);
    FUZZ_CHECK(text.empty() ? withSlash.empty() : withSlash.back() == L'\\');

    // The parts of a path are pieces of it: the folder a prefix, the name and
    // its extension suffixes, and the root never longer than the path.
    const std::wstring_view path = text;
    const std::size_t root = PathRootLength(path);
    FUZZ_CHECK(root <= path.size());
    const std::wstring folder = FolderOfPath(path);
    FUZZ_CHECK(path.starts_with(folder) && folder.size() >= root);
    const std::wstring_view name = LastPathComponent(path);
    FUZZ_CHECK(path.ends_with(name) && name.ends_with(FileExtension(path)));
    const std::wstring_view kept = WithoutTrailingBackslash(path);
    FUZZ_CHECK(path.starts_with(kept) && kept.size() >= root);
    FUZZ_CHECK(WithoutTrailingBackslash(path, RootBackslash::Drop).size() + 1 >= kept.size());
    if (IsPathRoot(path)) FUZZ_CHECK(FolderOfPath(folder) == folder);
    // A drive's root is a root, and the backslash it drops comes back.
    if (IsDriveRoot(path)) {
        FUZZ_CHECK(IsPathRoot(path));
        const std::wstring restored = WithRootBackslash(std::wstring(WithoutTrailingBackslash(path, RootBackslash::Drop)));
        FUZZ_CHECK(!restored.empty() && IsPathSeparator(restored.back()) && IsDriveRoot(restored));
    }
    // The plain form is the path's own tail; a share's gets its "\\" back.
    const std::wstring plain = PlainPathForm(path);
    FUZZ_CHECK(path.ends_with(plain) || (plain.starts_with(L"\\\\") && path.ends_with(plain.substr(1))));
    return 0;
}
