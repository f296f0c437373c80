#include "composer/lineup.h"

#include "platform/messagestyle.h"
#include "platform/platform.h"
#include "sheet/alignmentpage.h"
#include "sheet/labels.h"
#include "sheet/sheetlayout.h"
#include "text/text.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace quillet {

namespace {

const QString title = QStringLiteral("Line Up the Printer");

constexpr double moveLimitMm = 50.0; // either way; a sheet fed that far off is not lined up from here
constexpr double moveStepMm = 0.5;

QString printerName(const PrinterGeometry& geometry)
{
    return geometry.printer.isEmpty() ? QStringLiteral("The printer") : geometry.printer;
}

// Why the printer cannot be lined up, and what to do instead; empty when it can.
QString cannotLineUp(const PrinterGeometry& geometry)
{
    if (!geometry.unknown) {
        return {};
    }
    const QString again = QStringLiteral(", then open Line Up the Printer again.");
    switch (*geometry.unknown) {
    case Unknown::RawQueue:
        return printerName(geometry)
               + QStringLiteral(" is a raw queue: the printer's own firmware places the text, so it cannot be lined "
                                "up here. Move the print with the printer's own settings.");
    case Unknown::NoPrinter:
        return QStringLiteral("No printer is set up, so there is none to line up. Set one up") + again;
    case Unknown::NoDefaultPrinter:
        return QStringLiteral("There is no default printer to line up. Make one the default (lpoptions -d NAME)")
               + again;
    case Unknown::NoServer:
        return QStringLiteral("No print server is running, so there is no printer to line up. Start the print service "
                              "(CUPS)")
               + again;
    case Unknown::ServerNotAnswering:
        return QStringLiteral("The print server does not answer, so the printer cannot be lined up now. Check that "
                              "the print service (CUPS) is running")
               + again;
    case Unknown::NoPaper:
        return printerName(geometry)
               + QStringLiteral(" does not say what paper it prints on, so where the page lands cannot be told.");
    case Unknown::UnusablePitch:
        return printerName(geometry)
               + QStringLiteral(" is set to print %1 characters and %2 lines per inch, which prints nothing. Remove "
                                "its cpi and lpi options (lpoptions -p %3 -r cpi -r lpi)")
                     .arg(QString::number(geometry.cpi), QString::number(geometry.lpi), geometry.printer)
               + again;
    case Unknown::NoRoom:
        return QStringLiteral("The margins of ") + geometry.printer
               + QStringLiteral(" leave no room to print. Reset puts back the printer's own margins.");
    }
    return {};
}

QString inches(double millimetres) { return QStringLiteral("= %1 in").arg(millimetres / 25.4, 0, 'f', 2); }

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QDoubleSpinBox* moveBox(const QString& name, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setAccessibleName(name);
    box->setRange(-moveLimitMm, moveLimitMm);
    box->setSingleStep(moveStepMm);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" mm"));
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

PageMargins lineUpMargins(const PrinterGeometry& geometry, double rightMm, double downMm)
{
    // The page moves as a whole: what the left margin gains the right one
    // gives up, so the width of a line (the printer's cells a line) stays.
    return {static_cast<int>(std::lround(geometry.margins.left() + rightMm * pointsPerMillimetre)),
            static_cast<int>(std::lround(geometry.margins.top() + downMm * pointsPerMillimetre)),
            static_cast<int>(std::lround(geometry.margins.right() - rightMm * pointsPerMillimetre))};
}

