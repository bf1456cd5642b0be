#pragma once
// Extra trusted root certificates from a PEM file (--ca-certificates).
#include <QList>
#include <QSslCertificate>
#include <QString>

// The largest PEM file read: 16 MB.
inline constexpr qint64 kMaxCaCertificatesFileSize = qint64(16) * 1024 * 1024;

// Every certificate in the PEM file. Fails (false, with `error` set) when the
// file cannot be read, is no regular file (a device, a pipe), is larger than
// kMaxCaCertificatesFileSize or holds no certificate.
bool LoadCaCertificates(const QString &pemFile, QList<QSslCertificate> &certificates, QString &error);
