/*
 * Decides which message box a check result leads to and builds the captions and bodies. The offer
 * and the no-update text share one block of version lines, and each text is put together by
 * appending its pieces in display order. Nothing is trimmed or converted here, so callers pass
 * text that is ready to show.
 */
#include "tidings/notice_text.h"

namespace {

constexpr std::string_view kBreak = "\r\n\r\n";

// "remote ver: X.\r\n\r\nyour ver: Y." is common to both boxes.
std::string VersionLines(std::string_view remoteVer, std::string_view verNow) {
    std::string text = "remote ver: ";
    text += remoteVer;
    text += '.';
    text += kBreak;
    text += "your ver: ";
    text += verNow;
    text += '.';
    return text;
}

}  // namespace

Notice NoticeFor(CheckResult result, bool silent) {
    if (result == CheckResult::Newer) return Notice::Offer;
    // Newer has to be tested before this line, or a silent check could never make an offer.
    if (silent) return Notice::None;
    return result == CheckResult::NotNewer ? Notice::NoUpdate : Notice::NotFound;
}

std::string NoticeCaption(std::string_view verFile) {
    std::string caption(verFile);
    caption += " - ";
    caption += kCheckerTitle;
    return caption;
}

std::string NotFoundCaption() { return std::string(kCheckerTitle); }

std::string OfferText(std::string_view remoteVer, std::string_view verNow, std::string_view msg,
                      std::string_view file) {
    std::string text = "There is NEW VERSION available :   \r\n\r\n";
    text += VersionLines(remoteVer, verNow);
    text += kBreak;
    text += msg;
    // With an empty msg two breaks meet here, which shows as three empty lines.
    text += kBreak;
    text += "Download the new version now ?";
    text += kBreak;
    text += file;
    return text;
}

std::string NoUpdateText(std::string_view remoteVer, std::string_view verNow) {
    std::string text = "You do not need to update !     \r\n\r\n";
    text += VersionLines(remoteVer, verNow);
    return text;
}
