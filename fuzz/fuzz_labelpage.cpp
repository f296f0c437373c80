// SPDX-License-Identifier: GPL-3.0-or-later
// Any label job, for labelPage(): any column and line (past the nine
// positions, too), and a disk name, entries and comments of any length and
// any UTF-16 units (lone surrogates included) or UTF-8 bytes (invalid ones
// included). What must hold for every job:
//   - the page has exactly line + 14 lines;
//   - no line reaches past its label's right edge, column + labelWidth
//     characters;
//   - no line holds a character a text printer would act on (C0 and C1
//     controls, DEL) or a surrogate, so nothing outside the BMP;
//   - every line is in Unicode normalization form C, so a letter and its
//     combining accent are one character;
//   - no line holds a character that would print as nothing or an empty box:
//     a format character (general category Cf) or U+2028 or U+2029;
//   - the document sent to the printer has one line feed per line;
//   - what labelPageCuts() reports follows on from a full line: on the name
//     line or an entry line, in the page's order, at most one piece a field,
//     none empty, each starting where the line (and the piece before it)
//     ends, and held to the same rules as the lines;
//   - nothing crashes or trips the address and undefined-behaviour checks.
// A broken rule prints the job and aborts, so libFuzzer keeps the input.

#include "printing/labelpage.h"

#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

constexpr int maxColumn = 80;
constexpr int maxLine = 60;

// A field's bytes as text: pairs of bytes as UTF-16 units, or UTF-8.
QString decode(const std::string& bytes, bool utf16)
{
    if (!utf16) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QString text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text += QChar(static_cast<char16_t>(low | high << 8));
    }
    return text;
}

bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool isInvisible(QChar c)
{
    return c.category() == QChar::Other_Format || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}

QString escaped(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('\\')) {
            result += c;
        } else {
            result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return result;
}

[[noreturn]] void broken(const quillet::LabelJob& job, const QStringList& page, const char* rule, qsizetype at)
{
    std::fprintf(stderr, "label page rule broken: %s (line %lld)\n", rule, static_cast<long long>(at));
    std::fprintf(stderr, "job: column %d, line %d\n  disk name \"%s\"\n", job.column, job.line,
                 escaped(job.diskName).toUtf8().constData());
    for (std::size_t i = 0; i < job.entries.size(); ++i) {
        std::fprintf(stderr, "  entry %zu \"%s\", comment \"%s\"\n", i, escaped(job.entries.at(i)).toUtf8().constData(),
                     escaped(job.comments.at(i)).toUtf8().constData());
    }
    for (qsizetype i = 0; i < page.size(); ++i) {
        std::fprintf(stderr, "  page %3lld (%3lld) \"%s\"\n", static_cast<long long>(i),
                     static_cast<long long>(page.at(i).size()), escaped(page.at(i)).toUtf8().constData());
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    quillet::LabelJob job;
    job.column = input.ConsumeIntegralInRange(0, maxColumn);
    job.line = input.ConsumeIntegralInRange(0, maxLine);
    const bool utf16 = input.ConsumeBool();
    job.diskName = decode(input.ConsumeRandomLengthString(), utf16);
    for (std::size_t i = 0; i < job.entries.size(); ++i) {
        job.entries.at(i) = decode(input.ConsumeRandomLengthString(), utf16);
        job.comments.at(i) = decode(input.ConsumeRandomLengthString(), utf16);
    }

    const QStringList page = quillet::labelPage(job);
    if (page.size() != job.line + 14) {
        broken(job, page, "the page has line + 14 lines", page.size());
    }
    for (qsizetype i = 0; i < page.size(); ++i) {
        const QString& line = page.at(i);
        if (line.size() > job.column + quillet::labelWidth) {
            broken(job, page, "no line past the label's right edge", i);
        }
        if (line != line.normalized(QString::NormalizationForm_C)) {
            broken(job, page, "every line in normalization form C", i);
        }
        for (const QChar c : line) {
            if (isControl(c.unicode())) {
                broken(job, page, "no control character", i);
            }
            if (isInvisible(c)) {
                broken(job, page, "no format character, no line or paragraph separator", i);
            }
            if (c.isSurrogate()) {
                broken(job, page, "nothing outside the Basic Multilingual Plane", i);
            }
        }
    }
    using Field = quillet::FieldCut::Field;
    int lastLine = -1;
    qsizetype lineEnd = 0;
    Field lastField = Field::DiskName;
    for (const quillet::FieldCut& cut : quillet::labelPageCuts(job)) {
        const int nameLine = job.line + 2;
        const int fieldLine = cut.field == Field::DiskName ? nameLine : nameLine + 2 + cut.index;
        if (cut.line != fieldLine || cut.index < 0 || cut.index >= quillet::printLines) {
            broken(job, page, "a cut on its field's line", cut.line);
        }
        const QString& line = page.at(cut.line);
        if (cut.text.isEmpty() || line.size() != job.column + quillet::labelWidth) {
            broken(job, page, "only a full line is cut, and by something", cut.line);
        }
        const bool sameLine = cut.line == lastLine;
        if (cut.line < lastLine || (sameLine && !(lastField == Field::Entry && cut.field == Field::Comment))) {
            broken(job, page, "cuts in the page's order, one a field", cut.line);
        }
        if (cut.column != (sameLine ? lineEnd : line.size())) {
            broken(job, page, "a cut follows on from its line", cut.line);
        }
        for (const QChar c : cut.text) {
            if (isControl(c.unicode()) || isInvisible(c) || c.isSurrogate()) {
                broken(job, page, "a cut holds only what a line may", cut.line);
            }
        }
        lastLine = cut.line;
        lastField = cut.field;
        lineEnd = cut.column + cut.text.size();
    }
    const QByteArray document = quillet::labelDocument(page);
    if (document.count('\n') != page.size()) {
        broken(job, page, "one line feed per line in the document", -1);
    }
    return 0;
}
