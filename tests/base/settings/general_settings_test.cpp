/*
 * Checks TGeneralSettings against a sandboxed settings store. Save writes the logo, brand and url
 * keys, Load reads them into a fresh object, and GetFullBrandUrl turns the stored url into a link
 * or nothing. Load changes only fields whose key is stored, and it empties a logo whose path no
 * longer names a file. Save throws TRegistryError when the store cannot be written.
 */
#include "base/settings/general_settings.h"
#include "base/settings/registry_error.h"
#include "tests/support/settings_sandbox.h"

namespace {

using GeneralSettingsStore = SettingsSandbox;

TEST_F(GeneralSettingsStore, SavedValuesLoadIntoAFreshObject)
{
    TGeneralSettings saved;
    saved.LogoImg = MakeProject("logo.png");
    // Quotes, comma, semicolon, equals and hash are characters the file format must quote or
    // escape, so this brand exercises the escaping.
    saved.BrandName = "Tallowby \"Web\", Inc.; =#";
    saved.BrandUrl = "example.org/seo?a=1&b=2";
    saved.Save();

    TGeneralSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.LogoImg, saved.LogoImg);
    EXPECT_EQ(loaded.BrandName, saved.BrandName);
    EXPECT_EQ(loaded.BrandUrl, saved.BrandUrl);
    // The brand is kept under the key "brand", read here straight from the store.
    EXPECT_EQ(StoredValue("brand").toString(), saved.BrandName);
}

TEST_F(GeneralSettingsStore, EmptyValuesAreWrittenToo)
{
    TGeneralSettings settings;
    settings.BrandName = "old";
    settings.Save();
    settings.BrandName.clear();
    // The second Save must write the now empty brand as a present, empty value, and so too the
    // logo and url keys that were never set.
    settings.Save();
    for (const char* name : {"logo", "brand", "url"}) {
        EXPECT_TRUE(IsStored(name)) << name;
        EXPECT_EQ(StoredValue(name).toString(), QString()) << name;
    }
}

TEST_F(GeneralSettingsStore, OnlyStoredValuesAreRead)
{
    TGeneralSettings settings;
    settings.LogoImg = "unchanged logo";
    settings.BrandName = "unchanged brand";
    settings.BrandUrl = "unchanged url";

    settings.Load(); // nothing stored at all
    EXPECT_EQ(settings.LogoImg, "unchanged logo");
    EXPECT_EQ(settings.BrandName, "unchanged brand");
    EXPECT_EQ(settings.BrandUrl, "unchanged url");

    // With only the brand stored, Load replaces that one field and leaves the other two as they
    // were.
    StoreValue("brand", "Stored brand");
    settings.Load();
    EXPECT_EQ(settings.LogoImg, "unchanged logo");
    EXPECT_EQ(settings.BrandName, "Stored brand");
    EXPECT_EQ(settings.BrandUrl, "unchanged url");
}

TEST_F(GeneralSettingsStore, LogoWhoseFileIsGoneLoadsAsNoLogo)
{
    const QString logo = MakeProject("logo.png");
    StoreValue("logo", logo);
    TGeneralSettings settings;
    settings.Load();
    EXPECT_EQ(settings.LogoImg, logo);

    // Once the file is gone, the same stored path loads as no logo.
    ASSERT_TRUE(QFile::remove(logo));
    settings.Load();
    EXPECT_EQ(settings.LogoImg, QString());

    // A folder is no image either.
    StoreValue("logo", root_ + "/projects");
    settings.Load();
    EXPECT_EQ(settings.LogoImg, QString());
}

TEST_F(GeneralSettingsStore, SaveReportsAStoreThatCannotBeWritten)
{
    // A file where the settings folder belongs: not writable even for root.
    QFile blocker(root_ + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // While blocked lives, the store points at a path that is a plain file, so no settings folder
    // can be created there.
    const TSettingsStoreAt blocked(root_ + "/blocked");
    TGeneralSettings settings;
    settings.BrandName = "x";
    EXPECT_THROW(settings.Save(), TRegistryError);
}

TEST(GeneralSettings, FullBrandUrlAddsHttpOnlyWithoutASchemeAndIsHttpOrNothing)
{
    struct Case { const char* url; const char* full; };
    const Case cases[] = {
        {"example.org", "http://example.org"},
        {"https://example.org", "https://example.org"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"example.org:8080/x", "http://example.org:8080/x"},
        {"www.example.org/path?u=http:x", "http://www.example.org/path?u=http:x"},
        // Never a link that runs or carries something else.
        {"ftp://files.example.org/x", ""},
        {"javascript:alert(1)", ""},
        {"JavaScript://%0Aalert(1)", ""},
        {" javascript:alert(1)", ""},
        {"data:text/html,<script>x</script>", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        TGeneralSettings settings;
        settings.BrandUrl = c.url;
        EXPECT_EQ(settings.GetFullBrandUrl(), QString(c.full)) << c.url;
    }
}

} // namespace
