// Which proxy a request goes through, from the stored setting's value and the
// environment, and how the environment is read.
#include <gtest/gtest.h>

#include "platform/http/proxy_resolution.h"
#include "tests/support/proxy_environment.h"

namespace {

struct ResolutionCase {
    const char *what;
    const char *setting;
    TProxyEnvironment environment;
    const char *url;
    const char *proxy; // the proxy shown, "" for none
    const char *error; // part of the error, "" for none
};

const TProxyEnvironment kCorporate{
    u"http://proxy.corp:3128"_qs, u"secure.corp:8443"_qs,
    u"intranet.corp, .internal.corp,*.lab.corp,example.com:8080,10.1.2.3,[2001:db8::1]"_qs};

} // namespace

TEST(ProxyResolution, SettingEnvironmentNoProxyAndLoopback)
{
    const ResolutionCase cases[] = {
        {"nothing named: straight", "", {}, "http://example.com/", "", ""},
        {"http_proxy for http", "", kCorporate, "http://example.com/a?b", "http://proxy.corp:3128", ""},
        {"https_proxy for https", "", kCorporate, "https://example.com/", "http://secure.corp:8443", ""},
        {"http_proxy alone leaves https straight", "", {u"proxy.corp:3128"_qs, {}, {}}, "https://example.com/", "", ""},
        {"no_proxy host", "", kCorporate, "http://intranet.corp/", "", ""},
        {"no_proxy host covers its subdomains", "", kCorporate, "https://wiki.intranet.corp/", "", ""},
        {"no_proxy is a suffix of whole labels", "", kCorporate, "http://myintranet.corp/", "http://proxy.corp:3128",
         ""},
        {"leading dot", "", kCorporate, "http://internal.corp/", "", ""},
        {"leading dot, subdomain", "", kCorporate, "http://a.b.internal.corp/", "", ""},
        {"leading star", "", kCorporate, "http://x.lab.corp/", "", ""},
        {"letter case", "", kCorporate, "http://WIKI.Intranet.CORP./", "", ""},
        {"port given: that port", "", kCorporate, "http://example.com:8080/", "", ""},
        {"port given: not another", "", kCorporate, "http://example.com/", "http://proxy.corp:3128", ""},
        {"IPv4 entry", "", kCorporate, "http://10.1.2.3/", "", ""},
        {"IPv4 entry is no suffix", "", kCorporate, "http://110.1.2.3/", "http://proxy.corp:3128", ""},
        {"IPv6 entry", "", kCorporate, "http://[2001:db8::1]:81/", "", ""},
        {"no_proxy *", "", {u"proxy.corp:3128"_qs, u"proxy.corp:3128"_qs, u"*"_qs}, "https://example.com/", "", ""},
        {"localhost", "", kCorporate, "http://localhost:8080/", "", ""},
        {"under .localhost", "", kCorporate, "http://app.localhost/", "", ""},
        {"127.0.0.0/8", "", kCorporate, "http://127.8.9.10/", "", ""},
        {"::1", "", kCorporate, "https://[::1]:8443/", "", ""},
        {"setting none wins", "none", kCorporate, "http://example.com/", "", ""},
        {"setting address wins", "http://setting.corp:8000", kCorporate, "http://example.com/",
         "http://setting.corp:8000", ""},
        {"setting address for https too", "setting.corp:8000", kCorporate, "https://example.com/",
         "http://setting.corp:8000", ""},
        {"setting address ignores no_proxy", "setting.corp:8000", kCorporate, "http://intranet.corp/",
         "http://setting.corp:8000", ""},
        {"setting address spares loopback", "setting.corp:8000", kCorporate, "http://127.0.0.1:9/", "", ""},
        {"no http address: straight", "", kCorporate, "ftp://example.com/", "", ""},
        {"unusable http_proxy", "", {u"socks5://proxy.corp:1080"_qs, {}, {}}, "http://example.com/", "",
         "http_proxy names no usable proxy"},
        {"unusable https_proxy", "", {{}, u"proxy.corp:port"_qs, {}}, "https://example.com/", "",
         "https_proxy names no usable proxy"},
        {"unusable, but bypassed", "", {u"socks5://proxy.corp:1080"_qs, {}, u"example.com"_qs}, "http://example.com/",
         "", ""},
        {"unusable setting", "ftp://proxy.corp:21", kCorporate, "http://example.com/", "",
         "the setting \"proxy\" names no usable proxy"},
    };
    for (const ResolutionCase &c : cases) {
        SCOPED_TRACE(c.what);
        const TProxyChoice choice =
            ResolveProxy(QUrl(QString::fromLatin1(c.url)), QString::fromLatin1(c.setting), c.environment);
        EXPECT_EQ(choice.Proxy ? choice.Proxy->Shown() : QString(), QString::fromLatin1(c.proxy));
        if (*c.error)
            EXPECT_TRUE(choice.Error.contains(QLatin1String(c.error))) << choice.Error.toStdString();
        else
            EXPECT_EQ(choice.Error, QString());
    }
}

TEST(ProxyResolution, CredentialsAreUsedButNeverNamed)
{
    const TProxyChoice used = ResolveProxy(QUrl(u"http://example.com/"_qs), QString(),
                                           {u"http://alice:s3cret@proxy.corp:3128"_qs, {}, {}});
    ASSERT_TRUE(used.Proxy);
    EXPECT_EQ(used.Proxy->User, u"alice");
    EXPECT_EQ(used.Proxy->Password, u"s3cret");
    EXPECT_FALSE(used.Proxy->Shown().contains(u"s3cret"));

    const TProxyChoice refused = ResolveProxy(QUrl(u"http://example.com/"_qs), QString(),
                                              {u"http://alice:s3cret@proxy.corp:99999"_qs, {}, {}});
    EXPECT_FALSE(refused.Error.isEmpty());
    EXPECT_FALSE(refused.Error.contains(u"s3cret")) << refused.Error.toStdString();
}

TEST(ProxyResolution, EnvironmentPrefersLowerCaseNamesAndIgnoresHttpProxyUnderCgi)
{
    {
        TScopedProxyEnvironment environment(
            TProxyVariables{{"HTTP_PROXY", "upper:1"}, {"HTTPS_PROXY", "upper:2"}, {"NO_PROXY", "a.test"}});
        const TProxyEnvironment read = TProxyEnvironment::OfThisProcess();
        EXPECT_EQ(read.HttpProxy, u"upper:1");
        EXPECT_EQ(read.HttpsProxy, u"upper:2");
        EXPECT_EQ(read.NoProxy, u"a.test");
    }
    {
        TScopedProxyEnvironment environment(TProxyVariables{
            {"http_proxy", "lower:1"}, {"HTTP_PROXY", "upper:1"}, {"no_proxy", "b.test"}, {"NO_PROXY", "a.test"}});
        const TProxyEnvironment read = TProxyEnvironment::OfThisProcess();
        EXPECT_EQ(read.HttpProxy, u"lower:1");
        EXPECT_EQ(read.NoProxy, u"b.test");
    }
    {
        // Under CGI, HTTP_PROXY comes from a web client's "Proxy" header.
        TScopedProxyEnvironment environment(TProxyVariables{{"HTTP_PROXY", "attacker:1"}, {"REQUEST_METHOD", "GET"}});
        EXPECT_EQ(TProxyEnvironment::OfThisProcess().HttpProxy, QString());
    }
}
