#include "Clip.h"
#include "QtPrinters.h"
#include "ClipFilter.h"
#include "SecretMasker.h"

#include <QDir>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

Clip textClip(ClipGroup group, const QString &text)
{
    Clip clip;
    clip.group = group;
    clip.setText(text);
    clip.textLength = text.size();
    return clip;
}

TEST(ClipDisplayTitle, FirstApplicableSourceWins)
{
    Clip secret = textClip(ClipGroup::secret, QStringLiteral("ghp_abcdefghijklmnopqrstuvwxyz0123456789"));
    secret.note = QStringLiteral("deploy key");
    EXPECT_EQ(secret.displayTitle(false, true), SecretMasker::mask(*secret.text()));
    EXPECT_FALSE(secret.displayTitle(false, true).contains(QStringLiteral("0123456789")));
    EXPECT_EQ(secret.displayTitle(true, true), QStringLiteral("deploy key"));

    Clip clip = textClip(ClipGroup::text, QStringLiteral("\n  first   line \nsecond"));
    clip.smartTitle = QStringLiteral("Smart");
    struct Case {
        std::optional<QString> note;
        bool useSmartTitle;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("My note"), true, QStringLiteral("My note")},
        {QString(), true, QStringLiteral("Smart")},
        {std::nullopt, true, QStringLiteral("Smart")},
        {std::nullopt, false, QStringLiteral("first line")},
    };
    for (const Case &c : cases) {
        clip.note = c.note;
        EXPECT_EQ(clip.displayTitle(false, c.useSmartTitle), c.expected) << c.expected.toStdString();
    }
}

TEST(ClipDisplayStrings, PreviewAndSubtitleByGroup)
{
    struct Case {
        ClipGroup group;
        std::optional<QString> text;
        std::optional<QString> detail;
        QString preview;
        QString subtitle;
    };
    const QString home = QDir::homePath();
    const Case cases[] = {
        {ClipGroup::text,
         QStringLiteral("  \n\t hello \t  world \r\nmore"),
         {},
         QStringLiteral("hello world"),
         QStringLiteral("26 characters")},
        {ClipGroup::text, QStringLiteral("x"), {}, QStringLiteral("x"), QStringLiteral("1 character")},
        {ClipGroup::link,
         QStringLiteral(" https://www.example.com/a?b=c \n"),
         {},
         QStringLiteral("https://www.example.com/a?b=c"),
         QStringLiteral("www.example.com")},
        {ClipGroup::code, QStringLiteral("int main() {}"), QStringLiteral("C++"), QStringLiteral("int main() {}"),
         QStringLiteral("C++")},
        {ClipGroup::code, QStringLiteral("x = 1"), {}, QStringLiteral("x = 1"), QStringLiteral("5 characters")},
        {ClipGroup::color, QStringLiteral("rgb(255, 0, 0)"), {}, QStringLiteral("rgb(255, 0, 0)"), QStringLiteral("#FF0000")},
        {ClipGroup::file,
         home + QStringLiteral("/Documents/report.pdf"),
         {},
         QStringLiteral("report.pdf"),
         QStringLiteral("~/Documents")},
        {ClipGroup::file, QStringLiteral("/opt/a.txt\n/opt/b.txt\n"), {}, QStringLiteral("2 files"), QStringLiteral("/opt")},
        {ClipGroup::file,
         QStringLiteral("/usr/share/applications/Foo.app/"),
         {},
         QStringLiteral("Foo.app"),
         QStringLiteral("/usr/share/applications")},
    };
    for (const Case &c : cases) {
        Clip clip;
        clip.group = c.group;
        clip.setText(c.text);
        clip.textLength = c.text ? c.text->size() : 0;
        clip.detail = c.detail;
        EXPECT_EQ(clip.preview(), c.preview) << c.text.value_or(QString()).toStdString();
        EXPECT_EQ(clip.subtitle(), c.subtitle) << c.text.value_or(QString()).toStdString();
    }

    Clip image;
    image.group = ClipGroup::image;
    image.imageSize = QSize(1920, 1080);
    image.byteSize = 1'500'000;
    EXPECT_EQ(image.preview(), QStringLiteral("Image 1920 \u00D7 1080"));
    EXPECT_EQ(image.subtitle(), QStringLiteral("1920 \u00D7 1080 \u00B7 1.5 MB"));
}

TEST(ClipDisplayStrings, PreviewIsCutAt200WithoutSplittingASurrogatePair)
{
    const QString emoji = QStringLiteral("\U0001F600");
    EXPECT_EQ(clipPreview(ClipGroup::text, QString(300, u'a'), {}).size(), 200);
    const QString preview = clipPreview(ClipGroup::text, QString(199, u'a') + emoji + emoji, {});
    EXPECT_EQ(preview, QString(199, u'a'));
    // A truncated text still reports the length of the whole text.
    EXPECT_EQ(clipSubtitle(ClipGroup::text, QStringLiteral("abc"), 5000, {}, {}, 0), QStringLiteral("5000 characters"));
}

