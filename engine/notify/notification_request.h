#pragma once
// The address the notification document is fetched from: the service's base
// address (ending in "/notify/") followed by the program's build number, the
// interface language and the operating system's version (under the name the
// service reads, "winversion"), each encoded as search keywords are
// (platform/http/query_encoding.h):
//
//     <base>?build=<build>&language=<language>&winversion=<system>
#include <QString>

QString NotificationRequestAddress(const QString &baseAddress, const QString &build, const QString &language,
                                   const QString &systemVersion);

// The build number: the fourth part of the program's version (0 when the
// version has none).
QString Program_Build_Number();

// The operating system's name and version ("debian 12", "ubuntu 24.04");
// empty when the system does not tell.
QString Operating_System_Version();
