// What Tidings says, and when. The texts are the program's own, kept here
// only; building them needs no operating system.
#pragma once

#include <string>
#include <string_view>

#include "tidings/version_compare.h"

inline constexpr std::string_view kCheckerTitle = "Tidings 0.90";
inline constexpr std::string_view kNotFoundText = "Not able to find version info !   ";

enum class Notice { None, Offer, NoUpdate, NotFound };

// The offer is made whenever a newer version exists; the other two boxes only
// when the user asked (no argument on the command line).
[[nodiscard]] Notice NoticeFor(CheckResult result, bool silent);

// Caption of the offer and of the no-update box: ver_file + " - Tidings 0.90".
[[nodiscard]] std::string NoticeCaption(std::string_view verFile);
// The not-found box has no ver_file to lean on: the configuration may be gone.
[[nodiscard]] std::string NotFoundCaption();

[[nodiscard]] std::string OfferText(std::string_view remoteVer, std::string_view verNow, std::string_view msg,
                                    std::string_view file);
[[nodiscard]] std::string NoUpdateText(std::string_view remoteVer, std::string_view verNow);
