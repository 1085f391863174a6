/*
 * Checks the text functions behind the archive's queries: wildcard matching, the quoting of plain
 * text for it, and the German sort order. The matching runs from a table of cases, each turned
 * into a test of its own with a readable name. The order is tested first through direct comparison
 * on chosen words, then by holding the sort keys against that comparison for a large set of pairs.
 * The functions are called directly; no database is opened.
 */
#include "archive/sqlitefunctions.h"

#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

using namespace sonavi;

// The texts are UTF-8 and are decoded with fromUtf8 in both the name and the test.
struct LikeCase {
    const char* value;
    const char* pattern;
    bool matches;
};

class LikePatterns : public ::testing::TestWithParam<LikeCase> {};

// "b" Like "[!a-c]" -> b_Like_Set_Not_a_To_c_End; letters lose their accents.
std::string likeCaseName(const ::testing::TestParamInfo<LikeCase>& info)
{
    auto part = [](const char* text) {
        std::string name;
        // Adds an underscore only where none stands yet, so neighbouring signs do not give double
        // ones.
        auto separate = [&name] {
            if (!name.empty() && name.back() != '_')
                name += '_';
        };
        // Decomposition splits "ä" into "a" and a combining mark. The mark matches no branch below
        // and drops out, so "*ärz*" becomes Star_arz_Star. "ß" does not decompose and therefore
        // has a word of its own.
        for (const QChar ch : QString::fromUtf8(text).normalized(QString::NormalizationForm_D)) {
            const char16_t c = ch.unicode();
            const char* word = c == '*' ? "Star" : c == '?' ? "Any" : c == '#' ? "Digit" : c == '[' ? "Set"
                             : c == ']' ? "End" : c == '!' ? "Not" : c == '-' ? "To" : c == u'ß' ? "ss" : nullptr;
            // The range test must come first, because isalnum is undefined for values beyond an
            // unsigned char.
            if (c < 128 && std::isalnum(int(c))) {
                name += char(c);
            } else if (c == ' ') {
                separate();
            } else if (word) {
                separate();
                name += word;
                name += '_';
            }
        }
        // A word leaves an underscore behind it, which is one too many at the end of the text.
        while (!name.empty() && name.back() == '_')
            name.pop_back();
        // Without this an empty value or pattern would leave a gap in the name; "" Like "*"
        // becomes Empty_Like_Star.
        return name.empty() ? std::string("Empty") : name;
    };
    return part(info.param.value) + "_Like_" + part(info.param.pattern);
}

TEST_P(LikePatterns, MatchAsTheEngineDoes)
{
    const LikeCase& c = GetParam();
    // The pattern has to cover the whole value: "Abba" Like "ab" is false although it starts that
    // way.
    EXPECT_EQ(likeMatch(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.matches)
        << c.value << " Like " << c.pattern;
}

// "*" also stands for no character at all, while "?" and "#" need exactly one: "ac" fails against
// "a?c". Each letter of the pattern uses up one of the value, so "*x*x*" needs two x and "aXb" has
// just one.
INSTANTIATE_TEST_SUITE_P(
    Archive, LikePatterns,
    ::testing::Values(LikeCase {"Abba", "abba", true}, LikeCase {"Abba", "ab", false},
                      LikeCase {"Abba - Waterloo", "*water*", true}, LikeCase {"abc", "a?c", true},
                      LikeCase {"ac", "a?c", false}, LikeCase {"a1c", "a#c", true}, LikeCase {"abc", "a#c", false},
                      LikeCase {"b", "[a-c]", true}, LikeCase {"d", "[a-c]", false}, LikeCase {"d", "[!a-c]", true},
                      LikeCase {"b", "[!a-c]", false}, LikeCase {"x", "[xyz]", true},
                      // letter case never counts, umlauts included; the umlaut itself does
                      LikeCase {"ÄRZTE", "*ärz*", true}, LikeCase {"Arzte", "ärzte", false},
                      LikeCase {"Straße", "STRASSE", false}, LikeCase {"ÖSTERREICH", "österreich", true},
                      // a "[" without "]" stands for itself
                      LikeCase {"a[b", "a[b", true},
                      // characters in a list of their own stand for themselves
                      LikeCase {"a*b", "a[*]b", true}, LikeCase {"axb", "a[*]b", false},
                      LikeCase {"#1", "[#]1", true}, LikeCase {"21", "[#]1", false},
                      LikeCase {"", "*", true}, LikeCase {"", "?", false}, LikeCase {"x", "", false},
                      LikeCase {"aXbXc", "*x*x*", true}, LikeCase {"aXb", "*x*x*", false}),
    likeCaseName);

TEST(LikeLiteral, MatchesOnlyTheTextItself)
{
    // The two lists go in pairs by index. From the second pair on, the other text is one the
    // unquoted value would match as a pattern: "a*b" matches "axb", "[Intro]" the single letter
    // "I", "#1 Hit" matches "11 Hit". A likeLiteral that changed nothing would fail there.
    const QStringList values {QStringLiteral("Rock 'n' Roll"), QStringLiteral("a*b"), QStringLiteral("[Intro]"),
                              QStringLiteral("#1 Hit"), QStringLiteral("Wer?")};
    const QStringList others {QStringLiteral("Rock xnx Roll"), QStringLiteral("axb"), QStringLiteral("I"),
                              QStringLiteral("11 Hit"), QStringLiteral("Wer!")};
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_TRUE(likeMatch(values[i], likeLiteral(values[i]))) << values[i].toStdString();
        EXPECT_FALSE(likeMatch(others[i], likeLiteral(values[i]))) << others[i].toStdString();
    }
}

