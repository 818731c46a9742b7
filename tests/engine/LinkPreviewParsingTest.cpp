#include "Clip.h"
#include "PreviewParsing.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace LinkPreviewParsing;

const ServiceHosts hosts;

TEST(PreviewUrl, OnlyStrictLowerCaseWebLinksWithoutCredentialsAreFetched)
{
    EXPECT_EQ(previewURL(u"https://example.com/a?b=1", hosts), QUrl(QStringLiteral("https://example.com/a?b=1")));
    EXPECT_EQ(previewURL(u"http://example.com", hosts), QUrl(QStringLiteral("http://example.com")));
    EXPECT_EQ(previewURL(u"https://apps.apple.com/us/app/notes/id1234567890", hosts),
              QUrl(QStringLiteral("https://apps.apple.com/app/id1234567890")));
    const char16_t *refused[] = {u"mailto:someone@example.com",
                                 u"ftp://example.com/file",
                                 u"HTTP://EXAMPLE.COM",
                                 u"Https://example.com",
                                 u"httpx://example.com",
                                 u"https://a.com and more",
                                 u"https://",
                                 u"just words",
                                 u"https://user:secret@example.com/",
                                 u"https://example.com/reset?token=abc",
                                 u"https://example.com/login?Magic=1",
                                 u"https://s3.example.com/f?X-Amz-Signature=ff",
                                 u"https://example.com/a?api_key=1",
                                 u"https://example.com/a?otp=123456"};
    for (const char16_t *text : refused)
        EXPECT_EQ(previewURL(text, hosts), std::nullopt) << QString::fromUtf16(text).toStdString();
}

TEST(PreviewUrl, KeyIsTheTrimmedText)
{
    Clip clip;
    clip.group = ClipGroup::link;
    clip.setText(QStringLiteral(" https://example.com/x\n"));
    EXPECT_EQ(previewKey(clip), QStringLiteral("https://example.com/x"));
    clip.setText(std::nullopt);
    EXPECT_EQ(previewKey(clip), QString());
}

// QUrl stores "%2D" and the like as the unreserved characters they stand for (the same URL).
TEST(OEmbedUrl, VideoSitesMatchOnDomainBoundariesAndEncodeThePage)
{
    const auto first = oEmbedURL(QUrl(QStringLiteral("https://m.YouTube.com/watch?v=a-b_c.d~e&t=1")), hosts);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->toString(QUrl::FullyEncoded),
              QStringLiteral(
                  "https://www.youtube.com/oembed?format=json&url=https%3A%2F%2Fm.youtube.com%2Fwatch%3Fv%3Da-b_c.d~e%26t%3D1"));
    EXPECT_TRUE(oEmbedURL(QUrl(QStringLiteral("https://youtu.be/xyz")), hosts));
    const auto second = oEmbedURL(QUrl(QStringLiteral("https://vimeo.com/12345")), hosts);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->toString(QUrl::FullyEncoded),
              QStringLiteral("https://vimeo.com/api/oembed.json?url=https%3A%2F%2Fvimeo.com%2F12345"));
    // A host that merely ends in the same letters is someone else's.
    EXPECT_EQ(oEmbedURL(QUrl(QStringLiteral("https://notyoutube.com/watch?v=1")), hosts), std::nullopt);
    EXPECT_EQ(oEmbedURL(QUrl(QStringLiteral("https://evilvimeo.com/1")), hosts), std::nullopt);
    EXPECT_EQ(oEmbedURL(QUrl(QStringLiteral("https://example.com/")), hosts), std::nullopt);
}

TEST(OEmbedUrl, VideoLinksAreWatchPagesShortLinksAndSecondSitePages)
{
    EXPECT_TRUE(isVideoLink(u"https://www.YouTube.com/watch?v=1", hosts));
    EXPECT_TRUE(isVideoLink(u"https://youtu.be/abc", hosts));
    EXPECT_TRUE(isVideoLink(u"https://vimeo.com/123", hosts));
    EXPECT_FALSE(isVideoLink(u"https://www.youtube.com/channel/x", hosts));
    EXPECT_FALSE(isVideoLink(u"https://example.com/", hosts));
}

