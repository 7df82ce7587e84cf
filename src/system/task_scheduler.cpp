/*
 * Stores plans as tasks of the Windows Task Scheduler and reads them back, with the XML task
 * definition as the form between the two. TaskDefinitionXml writes the text that
 * TaskFolder::Register hands over, and ReadTaskDefinitionXml takes apart the text that
 * TaskFolder::Read fetches, leaving the plan or action empty where it has another form. Open must
 * succeed first, since it sets the service and folder pointers the other methods work on. Failures
 * travel as HRESULTs in a TaskStatus, and a missing task is no failure when reading or removing.
 */
#include "system/task_scheduler.h"

#include <shlwapi.h>
#include <xmllite.h>

#include <cstring>
#include <map>
#include <vector>

#include "system/error_text.h"
#include "system/unique_handle.h"

namespace {

constexpr wchar_t kTaskNamespace[] = L"http://schemas.microsoft.com/windows/2004/02/mit/task";
// IID_IXmlReader; the import library has no definition of it.
constexpr GUID kXmlReaderId = {0x7279fc81, 0x709d, 0x4095, {0xb6, 0x3d, 0x69, 0xfe, 0x4b, 0x0d, 0x90, 0x30}};
// The index of a name is its bit in TaskPlan::weekdays, for writing and for reading, so Sunday
// must stay first.
constexpr wchar_t kDayElements[7][10] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday",
                                          L"Thursday", L"Friday", L"Saturday"};

HRESULT NotFound() { return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); }
// A task or folder that is not there: Windows and Wine name it either way.
bool IsMissing(HRESULT hr) { return hr == NotFound() || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND); }

// ---- Writing ----------------------------------------------------------------

std::wstring Escaped(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    // One pass over the source, so the ampersand of an entity just written is not escaped again:
    // "a&b" with its marks becomes &quot;a&amp;b&quot;.
    for (wchar_t c : text) {
        switch (c) {
            case L'&': out += L"&amp;"; break;
            case L'<': out += L"&lt;"; break;
            case L'>': out += L"&gt;"; break;
            case L'"': out += L"&quot;"; break;
            case L'\'': out += L"&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// Only the text is escaped; the name must already be a valid element name.
std::wstring Element(std::wstring_view name, std::wstring_view text) {
    return L"<" + std::wstring(name) + L">" + Escaped(text) + L"</" + std::wstring(name) + L">";
}

const wchar_t* TrueFalse(bool value) { return value ? L"true" : L"false"; }

// "2027-01-05T20:00:00": local time, so that a start stays at its hour
// across a change to or from summer time.
std::wstring BoundaryText(const DateTime& t) { return FormatDateTime(L"yyyy-mm-dd\"T\"hh:nn:ss", t); }

std::optional<DateTime> ParseBoundary(std::wstring_view text) {
    // yyyy-mm-ddThh:mm:ss, perhaps followed by fractions or a zone, which
    // are left aside: the plan is read in local time as it was written.
    if (text.size() < 19 || text[4] != L'-' || text[7] != L'-' || text[10] != L'T' || text[13] != L':' ||
        text[16] != L':')
        return std::nullopt;
    // Gives -1 for a part that is not all digits and leaves the refusal to the validity check
    // below. The last part read ends at index 18, which is why at least 19 characters are demanded
    // above.
    auto number = [&](size_t at, size_t count) {
        int n = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < L'0' || text[i] > L'9') return -1;
            n = n * 10 + (text[i] - L'0');
        }
        return n;
    };
    DateTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2), 0};
    if (!IsValidDateTime(t)) return std::nullopt;
    return t;
}

// ---- Reading ----------------------------------------------------------------

// The definition's elements by their path below the root ("Settings/Enabled"),
// with their text, and the names of the children of Triggers and Actions.
struct DefinitionElements {
    // One entry for each path: elements repeated at the same path run their texts together. That
    // is why ReadTaskDefinitionXml looks into a trigger or an action only when there is exactly
    // one.
    std::map<std::wstring, std::wstring> text;
    std::vector<std::wstring> triggers;
    std::vector<std::wstring> actions;
    // The days of the first trigger, with the same bits as TaskPlan::weekdays.
    unsigned weekdays = 0;
    std::wstring root;
};

