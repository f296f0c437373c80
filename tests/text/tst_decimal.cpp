// SPDX-License-Identifier: GPL-3.0-or-later
// A decimal number as a person types it: "." and "," are both a decimal
// sign in every language, and whatever could be read as digit groups is
// refused, not guessed. Every row is read under German and under American
// English, whose decimal and group signs are each other's: the answer must
// not depend on which.

#include "tests/support/warnings.h"
#include "text/decimal.h"

#include <QTest>

using namespace quillet;

// Runs readDecimal() over one table of spellings, once for each locale, and compares the status
// and, for numbers, the value. The data function fills the table before the test function of the
// same name fetches a row from it by column name. This declaration lets the status travel through
// that table as a column type, and it has to stand outside any namespace.
Q_DECLARE_METATYPE(DecimalReading::Status)

class DecimalTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }
    void readsAsAPersonMeansIt_data();
    void readsAsAPersonMeansIt();
};

void DecimalTest::readsAsAPersonMeansIt_data()
{
    // Rows are streamed in the order of these columns, and the names and types must match the
    // QFETCH lines of the test.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<DecimalReading::Status>("status");
    QTest::addColumn<double>("value");
    using Status = DecimalReading::Status;
    struct Row {
        const char* rule;
        // UTF-16, so that signs such as U+2212 and U+202F reach the reader as single characters.
        const char16_t* text;
        Status status;
        // Counts only for rows with status Number; the others hold 0.0 as a filler.
        double value;
    };
    const Row rows[] = {
        {"a point is a decimal sign", u"1.5", Status::Number, 1.5},
        {"so is a comma", u"1,5", Status::Number, 1.5},
        {"a whole number", u"80", Status::Number, 80.0},
        {"blanks around and a minus", u" -2 ", Status::Number, -2.0},
        {"the minus sign of typesetting", u"\u22123,25", Status::Number, -3.25},
        {"a plus", u"+0.5", Status::Number, 0.5},
        {"no whole part", u",5", Status::Number, 0.5},
        {"nothing after the sign", u"2.", Status::Number, 2.0},
        {"three decimals after a 0 are no group", u"0.125", Status::Number, 0.125},
        {"four decimals are no group", u"1,2345", Status::Number, 1.2345},
        {"two decimals are no group", u"12.50", Status::Number, 12.5},
        {"a thousand or one: refused", u"1.000", Status::DigitGroups, 0.0},
        {"twelve and a half or twelve thousand five hundred: refused", u"12,500", Status::DigitGroups, 0.0},
        {"two signs: refused", u"1.000,5", Status::DigitGroups, 0.0},
        {"two signs the other way: refused", u"1,000.5", Status::DigitGroups, 0.0},
        {"a blank between digits: refused", u"1 000", Status::DigitGroups, 0.0},
        {"a narrow no-break space between digits: refused", u"1\u202F000", Status::DigitGroups, 0.0},
        {"an apostrophe between digits: refused", u"1'000", Status::DigitGroups, 0.0},
        {"nothing", u"", Status::Empty, 0.0},
        {"only blanks", u"   ", Status::Empty, 0.0},
        {"a word", u"abc", Status::NotANumber, 0.0},
        {"a sign alone", u"-", Status::NotANumber, 0.0},
        {"a decimal sign alone", u".", Status::NotANumber, 0.0},
        {"an exponent is not typed by people", u"1e3", Status::NotANumber, 0.0},
        {"a second minus", u"--1", Status::NotANumber, 0.0},
        {"a unit is the caller's", u"3 mm", Status::NotANumber, 0.0},
    };
    // In German "," is the decimal sign and "." groups digits; in American English it is the other
    // way round. A reader that followed the locale would give "1,5" two answers and fail one of
    // its rows.
    for (const QLocale& locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        for (const Row& row : rows) {
            // The locale's name keeps the tags apart, as in "de_DE: a plus" and "en_US: a plus",
            // so a failure tells which language it came from.
            QTest::addRow("%s: %s", qPrintable(locale.name()), row.rule)
                << locale << QString::fromUtf16(row.text) << row.status << row.value;
        }
    }
}

void DecimalTest::readsAsAPersonMeansIt()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(DecimalReading::Status, status);
    QFETCH(double, value);
    const DecimalReading reading = readDecimal(text, locale);
    // A failed comparison leaves the function, so the value is looked at only once the status is
    // right.
    QCOMPARE(reading.status, status);
    if (status == DecimalReading::Status::Number) {
        // QCOMPARE allows doubles a tiny relative difference.
        QCOMPARE(reading.value, value);
    }
}

QTEST_GUILESS_MAIN(DecimalTest)
#include "tst_decimal.moc"
