#include "platform/http/http_options.h"

#include "platform/browser/browser_identity.h"

const char kPagewrightUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";

THttpRequestOptions HttpProfileOptions(THttpProfile profile)
{
    THttpRequestOptions options;
    switch (profile) {
    case THttpProfile::SearchPage:
        options.ReadTimeoutMs = 5000;
        options.MaxRedirects = 15;
        break;
    case THttpProfile::Popularity:
        options.ReadTimeoutMs = 10000;
        options.MaxRedirects = 0;
        options.MaxReplyBytes = 1 << 20; // a few lines of text are expected
        break;
    case THttpProfile::Notification:
        options.ReadTimeoutMs = 20000;
        options.MaxRedirects = 0;
        break;
    case THttpProfile::PageProbe:
        // It asks for the page the browser loads, so it introduces itself as
        // the browser does and follows as many redirects.
        options.ReadTimeoutMs = 15000;
        options.MaxRedirects = 20;
        options.UserAgent = BrowserUserAgent().toUtf8();
        break;
    }
    return options;
}
