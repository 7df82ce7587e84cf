// Tidings reads a version file from the network: whatever a server or a proxy
// sends must parse without harm, and the comparison must order versions
// consistently.
#include "tidings/notice_text.h"
#include "tidings/version_compare.h"
#include "tidings/version_file.h"

#include "fuzz_input.h"
#include "system/utf8.h"

namespace {

// A value is one trimmed line.
void CheckValue(const std::string& value) {
    FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(value == TrimBlanksAndControls(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::string installed = data.ConsumeRandomLengthString(32);
    const std::string key = data.ConsumeRandomLengthString(8);
    const bool silent = data.ConsumeBool();
    const std::string body = data.ConsumeRemainingBytesAsString();

    const VersionFile file = ParseVersionFile(body);
    CheckValue(file.ver);
    CheckValue(file.file);
    CheckValue(file.msg);
    CheckValue(FindValue(body, key));
    if (body.find(key + "=") == std::string::npos) FUZZ_CHECK(FindValue(body, key).empty());

    // The message is shown as UTF-8 when it is UTF-8; Fendra's own check of
    // the same rule must agree.
    FUZZ_CHECK(IsWellFormedUtf8(body) == IsValidUtf8(body));

    // No information, or a strict order: never newer both ways, never newer
    // than itself.
    const CheckResult result = CompareVersions(file.ver, installed);
    FUZZ_CHECK((result == CheckResult::NoInfo) == file.ver.empty());
    if (result == CheckResult::Newer && !installed.empty()) {
        FUZZ_CHECK(CompareVersions(installed, file.ver) == CheckResult::NotNewer);
    }
    if (!installed.empty()) FUZZ_CHECK(CompareVersions(installed, installed) == CheckResult::NotNewer);

    const Notice notice = NoticeFor(result, silent);
    if (notice == Notice::Offer) {
        const std::string text = OfferText(file.ver, installed, file.msg, file.file);
        FUZZ_CHECK(text.find(file.msg) != std::string::npos);
    }
    (void)NoUpdateText(file.ver, installed);
    (void)NoticeCaption(key);
    (void)VersionFileAddress(installed, key);
    return 0;
}
