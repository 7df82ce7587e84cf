#include "system/ini_text.h"

#include <optional>

#include "system/text_helpers.h"

namespace {

// The blanks the profile functions strip around names and values (0x1A, the
// old end-of-file mark, among them).
bool IsProfileBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == 0x1A;
}

std::wstring_view Trimmed(std::wstring_view s) {
    while (!s.empty() && IsProfileBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsProfileBlank(s.back())) s.remove_suffix(1);
    return s;
}

// One line of the file with its own line break ("\r\n", "\n" or none at the
// end of the file), so that an unchanged line is written back as it was.
struct Line {
    std::wstring text;
    std::wstring lineBreak;
};

std::vector<Line> SplitLines(std::wstring_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find(L'\n', start);
        if (newline == std::wstring_view::npos) {
            lines.push_back({std::wstring(text.substr(start)), L""});
            break;
        }
        std::size_t end = newline;
        if (end > start && text[end - 1] == L'\r') --end;
        lines.push_back({std::wstring(text.substr(start, end - start)), std::wstring(text.substr(end, newline + 1 - end))});
        start = newline + 1;
    }
    return lines;
}

// The name of a section header line: what lies between "[" and the last "]".
std::optional<std::wstring_view> SectionName(std::wstring_view line) {
    line = Trimmed(line);
    if (line.empty() || line.front() != L'[') return std::nullopt;
    const std::size_t close = line.rfind(L']');
    if (close == std::wstring_view::npos || close == 0) return std::nullopt;
    return line.substr(1, close - 1);
}

// The key name of a line that is not a section header.
std::wstring_view KeyName(std::wstring_view line) {
    line = Trimmed(line);
    return Trimmed(line.substr(0, line.find(L'=')));
}

class IniLines {
public:
    explicit IniLines(std::wstring_view text) : lines_(SplitLines(text)) {
        // The file's own line break for new lines: the first one it has.
        for (const Line& l : lines_) {
            if (!l.lineBreak.empty()) {
                lineBreak_ = l.lineBreak;
                break;
            }
        }
    }

    void Apply(const IniChange& change) {
        const std::wstring_view section = Trimmed(change.section);
        const std::wstring_view key = Trimmed(change.key);
        const std::optional<std::size_t> header = FindSection(section);
        switch (change.kind) {
            case IniChange::Kind::SetKey:
                if (!header) {
                    EndLastLine();
                    lines_.push_back({L"[" + std::wstring(section) + L"]", lineBreak_});
                    lines_.push_back({std::wstring(key) + L"=" + change.value, lineBreak_});
                } else if (const auto at = FindKey(*header, key)) {
                    lines_[*at].text = std::wstring(KeyName(lines_[*at].text)) + L"=" + change.value;
                } else {
                    std::size_t last = *header;
                    for (std::size_t i = *header + 1; i < SectionEnd(*header); ++i)
                        if (!Trimmed(lines_[i].text).empty()) last = i;
                    if (lines_[last].lineBreak.empty()) lines_[last].lineBreak = lineBreak_;
                    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1),
                                  Line{std::wstring(key) + L"=" + change.value, lineBreak_});
                }
                break;
            case IniChange::Kind::DeleteKey:
                if (header) {
                    if (const auto at = FindKey(*header, key)) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
                }
                break;
            case IniChange::Kind::DeleteSection:
                if (header) {
                    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
                                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)));
                }
                break;
        }
    }

    std::wstring Text() const {
        std::wstring out;
        for (const Line& l : lines_) out.append(l.text).append(l.lineBreak);
        return out;
    }

private:
    std::optional<std::size_t> FindSection(std::wstring_view name) const {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const auto found = SectionName(lines_[i].text);
            if (found && EqualsNoCase(*found, name)) return i;
        }
        return std::nullopt;
    }

    // The line after the section's last line: the next header or the end.
    std::size_t SectionEnd(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < lines_.size() && !SectionName(lines_[i].text)) ++i;
        return i;
    }

    std::optional<std::size_t> FindKey(std::size_t header, std::wstring_view key) const {
        for (std::size_t i = header + 1; i < SectionEnd(header); ++i)
            if (!key.empty() && EqualsNoCase(KeyName(lines_[i].text), key)) return i;
        return std::nullopt;
    }

    // A file whose last line has no line break gets one before a line is
    // added after it.
    void EndLastLine() {
        if (!lines_.empty() && lines_.back().lineBreak.empty()) lines_.back().lineBreak = lineBreak_;
    }

    std::vector<Line> lines_;
    std::wstring lineBreak_ = L"\r\n";
};

}  // namespace

std::wstring ApplyIniChanges(std::wstring_view text, const std::vector<IniChange>& changes) {
    IniLines lines(text);
    for (const IniChange& change : changes) lines.Apply(change);
    return lines.Text();
}
