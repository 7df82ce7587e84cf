// The to-do line format: lines come back from files the user edits and from
// the clipboard, so any text must take apart without harm.
#include "todo/todo_line.h"

#include "fuzz_input.h"

namespace {

bool IsPartOf(std::wstring_view part, std::wstring_view line) {
    return part.empty() || (part.data() >= line.data() && part.data() + part.size() <= line.data() + line.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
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
    const std::wstring_view name = FileNamePart(joined);
    FUZZ_CHECK(name.find(L'\\') == std::wstring_view::npos);
    (void)IsAbsolutePart(left);
    (void)IsAbsolutePart(right);

    FUZZ_CHECK(!LineDescription(line).empty());
    const std::wstring requalified = WithQualifier(line, kQualifierExecuted);
    FUZZ_CHECK(requalified.size() == line.size());
    if (line.size() >= 2) FUZZ_CHECK(LineQualifier(requalified) == kQualifierExecuted);
    (void)IsLabelLine(line);
    (void)IsCommentLine(line);
    (void)IsBlockEnd(line);
    return 0;
}
