#include "engine/fleet/project_shard.h"

#include <QDir>
#include <QFileInfo>

bool TProjectShard::Holds(const QString &key) const
{
    return Project_Shard_Of(key, Count) == Index;
}

QString Parse_Project_Shard(const QString &text, TProjectShard &shard)
{
    const qsizetype slash = text.indexOf(u'/');
    const QString usage = QStringLiteral("--shard takes I/N with 0 <= I < N <= %1, not \"%2\"")
                              .arg(kMaxProjectShards)
                              .arg(text);
    if (slash < 0)
        return usage;
    // Digits only: no signs, blanks or a "0x" that toInt would let through.
    auto number = [](QStringView part, int &value) {
        if (part.isEmpty() || part.size() > 9)
            return false;
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
        value = part.toInt();
        return true;
    };
    int index = 0, count = 0;
    if (!number(QStringView(text).first(slash), index) || !number(QStringView(text).sliced(slash + 1), count)
        || count < 1 || count > kMaxProjectShards || index >= count)
        return usage;
    shard = {index, count};
    return {};
}

std::uint64_t Fnv1a64(QByteArrayView bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

int Project_Shard_Of(const QString &key, int count)
{
    if (count <= 1)
        return 0;
    // The hash scaled to [0, count): its high bits decide. FNV-1a mixes its
    // low bits poorly (their parity is that of the bytes' XOR), so "hash
    // modulo count" would put names like "client3/site3.pgwr" all in the
    // even shards of 4.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(Fnv1a64(key.toUtf8())) * unsigned(count);
    return int(scaled >> 64);
}

QString Folder_Project_Shard_Key(const QString &folder, const QString &projectFile)
{
    return QDir::fromNativeSeparators(QDir(folder).relativeFilePath(projectFile));
}

QString Listed_Project_Shard_Key(const QString &projectFile)
{
    const QString resolved = QFileInfo(projectFile).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(projectFile).absoluteFilePath() : resolved;
}
