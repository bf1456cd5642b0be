/*
 * Holds the script the browser runs to read a page, and the reader of its JSON answer. The script
 * is joined from raw string literals around an included audit part, so that include must itself
 * expand to string literals that complete the expression assigned to `audit`. The script changes
 * the live document before reading it and returns one JSON string, whose member names
 * PageSnapshotFromJson reads back into a TPageSnapshot.
 */
#include "engine/metrics/page_snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Script elements are emptied and a space is added after each LI before any text is read, so every
// list returned reflects both changes. innerText is preferred, with textContent used when the
// browser gives none. IMG alts inside A are collected per anchor, so an image inside nested
// anchors appears once for each anchor. document.links also holds AREA elements, hence the A
// filter.
const char kPageSnapshotScript[] = R"js(
(function () {
  var d = document;
  var i, j;
  var audit = )js"
#include "engine/audits/audit_snapshot_script.inc"
R"js(;
  // Static lists: a live collection is walked anew after every change of
  // the document, which made these loops quadratic on large pages.
  var scripts = d.querySelectorAll('script');
  for (i = 0; i < scripts.length; ++i) scripts[i].text = '';
  var items = d.querySelectorAll('li');
  for (i = 0; i < items.length; ++i) items[i].insertAdjacentText('afterend', ' ');

  function attr(el, name) { var v = el.getAttribute(name); return v === null ? '' : String(v); }
  function texts(tag) {
    var out = [], els = d.getElementsByTagName(tag);
    for (var k = 0; k < els.length; ++k) {
      var t = els[k].innerText;
      out.push(t === undefined || t === null ? els[k].textContent || '' : String(t));
    }
    return out;
  }
  function meta(name) {
    var out = [], els = d.getElementsByTagName('meta');
    for (var k = 0; k < els.length; ++k)
      if (attr(els[k], 'name').toLowerCase() === name) out.push(attr(els[k], 'content'));
    return out;
  }
  var imgAlt = [], imgs = d.getElementsByTagName('img');
  for (i = 0; i < imgs.length; ++i) imgAlt.push(attr(imgs[i], 'alt'));
  var imgAltInA = [], anchors = d.getElementsByTagName('a');
  for (i = 0; i < anchors.length; ++i) {
    var inner = anchors[i].getElementsByTagName('*');
    for (j = 0; j < inner.length; ++j)
      if (inner[j].tagName.toLowerCase() === 'img' && attr(inner[j], 'alt') !== '')
        imgAltInA.push(attr(inner[j], 'alt'));
  }
  var linkHosts = [];
  for (i = 0; i < d.links.length; ++i)
    if (d.links[i].tagName.toLowerCase() === 'a') linkHosts.push(d.links[i].hostname || '');
  return JSON.stringify({
    locationHost: d.location.hostname || '',
    title: texts('title'),
    metaDescription: meta('description'),
    metaKeywords: meta('keywords'),
    headings: [texts('h1'), texts('h2'), texts('h3'), texts('h4'), texts('h5'), texts('h6')],
    bold: texts('b'),
    strong: texts('strong'),
    body: texts('body'),
    imgAlt: imgAlt,
    imgAltInA: imgAltInA,
    linkHosts: linkHosts,
    audit: audit
  });
})()
)js";

namespace {

QStringList stringList(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    // A missing or non-array member gives an empty list, and a non-string item gives an empty
    // string, so the remaining items keep their positions.
    for (const QJsonValue &item : array)
        list.append(item.toString());
    return list;
}

} // namespace

TPageSnapshot PageSnapshotFromJson(const QByteArray &json)
{
    // Malformed JSON gives an empty object, so every member below reads as missing.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    TPageSnapshot page;
    page.LocationHost = root.value(u"locationHost").toString();
    page.Title = stringList(root.value(u"title"));
    page.MetaDescription = stringList(root.value(u"metaDescription"));
    page.MetaKeywords = stringList(root.value(u"metaKeywords"));
    const QJsonArray headings = root.value(u"headings").toArray();
    // At most six levels are copied; a shorter array leaves the higher levels empty.
    for (qsizetype level = 0; level < qsizetype(page.Headings.size()) && level < headings.size(); ++level)
        page.Headings[level] = stringList(headings.at(level));
    page.Bold = stringList(root.value(u"bold"));
    page.Strong = stringList(root.value(u"strong"));
    page.Body = stringList(root.value(u"body"));
    page.ImgAlt = stringList(root.value(u"imgAlt"));
    page.ImgAltInA = stringList(root.value(u"imgAltInA"));
    page.LinkHosts = stringList(root.value(u"linkHosts"));
    page.Audit = AuditSnapshotFromJson(root.value(u"audit").toObject());
    return page;
}
