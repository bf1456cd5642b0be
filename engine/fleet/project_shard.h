#pragma once
// Sharing the due projects among several workers: every project belongs to
// one shard of N, decided by a stable 64-bit FNV-1a hash of a key that names
// it the same on every machine. For a folder of projects the key is the
// path relative to that folder (so machines may mount the folder anywhere);
// for the per-user list it is the project's resolved absolute path.
#include <QByteArrayView>
#include <QString>

#include <cstdint>

struct TProjectShard {
    int Index = 0; // 0 <= Index < Count
    int Count = 1;

    bool Holds(const QString &key) const;
};

// The largest number of shards accepted.
inline constexpr int kMaxProjectShards = 100000;

// Reads "I/N" (0 <= I < N <= kMaxProjectShards). Returns what is wrong,
// empty when the text is a shard.
QString Parse_Project_Shard(const QString &text, TProjectShard &shard);

// FNV-1a, 64 bits (offset basis 14695981039346656037, prime 1099511628211).
std::uint64_t Fnv1a64(QByteArrayView bytes);
// The shard (0 <= result < count) of a key: the hash h of its UTF-8 bytes
// scaled to the count, floor(h * count / 2^64).
int Project_Shard_Of(const QString &key, int count);

// The key of a project found in a folder: its path relative to the folder,
// with "/" between the parts.
QString Folder_Project_Shard_Key(const QString &folder, const QString &projectFile);
// The key of a project of the per-user list: its absolute path with links
// resolved (as given, made absolute, when the file is gone).
QString Listed_Project_Shard_Key(const QString &projectFile);
