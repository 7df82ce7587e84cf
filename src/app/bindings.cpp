/*
 * Carries values between the window's controls and three records: the job, the program options and
 * the simple pages' fields. Tables pair a control with a member pointer, and two templates walk
 * them, one for each direction, so a new table row is both read and shown. Options take their rows
 * from OptionSchema instead, while the copy mode, the delete-source box and the stamp are handled
 * one by one in ReadControls and ShowState, which must be kept in step. A control that the lookup
 * doesn't find is skipped, and on reading its field keeps its old value.
 */
#include "app/bindings.h"

#include <array>
#include <vector>

#include "app/option_schema.h"

namespace {

// The size must equal the number of rows. Too many rows don't compile, but too few leave empty
// entries at the end, with control 0 and a null member pointer.
constexpr std::array<Binding<JobSettings, bool>, 13> kJobChecks{{
    {ControlId::Subdirs, &JobSettings::Subdirs},
    {ControlId::IncSrcPathMan, &JobSettings::IncludeSourcePath},
    {ControlId::DateFilter, &JobSettings::DateFilter},
    {ControlId::SizeFilter, &JobSettings::SizeFilter},
    {ControlId::NewFilesOnly, &JobSettings::NewFilesOnly},
    {ControlId::ExistFilesOnly, &JobSettings::ExistFilesOnly},
    {ControlId::KeepOldVersion, &JobSettings::KeepOldVersion},
    {ControlId::NewDirsOnly, &JobSettings::NewDirsOnly},
    {ControlId::ExistDirsOnly, &JobSettings::ExistDirsOnly},
    {ControlId::AskBefore, &JobSettings::AskBefore},
    {ControlId::Bidirectional, &JobSettings::Bidirectional},
    {ControlId::Subtract1h, &JobSettings::Subtract1h},
    {ControlId::CompareFileSize, &JobSettings::CompareFileSize},
}};

// Dates and sizes are carried as typed; nothing is parsed or checked here.
constexpr std::array<Binding<JobSettings, std::wstring>, 10> kJobTexts{{
    {ControlId::IncFilesMask, &JobSettings::IncludeFileMasks},
    {ControlId::ExcFilesMask, &JobSettings::ExcludeFileMasks},
    {ControlId::FromDate, &JobSettings::DateFrom},
    {ControlId::ToDate, &JobSettings::DateTo},
    {ControlId::FromSize, &JobSettings::SizeFromKB},
    {ControlId::ToSize, &JobSettings::SizeToKB},
    {ControlId::IncDirMask, &JobSettings::IncludeDirs},
    {ControlId::ExcDirMask, &JobSettings::ExcludeDirs},
    {ControlId::DirLEdit, &JobSettings::SourceDir},
    {ControlId::DirREdit, &JobSettings::TargetDir},
}};

constexpr std::array<Binding<SimplePanelFields, bool>, 2> kSimpleChecks{{
    {ControlId::SimpleBackSubdirs, &SimplePanelFields::backSubdirs},
    {ControlId::SimpleSyncSubdirs, &SimplePanelFields::syncSubdirs},
}};

constexpr std::array<Binding<SimplePanelFields, std::wstring>, 4> kSimpleTexts{{
    {ControlId::SimpleBackSource, &SimplePanelFields::backSource},
    {ControlId::SimpleBackTarget, &SimplePanelFields::backTarget},
    {ControlId::SimpleSyncSource, &SimplePanelFields::syncSource},
    {ControlId::SimpleSyncTarget, &SimplePanelFields::syncTarget},
}};

// Three-state boxes: unchecked, checked, grayed are the values 0, 1, 2.
int TriState(HWND box) {
    switch (SendMessageW(box, BM_GETCHECK, 0, 0)) {
        case BST_CHECKED: return 1;
        case BST_INDETERMINATE: return 2;
        default: return 0;
    }
}

// The value is the index into kStates, so 2 shows the box grayed. Any value outside 0 to 2 leaves
// the box as it is.
void SetTriState(HWND box, int value) {
    static constexpr WPARAM kStates[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};
    if (value >= 0 && value <= 2) SendMessageW(box, BM_SETCHECK, kStates[value], 0);
}

// Record and Field are deduced from the span. A std::array would not convert during deduction,
// which is why callers pass JobChecks() and its like rather than the tables themselves.
template <typename Record, typename Field, typename Read>
void ReadTable(const ControlLookup& find, std::span<const Binding<Record, Field>> table, Record& record, Read read) {
    for (const auto& b : table)
        if (HWND control = find(b.control)) record.*(b.field) = read(control);
}

template <typename Record, typename Field, typename Show>
void ShowTable(const ControlLookup& find, std::span<const Binding<Record, Field>> table, const Record& record,
               Show show) {
    for (const auto& b : table)
        if (HWND control = find(b.control)) show(control, record.*(b.field));
}

// With nothing selected the list answers CB_ERR, which is -1, and that becomes the option's
// number. Sending -1 back through SetListPosition clears the selection, so the empty state
// survives a round trip.
int ListPosition(HWND list) { return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)); }
void SetListPosition(HWND list, int position) { SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(position), 0); }

}  // namespace