std::wstring JoinedPath(const std::vector<std::wstring>& stack) {
    std::wstring path;
    // Index 0 is the root and is left out: Task, Settings, Enabled gives "Settings/Enabled", and
    // the root alone gives an empty path.
    for (size_t i = 1; i < stack.size(); ++i) {
        if (i > 1) path += L'/';
        path += stack[i];
    }
    return path;
}

// Called when an element opens, with that element already on top of the stack. The depths count
// the root, so 3 is a direct child of Triggers or Actions, and 6 is a day such as Task, Triggers,
// CalendarTrigger, ScheduleByWeek, DaysOfWeek, Monday. A trigger is entered in the list before its
// children arrive, so a list of size 1 means the day belongs to the first trigger.
void NoteElement(DefinitionElements& found, const std::vector<std::wstring>& stack) {
    const std::wstring path = JoinedPath(stack);
    if (stack.size() == 3 && stack[1] == L"Triggers") found.triggers.push_back(stack[2]);
    if (stack.size() == 3 && stack[1] == L"Actions") found.actions.push_back(stack[2]);
    if (stack.size() == 6 && stack[1] == L"Triggers" && stack[3] == L"ScheduleByWeek" && stack[4] == L"DaysOfWeek" &&
        found.triggers.size() == 1)
        for (unsigned d = 0; d < 7; ++d)
            if (stack[5] == kDayElements[d]) found.weekdays |= 1u << d;
    // Entered even without text, so that Value can tell an empty element or a mere container from
    // a missing one; ScheduleByDay and ScheduleByWeek are recognised this way. An entry already
    // there keeps its text.
    found.text.emplace(path, std::wstring());
}

// Walks the XML with a stack of the open elements and collects names and texts by path. Gives
// nothing when xmllite is not available, the XML is malformed or the root is not Task. Only local
// names are compared, so the namespace plays no part in reading.
std::optional<DefinitionElements> ParseElements(std::wstring_view xml) {
    using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);
    UniqueModule xmllite(LoadLibraryW(L"xmllite.dll"));
    if (!xmllite) return std::nullopt;
    auto create = reinterpret_cast<CreateReader>(GetProcAddress(xmllite.get(), "CreateXmlReader"));
    if (!create) return std::nullopt;
    // The reader's code lives in xmllite.dll, so the reader must be released while the module is
    // still held; it is therefore declared in the inner block.
    std::optional<DefinitionElements> result;
    {
        // The text goes in as UTF-16 with its byte order mark, whatever its
        // declaration says.
        std::vector<BYTE> bytes{0xFF, 0xFE};
        bytes.resize(2 + xml.size() * sizeof(wchar_t));
        std::memcpy(bytes.data() + 2, xml.data(), xml.size() * sizeof(wchar_t));
        ComPtr<IStream> stream;
        stream.reset(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
        ComPtr<IXmlReader> reader;
        if (!stream || FAILED(create(kXmlReaderId, reader.putVoid(), nullptr))) return std::nullopt;
        // A text with a document type declaration makes Read fail and is refused as a whole.
        reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
        if (FAILED(reader->SetInput(stream.get()))) return std::nullopt;
        DefinitionElements found;
        std::vector<std::wstring> stack;
        XmlNodeType node{};
        HRESULT hr;
        // Read gives S_FALSE at the end of the input and an error code for malformed XML; both end
        // the loop, and the check after it tells them apart.
        while ((hr = reader->Read(&node)) == S_OK) {
            const wchar_t* name = nullptr;
            const wchar_t* value = nullptr;
            UINT length = 0;
            switch (node) {
                case XmlNodeType_Element: {
                    if (FAILED(reader->GetLocalName(&name, nullptr))) return std::nullopt;
                    // An element written as <Monday /> is followed by no end node, so it is popped
                    // at once below; otherwise the next elements would be noted as its children.
                    const bool empty = reader->IsEmptyElement();
                    stack.emplace_back(name);
                    if (stack.size() == 1) found.root = stack[0];
                    NoteElement(found, stack);
                    if (empty) stack.pop_back();
                    break;
                }
                case XmlNodeType_EndElement:
                    if (!stack.empty()) stack.pop_back();
                    break;
                case XmlNodeType_Text:
                case XmlNodeType_CDATA:
                    if (FAILED(reader->GetValue(&value, &length))) return std::nullopt;
                    // Text and CDATA may come in several pieces for one element, so they are
                    // appended. Text outside the root's children is dropped.
                    if (stack.size() > 1) found.text[JoinedPath(stack)] += std::wstring(value, length);
                    break;
                default: break;
            }
        }
        if (FAILED(hr) || found.root != L"Task") return std::nullopt;
        result = std::move(found);
    }
    return result;
}