TEST(AppStoreLookupParse, SellerArtworkAndShapeRules)
{
    auto info = parseAppStoreLookup(
        R"({"results":[{"trackName":"Notes","sellerName":"Acme","artworkUrl512":"https://a/512.png","artworkUrl100":"https://a/100.png"}]})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, QStringLiteral("Notes"));
    EXPECT_EQ(info->siteName, QStringLiteral("App Store · Acme"));
    EXPECT_EQ(info->artwork, QUrl(QStringLiteral("https://a/512.png")));

    info = parseAppStoreLookup(R"({"results":[{"sellerName":"","artistName":"B","artworkUrl100":"https://a/100.png"}]})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, std::nullopt);
    EXPECT_EQ(info->siteName, QStringLiteral("App Store · "));
    EXPECT_EQ(info->artwork, QUrl(QStringLiteral("https://a/100.png")));

    info = parseAppStoreLookup(R"({"results":[{"artistName":7,"artworkUrl512":5,"artworkUrl100":"https://a/100.png"}]})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->siteName, QStringLiteral("App Store"));
    EXPECT_EQ(info->artwork, std::nullopt); // a present, non-string 512 entry is not replaced

    EXPECT_EQ(parseAppStoreLookup(R"({"results":[]})"), std::nullopt);
    EXPECT_EQ(parseAppStoreLookup(R"({"results":[1]})"), std::nullopt);
    EXPECT_EQ(parseAppStoreLookup(R"([{"results":[{}]}])"), std::nullopt);
    EXPECT_EQ(parseAppStoreLookup("not json"), std::nullopt);
}

TEST(OEmbedParse, FieldsAndPageHostFallback)
{
    const QUrl page(QStringLiteral("https://vimeo.com/1"));
    auto info = parseOEmbed(R"({"thumbnail_url":"https://i.vimeocdn.com/t.jpg"})", page);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, std::nullopt);
    EXPECT_EQ(info->siteName, QStringLiteral("vimeo.com"));
    EXPECT_EQ(info->thumbnail, QUrl(QStringLiteral("https://i.vimeocdn.com/t.jpg")));
    info = parseOEmbed(R"({"title":"Clip","provider_name":"Vimeo","thumbnail_url":3})", page);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, QStringLiteral("Clip"));
    EXPECT_EQ(info->siteName, QStringLiteral("Vimeo"));
    EXPECT_EQ(info->thumbnail, std::nullopt);
    EXPECT_EQ(parseOEmbed("[]", page), std::nullopt);
}

TEST(HtmlMeta, BothAttributeOrdersQuotesAndEntities)
{
    EXPECT_EQ(metaContent(QStringLiteral("og:title"), QStringLiteral(R"(<META Property="og:title" content="Don't miss">)")),
              QStringLiteral("Don't miss"));
    EXPECT_EQ(metaContent(QStringLiteral("og:title"), QStringLiteral(R"(<meta content='Say "hi"' name='og:title'>)")),
              QStringLiteral("Say \"hi\""));
    EXPECT_EQ(metaContent(QStringLiteral("og:title"), QStringLiteral(R"(<meta property="og:title" content=" A &amp;lt; B ">)")),
              QStringLiteral(" A < B ")); // untrimmed; "&amp;" first, as intended
    EXPECT_EQ(metaContent(QStringLiteral("og:title"), QStringLiteral(R"(<meta property="og:title" content="">)")), std::nullopt);
    EXPECT_EQ(metaContent(QStringLiteral("og:image"), QStringLiteral(R"(<meta property="og:title" content="x">)")), std::nullopt);
}

TEST(HtmlMeta, TitleElementIsOneTo300CharactersTrimmedAndDecoded)
{
    EXPECT_EQ(firstTagText(QStringLiteral("title"), QStringLiteral("<TITLE lang=en>\n  Tom &amp; Jerry &#39;s </title>")),
              QStringLiteral("Tom & Jerry 's"));
    const QString longest(300, u'a');
    EXPECT_EQ(firstTagText(QStringLiteral("title"), QStringLiteral("<title>%1</title>").arg(longest)), longest);
    EXPECT_EQ(firstTagText(QStringLiteral("title"), QStringLiteral("<title>%1a</title>").arg(longest)), std::nullopt);
    EXPECT_EQ(firstTagText(QStringLiteral("title"), QStringLiteral("<title><b>x</b></title>")), std::nullopt);
    EXPECT_EQ(nonBlank(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(decodeHTMLEntities(QStringLiteral("&quot;&#x27;&gt;&nbsp;")), QStringLiteral("\"'>&nbsp;"));
}

TEST(HtmlDecode, CutInsideACharacterStaysUtf8AndDeclaredCharsetsAreHonoured)
{
    QByteArray body = "<title>Caf\xC3\xA9</title>" + QByteArray(10, ' ');
    body += "\xE2\x82"; // the first two bytes of "€", cut off by the size cap
    EXPECT_TRUE(decodeHtmlBody(body, "text/html").contains(QStringLiteral("Café")));

    const QByteArray latin = "<title>Caf\xE9</title>";
    EXPECT_TRUE(decodeHtmlBody(latin, "text/html; charset=ISO-8859-1").contains(QStringLiteral("Café")));
    EXPECT_TRUE(decodeHtmlBody("<meta charset=\"windows-1252\"><title>\x80</title>", "text/html").contains(QStringLiteral("€")));
    // Not UTF-8 and nothing declared: Latin-1.
    EXPECT_TRUE(decodeHtmlBody(latin, "text/html").contains(QStringLiteral("Café")));
}

TEST(ImageUrls, OnlyWebAddressesWithoutUserInfo)
{
    EXPECT_TRUE(isFetchableImageURL(QUrl(QStringLiteral("https://cdn.example.com/a.png"))));
    EXPECT_FALSE(isFetchableImageURL(QUrl(QStringLiteral("file:///dev/zero"))));
    EXPECT_FALSE(isFetchableImageURL(QUrl(QStringLiteral("qrc:/icons/a.png"))));
    EXPECT_FALSE(isFetchableImageURL(QUrl(QStringLiteral("data:image/png;base64,AAAA"))));
    EXPECT_FALSE(isFetchableImageURL(QUrl(QStringLiteral("https://u:p@example.com/a.png"))));
}

} // namespace
} // namespace corvane::test
