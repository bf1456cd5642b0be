/*
 * Reads a PEM file and appends its certificates to the caller's list; an unreadable or
 * certificate-free file returns false with a message and leaves the list untouched.
 */
#include "web/http/ca_certificates.h"

#include <QFile>

bool LoadCaCertificates(const QString &pemFile, QList<QSslCertificate> &certificates, QString &error)
{
    QFile file(pemFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read \"%1\": %2").arg(pemFile, file.errorString());
        return false;
    }
    const QList<QSslCertificate> found = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (found.isEmpty()) {
        error = QStringLiteral("\"%1\" holds no PEM certificate").arg(pemFile);
        return false;
    }
    certificates += found;
    return true;
}
