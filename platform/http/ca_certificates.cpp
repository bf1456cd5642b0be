#include "platform/http/ca_certificates.h"

#include <QFile>
#include <QFileInfo>

bool LoadCaCertificates(const QString &pemFile, QList<QSslCertificate> &certificates, QString &error)
{
    // Only a regular file of a sensible size: a device or a pipe would never
    // end (or never start), and a bundle of every public authority is well
    // under a megabyte.
    const QFileInfo info(pemFile);
    if (info.exists() && !info.isFile()) {
        error = QStringLiteral("\"%1\" is not a regular file").arg(pemFile);
        return false;
    }
    QFile file(pemFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read \"%1\": %2").arg(pemFile, file.errorString());
        return false;
    }
    const QByteArray bytes = file.read(kMaxCaCertificatesFileSize + 1);
    if (bytes.size() > kMaxCaCertificatesFileSize) {
        error = QStringLiteral("\"%1\" is larger than %2 MB").arg(pemFile).arg(kMaxCaCertificatesFileSize >> 20);
        return false;
    }
    const QList<QSslCertificate> found = QSslCertificate::fromData(bytes, QSsl::Pem);
    if (found.isEmpty()) {
        error = QStringLiteral("\"%1\" holds no PEM certificate").arg(pemFile);
        return false;
    }
    certificates += found;
    return true;
}