TEST(GermanOrder, SortsUmlautsWithTheirBaseLettersAndIgnoresCase)
{
    QStringList words {QStringLiteral("Zappa"),  QStringLiteral("Über"),   QStringLiteral("Österreich"),
                       QStringLiteral("abba"),   QStringLiteral("Ärzte"),  QStringLiteral("Oasis"),
                       QStringLiteral("Udo"),    QStringLiteral("Arzt"),   QStringLiteral("Müller"),
                       QStringLiteral("Muller"), QStringLiteral("Mueller"), QStringLiteral("Straße"),
                       QStringLiteral("Strasse"), QStringLiteral("Stuhl"), QStringLiteral("ABBA 2")};
    // No two words differ in case alone, so none compare equal and the unstable std::sort can give
    // only one result.
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) { return germanCompare(a, b) < 0; });
    // An accent counts only when the base letters are the same: "Über" precedes "Udo" because b
    // comes before d, yet "Muller" precedes "Müller". "ü" is not read as "ue", or "Müller" would
    // stand next to "Mueller". "ß" sorts as "ss" and comes after it on a tie.
    const QStringList expected {QStringLiteral("abba"),       QStringLiteral("ABBA 2"),  QStringLiteral("Arzt"),
                                QStringLiteral("Ärzte"),      QStringLiteral("Mueller"), QStringLiteral("Muller"),
                                QStringLiteral("Müller"),     QStringLiteral("Oasis"),   QStringLiteral("Österreich"),
                                QStringLiteral("Strasse"),    QStringLiteral("Straße"),  QStringLiteral("Stuhl"),
                                QStringLiteral("Über"),       QStringLiteral("Udo"),     QStringLiteral("Zappa")};
    EXPECT_EQ(words, expected);
}

TEST(GermanOrder, EqualOnlyWhenLettersDifferInCaseAlone)
{
    EXPECT_EQ(germanCompare(QStringLiteral("ÄRZTE"), QStringLiteral("ärzte")), 0);
    EXPECT_NE(germanCompare(QStringLiteral("Arzte"), QStringLiteral("Ärzte")), 0);
    EXPECT_NE(germanCompare(QStringLiteral("Strasse"), QStringLiteral("Straße")), 0);
    EXPECT_LT(germanCompare(QStringLiteral(""), QStringLiteral("a")), 0);
    // broken UTF-8 compares without harm
    EXPECT_NE(germanCompare(std::string_view("\xC3", 1), std::string_view("a")), 0);
}

// The archive's sort keys compare bytewise exactly as the German order compares the texts: random words
// over letters that differ in case, accents, expansions (ß, æ) and script, with their shared starts.
TEST(GermanOrder, SortKeysCompareAsTheTextsDo)
{
    // QStringLiteral takes its length from the literal, so the closing zero character is part of
    // the text. It shows that neither keys nor comparison treat a zero as the end differently.
    const QString letters = QStringLiteral("aAäÄáeEéoOöøÖœuUüÜßsStTþæÆłı0 -Я字\u0000");
    const QList<QString> fixed {QString(), QStringLiteral("a"), QStringLiteral("Strasse"), QStringLiteral("Straße"),
                                QStringLiteral("STRASSE"), QStringLiteral("Muller"), QStringLiteral("Müller"),
                                QStringLiteral("Mueller"), QStringLiteral("ab"), QStringLiteral("äb"),
                                QStringLiteral("Ab"), QStringLiteral("ab\u0000")};
    // A fixed seed gives the same words on each run, so a failure can be repeated.
    QRandomGenerator random(1234);
    QList<QString> words = fixed;
    for (int i = 0; i < 400; ++i) {
        // Starting from a fixed word and adding 0 to 4 letters makes many words share their
        // beginning, where the later levels of the order decide. With 0 letters the word is a
        // duplicate, so equal pairs are tested as well.
        QString word = fixed[random.bounded(int(fixed.size()))];
        for (int n = random.bounded(5); n > 0; --n)
            word += letters[random.bounded(int(letters.size()))];
        words << word;
    }
    QList<QByteArray> keys;
    for (const QString& word : words)
        keys << germanSortKey(word);
    // Only the sign of a comparison has a meaning; the two functions may return different amounts,
    // and 7 and 1 both become 1.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Runs over both orders of a pair and each word against itself, 412 * 412 = 169,744
        // comparisons, so a result that does not turn round with its arguments is noticed too.
        for (qsizetype j = 0; j < words.size(); ++j) {
            const QString& a = words[i];
            const QString& b = words[j];
            const int byKey = sign(keys[i].compare(keys[j]));
            // ASSERT stops at the first mismatch; one wrong key could otherwise report hundreds of
            // pairs.
            ASSERT_EQ(byKey, sign(germanCompare(a, b))) << a.toStdString() << " | " << b.toStdString();
        }
    }
}
