#pragma once
// The report branding the user sets in the options dialog: logo, brand
// name and brand address, kept under "Settings" in the shared store.

#include <QString>

class TGeneralSettings {
public:
    QString LogoImg;   // full path of the logo image; empty for none
    QString BrandName; // empty for none
    QString BrandUrl;  // empty for none

    // Reads the values that are stored and leaves the others unchanged; a
    // logo whose file is gone reads as no logo.
    void Load();
    // Writes all three values, empty ones included. Throws TRegistryError
    // when the store cannot be written.
    void Save() const;
    // BrandUrl with "http://" in front unless it already names a scheme;
    // empty when BrandUrl is empty or names another scheme than http or https.
    QString GetFullBrandUrl() const;
};

// The program's one instance, created on first use and freed at exit.
TGeneralSettings& GeneralSettings();

// Why `url` cannot be the brand's address (it names another scheme than http
// or https, "javascript:" for one); empty when it can. An address without a
// scheme is taken as http.
QString Brand_Url_Problem(const QString& url);
