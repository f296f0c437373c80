#include "sheet/wording.h"

namespace quillet {

namespace {

// Words of our own (never a printer's name, which keeps its spelling),
// capitalised when they open the sentence.
QString opening(QString words, SentencePlace place)
{
    if (place == SentencePlace::Start && !words.isEmpty()) {
        words[0] = words.at(0).toUpper();
    }
    return words;
}

} // namespace

QString printerInSentence(const PrinterGeometry& geometry, SentencePlace place)
{
    return geometry.printer.isEmpty() ? opening(QStringLiteral("the printer"), place) : geometry.printer;
}

QString unknownClause(Unknown why, const PrinterGeometry& geometry, SentencePlace place)
{
    const QString printer = printerInSentence(geometry, place);
    switch (why) {
    case Unknown::RawQueue: return printer + QStringLiteral(" is a raw queue");
    case Unknown::NoPrinter: return opening(QStringLiteral("no printer is set up"), place);
    case Unknown::NoDefaultPrinter: return opening(QStringLiteral("there is no default printer"), place);
    case Unknown::NoServer: return opening(QStringLiteral("no print server is running"), place);
    case Unknown::ServerNotAnswering: return opening(QStringLiteral("the print server does not answer"), place);
    case Unknown::NoPaper: return printer + QStringLiteral(" does not say what paper it prints on");
    case Unknown::UnusablePitch:
        return printer
               + QStringLiteral(" is set to print %1 characters and %2 lines per inch, which prints nothing")
                     .arg(QString::number(geometry.cpi), QString::number(geometry.lpi));
    case Unknown::NoRoom:
        return opening(QStringLiteral("the margins of "), place) + printerInSentence(geometry, SentencePlace::Within)
               + QStringLiteral(" leave no room to print");
    case Unknown::OptionsNotAFile: return opening(notAFileClause(geometry.optionsFile), place);
    }
    return {};
}

} // namespace quillet