std::wstring Trimmed(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// A value of the definition: nothing when the element is missing.
std::optional<std::wstring> Value(const DefinitionElements& found, const std::wstring& path) {
    const auto it = found.text.find(path);
    if (it == found.text.end()) return std::nullopt;
    return Trimmed(it->second);
}

// A boolean with its default of the task scheduler's schema.
bool Flag(const DefinitionElements& found, const std::wstring& path, bool missing) {
    const auto value = Value(found, path);
    if (!value) return missing;
    // The two spellings of true in XML Schema. Other text, even an empty element, counts as false;
    // the default applies only when the element is missing.
    return *value == L"true" || *value == L"1";
}

// Intervals of 1 or left at the schema's default of 1.
bool IntervalIsOne(const DefinitionElements& found, const std::wstring& path) {
    const auto value = Value(found, path);
    return !value || *value == L"1";
}

// ---- COM ----------------------------------------------------------------------

HRESULT FolderPath(std::wstring_view folderName, UniqueBstr& out) {
    out = UniqueBstr(L"\\" + std::wstring(folderName));
    // A null pointer here means that the text could not be allocated.
    return out.get() ? S_OK : E_OUTOFMEMORY;
}

std::optional<DateTime> LocalTimeOfVariantDate(DATE date) {
    SYSTEMTIME st{};
    // Day 0 of a variant date is 30 December 1899, so zero or less cannot be a coming run and
    // becomes no time at all.
    if (date <= 0 || !VariantTimeToSystemTime(date, &st)) return std::nullopt;
    return DateTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, 0};
}

}  // namespace

std::wstring TaskStatusText(TaskStatus status) {
    const HRESULT code = status.code;
    // A wrapped Win32 error is looked up by its plain number, 0x80070002 as 2; other codes are
    // looked up whole.
    return SystemErrorText(HRESULT_FACILITY(code) == FACILITY_WIN32 ? HRESULT_CODE(code)
                                                                    : static_cast<std::uint32_t>(code));
}

