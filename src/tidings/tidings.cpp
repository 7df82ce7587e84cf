/*
 * Takes one check through reading, fetching, parsing and comparing, then shows what came of it.
 * The result starts as NoInfo and changes only after a body has arrived, so a missing
 * configuration and a failed fetch end alike. The switch afterwards goes back to config and
 * published for the texts of the boxes.
 */
#include "tidings/tidings.h"

#include "tidings/config.h"
#include "tidings/fetch.h"
#include "tidings/notice.h"
#include "tidings/notice_text.h"
#include "tidings/version_compare.h"
#include "tidings/version_file.h"
#include "tidings/wide_text.h"

void RunTidings(bool silent) {
    CheckResult result = CheckResult::NoInfo;
    VersionFile published;
    std::optional<TidingsConfig> config = ReadConfig(ProgramFolder() + L"\\" + kConfigFileName);
    if (config) {
        std::optional<std::string> body = FetchText(Utf8ToWide(VersionFileAddress(config->urlFile, config->verFile)));
        if (body) {
            published = ParseVersionFile(*body);
            // The bytes are compared as they came; only the boxes get converted text.
            result = CompareVersions(published.ver, config->verNow);
        }
    }

    switch (NoticeFor(result, silent)) {
        // This case and NoUpdate may dereference config, because a result other than NoInfo needs
        // both a configuration and a fetched body.
        case Notice::Offer:
            // Only the local configuration names the page to open; the
            // answer from the network is shown, never followed.
            if (AskOffer(NoticeCaption(config->verFile),
                         OfferText(PublishedTextToUtf8(published.ver), config->verNow,
                                   PublishedTextToUtf8(published.msg), PublishedTextToUtf8(published.file))))
                OpenDownloadPage(config->urlDown);
            break;
        case Notice::NoUpdate:
            ShowNoUpdate(NoticeCaption(config->verFile),
                         NoUpdateText(PublishedTextToUtf8(published.ver), config->verNow));
            break;
        case Notice::NotFound:
            ShowNotFound(NotFoundCaption(), std::string(kNotFoundText));
            break;
        case Notice::None:
            break;
    }
}
