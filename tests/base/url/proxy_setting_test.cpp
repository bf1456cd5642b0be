// The stored setting "proxy": what it takes, and what its refusal says.
#include <gtest/gtest.h>

#include "base/url/proxy_setting.h"

TEST(ProxySetting, AcceptsNoneAnAddressOrNothing)
{
    for (const char16_t *value : {u"", u"  ", u"none", u"None", u"http://proxy.example:3128", u"proxy.example:3128",
                                  u"HTTP://10.0.0.1:8080/", u"[2001:db8::1]:3128", u"proxy_1.corp",
                                  u"prøxy.example:8080"})
        EXPECT_EQ(ProxySettingProblem(QString::fromUtf16(value)), QString())
            << QString::fromUtf16(value).toStdString();
}

TEST(ProxySetting, RefusesWhatIsNoHttpProxySayingWhatIsAccepted)
{
    struct Case { const char16_t *value; const char *why; };
    const Case cases[] = {
        {u"socks5://proxy.example:1080", "only http proxies"},
        {u"https://proxy.example:3128", "only http proxies"},
        {u"http://proxy.example:3128/path", "no path"},
        {u"http://proxy.example:3128/?x=1", "no path"},
        {u"proxy.example:99999", "http://host:port"},
        {u"proxy.example:0", "http://host:port"},
        {u"proxy.example:port", "http://host:port"},
        {u"http://", "http://host:port"},
        // Nothing that could split the browser's list of proxies.
        {u"proxy;evil.example:3128", ""},
        {u"proxy,evil.example:3128", ""},
        {u"proxy!evil.example:3128", ""},
        {u"proxy.example:3128 --no-sandbox", "http://host:port"},
        // Credentials would be listed by every "settings" run.
        {u"http://alice:s3cret@proxy.example:3128", "no user name or password"},
    };
    for (const Case &c : cases) {
        const QString value = QString::fromUtf16(c.value);
        const QString problem = ProxySettingProblem(value);
        EXPECT_TRUE(problem.startsWith(u"proxy takes \"none\"")) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QLatin1String(c.why))) << value.toStdString() << ": " << problem.toStdString();
        EXPECT_FALSE(problem.contains(u"s3cret")) << problem.toStdString();
    }
}

TEST(ProxySetting, AddressesAreShownWithoutCredentials)
{
    const auto address = ParseProxyAddress(u"http://alice:s3cret@[2001:db8::1]:3128"_qs);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->User, u"alice");
    EXPECT_EQ(address->Password, u"s3cret");
    EXPECT_EQ(address->Shown(), u"http://[2001:db8::1]:3128");
    const auto bare = ParseProxyAddress(u"Proxy.Example"_qs);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Shown(), u"http://proxy.example:80");
}