// Each text that comes from the arguments passes through Element and so is escaped; pasting one in
// directly could break the XML. An empty `userId` leaves out both UserId elements.
std::wstring TaskDefinitionXml(const TaskPlan& plan, const TaskAction& action, const DateTime& firstStart,
                               std::wstring_view userId) {
    std::wstring x = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n";
    x += L"<Task version=\"1.2\" xmlns=\"" + std::wstring(kTaskNamespace) + L"\">\r\n";
    x += L"  <RegistrationInfo>" + Element(L"Author", L"Fendra") +
         Element(L"Description", L"Runs a Fendra batch file unattended and saves its report beside it.") +
         L"</RegistrationInfo>\r\n";
    x += L"  <Triggers>\r\n";
    if (plan.schedule == TaskSchedule::AtLogOn) {
        x += L"    <LogonTrigger>" + Element(L"Enabled", L"true");
        // Without a UserId the trigger would fire when any user logs on.
        if (!userId.empty()) x += Element(L"UserId", userId);
        x += L"</LogonTrigger>\r\n";
    } else {
        // Only the date comes from `firstStart`; the time is the plan's. A first start of
        // 2027-01-05 09:12 with a plan at 20:00 gives 2027-01-05T20:00:00.
        const DateTime start{firstStart.year, firstStart.month, firstStart.day, plan.hour, plan.minute, 0, 0};
        x += L"    <CalendarTrigger>" + Element(L"StartBoundary", BoundaryText(start)) + Element(L"Enabled", L"true");
        if (plan.schedule == TaskSchedule::Daily) {
            x += L"<ScheduleByDay>" + Element(L"DaysInterval", L"1") + L"</ScheduleByDay>";
        } else {
            x += L"<ScheduleByWeek><DaysOfWeek>";
            // Bits 1, 3 and 5 (0x2A) give Monday, Wednesday and Friday.
            for (unsigned d = 0; d < 7; ++d)
                if (plan.weekdays & (1u << d)) x += L"<" + std::wstring(kDayElements[d]) + L" />";
            x += L"</DaysOfWeek>" + Element(L"WeeksInterval", L"1") + L"</ScheduleByWeek>";
        }
        x += L"</CalendarTrigger>\r\n";
    }
    x += L"  </Triggers>\r\n";
    // Only while the person is logged on, in their session: the run has a
    // window (minimised) and a question it meets can be answered. Running
    // without a log-on needs a password, which the scheduler's own window
    // asks for.
    x += L"  <Principals><Principal id=\"Author\">";
    if (!userId.empty()) x += Element(L"UserId", userId);
    x += Element(L"LogonType", L"InteractiveToken") + Element(L"RunLevel", L"LeastPrivilege") +
         L"</Principal></Principals>\r\n";
    // IgnoreNew drops a start that falls while the previous run is still going. The battery
    // elements say the opposite of the plan's flag, hence the negation, and both are written so
    // that neither falls back to its default of true.
    x += L"  <Settings>" + Element(L"MultipleInstancesPolicy", L"IgnoreNew") +
         Element(L"DisallowStartIfOnBatteries", TrueFalse(!plan.alsoOnBattery)) +
         Element(L"StopIfGoingOnBatteries", TrueFalse(!plan.alsoOnBattery)) + Element(L"Enabled", L"true") +
         L"</Settings>\r\n";
    // Context refers to the id of the Principal above; the two must stay the same.
    x += L"  <Actions Context=\"Author\"><Exec>" + Element(L"Command", action.program) +
         Element(L"Arguments", action.arguments) + Element(L"WorkingDirectory", action.workingFolder) +
         L"</Exec></Actions>\r\n";
    x += L"</Task>\r\n";
    return x;
}

// Gives nothing only when the XML cannot be read. A readable definition whose trigger or action
// does not fit comes back with that part unset, so a caller must check `plan` and `action`
// separately.
std::optional<TaskDefinition> ReadTaskDefinitionXml(std::wstring_view xml) {
    const auto parsed = ParseElements(xml);
    if (!parsed) return std::nullopt;
    const DefinitionElements& f = *parsed;
    TaskDefinition def;
    def.enabled = Flag(f, L"Settings/Enabled", true);
    // The plan has one flag for two elements: it is true only when both are present and false. A
    // task that may start on battery but stops when the power goes counts as not allowed on
    // battery.
    def.alsoOnBattery =
        !Flag(f, L"Settings/DisallowStartIfOnBatteries", true) && !Flag(f, L"Settings/StopIfGoingOnBatteries", true);

    if (f.triggers.size() == 1 && f.triggers[0] == L"LogonTrigger") {
        def.plan = TaskPlan{TaskSchedule::AtLogOn, 0, 0, 0, def.alsoOnBattery};
    } else if (f.triggers.size() == 1 && f.triggers[0] == L"CalendarTrigger") {
        // A missing boundary becomes an empty text, which ParseBoundary refuses.
        const auto start = ParseBoundary(Value(f, L"Triggers/CalendarTrigger/StartBoundary").value_or(L""));
        const bool byDay = Value(f, L"Triggers/CalendarTrigger/ScheduleByDay").has_value();
        const bool byWeek = Value(f, L"Triggers/CalendarTrigger/ScheduleByWeek").has_value();
        // Exactly one of the two schedules must be there. A monthly trigger has neither, and an
        // interval of 2 is something TaskPlan cannot express; both leave the plan unset.
        if (start && byDay != byWeek &&
            (byDay ? IntervalIsOne(f, L"Triggers/CalendarTrigger/ScheduleByDay/DaysInterval")
                   : IntervalIsOne(f, L"Triggers/CalendarTrigger/ScheduleByWeek/WeeksInterval"))) {
            def.firstStart = *start;
            TaskPlan plan{byDay ? TaskSchedule::Daily : TaskSchedule::Weekly, start->hour, start->minute,
                          byDay ? 0u : f.weekdays, def.alsoOnBattery};
            // A weekly trigger that names no day is not taken as a plan.
            if (PlanIsComplete(plan)) def.plan = plan;
        }
    }
    if (f.actions.size() == 1 && f.actions[0] == L"Exec") {
        TaskAction action{Value(f, L"Actions/Exec/Command").value_or(L""), Value(f, L"Actions/Exec/Arguments").value_or(L""),
                          Value(f, L"Actions/Exec/WorkingDirectory").value_or(L"")};
        if (!action.program.empty()) def.action = std::move(action);
    }
    return def;
}