// These spans view tables that last as long as the program, so callers may keep them.
std::span<const Binding<JobSettings, bool>> JobChecks() { return kJobChecks; }
std::span<const Binding<JobSettings, std::wstring>> JobTexts() { return kJobTexts; }
// Built from the schema on the first call and kept, so the span stays valid. An entry of kind Flag
// must hold a pointer to a bool member, otherwise std::get throws.
std::span<const Binding<ProgramOptions, bool>> OptionChecks() {
    static const std::vector<Binding<ProgramOptions, bool>> checks = [] {
        std::vector<Binding<ProgramOptions, bool>> found;
        for (const OptionEntry& e : OptionSchema())
            if (e.kind == OptionKind::Flag && e.HasControl())
                found.push_back({e.control, std::get<bool ProgramOptions::*>(e.member)});
        return found;
    }();
    return checks;
}

// Holds copies of the schema's entries, in schema order, made once on the first call.
std::span<const OptionEntry> OptionLists() {
    static const std::vector<OptionEntry> lists = [] {
        std::vector<OptionEntry> found;
        for (const OptionEntry& e : OptionSchema())
            if (e.kind == OptionKind::ListPosition && e.HasControl()) found.push_back(e);
        return found;
    }();
    return lists;
}
std::span<const Binding<SimplePanelFields, bool>> SimpleChecks() { return kSimpleChecks; }
std::span<const Binding<SimplePanelFields, std::wstring>> SimpleTexts() { return kSimpleTexts; }

std::wstring ControlText(HWND control) {
    const int length = GetWindowTextLengthW(control);
    // One extra character for the terminating null that GetWindowTextW writes. For "C:\a" the
    // length is 4, the buffer 5 and the returned count 4, so the resize drops the null again. A
    // failed call returns 0 and gives an empty string.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

void SetControlText(HWND control, std::wstring_view text) {
    // Setting the same text again would put the caret of an edit field back to the start, so
    // unchanged text is left alone. The view is copied because it need not end in a null.
    if (ControlText(control) != text) SetWindowTextW(control, std::wstring(text).c_str());
}

// A grayed box counts as not checked; three-state boxes go through TriState instead.
bool IsChecked(HWND control) { return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void SetChecked(HWND control, bool checked) {
    SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ReadControls(const ControlLookup& find, JobSettings& job, ProgramOptions& options, SimplePanelFields& simple) {
    ReadTable(find, JobChecks(), job, IsChecked);
    ReadTable(find, JobTexts(), job, ControlText);
    for (const OptionEntry& e : OptionSchema()) {
        // Entries without a control are not looked up, so their options keep their values.
        HWND control = e.HasControl() ? find(e.control) : nullptr;
        if (!control) continue;
        switch (e.kind) {
            case OptionKind::Flag: SetOptionNumber(e, options, IsChecked(control) ? 1 : 0); break;
            case OptionKind::ThreeState: SetOptionNumber(e, options, TriState(control)); break;
            case OptionKind::ListPosition: SetOptionNumber(e, options, ListPosition(control)); break;
            default: break;
        }
    }
    ReadTable(find, SimpleChecks(), simple, IsChecked);
    ReadTable(find, SimpleTexts(), simple, ControlText);

    // The button's offset from ModeFirst is the CopyMode value. ModeFirst is 305, so a checked
    // button 307 gives mode 2. If no button is checked, the mode stays as it was.
    for (int i = 0; i < 7; ++i)
        if (HWND radio = find(static_cast<ControlId>(Id(ControlId::ModeFirst) + i)); radio && IsChecked(radio))
            job.Mode = static_cast<CopyMode>(i);
    // The cast relies on DeleteSourceState using the same 0, 1 and 2 as TriState.
    if (HWND box = find(ControlId::DelSource)) job.DeleteSource = static_cast<DeleteSourceState>(TriState(box));
    if (HWND stamp = find(ControlId::StampEdit)) {
        const std::wstring text = ControlText(stamp);
        // Only the first character counts. An empty field falls back to kQualifierKeepOld, so the
        // stamp is never missing.
        job.OldVersionStamp = text.empty() ? kQualifierKeepOld : text[0];
    }
}

void ShowState(const ControlLookup& find, const JobSettings& job, const ProgramOptions& options,
               const SimplePanelFields& simple) {
    ShowTable(find, JobChecks(), job, SetChecked);
    ShowTable(find, JobTexts(), job, SetControlText);
    for (const OptionEntry& e : OptionSchema()) {
        HWND control = e.HasControl() ? find(e.control) : nullptr;
        if (!control) continue;
        switch (e.kind) {
            case OptionKind::Flag: SetChecked(control, OptionNumber(e, options) != 0); break;
            case OptionKind::ThreeState: SetTriState(control, OptionNumber(e, options)); break;
            case OptionKind::ListPosition: SetListPosition(control, OptionNumber(e, options)); break;
            default: break;
        }
    }
    ShowTable(find, SimpleChecks(), simple, SetChecked);
    ShowTable(find, SimpleTexts(), simple, SetControlText);

    // All seven buttons are set, not just the chosen one: BM_SETCHECK doesn't clear the others in
    // the group as a click does.
    for (int i = 0; i < 7; ++i)
        if (HWND radio = find(static_cast<ControlId>(Id(ControlId::ModeFirst) + i)))
            SetChecked(radio, static_cast<int>(job.Mode) == i);
    if (HWND box = find(ControlId::DelSource)) SetTriState(box, static_cast<int>(job.DeleteSource));
    if (HWND stamp = find(ControlId::StampEdit)) SetControlText(stamp, std::wstring(1, job.OldVersionStamp));
}
