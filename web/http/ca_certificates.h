#pragma once
// Extra trusted root certificates from a PEM file (--ca-certificates).
#include <QList>
#include <QSslCertificate>
#include <QString>

// Every certificate in the PEM file. Fails (false, with `error` set) when the
// file cannot be read or holds no certificate.
bool LoadCaCertificates(const QString &pemFile, QList<QSslCertificate> &certificates, QString &error);
