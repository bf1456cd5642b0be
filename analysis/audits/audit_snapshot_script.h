#pragma once
// The part of the page snapshot script that collects what the technical
// checks read (see TAuditSnapshot). A JavaScript expression over the document
// `d`; it runs before the snapshot empties the script elements, since the
// structured data lives in them. Every list is bounded.
#define PW_AUDIT_COLLECTOR_JS R"js((function (d) {
  var LIMIT = 20000, TEXT_LIMIT = 200000;
  function attr(el, name) { var v = el.getAttribute(name); return v === null ? null : String(v); }
  function trimmed(el, name) { var v = attr(el, name); return v === null ? '' : v.trim(); }
  function rendered(el) {
    var t = el.innerText;
    return t === undefined || t === null ? (el.textContent || '') : String(t);
  }
  var k, els, head = d.head;
  var metas = [];
  els = d.getElementsByTagName('meta');
  for (k = 0; k < els.length && metas.length < LIMIT; ++k) {
    var name = attr(els[k], 'name');
    if (name !== null) metas.push({name: name, content: attr(els[k], 'content') || ''});
  }
  var links = [];
  els = d.getElementsByTagName('link');
  for (k = 0; k < els.length && links.length < LIMIT; ++k) {
    var rel = (attr(els[k], 'rel') || '').toLowerCase().split(/\s+/);
    if (rel.indexOf('canonical') < 0 && rel.indexOf('alternate') < 0) continue;
    links.push({rel: attr(els[k], 'rel'), href: attr(els[k], 'href') || '', hreflang: attr(els[k], 'hreflang'),
                inHead: !!(head && head.contains(els[k]))});
  }
  var anchors = [];
  els = d.getElementsByTagName('a');
  for (k = 0; k < els.length && anchors.length < LIMIT; ++k) {
    var a = els[k];
    anchors.push({href: attr(a, 'href'), resolved: String(a.href || '').slice(0, 2000), rel: attr(a, 'rel') || '',
                  role: trimmed(a, 'role'), name: trimmed(a, 'name') !== '', onclick: a.hasAttribute('onclick'),
                  text: rendered(a).slice(0, 300)});
  }
  var images = [];
  els = d.getElementsByTagName('img');
  for (k = 0; k < els.length && images.length < LIMIT; ++k) {
    var im = els[k];
    images.push({alt: im.hasAttribute('alt'),
                 named: trimmed(im, 'aria-label') !== '' || trimmed(im, 'aria-labelledby') !== '' || trimmed(im, 'title') !== '',
                 role: trimmed(im, 'role').toLowerCase(),
                 hidden: im.closest('[aria-hidden="true" i]') !== null || im.getClientRects().length === 0,
                 src: (attr(im, 'src') || '').slice(0, 300)});
  }
  var jsonLd = [];
  els = d.getElementsByTagName('script');
  for (k = 0; k < els.length && jsonLd.length < 100; ++k)
    if ((attr(els[k], 'type') || '').split(';')[0].trim().toLowerCase() === 'application/ld+json')
      jsonLd.push(String(els[k].text).slice(0, 1000000));
  var blocks = [], total = 0, BLOCKS = 'h1,h2,h3,h4,h5,h6,p,li,blockquote,dd,dt,td,th,figcaption,pre';
  els = d.body ? d.body.querySelectorAll(BLOCKS) : [];
  for (k = 0; k < els.length && blocks.length < 50000 && total < 4000000; ++k) {
    var b = els[k];
    if (b.parentElement && b.parentElement.closest(BLOCKS)) continue; // counted with its block
    var t = rendered(b).slice(0, TEXT_LIMIT);
    total += t.length;
    blocks.push({h: /^h[1-6]$/i.test(b.tagName), t: t});
  }
  var titleElement = d.querySelector('title');
  return {url: String(d.URL || ''), lang: d.documentElement ? (attr(d.documentElement, 'lang') || '') : '',
          hasTitle: titleElement !== null, title: String(d.title || ''), metas: metas, links: links,
          anchors: anchors, images: images, jsonLd: jsonLd, blocks: blocks,
          bodyText: blocks.length ? '' : (d.body ? rendered(d.body).slice(0, 4000000) : '')};
})(document))js"