QString lineUpRefusal(const PrinterGeometry& geometry, PageMargins margins)
{
    const QString cannot = QStringLiteral("The print cannot be moved that far: ");
    const QString toDo = QStringLiteral("Check the distance on the alignment page and try a smaller move.");
    if (margins.left < 0) {
        return cannot + QStringLiteral("the left margin would be %1 pt, left of the paper's edge.").arg(margins.left)
               + crlf + toDo;
    }
    if (margins.right < 0) {
        return cannot + QStringLiteral("the right margin would be %1 pt, right of the paper's edge.").arg(margins.right)
               + crlf + toDo;
    }
    if (margins.top < 0) {
        return cannot + QStringLiteral("the top margin would be %1 pt, above the paper's edge.").arg(margins.top) + crlf
               + toDo;
    }
    PrinterGeometry moved = geometry;
    moved.margins.setLeft(margins.left);
    moved.margins.setTop(margins.top);
    moved.margins.setRight(margins.right);
    const Label last = Label::all().back();
    const SheetFit fit = layOutOnSheet(alignmentPage(), moved, last).fit;
    if (fit.verdict == Fit::CannotTell) {
        return cannot + QStringLiteral("those margins leave no room to print.") + crlf + toDo;
    }
    if (fit.overflow != Overflow::OffThePaper) {
        return {};
    }
    const QString label = QStringLiteral("the ") + last.questionName() + QStringLiteral(" label's");
    switch (fit.offPaper) {
    case OffPaper::Wrapped:
    case OffPaper::Cut: {
        // Only page-left and page-top are set here; the right margin is the
        // user's to lower, and then the print moves right as far.
        const int right = static_cast<int>(std::floor(geometry.margins.right() - fit.by));
        const QString lowerRight =
            right < 0 ? toDo
                      : QStringLiteral("To move the print right, first lower the printer's right margin (lpoptions "
                                       "-p %1 -o page-right=%2), or try a smaller move.")
                            .arg(geometry.printer)
                            .arg(right);
        return cannot + label
               + QStringLiteral(" lines would run %1 past the printer's right margin.")
                     .arg(inchesAndMillimetres(fit.by))
               + crlf + lowerRight;
    }
    case OffPaper::NextPage:
        return cannot + label
               + QStringLiteral(" last line would fall %1 below the printer's bottom margin, onto a second page.")
                     .arg(inchesAndMillimetres(fit.by))
               + crlf + toDo;
    case OffPaper::No:
    case OffPaper::BeyondEdge: break;
    }
    return cannot + label
           + QStringLiteral(" text would reach %1 beyond the edge of the paper.").arg(inchesAndMillimetres(fit.by))
           + crlf + toDo;
}

QString offsetsMessage(const OptionsOutcome& outcome)
{
    const QString notChanged = QStringLiteral("Where the printer puts the page was not changed: ");
    const QString said =
        outcome.reason.isEmpty() ? QString() : crlf + QStringLiteral("The print system said: ") + outcome.reason;
    switch (outcome.status) {
    case OptionsOutcome::Status::Saved: return {};
    case OptionsOutcome::Status::NoServer:
        return notChanged + QStringLiteral("the print server does not answer.") + crlf
               + QStringLiteral("Check that the print service (CUPS) is running, then save again.") + said;
    case OptionsOutcome::Status::PrinterGone:
        return notChanged + QStringLiteral("the printer ") + outcome.printer + QStringLiteral(" is no longer set up.")
               + crlf + QStringLiteral("Close this window and open Line Up the Printer again for the default printer.");
    case OptionsOutcome::Status::NotWritable:
        return notChanged + QStringLiteral("your printer options could not be saved.") + crlf + outcome.reason + crlf
               + QStringLiteral("They are as they were. Make the file writable, then save again.");
    case OptionsOutcome::Status::Refused: return notChanged + outcome.reason;
    }
    return {};
}

