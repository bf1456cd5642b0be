/*
 * Turns one fetched HTML answer into the crawled page's record and into the input of the page
 * audits. The body is decoded by its Content-Type and parsed, and gatherElements then walks the
 * tree once to collect the elements needed. Read_Crawled_Page reads, in turn, titles, metas,
 * canonicals and alternates (markup first, then the Link header), anchors, images, forms,
 * headings, JSON-LD and visible text. It interns every resolved target in the address book as it
 * goes, and runs the page audits last, on the snapshot it has filled. Caps on links, images,
 * forms, blocks and text size bound what a single page can add, and some of what is dropped is
 * returned as readable cut messages.
 */
#include "engine/crawl/page_reader.h"

#include <QStringView>

#include <vector>

#include "engine/audits/link_header.h"
#include "engine/audits/page_audits_run.h"
#include "engine/crawl/crawl_address.h"
#include "engine/crawl/visible_text_print.h"
#include "engine/html/document_queries.h"
#include "engine/html/html_reader.h"
#include "platform/http/reply_decoding.h"

namespace {

// Bounds on what one page may make us keep, beside the record's lists.
constexpr int kMaxAnchorText = 300;
// The most text blocks gatherElements keeps for one page.
constexpr int kMaxTextBlocks = 50000;
// Caps the characters read from all blocks together, and separately the body text.
constexpr qsizetype kMaxVisibleText = 4000000;

const QString &nameOf(const TNode *node)
{
    return node->nodeNameRef();
}

// The element name is compared ignoring case; non-elements never match.
bool isNamed(const TNode *node, QLatin1StringView name)
{
    return node->isElement() && nameOf(node).compare(name, Qt::CaseInsensitive) == 0;
}

// Only a two-character name from h1 to h6, in either case, counts: "H3" gives '3' - '0' = 3, while
// "h7" and "header" give 0.
int headingLevel(const TNode *node)
{
    const QString &name = nameOf(node);
    if (name.size() == 2 && (name[0] == u'h' || name[0] == u'H') && name[1] >= u'1' && name[1] <= u'6')
        return name[1].unicode() - '0';
    return 0;
}

// Elements whose rendered text becomes one text block. Headings are treated as blocks separately,
// in gatherElements.
bool isBlockName(const QString &name)
{
    static const QStringList blocks = {u"p"_qs,  u"li"_qs, u"blockquote"_qs, u"dd"_qs,         u"dt"_qs,
                                       u"td"_qs, u"th"_qs, u"figcaption"_qs, u"pre"_qs};
    return blocks.contains(name, Qt::CaseInsensitive);
}

// Elements whose content is not rendered text.
bool isHiddenContainer(const QString &name)
{
    static const QStringList hidden = {u"script"_qs, u"style"_qs,  u"noscript"_qs, u"template"_qs,
                                       u"head"_qs,   u"title"_qs,  u"svg"_qs,      u"iframe"_qs,
                                       u"object"_qs, u"select"_qs, u"textarea"_qs};
    return hidden.contains(name, Qt::CaseInsensitive);
}

// Elements after which rendered text breaks (so words do not run together).
bool breaksText(const QString &name)
{
    // Every element that IsInlineElement rejects adds a blank on entry and again on exit.
    return !IsInlineElement(name);
}

QString collapsed(const QString &text)
{
    return text.simplified();
}

// The rendered text of an element: its text nodes outside hidden containers,
// blanks between blocks, blanks collapsed, at most `limit` characters. The
// walk visits a bounded number of nodes too, so that texts of nested elements
// (a hostile page's thousands of nested links) cost no more than their size.
QString renderedText(const TNode *root, qsizetype limit)
{
    QString text;
    const TNode *node = root->firstChild();
    // The node budget is four visits per allowed character plus 64. With a limit of 300, the walk
    // stops after 1264 nodes even when they yield no text, as with deep nests of empty elements.
    qsizetype visits = limit * 4 + 64;
    while (node && text.size() < limit && visits-- > 0) {
        bool descend = false;
        if (node->isText()) {
            // Entities are decoded per text node. An img adds its alt text in place.
            text += DecodeHTMLEntities(static_cast<const TCharacterData *>(node)->data());
        } else if (node->isElement()) {
            const QString &name = nameOf(node);
            if (isNamed(node, QLatin1StringView("img")))
                text += static_cast<const TElement *>(node)->getAttribute(u"alt"_qs);
            // Hidden containers and childless elements are not entered, but a non-inline one still
            // adds its blank.
            descend = !isHiddenContainer(name) && node->firstChild();
            if (breaksText(name))
                text += u' ';
        }
        if (descend) {
            node = node->firstChild();
            continue;
        }
        // Climbs out of finished subtrees, adding a blank for each non-inline element it leaves.
        // Stopping at root means the root's own siblings are never read.
        while (node && node != root && !node->nextSibling()) {
            node = node->parentNode();
            if (node && node != root && node->isElement() && breaksText(nameOf(node)))
                text += u' ';
        }
        // Returning to root, or running past it, means the whole subtree has been read.
        if (!node || node == root)
            break;
        node = node->nextSibling();
    }
    // Whole text nodes are appended, so text can overshoot limit. left() trims it before blanks
    // collapse, so the result is at most limit characters and may be shorter.
    return collapsed(text.left(limit));
}

QStringList relTokens(const QString &rel)
{
    // Lowercases and splits on whitespace: " NoFollow  ugc" gives ["nofollow", "ugc"].
    return rel.toLower().simplified().split(u' ', Qt::SkipEmptyParts);
}

// The elements a page's record is made of, gathered in one walk.
struct TPageElements {
    const TElement *Html = nullptr;
    const TElement *Body = nullptr;
    // Each list holds its elements in document order.
    QList<const TElement *> Titles, Metas, LinkElements, Anchors, Images, Forms, Headings, Scripts, Blocks;
    QList<bool> LinkInHead;  // per LinkElements entry
    QList<bool> ImageHidden; // per Images entry: inside aria-hidden="true" or hidden
};

// True for a hidden attribute, or for aria-hidden equal to "true" ignoring case and surrounding
// blanks. An element with no attributes returns early.
bool hidesContent(const TElement *element)
{
    if (!element->firstAttribute())
        return false;
    return element->hasAttribute(u"hidden"_qs)
           || element->getAttribute(u"aria-hidden"_qs).trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
}

// One walk without recursion; what an element's ancestors mean for it is
// counted on the way down and up, so no element looks up its ancestors.
TPageElements gatherElements(const TDocument &document)
{
    TPageElements found;
    // One entry for each entered element that has children. It records which counters that element
    // raised, so that leaving it lowers exactly those.
    struct TOpen {
        const TNode *Node;
        bool Block, Head, NoScript, Svg, Hidden;
    };
    std::vector<TOpen> open;
    // How many open ancestors are blocks, head, noscript, svg or content-hiding. A value above
    // zero means "inside one".
    int blocks = 0, heads = 0, noscripts = 0, svgs = 0, hidden = 0;
    const TNode *node = document.firstChild();
    while (node) {
        if (node->isElement()) {
            const auto *element = static_cast<const TElement *>(node);
            const QString name = nameOf(node).toLower();
            const bool heading = headingLevel(node) > 0;
            const bool block = heading || isBlockName(name);
            // Each element lands in at most one of these lists. Only the first html and body are
            // kept, a title inside svg is skipped, and anchors or images inside noscript are
            // skipped.
            if (name == u"html" && !found.Html)
                found.Html = element;
            else if (name == u"body" && !found.Body)
                found.Body = element;
            else if (name == u"title" && svgs == 0)
                found.Titles.append(element);
            else if (name == u"meta")
                found.Metas.append(element);
            else if (name == u"link") {
                found.LinkElements.append(element);
                // Kept in step with LinkElements, so that index n describes the same link in both.
                found.LinkInHead.append(heads > 0);
            } else if ((name == u"a" || name == u"area") && noscripts == 0)
                found.Anchors.append(element);
            else if (name == u"img" && noscripts == 0) {
                found.Images.append(element);
                // An image is hidden when it, or any open ancestor, hides content.
                found.ImageHidden.append(hidden > 0 || hidesContent(element));
            } else if (name == u"form")
                found.Forms.append(element);
            else if (name == u"script")
                found.Scripts.append(element);
            // A heading is listed here whatever else it is, and it also counts as a block.
            if (heading)
                found.Headings.append(element);
            // Only outermost blocks inside the body are kept, so a p within an li is read as part
            // of the li's text. No block seen before the body element is kept.
            if (block && blocks == 0 && found.Body && found.Blocks.size() < kMaxTextBlocks)
                found.Blocks.append(element);
            // Only elements with children are pushed: nothing lies below a leaf, so it never needs
            // to be popped.
            if (node->firstChild()) {
                const TOpen entry{node, block, name == u"head", name == u"noscript", name == u"svg", hidesContent(element)};
                blocks += entry.Block;
                heads += entry.Head;
                noscripts += entry.NoScript;
                svgs += entry.Svg;
                hidden += entry.Hidden;
                open.push_back(entry);
                node = node->firstChild();
                continue;
            }
        }
        while (node && !node->nextSibling()) {
            node = node->parentNode();
            // The stack is popped only when the parent just reached is the top entry. Climbing
            // into the document node, which is never pushed, leaves the stack alone.
            if (node && !open.empty() && open.back().Node == node) {
                const TOpen &entry = open.back();
                blocks -= entry.Block;
                heads -= entry.Head;
                noscripts -= entry.NoScript;
                svgs -= entry.Svg;
                hidden -= entry.Hidden;
                open.pop_back();
            }
        }
        // Climbing past the document leaves node null, and the walk ends.
        if (node)
            node = node->nextSibling();
    }
    return found;
}

QString attribute(const TElement *element, const QString &name)
{
    return element->getAttribute(name);
}

// Header names are lowercased so that the audits' lookups by "link" and "x-robots-tag" match any
// case. Values are kept as sent.
QList<QPair<QByteArray, QByteArray>> lowerCaseHeaders(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QList<QPair<QByteArray, QByteArray>> lower;
    lower.reserve(headers.size());
    for (const auto &header : headers)
        lower.append({header.first.toLower(), header.second});
    return lower;
}

} // namespace

