// The browser's proxy switches: the same proxy as the program's requests.
#include <gtest/gtest.h>

#include "platform/browser/browser_control.h"
#include "platform/browser/browser_proxy.h"
#include "tests/support/browser_test_support.h"
#include "tests/support/local_http_server.h"

TEST(BrowserProxy, SwitchesFollowTheSettingAndTheEnvironment)
{
    const TProxyEnvironment corporate{u"http://alice:s3cret@proxy.corp:3128"_qs, u"secure.corp:8443"_qs,
                                      u"intranet.corp, .internal.corp:8080,10.1.2.3,[2001:db8::1]"_qs};
    struct Case {
        const char *what;
        QString setting;
        TProxyEnvironment environment;
        QStringList arguments;
    };
    const Case cases[] = {
        {"nothing named: the browser's own default", {}, {}, {}},
        {"none", u"none"_qs, corporate, {u"--no-proxy-server"_qs}},
        {"no_proxy *", {}, {u"proxy.corp:3128"_qs, {}, u"*"_qs}, {u"--no-proxy-server"_qs}},
        {"the setting's address for every scheme", u"http://setting.corp:8000"_qs, corporate,
         {u"--proxy-server=http=setting.corp:8000;https=setting.corp:8000"_qs}},
        {"the environment's, credentials left out", {}, corporate,
         {u"--proxy-server=http=proxy.corp:3128;https=secure.corp:8443"_qs,
          u"--proxy-bypass-list=intranet.corp;*.intranet.corp;internal.corp:8080;*.internal.corp:8080;10.1.2.3;"
          "[2001:db8::1]"_qs}},
        {"an unusable one is left to the browser", {}, {u"socks5://proxy.corp:1080"_qs, {}, {}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BrowserProxyArguments(c.setting, c.environment), c.arguments);
    }
}

TEST(BrowserProxy, TheBrowserAsksTheProxyItWasStartedWith)
{
    // The stand-in proxy answers the proxied request like a page of its own.
    TLocalHttpServer proxy;
    proxy.Serve("http://pagewright.invalid/page", "<html><body>through the proxy</body></html>");
    TBrowserStartOptions options;
    options.Proxy = proxy.Url(QString()).mid(int(qstrlen("http://")));
    TBrowserControl browser(options);
    const TLoadOutcome outcome = LoadAndWait(browser, [&] { browser.Navigate(u"http://pagewright.invalid/page"_qs); });
    ASSERT_TRUE(outcome.Completed);
    EXPECT_TRUE(outcome.Ok) << browser.LastLoadError().toStdString();
    EXPECT_NE(proxy.LastRequestFor("http://pagewright.invalid/page"), nullptr);
}