// The account as DOMAIN\name, or empty when a query fails, in which case TaskDefinitionXml writes
// no UserId.
std::wstring CurrentUserAccount() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    UniqueKernelObject token(raw);
    DWORD size = 0;
    // Meant to fail: it only reports the size the buffer needs.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
    // The SID lies inside `buffer`, which must therefore outlive both lookups.
    PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    DWORD nameSize = 0, domainSize = 0;
    SID_NAME_USE use{};
    LookupAccountSidW(nullptr, sid, nullptr, &nameSize, nullptr, &domainSize, &use);
    if (nameSize == 0) return {};
    std::wstring name(nameSize, L'\0'), domain(domainSize, L'\0');
    if (!LookupAccountSidW(nullptr, sid, name.data(), &nameSize, domain.data(), &domainSize, &use)) return {};
    // The sizing call counted the terminators, the successful one does not: for a name of 4
    // characters the size goes from 5 to 4, and the resize cuts the trailing null.
    name.resize(nameSize);
    domain.resize(domainSize);
    return domain.empty() ? name : domain + L"\\" + name;
}

TaskStatus TaskFolder::Open(std::wstring_view folderName, bool createIfMissing) {
    // Dropped first, so that after a failed Open the folder pointer is null and Register, Read and
    // Remove answer E_UNEXPECTED instead of working on the previous folder.
    folder_.reset();
    service_.reset();
    folderName_ = folderName;
    if (!apartment_.Usable()) return {CO_E_NOTINITIALIZED};
    HRESULT hr = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                  service_.putVoid());
    if (FAILED(hr)) return {hr};
    UniqueVariant none;
    // Four empty variants mean the local computer and the current user.
    hr = service_->Connect(none.get(), none.get(), none.get(), none.get());
    if (FAILED(hr)) return {hr};
    UniqueBstr path;
    if (FAILED(hr = FolderPath(folderName, path))) return {hr};
    hr = service_->GetFolder(path.get(), folder_.put());
    // Both codes for a missing folder become one, so the test below and the caller have a single
    // value to compare.
    if (IsMissing(hr)) hr = NotFound();
    if (SUCCEEDED(hr) || !createIfMissing || hr != NotFound()) return {hr};
    ComPtr<ITaskFolder> root;
    UniqueBstr rootPath(L"\\");
    if (FAILED(hr = service_->GetFolder(rootPath.get(), root.put()))) return {hr};
    UniqueBstr name(folderName);
    hr = root->CreateFolder(name.get(), none.get(), folder_.put());
    // Made meanwhile by another run of the program: open it.
    if (hr == HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)) hr = service_->GetFolder(path.get(), folder_.put());
    return {hr};
}