// Only ever sets the flags, never clears them, so several metas or headers accumulate. forAll is
// true for meta values; a header value may first name the crawler it applies to.
void Read_Robots_Directive(const QString &value, bool forAll, bool &noindex, bool &nofollow)
{
    QString directives = value;
    if (!forAll) {
        // An X-Robots-Tag value may name its crawler first: "pagewright: noindex".
        const qsizetype colon = directives.indexOf(u':');
        // A prefix counts as an agent name only when it has no blank or comma. "otherbot: noindex"
        // is ignored entirely, while in "noindex, x: y" the prefix contains a comma, so the whole
        // value is read as directives.
        if (colon > 0) {
            const QString agent = directives.left(colon).trimmed().toLower();
            if (!agent.contains(u' ') && !agent.contains(u',')) {
                if (agent != u"pagewright")
                    return;
                directives = directives.mid(colon + 1);
            }
        }
    }
    for (const QString &raw : directives.split(u',')) {
        const QString directive = raw.trimmed().toLower();
        // "none" sets both noindex and nofollow.
        if (directive == u"noindex" || directive == u"none")
            noindex = true;
        if (directive == u"nofollow" || directive == u"none")
            nofollow = true;
    }
}

// Fills page from fetched and returns the cut messages. Every target found is interned through
// addresses.
QStringList Read_Crawled_Page(const TFetchedPage &fetched, TCrawledPage &page, ICrawlAddressBook &addresses)
{
    QStringList cuts;
    QByteArray contentType;
    // If several Content-Type headers are present, the last one wins.
    for (const auto &header : fetched.Headers)
        if (header.first.compare("content-type", Qt::CaseInsensitive) == 0)
            contentType = header.second;

    TXHTMLParser reader;
    const std::unique_ptr<TDocument> document = reader.parseString(DecodeReplyBody(fetched.Body, contentType));
    const TPageElements found = gatherElements(*document);
    // Relative hrefs, srcs and actions are resolved against the fetched URL.
    const QUrl base = fetched.Url;

    TAuditInput input;
    input.PageAddress = base.toString();
    TAuditSnapshot &snapshot = input.Snapshot;
    snapshot.DocumentUrl = input.PageAddress;

    if (found.Html)
        page.HtmlLang = attribute(found.Html, u"lang"_qs).trimmed();
    snapshot.HtmlLang = page.HtmlLang;

    // Every title is kept on the page; the snapshot takes the first, or an empty string when there
    // is none.
    for (const TElement *title : found.Titles)
        page.Titles.append(collapsed(GetNodeInnerText(title)));
    snapshot.HasTitle = !found.Titles.isEmpty();
    snapshot.Title = page.Titles.value(0);

    for (const TElement *meta : found.Metas) {
        // Metas without a name attribute, such as charset or http-equiv ones, are skipped.
        if (!meta->hasAttribute(u"name"_qs))
            continue;
        const QString name = attribute(meta, u"name"_qs);
        const QString content = attribute(meta, u"content"_qs);
        // The snapshot's metas are capped, but descriptions and robots values are still read from
        // every named meta.
        if (snapshot.Metas.size() < kMaxPageLinks)
            snapshot.Metas.append({name, content});
        const QString lowered = name.trimmed().toLower();
        if (lowered == u"description")
            page.Descriptions.append(content.trimmed());
        else if (lowered == u"robots" || lowered == u"pagewright")
            Read_Robots_Directive(content, true, page.MetaNoindex, page.MetaNofollow);
    }

    // Canonicals and alternates: the HTML's, then the Link header's.
    for (qsizetype n = 0; n < found.LinkElements.size(); ++n) {
        const TElement *link = found.LinkElements[n];
        const QStringList rel = relTokens(attribute(link, u"rel"_qs));
        // Only link elements whose rel has canonical or alternate reach snapshot.Links, and only
        // these count toward the cap.
        if (!rel.contains(u"canonical") && !rel.contains(u"alternate"))
            continue;
        if (snapshot.Links.size() >= kMaxPageLinks)
            break;
        TAuditLink auditLink;
        auditLink.Rel = attribute(link, u"rel"_qs);
        auditLink.Href = attribute(link, u"href"_qs);
        auditLink.HasHreflang = link->hasAttribute(u"hreflang"_qs);
        auditLink.Hreflang = attribute(link, u"hreflang"_qs);
        auditLink.InHead = found.LinkInHead[n];
        snapshot.Links.append(auditLink);
    }
    QList<TAuditLink> headerLinks;
    // The audits see a received 200 whose final address is the page's own, together with the real
    // headers, lowercased.
    input.Answer.Requested = input.Answer.Received = true;
    input.Answer.Status = 200;
    input.Answer.FinalUrl = input.PageAddress;
    input.Answer.Headers = lowerCaseHeaders(fetched.Headers);
    headerLinks = Links_From_Link_Headers(input.Answer.HeaderValues("link"));
    for (const QByteArray &value : input.Answer.HeaderValues("x-robots-tag"))
        Read_Robots_Directive(QString::fromUtf8(value), false, page.HeaderNoindex, page.HeaderNofollow);

    // Resolves and interns the target once. A target that does not resolve gives NoAddress, but
    // the canonical is still recorded with its written text. An alternate is recorded only when
    // the link has an hreflang attribute.
    auto addLinkParts = [&](const TAuditLink &link, bool fromHeader) {
        const QStringList rel = relTokens(link.Rel);
        const QString target = Resolve_Crawl_Link(base, link.Href);
        const TAddressId id = target.isEmpty() ? NoAddress : addresses.Intern(target, TAddressKind::Page);
        if (rel.contains(u"canonical")) {
            TCrawlCanonical canonical;
            canonical.Written = link.Href.trimmed();
            canonical.Relative = QUrl(canonical.Written).isRelative();
            canonical.FromHeader = fromHeader;
            canonical.Target = id;
            page.Canonicals.append(canonical);
        }
        if (rel.contains(u"alternate") && link.HasHreflang)
            page.Alternates.append({link.Hreflang.trimmed(), link.Href.trimmed(), id});
    };
    // Markup links come first, then header links, so page.Canonicals and page.Alternates keep that
    // order.
    for (const TAuditLink &link : snapshot.Links)
        addLinkParts(link, false);
    for (const TAuditLink &link : headerLinks)
        addLinkParts(link, true);

    // The message gives both the number of anchors found and the number kept.
    if (found.Anchors.size() > kMaxPageLinks)
        cuts.append(QStringLiteral("%1 links: the first %2 kept").arg(found.Anchors.size()).arg(kMaxPageLinks));
    int overlong = 0;
    for (const TElement *anchor : found.Anchors.mid(0, kMaxPageLinks)) {
        TAuditAnchor audit;
        audit.HasHref = anchor->hasAttribute(u"href"_qs);
        audit.Href = attribute(anchor, u"href"_qs);
        audit.Rel = attribute(anchor, u"rel"_qs);
        audit.Role = attribute(anchor, u"role"_qs).trimmed();
        audit.HasName = !attribute(anchor, u"name"_qs).trimmed().isEmpty();
        audit.HasOnclick = anchor->hasAttribute(u"onclick"_qs);
        // An area's text is its alt attribute; an a's text is its rendered text, up to
        // kMaxAnchorText characters.
        audit.Text = isNamed(anchor, QLatin1StringView("area")) ? attribute(anchor, u"alt"_qs)
                                                                 : renderedText(anchor, kMaxAnchorText);
        // An anchor without an href still goes to the audits, but it yields no link.
        if (!audit.HasHref) {
            snapshot.Anchors.append(audit);
            continue;
        }
        const QString target = Resolve_Crawl_Link(base, audit.Href);
        audit.ResolvedHref = target;
        snapshot.Anchors.append(audit);
        if (target.isEmpty()) {
            // mailto:, javascript:, tel:, a damaged address, or one too long to crawl
            overlong += audit.Href.size() > kMaxCrawlAddressLength;
            continue;
        }
        TCrawlLink link;
        link.Anchor = audit.Text;
        link.Rel = audit.Rel;
        link.Frame = attribute(anchor, u"target"_qs);
        link.Internal = addresses.InScope(target);
        link.Nofollow = relTokens(audit.Rel).contains(u"nofollow");
        // Scope decides the kind: in-scope targets are interned as pages to crawl, all others as
        // external.
        link.Target = addresses.Intern(target, link.Internal ? TAddressKind::Page : TAddressKind::External);
        page.Links.append(link);
    }

    if (overlong > 0)
        cuts.append(QStringLiteral("%1 links to addresses too long to crawl (over %2 characters)")
                        .arg(overlong)
                        .arg(kMaxCrawlAddressLength));
    if (found.Images.size() > kMaxPageImages)
        cuts.append(QStringLiteral("%1 images: the first %2 kept").arg(found.Images.size()).arg(kMaxPageImages));
    // Every kept image reaches the snapshot, but only those whose src resolves reach page.Images.
    for (qsizetype n = 0; n < qMin<qsizetype>(found.Images.size(), kMaxPageImages); ++n) {
        const TElement *image = found.Images[n];
        TAuditImage audit;
        audit.HasAlt = image->hasAttribute(u"alt"_qs);
        audit.HasOtherName = !attribute(image, u"aria-label"_qs).trimmed().isEmpty()
                             || !attribute(image, u"aria-labelledby"_qs).trimmed().isEmpty()
                             || !attribute(image, u"title"_qs).trimmed().isEmpty();
        audit.Role = attribute(image, u"role"_qs).trimmed().toLower();
        audit.Hidden = found.ImageHidden[n];
        // The audits get at most 300 characters of the src.
        audit.Src = attribute(image, u"src"_qs).left(300);
        snapshot.Images.append(audit);
        const QString target = Resolve_Crawl_Link(base, attribute(image, u"src"_qs));
        if (target.isEmpty())
            continue;
        // In-scope images are interned as Resource, not Page.
        const TAddressKind kind = addresses.InScope(target) ? TAddressKind::Resource : TAddressKind::External;
        page.Images.append({addresses.Intern(target, kind), audit.HasAlt});
    }

    // Only the first kMaxPageForms forms are read.
    for (const TElement *form : found.Forms.mid(0, kMaxPageForms)) {
        const QString action = attribute(form, u"action"_qs).trimmed();
        // An empty action submits to the page itself, so the page's normalized address becomes the
        // target.
        const QString target = action.isEmpty() ? Normalize_Crawl_Url(base) : Resolve_Crawl_Link(base, action);
        TCrawlForm record;
        record.Method = attribute(form, u"method"_qs).trimmed().toLower();
        // The method defaults to "get" when it is absent or blank.
        if (record.Method.isEmpty())
            record.Method = u"get"_qs;
        // A form's action is no page to crawl: it is named, never requested.
        if (!target.isEmpty())
            record.Target = addresses.Intern(target, addresses.InScope(target) ? TAddressKind::Resource
                                                                                : TAddressKind::External);
        page.Forms.append(record);
    }

    // Every heading's level is kept in order. Only h1 texts are kept, each up to ten times
    // kMaxAnchorText characters.
    for (const TElement *heading : found.Headings) {
        const int level = headingLevel(heading);
        page.HeadingLevels.append(quint8(level));
        if (level == 1)
            page.H1s.append(renderedText(heading, kMaxAnchorText * 10));
    }

    for (const TElement *script : found.Scripts) {
        // Reads at most 100 JSON-LD scripts, each cut to 1,000,000 characters.
        if (snapshot.JsonLd.size() >= 100)
            break;
        // Parameters after ';' are dropped: "application/ld+json; charset=utf-8" becomes
        // "application/ld+json".
        const QString type = attribute(script, u"type"_qs).section(u';', 0, 0).trimmed().toLower();
        if (type == u"application/ld+json")
            snapshot.JsonLd.append(GetNodeInnerText(script).left(1000000));
    }

    // The visible text: the body's blocks, or the whole body without any.
    QString visible;
    // Each block is read with only the allowance left, so all block texts together stay within
    // kMaxVisibleText.
    qsizetype total = 0;
    for (const TElement *block : found.Blocks) {
        if (total >= kMaxVisibleText)
            break;
        const QString text = renderedText(block, kMaxVisibleText - total);
        total += text.size();
        snapshot.TextBlocks.append({headingLevel(block) > 0, text});
    }
    // The body's text is always read, because the text print below needs it. The audits receive it
    // as BodyText only when no block was found.
    const QString bodyText = found.Body ? renderedText(found.Body, kMaxVisibleText) : QString();
    if (snapshot.TextBlocks.isEmpty())
        snapshot.BodyText = bodyText;

    // Word count, fingerprint and near-duplicate signature are all taken from the whole body text,
    // not from the blocks.
    const TVisibleTextPrint print = Visible_Text_Print(bodyText);
    page.WordCount = print.Words;
    page.ContentFingerprint = print.Fingerprint;
    page.NearDuplicateSignature = print.Signature;

    input.Robots = fetched.Robots;
    // The audits run last, once the snapshot and the robots rules are in place.
    page.Audits = Run_Page_Audits(input);
    return cuts;
}
