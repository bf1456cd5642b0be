#include <gtest/gtest.h>

#include "base/url/url_functions.h"

TEST(UrlFunctions, LocalFiles)
{
    EXPECT_EQ(FilePathFromUrl(u"file:///home/u/x.html"_qs), u"/home/u/x.html"_qs);
    EXPECT_EQ(FilePathFromUrl(u"  file:///home/u/my page.html \n"_qs), u"/home/u/my page.html"_qs);
    EXPECT_EQ(FilePathFromUrl(u"/already/a/path.html"_qs), u"/already/a/path.html"_qs);
    EXPECT_TRUE(IsLocalFile(u" file:///home/u/x.html"_qs));
    EXPECT_FALSE(IsLocalFile(u"http://example.org/file.html"_qs));
}

TEST(UrlFunctions, ExtractLinkOnly)
{
    struct Case { const char16_t *url; bool removeAnchors; const char16_t *link; };
    const Case cases[] = {
        {u"http://example.org", false, u"/"},
        {u"http://example.org?q=1#top", true, u"?q=1"},
        {u"http://example.org/a/b.html#x", false, u"/a/b.html#x"},
        {u"http://example.org/a/b.html#x", true, u"/a/b.html"},
        {u"example.org/path?x=1", false, u"/path?x=1"},
        {u"http://example.org#only", true, u"/"},
        {u"", false, u"/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtractLinkOnly(QString::fromUtf16(c.url), c.removeAnchors), QString::fromUtf16(c.link))
            << QString::fromUtf16(c.url).toStdString();
}

TEST(UrlFunctions, ExtractDomainName)
{
    struct Case { const char16_t *url, *host; };
    const Case cases[] = {
        {u"https://user@example.org:81/a", u"example.org:81"},
        {u"file:///C:/x.html", u""},
        {u"file:///home/u/x.html", u""},
        {u"  http://www.Example.org?q=1", u"www.Example.org"},
        {u"example.org/a/b", u"example.org"},
        {u"HTTP://example.org/a", u"HTTP:"},          // the scheme test is case-sensitive
        {u"http://example.org#top", u"example.org"},
        {u"http://u:p@host.net", u"host.net"},
        {u"http://u:p@ss@host.net/a@b", u"host.net"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtractDomainName(QString::fromUtf16(c.url)), QString::fromUtf16(c.host));
}

TEST(UrlFunctions, AddressWithoutCredentialsKeepsEverythingButUserAndPassword)
{
    struct Case { const char16_t *url, *shown; };
    const Case cases[] = {
        {u"http://user:secret@host.example/a?b#c", u"http://host.example/a?b#c"},
        {u"https://user@host.example:8443/", u"https://host.example:8443/"},
        {u"https://u:p@ss@host.example", u"https://host.example"},       // the last "@" ends them
        {u"user:secret@host.example/shop", u"host.example/shop"},        // no scheme: read as web
        {u"http://host.example/mail@example.org", u"http://host.example/mail@example.org"},
        {u"http://host.example/?to=a@b://c", u"http://host.example/?to=a@b://c"},
        {u"www.example.org/a?u=x://y@z", u"www.example.org/a?u=x://y@z"},
        {u"file:///home/u@x/page.html", u"file:///home/u@x/page.html"},
        {u"http://@host.example/", u"http://host.example/"},
        {u"", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddressWithoutCredentials(QString::fromUtf16(c.url)), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.url).toStdString();
}

TEST(UrlFunctions, SimilarUrlComparesSites)
{
    struct Case { const char16_t *a, *b; bool similar; };
    const Case cases[] = {
        {u"http://WWW.Example.org/a", u"example.org/b?x=1", true},
        {u"https://example.org", u"http://example.org:8080", true},
        {u"example.org", u"www2.example.org", false},
        {u"www.example.org", u"shop.example.org", false},
        {u"http://user@example.org/x", u"example.org", true},
        {u"http://example.org?x", u"http://example.org/", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SimilarURL(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.similar)
            << QString::fromUtf16(c.a).toStdString() << " / " << QString::fromUtf16(c.b).toStdString();
}

TEST(UrlFunctions, EncodeURLBadSymbolsOnlyEncodesSpaces)
{
    EXPECT_EQ(EncodeURLBadSymbols(u"http://x.org/a b?q=c d&e=é"_qs), u"http://x.org/a%20b?q=c%20d&e=é"_qs);
}

TEST(UrlFunctions, GetFullUrl)
{
    struct Case { const char16_t *base, *relative, *full; };
    const Case cases[] = {
        {u"https://example.org/search?q=a", u"/search?q=a&first=11", u"https://example.org/search?q=a&first=11"},
        {u"https://example.org/search?q=a", u"?q=a&start=10", u"https://example.org/search?q=a&start=10"},
        {u"https://example.org/search?q=a", u"/a b.html", u"https://example.org/a%20b.html"},
        {u"http://example.org/dir/page.html?x=1#f", u"other.html", u"http://example.org/dir/other.html"},
        {u"http://example.org/dir/page.html", u"sub/other.html?y", u"http://example.org/dir/sub/other.html?y"},
        {u"http://example.org", u"page2.html", u"http://example.org/page2.html"},
        {u"http://example.org:8080/a/", u"/b", u"http://example.org:8080/b"},
        {u"http://example.org/a", u"http://other.net/x y", u"http://other.net/x%20y"},
        {u"https://example.org/a", u"//cdn.example.net/lib.js", u"https://cdn.example.net/lib.js"},
        {u"http://user:pw@example.org/a/b", u"c", u"http://user:pw@example.org/a/c"},
        {u"http://example.org/a/b?q=1", u"#frag", u"http://example.org/a/b#frag"},
        {u"http://[::1]:8443/s?q=1", u"/s?q=2", u"http://[::1]:8443/s?q=2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetFullUrl(QString::fromUtf16(c.base), QString::fromUtf16(c.relative)), QString::fromUtf16(c.full))
            << QString::fromUtf16(c.base).toStdString() << " + " << QString::fromUtf16(c.relative).toStdString();
}