LineUp::LineUp(PrinterInfo& printerInfo, MessageBoxes& messageBoxes, QWidget* parent)
    : QDialog(parent)
    , info(printerInfo)
    , boxes(messageBoxes)
{
    setObjectName(QStringLiteral("LineUp"));
    setWindowTitle(title);

    printerText = plainLabel(QString(), this);
    printerText->setObjectName(QStringLiteral("lblLineUpPrinter"));
    printerText->setAccessibleName(QStringLiteral("Printer"));
    printerText->setWordWrap(true);
    printerText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = printerText->font();
    bold.setBold(true);
    printerText->setFont(bold);

    guideText = plainLabel(QString(), this);
    guideText->setObjectName(QStringLiteral("lblLineUpGuide"));
    guideText->setAccessibleName(QStringLiteral("What to do"));
    guideText->setWordWrap(true);

    // How far to move the print, each distance beside the same in inches.
    moveArea = new QWidget(this);
    rightBox = moveBox(QStringLiteral("Right"), moveArea);
    rightBox->setObjectName(QStringLiteral("spnLineUpRight"));
    downBox = moveBox(QStringLiteral("Down"), moveArea);
    downBox->setObjectName(QStringLiteral("spnLineUpDown"));
    auto* rightLabel = plainLabel(QStringLiteral("&Right:"), moveArea);
    rightLabel->setBuddy(rightBox);
    auto* downLabel = plainLabel(QStringLiteral("&Down:"), moveArea);
    downLabel->setBuddy(downBox);
    rightInches = plainLabel(inches(0.0), moveArea);
    rightInches->setObjectName(QStringLiteral("lblLineUpRightInches"));
    downInches = plainLabel(inches(0.0), moveArea);
    downInches->setObjectName(QStringLiteral("lblLineUpDownInches"));
    const QString hint = QStringLiteral("(less than 0 moves it %1)");
    auto* rightHint = plainLabel(hint.arg(QStringLiteral("left")), moveArea);
    auto* downHint = plainLabel(hint.arg(QStringLiteral("up")), moveArea);
    rightHint->setForegroundRole(QPalette::PlaceholderText);
    downHint->setForegroundRole(QPalette::PlaceholderText);
    resultText = plainLabel(QString(), moveArea);
    resultText->setObjectName(QStringLiteral("lblLineUpResult"));
    resultText->setAccessibleName(QStringLiteral("New margins"));
    resultText->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(rightLabel, 0, 0);
    grid->addWidget(rightBox, 0, 1);
    grid->addWidget(rightInches, 0, 2);
    grid->addWidget(rightHint, 0, 3);
    grid->addWidget(downLabel, 1, 0);
    grid->addWidget(downBox, 1, 1);
    grid->addWidget(downInches, 1, 2);
    grid->addWidget(downHint, 1, 3);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(2, rightInches->fontMetrics().horizontalAdvance(QStringLiteral("= -1.97 in")));
    auto* moveLayout = new QVBoxLayout(moveArea);
    moveLayout->setContentsMargins(0, 0, 0, 0);
    moveLayout->addWidget(plainLabel(QStringLiteral("Move the print by:"), moveArea));
    moveLayout->addLayout(grid);
    moveLayout->addSpacing(4);
    moveLayout->addWidget(resultText);

    resetButton = new QPushButton(QStringLiteral("R&eset"), this);
    resetButton->setObjectName(QStringLiteral("cmdLineUpReset"));
    resetButton->setToolTip(QStringLiteral("Back to the printer's own margins"));
    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("cmdLineUpSave"));
    saveButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cmdLineUpCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerText);
    layout->addSpacing(2);
    layout->addWidget(guideText);
    layout->addSpacing(6);
    layout->addWidget(moveArea);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    connect(rightBox, &QDoubleSpinBox::valueChanged, this, &LineUp::showMove);
    connect(downBox, &QDoubleSpinBox::valueChanged, this, &LineUp::showMove);
    connect(saveButton, &QPushButton::clicked, this, &LineUp::save);
    connect(resetButton, &QPushButton::clicked, this, &LineUp::reset);
    connect(cancelButton, &QPushButton::clicked, this, &LineUp::reject);

    printerText->setText(QStringLiteral("Asking the print server…"));
    setBusy(true);
    setMinimumWidth(600);
    fitHeight();
}

