#pragma once
// An address split into the components the URL functions work with.
#include <QString>

struct TUrlParts {
    QString Protocol;  // "http", without "://"
    QString UserInfo;  // "user:password", without "@"
    QString Host;
    QString Port;
    QString Path;      // directory part, ending in "/" when not empty
    QString Document;  // last path segment
    QString Params;    // query, without "?"
    QString Bookmark;  // fragment, without "#"
    bool HasParams = false;   // a "?" was present (possibly with nothing after it)
    bool HasBookmark = false; // a "#" was present

    bool hasHost() const { return !Host.isEmpty(); }
};

// Splits an address. Only an address with "://" (or a scheme-relative "//host")
// has a scheme, user information, host and port; anything else is read as a
// path with optional query and fragment.
TUrlParts SplitUrl(const QString &url);

// Joins the components back into an address.
QString JoinUrl(const TUrlParts &parts);
