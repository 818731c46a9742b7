#include "ContentDetector.h"

#include "CorePrinters.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

struct DetectorCase {
    const char *name;
    const char *text;
    ClipGroup group;
    const char *detail = nullptr;
};

void PrintTo(const DetectorCase &c, std::ostream *os) { *os << c.name; }

const DetectorCase corpus[] = {
    // Empty and plain prose.
    {"empty", "", ClipGroup::text},
    {"whitespace", "  \n\t ", ClipGroup::text},
    {"prose", "Meet me at the station at half past five, bring the tickets.", ClipGroup::text},
    {"proseWithUrl", "The release notes are at https://example.org/notes for anyone curious.", ClipGroup::text},
    {"proseSelectFrom", "Select the photos from last summer and send them over.", ClipGroup::text},
    {"proseMakeSure", "make sure the oven is off", ClipGroup::text},
    {"proseFunction", "The function of the committee is advisory.", ClipGroup::text},
    {"namedColourStaysText", "red", ClipGroup::text},
    {"commitHash", "3f9c2a7b1e8d4c6f0a5b9e2d7c1f8a3b6e4d0c9f", ClipGroup::text},
    {"shortHash", "3f9c2a7", ClipGroup::text},
    {"uuid", "123e4567-e89b-12d3-a456-426614174000", ClipGroup::text},
    {"camelIdentifier", "ContentDetector", ClipGroup::text},
    {"filePath", "/home/ada/projects/corvane/build/tests/core/core_tests", ClipGroup::text},
    {"version", "1.2.3", ClipGroup::text},
    {"hashtagProse", "#launch day with the whole team", ClipGroup::text},
    {"colourInProse", "#fff is white", ClipGroup::text},
    {"postalAddress", "221B Baker Street, London NW1 6XE", ClipGroup::text},
    {"time", "10:30", ClipGroup::text},
    {"markdownLink", "[docs](https://example.org/docs)", ClipGroup::text},
    {"ipv6Loopback", "::1", ClipGroup::text},
    {"emoji", "\xF0\x9F\x8E\x89 Party at 8!", ClipGroup::text},

    // Secrets, with the token kind as detail.
    {"pem",
     "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQAAAAAAAAABAAAAMwAAAAtz\n-----END OPENSSH "
     "PRIVATE KEY-----",
     ClipGroup::secret, "Private key"},
    {"pemRsa", "-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIBAAKCAQEA7\n-----END RSA PRIVATE KEY-----", ClipGroup::secret,
     "Private key"},
    {"jwt", "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U",
     ClipGroup::secret, "JWT"},
    {"githubPat", "github_pat_11ABCDEFG0123456789_abcdefghijklmnopqrstuvwxyzABCDEF", ClipGroup::secret, "GitHub token"},
    {"ghp", "ghp_a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6q7R8", ClipGroup::secret, "GitHub token"},
    {"gho", "gho_16C7e42F292c6912E7710c838347Ae178B4a", ClipGroup::secret, "GitHub token"},
    {"ghs", "ghs_16C7e42F292c6912E7710c838347Ae178B4a", ClipGroup::secret, "GitHub token"},
    {"ghu", "ghu_16C7e42F292c6912E7710c838347Ae178B4a", ClipGroup::secret, "GitHub token"},
    {"ghr", "ghr_16C7e42F292c6912E7710c838347Ae178B4a", ClipGroup::secret, "GitHub token"},
    {"gitlab", "glpat-x1Y2z3A4b5C6d7E8f9G0", ClipGroup::secret, "GitLab token"},
    {"slackBot", "xoxb-123456789012-1234567890123-AbCdEfGhIjKlMnOpQrStUvWx", ClipGroup::secret, "Slack token"},
    {"slackUser", "xoxp-123456789012-1234567890123-1234567890123-abcdef0123456789", ClipGroup::secret, "Slack token"},
    {"anthropic", "sk-ant-api03-Zx9Yw8Vu7Ts6Rq5Po4Nm3Lk2Jh1Gf0Ed-AbCdEfGhIj", ClipGroup::secret, "Anthropic key"},
    {"openaiProject", "sk-proj-Ab12Cd34Ef56Gh78Ij90Kl12Mn34Op56", ClipGroup::secret, "OpenAI key"},
    {"openai", "sk-Ab12Cd34Ef56Gh78Ij90Kl12Mn34Op56Qr78St90Uv12Wx34", ClipGroup::secret, "OpenAI key"},
    {"stripeLive", "sk_live_51HxYzAbCdEfGh1234567890", ClipGroup::secret, "Stripe key"},
    {"stripeTest", "sk_test_51HxYzAbCdEfGh1234567890", ClipGroup::secret, "Stripe key"},
    {"stripeRestricted", "rk_live_51HxYzAbCdEfGh1234567890", ClipGroup::secret, "Stripe key"},
    {"aws", "AKIAIOSFODNN7EXAMPLE", ClipGroup::secret, "AWS access key"},
    {"awsSession", "ASIAY34FZKBOKMUTVV7A", ClipGroup::secret, "AWS access key"},
    {"google", "AIzaSyD-9tSrke72PouQMnMX-a7eZSW0jkFMBWY", ClipGroup::secret, "Google API key"},
    {"npm", "npm_a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6q7R8", ClipGroup::secret, "npm token"},
    {"pypi", "pypi-AgEIcHlwaS5vcmcCJDU1YjU2YTc4LTk0", ClipGroup::secret, "PyPI token"},
    {"sendgrid", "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", ClipGroup::secret, "SendGrid key"},
    {"genericToken", "q8Zr2+Kx7/Lm4Wv9Tn3Bp6Yd1Hs5Fg0Jc2Ue8Ra7Xo=", ClipGroup::secret, "Token"},
    {"hyphenatedWordIsNoKey", "sk-learn-tutorial-notes", ClipGroup::text},
    {"shortAwsLookalike", "AKIA1234", ClipGroup::text},

    // Colours: "#" is required, so a bare hex number stays a number.
    {"hexShort", "#123", ClipGroup::color, "HEX"},
    {"hexLong", "  #FF8800 ", ClipGroup::color, "HEX"},
    {"rgb", "rgb(255, 128, 0)", ClipGroup::color, "RGB"},
    {"hsl", "hsl(210deg 50% 40%)", ClipGroup::color, "HSL"},
    {"badHexStaysText", "#12345", ClipGroup::text},

    // E-mail and links.
    {"email", "ada.lovelace+notes@example.co.uk", ClipGroup::email},
    {"mailto", "mailto:ada@example.org", ClipGroup::email},
    {"twoEmails", "ada@example.org bob@example.org", ClipGroup::text},
    {"https", "https://www.example.org/path?q=1#top", ClipGroup::link},
    {"ftp", "ftp://files.example.org/pub/readme.txt", ClipGroup::link},
    {"www", "www.example.org/docs", ClipGroup::link},
    {"schemeWithoutHost", "https://", ClipGroup::text},
    {"localhostWithPort", "http://localhost:8080/api/v1", ClipGroup::link},
    {"hostWithoutScheme", "localhost:8080", ClipGroup::text},

    // Phone numbers in three national formats; dates and addresses are not phones.
    {"phoneUs", "(415) 555-0132", ClipGroup::phone},
    {"phoneUk", "+44 20 7946 0958", ClipGroup::phone},
    {"phoneDe", "030 12345678", ClipGroup::phone},
    {"phoneUsDots", "415.555.0132", ClipGroup::phone},
    {"localPhone", "555-0132", ClipGroup::phone},
    {"isoDate", "2024-03-05", ClipGroup::text},
    {"dottedDate", "05.03.2024", ClipGroup::text},
    {"ipAddress", "192.168.178.21", ClipGroup::text},

    // Numbers, including amounts with currency.
    {"plainNumber", "123456", ClipGroup::number},
    {"negativeDecimal", "-42.5", ClipGroup::number},
    {"grouped", "1,234,567.89", ClipGroup::number},
    {"swissGrouped", "1'234'567", ClipGroup::number},
    {"exponent", "6.022e23", ClipGroup::number},
    {"percent", "12.5%", ClipGroup::number},
    {"pi", "3.14159265", ClipGroup::number},
    {"dollars", "$1,299.00", ClipGroup::number},
    {"euros", "12,50 €", ClipGroup::number},
    {"pounds", "£45", ClipGroup::number},
    {"badGrouping", "1,2345", ClipGroup::text},
    {"zipCode", "90210", ClipGroup::number},

    // Code, with the language where a clear marker shows it.
    {"json", "{\"name\": \"Ada\", \"tags\": [1, 2, 3]}", ClipGroup::code, "JSON"},
    {"jsonArray", "[{\"id\": 1}, {\"id\": 2}]", ClipGroup::code, "JSON"},
    {"shebang", "#!/bin/sh\nset -e\necho done", ClipGroup::code, "Shell"},
    {"shellCommand", "git log --oneline | head -5", ClipGroup::code, "Shell"},
    {"sudoCommand", "sudo apt-get install -y ninja-build", ClipGroup::code, "Shell"},
    {"cInclude", "#include <stdio.h>\nint main(void) { return 0; }", ClipGroup::code, "C/C++"},
    {"python", "def greet(name):\n    return f\"Hello {name}\"", ClipGroup::code, "Python"},
    {"pythonImport", "import numpy as np", ClipGroup::code, "Python"},
    {"swift", "func greet(_ name: String) -> String {\n    return \"Hello \\(name)\"\n}", ClipGroup::code, "Swift"},
    {"swiftLet", "if let user = session.user {\n    print(user.name)\n}", ClipGroup::code, "Swift"},
    {"javaScript", "const total = items.reduce((sum, item) => sum + item.price, 0);", ClipGroup::code, "JavaScript"},
    {"javaScriptImport", "import { useState } from 'react';\nconst [a, setA] = useState(0);", ClipGroup::code, "JavaScript"},
    {"html", "<div class=\"card\"><p>Hello</p></div>", ClipGroup::code, "HTML"},
    {"sql", "SELECT id, name FROM users WHERE active = 1 ORDER BY name;", ClipGroup::code, "SQL"},
    {"sqlLower", "select * from clips", ClipGroup::code, "SQL"},
    {"genericCode", "for (int i = 0; i < n; ++i) {\n    total += values[i];\n}", ClipGroup::code},
    {"css", ".card {\n  color: #333;\n  margin: 0;\n}", ClipGroup::code},
    {"cppOneLiner", "std::vector<int> values;", ClipGroup::code},
    {"rust", "fn main() {\n    let v = std::env::args();\n}", ClipGroup::code},
};

class ContentDetectorCorpus : public testing::TestWithParam<DetectorCase>
{ };

TEST_P(ContentDetectorCorpus, Classifies)
{
    const DetectorCase &c = GetParam();
    const Detection expected{c.group, c.detail ? std::optional(QString::fromUtf8(c.detail)) : std::nullopt};
    EXPECT_EQ(ContentDetector::detect(QString::fromUtf8(c.text)), expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ContentDetectorCorpus, testing::ValuesIn(corpus),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