void LineUp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Asked once the window is up, not before: the print server may take a
    // few seconds to answer, and the user sees what is being waited for.
    if (!asked) {
        asked = true;
        QMetaObject::invokeMethod(this, &LineUp::refresh, Qt::QueuedConnection);
    }
}

void LineUp::refresh()
{
    setBusy(true);
    current = info.defaultGeometry();
    setBusy(false);

    printerText->setText(printerLine(current));
    const QString why = cannotLineUp(current);
    const bool canLineUp = why.isEmpty();
    guideText->setText(canLineUp ? QStringLiteral("Print the alignment page (Sheet ▸ Print Alignment Page) and hold it "
                                                  "over a sheet of labels against the light. Measure how far each + "
                                                  "sits from the corner of its label, and move the print by that much.")
                                 : why);
    // Nothing to save for a printer that cannot be lined up; Reset stays
    // only where the user's own margins are what leaves no room.
    moveArea->setVisible(canLineUp);
    saveButton->setVisible(canLineUp);
    resetButton->setVisible(canLineUp || current.unknown == Unknown::NoRoom);
    cancelButton->setText(canLineUp ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    cancelButton->setDefault(!canLineUp);
    showMove();
    fitHeight();
}

void LineUp::showMove()
{
    rightInches->setText(inches(rightBox->value()));
    downInches->setText(inches(downBox->value()));
    const PageMargins margins = lineUpMargins(current, rightBox->value(), downBox->value());
    const auto points = [](double value) { return QString::number(std::round(value * 10.0) / 10.0); };
    resultText->setText(
        QStringLiteral("Save sets the margins to left %1 pt, top %2 pt, right %3 pt (from %4 pt, %5 pt, "
                       "%6 pt now), in whole points as the printer reads them.")
            .arg(margins.left)
            .arg(margins.top)
            .arg(margins.right)
            .arg(points(current.margins.left()), points(current.margins.top()), points(current.margins.right())));
}

void LineUp::fitHeight()
{
    // The wrapped lines take the height they need at the window's width, no
    // more: a window that lost the distances to move by shrinks. The layout
    // first takes in the controls just shown or hidden.
    layout()->activate();
    const int width = isVisible() ? this->width() : minimumWidth();
    resize(width, heightForWidth(width));
}

void LineUp::setBusy(bool now)
{
    busy = now;
    moveArea->setEnabled(!now);
    saveButton->setEnabled(!now);
    resetButton->setEnabled(!now);
    cancelButton->setEnabled(!now);
}

void LineUp::reject()
{
    // Closing while the print server is asked would leave its answer nowhere.
    if (!busy) {
        QDialog::reject();
    }
}

void LineUp::save()
{
    const PageMargins margins = lineUpMargins(current, rightBox->value(), downBox->value());
    if (const QString refusal = lineUpRefusal(current, margins); !refusal.isEmpty()) {
        boxes.show(refusal, title, StyleMessage);
        return;
    }
    setBusy(true);
    const OptionsOutcome outcome = info.setPageOffsets(current.printer, margins.left, margins.top, margins.right);
    setBusy(false);
    if (outcome.status != OptionsOutcome::Status::Saved) {
        boxes.show(offsetsMessage(outcome), title, StyleMessage);
        return;
    }
    emit offsetsChanged();
    accept();
}

void LineUp::reset()
{
    setBusy(true);
    const OptionsOutcome outcome = info.setPageOffsets(current.printer, std::nullopt, std::nullopt, std::nullopt);
    setBusy(false);
    if (outcome.status != OptionsOutcome::Status::Saved) {
        boxes.show(offsetsMessage(outcome), title, StyleMessage);
        return;
    }
    emit offsetsChanged();
    {
        const QSignalBlocker blockRight(rightBox);
        const QSignalBlocker blockDown(downBox);
        rightBox->setValue(0.0);
        downBox->setValue(0.0);
    }
    refresh();
}

} // namespace quillet