TEST(ClipSource, HostKeyAndDisplayName)
{
    struct Case {
        std::optional<QString> url;
        std::optional<QString> bundleID;
        std::optional<QString> name;
        std::optional<QString> host;
        std::optional<QString> key;
        QString displayName;
    };
    const Case cases[] = {
        {QStringLiteral("https://www.github.com/x"), QStringLiteral("firefox"), QStringLiteral("Firefox"),
         QStringLiteral("github.com"), QStringLiteral("web:github.com"), QStringLiteral("github.com")},
        {QStringLiteral("https://WWW.Example.org"),
         {},
         {},
         QStringLiteral("example.org"),
         QStringLiteral("web:example.org"),
         QStringLiteral("example.org")},
        {QStringLiteral("not a url"),
         QStringLiteral("org.gnome.gedit"),
         QStringLiteral("Text Editor"),
         {},
         QStringLiteral("org.gnome.gedit"),
         QStringLiteral("Text Editor")},
        {QStringLiteral("file:///tmp/x"), QString(), QString(), {}, {}, QStringLiteral("Unknown")},
        {{}, {}, {}, {}, {}, QStringLiteral("Unknown")},
    };
    for (const Case &c : cases) {
        Clip clip;
        clip.setSourceURL(c.url);
        clip.setSourceBundleID(c.bundleID);
        clip.setSourceName(c.name);
        EXPECT_EQ(clip.sourceHost(), c.host) << c.url.value_or(QString()).toStdString();
        EXPECT_EQ(clip.sourceKey(), c.key) << c.url.value_or(QString()).toStdString();
        EXPECT_EQ(clip.sourceDisplayName(), c.displayName);
    }
}

TEST(ClipValues, CopiesChangeApartAndCompareByValue)
{
    // Clips of one source share its values, so changing a copy's source or note must leave the
    // original as it was; equal values compare equal however they are held.
    Clip original;
    original.origin = SharedClipOrigin({QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), std::nullopt});
    original.note = QStringLiteral("first");
    Clip copy = original;
    EXPECT_EQ(copy, original);
    copy.setSourceName(QStringLiteral("Other"));
    copy.note = QStringLiteral("second");
    EXPECT_EQ(original.sourceName(), QStringLiteral("Editor"));
    EXPECT_EQ(original.note, QStringLiteral("first"));
    EXPECT_EQ(copy.sourceBundleID(), QStringLiteral("org.example.Editor"));
    EXPECT_NE(copy, original);

    Clip rebuilt;
    rebuilt.setSourceBundleID(QStringLiteral("org.example.Editor"));
    rebuilt.setSourceName(QStringLiteral("Editor"));
    rebuilt.note = QStringLiteral("first");
    EXPECT_EQ(rebuilt, original);
    // An empty value is not an absent one.
    rebuilt.note = QString();
    Clip none = rebuilt;
    none.note.reset();
    EXPECT_TRUE(rebuilt.note.has_value());
    EXPECT_NE(none, rebuilt);
    none.setSourceURL(QString());
    EXPECT_TRUE(none.sourceURL().has_value());
    EXPECT_FALSE(rebuilt.sourceURL().has_value());
}

TEST(ClipSource, AppBundlePathOnlyForOneApplicationPath)
{
    const QString home = QDir::homePath();
    struct Case {
        ClipGroup group;
        QString text;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {ClipGroup::file, QStringLiteral("/opt/Tool.app"), QStringLiteral("/opt/Tool.app")},
        {ClipGroup::file, QStringLiteral("~/Apps/Tool.app/"), home + QStringLiteral("/Apps/Tool.app/")},
        {ClipGroup::file, QStringLiteral("/usr/share/applications/org.gnome.gedit.desktop"),
         QStringLiteral("/usr/share/applications/org.gnome.gedit.desktop")},
        {ClipGroup::file, QStringLiteral("/opt/A.app\n/opt/B.app"), std::nullopt},
        {ClipGroup::file, QStringLiteral("/opt/notes.txt"), std::nullopt},
        {ClipGroup::text, QStringLiteral("/opt/Tool.app"), std::nullopt},
    };
    for (const Case &c : cases) {
        Clip clip;
        clip.group = c.group;
        clip.setText(c.text);
        EXPECT_EQ(clip.appBundlePath(), c.expected) << c.text.toStdString();
    }
}

TEST(ClipFilterTitle, EveryKind)
{
    const QTimeZone zone("Europe/Berlin");
    const double now = 1'717'200'000; // 2024-06-01 02:00 in Berlin
    const AppNameLookup lookup = [](const QString &id) -> std::optional<QString> {
        if (id == u"org.gnome.gedit")
            return QStringLiteral("Text Editor.app");
        return std::nullopt;
    };
    struct Case {
        ClipFilter filter;
        QString expected;
    };
    const Case cases[] = {
        {ClipFilter::all(), QStringLiteral("All History")},
        {ClipFilter::pinned(), QStringLiteral("Pinned")},
        {ClipFilter::ofGroup(ClipGroup::email), QStringLiteral("Email")},
        {ClipFilter::ofTag(ColorTag::red), QStringLiteral("Red tag")},
        {ClipFilter::ofDay(now - 3600), QStringLiteral("Today")},
        {ClipFilter::ofDay(now - 86'400), QStringLiteral("Yesterday")},
        {ClipFilter::app(QStringLiteral("web:example.com")), QStringLiteral("example.com")},
        {ClipFilter::app(QStringLiteral("org.gnome.gedit")), QStringLiteral("Text Editor")},
        {ClipFilter::app(QStringLiteral("unknown.app.id")), QStringLiteral("unknown.app.id")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(title(c.filter, now, zone, lookup), c.expected);
}

TEST(ClipFilterIdentity, EqualityAndHashIgnoreUnusedPayload)
{
    ClipFilter a = ClipFilter::pinned();
    ClipFilter b = ClipFilter::pinned();
    b.bundleID = QStringLiteral("leftover");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(ClipFilter::app(QStringLiteral("x")), ClipFilter::app(QStringLiteral("y")));
    EXPECT_NE(ClipFilter::ofGroup(ClipGroup::link), ClipFilter::ofGroup(ClipGroup::code));
    EXPECT_NE(ClipFilter::all(), ClipFilter::pinned());
    EXPECT_EQ(std::hash<ClipFilter>{}(ClipFilter::ofDay(5)), std::hash<ClipFilter>{}(ClipFilter::ofDay(5)));
}

} // namespace
} // namespace corvane::test
