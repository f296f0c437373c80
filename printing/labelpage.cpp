#include "labelpage.h"

#include <cmath>

namespace quillet {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

QString spaces(qsizetype count) { return QString(std::max<qsizetype>(count, 0), QLatin1Char(' ')); }

// No line reaches past its label's right edge, so nothing lands on the
// neighbouring label.
QString cutAtEdge(QString line, int column)
{
    line.truncate(column + labelWidth);
    return line;
}

} // namespace

int roundHalfToEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) {
        rounded = lower + 1.0;
    }
    return static_cast<int>(rounded);
}

QString printable(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the BMP, one cell
            result += QLatin1Char('?');
        } else if (c.isSurrogate() || isControl(c.unicode())) {
            result += QLatin1Char('?');
        } else {
            result += c;
        }
    }
    return result;
}

QStringList labelPage(const LabelJob& job)
{
    QStringList page;
    page.reserve(job.line + 14);
    for (int i = 0; i < job.line + 2; ++i) {
        page += QStringLiteral(" ");
    }

    const QString name = printable(job.diskName);
    const double centred = (labelWidth - static_cast<double>(name.size())) / 2.0 + job.column;
    page += cutAtEdge(spaces(roundHalfToEven(centred)) + name, job.column);
    page += QString();

    for (int i = 0; i < printLines; ++i) {
        const QString entry = printable(job.entries.at(static_cast<std::size_t>(i)));
        const QString comment = printable(job.comments.at(static_cast<std::size_t>(i)));
        // A long entry is followed directly by its comment.
        page += cutAtEdge(spaces(job.column) + entry + spaces(entryField - entry.size()) + comment, job.column);
    }
    return page;
}

QByteArray labelDocument(const QStringList& page)
{
    QByteArray document;
    for (const QString& line : page) {
        document += line.toUtf8();
        document += '\n';
    }
    return document;
}

} // namespace quillet