TaskStatus TaskFolder::Register(std::wstring_view name, const TaskPlan& plan, const TaskAction& action,
                                const DateTime& firstStart) {
    if (!folder_) return {E_UNEXPECTED};
    if (!PlanIsComplete(plan)) return {E_INVALIDARG};
    UniqueBstr taskName(name);
    UniqueBstr xml(TaskDefinitionXml(plan, action, firstStart, CurrentUserAccount()));
    if (!taskName.get() || !xml.get()) return {E_OUTOFMEMORY};
    UniqueVariant none;
    ComPtr<IRegisteredTask> registered;
    // Create-or-update replaces a task of the same name, so scheduling a batch file again changes
    // its task instead of failing. No account or password is passed; the log-on type agrees with
    // the InteractiveToken in the XML.
    return {folder_->RegisterTask(taskName.get(), xml.get(), TASK_CREATE_OR_UPDATE, none.get(), none.get(),
                                  TASK_LOGON_INTERACTIVE_TOKEN, none.get(), registered.put())};
}

// `task` is emptied first and filled only at the end. A success status with an empty `task` means
// there is no such task; after a failure it is empty too.
TaskStatus TaskFolder::Read(std::wstring_view name, const DateTime& now, std::optional<ScheduledTask>& task) {
    task.reset();
    if (!folder_) return {E_UNEXPECTED};
    UniqueBstr taskName(name);
    if (!taskName.get()) return {E_OUTOFMEMORY};
    ComPtr<IRegisteredTask> registered;
    HRESULT hr = folder_->GetTask(taskName.get(), registered.put());
    if (IsMissing(hr)) return {};
    if (FAILED(hr)) return {hr};
    UniqueBstr xml;
    if (FAILED(hr = registered->get_Xml(xml.put()))) return {hr};
    auto definition = ReadTaskDefinitionXml(xml.Text());
    if (!definition) return {HRESULT_FROM_WIN32(ERROR_INVALID_DATA)};
    ScheduledTask found{std::wstring(name), std::move(*definition), std::nullopt};
    // A disabled task keeps `nextRun` empty, even if its plan has a next time.
    if (found.definition.enabled) {
        DATE next = 0;
        if (SUCCEEDED(registered->get_NextRunTime(&next))) found.nextRun = LocalTimeOfVariantDate(next);
        // A scheduler that does not say (Wine's) leaves it to the plan.
        else if (found.definition.plan)
            found.nextRun = NextRunOf(*found.definition.plan, now, found.definition.firstStart);
    }
    task = std::move(found);
    return {};
}

TaskStatus TaskFolder::Remove(std::wstring_view name) {
    if (!folder_) return {E_UNEXPECTED};
    UniqueBstr taskName(name);
    if (!taskName.get()) return {E_OUTOFMEMORY};
    const HRESULT hr = folder_->DeleteTask(taskName.get(), 0);
    // A task already gone is what the caller wanted, so it counts as success.
    return {IsMissing(hr) ? S_OK : hr};
}

TaskStatus TaskFolder::RemoveFolderIfEmpty() {
    if (!service_) return {E_UNEXPECTED};
    folder_.reset();
    ComPtr<ITaskFolder> root;
    UniqueBstr rootPath(L"\\");
    HRESULT hr = service_->GetFolder(rootPath.get(), root.put());
    if (FAILED(hr)) return {hr};
    UniqueBstr name(folderName_);
    // The scheduler refuses to delete a folder that still holds tasks, so the attempt itself is
    // the test for emptiness; that refusal and a folder already gone both become success.
    hr = root->DeleteFolder(name.get(), 0);
    if (hr == HRESULT_FROM_WIN32(ERROR_DIR_NOT_EMPTY) || IsMissing(hr)) hr = S_OK;
    // Opened again for whoever goes on using this object.
    UniqueBstr path;
    // After a real deletion this finds nothing and `folder_` stays null, so Register needs a new
    // Open that may create the folder. The result is not checked, and the status returned remains
    // that of the deletion.
    if (SUCCEEDED(FolderPath(folderName_, path))) service_->GetFolder(path.get(), folder_.put());
    return {hr};
}
