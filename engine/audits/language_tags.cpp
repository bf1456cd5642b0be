/*
 * Validates hreflang values against fixed tables of two-letter language codes and two-letter
 * region codes, each built into a set on first use. Is_Valid_Hreflang trims and lower-cases the
 * value, splits it on hyphens and walks at most three parts: language, an optional script, then an
 * optional region. Any part left over fails the tag.
 */
#include "engine/audits/language_tags.h"

#include <QSet>
#include <QStringList>

namespace {

const QSet<QString> &languages()
{
    // Built once on the first call and shared afterwards. The table is lower case, to match the
    // lower-cased tag.
    static const QSet<QString> codes = [] {
        const QString all = QStringLiteral(
            "aa ab ae af ak am an ar as av ay az ba be bg bh bi bm bn bo br bs ca ce ch co cr cs cu cv cy da de dv "
            "dz ee el en eo es et eu fa ff fi fj fo fr fy ga gd gl gn gu gv ha he hi ho hr ht hu hy hz ia id ie ig "
            "ii ik in io is it iu iw ja ji jv ka kg ki kj kk kl km kn ko kr ks ku kv kw ky la lb lg li ln lo lt lu "
            "lv mg mh mi mk ml mn mr ms mt my na nb nd ne ng nl nn no nr nv ny oc oj om or os pa pi pl ps pt qu rm "
            "rn ro ru rw sa sc sd se sg si sk sl sm sn so sq sr ss st su sv sw ta te tg th ti tk tl tn to tr ts tt "
            "tw ty ug uk ur uz ve vi vo wa wo xh yi yo za zh zu");
        const QStringList list = all.split(u' ', Qt::SkipEmptyParts);
        return QSet<QString>(list.begin(), list.end());
    }();
    return codes;
}

const QSet<QString> &regions()
{
    static const QSet<QString> codes = [] {
        const QString all = QStringLiteral(
            "ad ae af ag ai al am ao aq ar as at au aw ax az ba bb bd be bf bg bh bi bj bl bm bn bo bq br bs bt bv "
            "bw by bz ca cc cd cf cg ch ci ck cl cm cn co cr cu cv cw cx cy cz de dj dk dm do dz ec ee eg eh er es "
            "et fi fj fk fm fo fr ga gb gd ge gf gg gh gi gl gm gn gp gq gr gs gt gu gw gy hk hm hn hr ht hu id ie "
            "il im in io iq ir is it je jm jo jp ke kg kh ki km kn kp kr kw ky kz la lb lc li lk lr ls lt lu lv ly "
            "ma mc md me mf mg mh mk ml mm mn mo mp mq mr ms mt mu mv mw mx my mz na nc ne nf ng ni nl no np nr nu "
            "nz om pa pe pf pg ph pk pl pm pn pr ps pt pw py qa re ro rs ru rw sa sb sc sd se sg sh si sj sk sl sm "
            "sn so sr ss st sv sx sy sz tc td tf tg th tj tk tl tm tn to tr tt tv tw tz ua ug um us uy uz va vc ve "
            "vg vi vn vu wf ws ye yt za zm zw");
        const QStringList list = all.split(u' ', Qt::SkipEmptyParts);
        return QSet<QString>(list.begin(), list.end());
    }();
    return codes;
}

// True only when the text is non-empty and every unit passes `test`. The emptiness test makes an
// empty part fail, as in "en-" or "-gb".
bool allOf(const QString &text, bool (*test)(char16_t))
{
    for (QChar c : text)
        if (!test(c.unicode()))
            return false;
    return !text.isEmpty();
}

bool asciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool asciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool Is_Valid_Hreflang(const QString &value)
{
    // Lower-casing first lets "EN-gb" match the lower-case tables.
    const QString tag = value.trimmed().toLower();
    if (tag == u"x-default")
        return true;
    const QStringList parts = tag.split(u'-');
    // Four or more parts, e.g. "zh-hant-tw-x", are rejected at once.
    if (parts.size() > 3)
        return false;
    const QString &language = parts[0];
    // A two-letter language must be in the table, three letters are accepted as they are, and any
    // other length fails.
    if (!allOf(language, asciiLetter) || (language.size() == 2 ? !languages().contains(language) : language.size() != 3))
        return false;
    qsizetype next = 1;
    // A four-letter part right after the language is taken as a script; anywhere else it fails as
    // a region.
    if (next < parts.size() && parts[next].size() == 4 && allOf(parts[next], asciiLetter))
        ++next; // a script, "zh-Hant"
    if (next < parts.size()) {
        const QString &region = parts[next];
        // A region is a listed two-letter code or any three digits, e.g. "es-419".
        const bool valid = (region.size() == 2 && allOf(region, asciiLetter) && regions().contains(region))
                           || (region.size() == 3 && allOf(region, asciiDigit));
        if (!valid)
            return false;
        ++next;
    }
    // Parts left over fail the tag. For "en-gb-us", "gb" is taken as the region and next stops at
    // 2 of 3, so the tag is invalid.
    return next == parts.size();
}
