// The to-do line format: the execution reads every path it acts on back out
// of these lines, and the names in them come from the disks, so any text must
// take apart without harm.
#include "system/path_text.h"
#include "todo/todo_line.h"

#include "fuzz_input.h"

namespace {

// What a file name or path can hold: no control character and no ">", which
// Windows refuses in names.
std::wstring AsName(std::wstring text) {
    std::erase_if(text, [](wchar_t c) { return c < L' ' || c == L'>'; });
    return text;
}

// A line as the comparison writes it (the TAB before the separator included)
// gives back exactly the names it was built from: blanks that begin or end a
// name are part of it, and a name must never turn into its neighbour's.
void CheckLineGivesBackItsNames(FuzzedDataProvider& data) {
    static constexpr wchar_t kTypes[] = L"+[*$=#";
    static constexpr wchar_t kQualifiers[] = L" -!\"*<>=@^[|123456";
    const wchar_t type = kTypes[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kTypes) - 2)];
    const wchar_t qualifier = kQualifiers[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kQualifiers) - 2)];
    const std::wstring_view separator = data.ConsumeBool() ? kReverseSeparator : kSeparator;
    const std::wstring left = AsName(ConsumeWide(data, 64));
    const std::wstring right = AsName(ConsumeWide(data, 64));
    std::wstring line{type, qualifier};
    line += left;
    line += L'\t';
    line += separator;
    line += right;
    FUZZ_CHECK(LeftPart(line) == left);
    FUZZ_CHECK(RightPart(line) == right);
}

bool IsPartOf(std::wstring_view part, std::wstring_view line) {
    return part.empty() || (part.data() >= line.data() && part.data() + part.size() <= line.data() + line.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider names(bytes, size);
    CheckLineGivesBackItsNames(names);

    const std::wstring line = WideFromFuzzBytes(std::string_view(reinterpret_cast<const char*>(bytes), size));

    const auto separator = SeparatorPosition(line);
    const std::wstring_view left = LeftPart(line);
    const std::wstring_view right = RightPart(line);
    FUZZ_CHECK(IsPartOf(left, line) && IsPartOf(right, line));
    if (!separator) FUZZ_CHECK(left.empty() && right.empty());
    if (separator) {
        FUZZ_CHECK(line.compare(*separator, kSeparatorMark.size(), kSeparatorMark) == 0);
        // The left part lies before the separator, the right part after it.
        if (!left.empty()) FUZZ_CHECK(left.data() + left.size() <= line.data() + *separator);
        if (!right.empty()) FUZZ_CHECK(right.data() >= line.data() + *separator + kSeparatorLength);
    }

    const std::wstring joined = JoinPath(left, right);
    FUZZ_CHECK(joined.size() >= left.size() + right.size());
    const std::wstring_view name = LastPathComponent(joined);
    FUZZ_CHECK(name.find(L'\\') == std::wstring_view::npos);
    (void)IsAbsolutePath(left);
    (void)IsAbsolutePath(right);

    FUZZ_CHECK(!LineDescription(line).empty());
    const std::wstring requalified = WithQualifier(line, kQualifierExecuted);
    FUZZ_CHECK(requalified.size() == line.size());
    if (line.size() >= 2) FUZZ_CHECK(LineQualifier(requalified) == kQualifierExecuted);
    (void)IsLabelLine(line);
    (void)IsCommentLine(line);
    (void)IsBlockEnd(line);
    return 0;
}
