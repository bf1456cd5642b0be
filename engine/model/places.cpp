/*
 * Maps a JSON place name back to its tag by scanning the Places table.
 */
#include "engine/model/places.h"

TTagType Place_From_Json_Name(QStringView name)
{
    for (const TPlace &place : Places)
        if (place.JsonName && name == QStringView(place.JsonName))
            return place.Tag;
    return tttNone;
}
