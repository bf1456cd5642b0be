#pragma once
// Comparing, shortening and completing web addresses. Pure functions that
// never fail: input without the expected parts gives the stated fallbacks.
#include <QString>

// A local page's file path: "file:///home/u/x.html" gives "/home/u/x.html".
QString FilePathFromUrl(const QString &url);

// True when the address names a local file ("file://" anywhere in it).
bool IsLocalFile(const QString &url);

// Path and query (and, unless `RemoveAnchors`, fragment) of the address,
// starting with "/" or "?"; "/" when there is none.
QString ExtractLinkOnly(const QString &url, bool RemoveAnchors);

// Host of the address, with a port if one was given; empty for a local file.
QString ExtractDomainName(const QString &url);

// The address without a user name and password: "http://user:secret@host/x"
// gives "http://host/x". An address without a scheme is read as one for the
// web ("user@host/x" gives "host/x"); a local file's address is unchanged.
// Every address the program shows in a report or hands to another service
// goes through this first.
QString AddressWithoutCredentials(const QString &url);

// True when both addresses name the same site: hosts compared without letter
// case and without a leading "www."; scheme, port, path and query ignored.
bool SimilarURL(const QString &CheckUrl, const QString &ReferenceUrl);

// The address with every space written as "%20" (nothing else is encoded).
QString EncodeURLBadSymbols(const QString &url);

// The absolute address of `RelativeUrl` read against `BaseUrl`.
QString GetFullUrl(const QString &BaseUrl, const QString &RelativeUrl);
