#include "SecretMasker.h"

#include "CorePrinters.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

TEST(SecretMaskerMask, ShowsOnlyTheKnownPrefixAndEightBullets)
{
    const std::pair<const char *, const char *> cases[] = {
        {"ghp_a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6q7R8", "ghp_••••••••"},
        {"  xoxb-123456789012-1234567890123-AbCdEfGhIjKl \n", "xoxb-••••••••"},
        {"github_pat_11ABCDEFG0123456789_abcdefghijklmnop", "github_p••••••••"}, // prefix capped at 8
        {"sk-proj-Ab12Cd34Ef56Gh78Ij90Kl12Mn34Op56", "sk-proj-••••••••"},
        {"AKIAIOSFODNN7EXAMPLE", "AKIA••••••••"},
        {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl", "eyJ••••••••"},
        {"q8Zr2+Kx7/Lm4Wv9Tn3Bp6Yd1Hs5Fg0Jc2Ue8Ra7Xo=", "••••••••"},
        {"-----BEGIN EC PRIVATE KEY-----\nMHcCAQEEIBkg\n-----END EC PRIVATE KEY-----", "-----BEGIN EC PRIVATE KEY----- ••••••••"},
        // Not recognised (e.g. the user marked it secret): nothing of it is shown.
        {"hunter2", "••••••••"},
        {"", "••••••••"},
    };
    for (const auto &[text, masked] : cases)
        EXPECT_EQ(SecretMasker::mask(QString::fromUtf8(text)), QString::fromUtf8(masked)) << text;
}

TEST(SecretMaskerMask, NeverRevealsLengthOrTail)
{
    const QString shortKey = QStringLiteral("ghp_") + QString(16, u'a') + QStringLiteral("1");
    const QString longKey = QStringLiteral("ghp_") + QString(200, u'b') + QStringLiteral("9");
    EXPECT_EQ(SecretMasker::mask(shortKey), SecretMasker::mask(longKey));
}

TEST(SecretMaskerIdentify, KindAndPrefix)
{
    const auto token = SecretMasker::identify(u"glpat-x1Y2z3A4b5C6d7E8f9G0");
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(token->kind, "GitLab token");
    EXPECT_EQ(token->visiblePrefix, "glpat-");
    EXPECT_TRUE(token->header.isEmpty());
    // Shapes that look like keys but are not secrets.
    for (const char16_t *text :
         {u"3f9c2a7b1e8d4c6f0a5b9e2d7c1f8a3b6e4d0c9f", u"123e4567-e89b-12d3-a456-426614174000", u"ghp_tooshort1", u"AIzaTooShort",
          u"sk-learn-tutorial-notes", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaA1", u"ghp_a1B2c3D4e5F6g7H8 i9J0k1L2m3N4o5P6"})
        EXPECT_FALSE(SecretMasker::identify(text).has_value()) << QStringView(text).toString().toStdString();
}

} // namespace
