/*
 * Runs a dialog that asks for the default printer's page geometry, lets the user enter how far
 * right and down the print should move, and stores the margins that follow. The geometry is asked
 * for once the dialog is shown and kept in current_, from which the texts, the visible controls
 * and the margins are derived. The preview and Save compute the margins by the same call, so what
 * is shown is what is sent. Save and Reset share one write path, and a busy flag keeps the dialog
 * open and its controls disabled during calls to the print server.
 */
#include "composer/lineup.h"

#include "platform/messagestyle.h"
#include "platform/platform.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

namespace {

const QString title = QStringLiteral("Line Up the Printer");

constexpr double moveLimitMm = 50.0; // either way; a sheet fed that far off is not lined up from here
constexpr double moveStepMm = 0.5;

// By default a label guesses whether its text is rich text; fixed to plain, a name with markup
// characters in it shows as it is. The & of a shortcut still works on a label that has a buddy.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The box keeps its value within -50.00 to 50.00: an arrow press takes 0.00 to 0.50, while a typed
// 0.25 is kept, having no more than two decimals.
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

// Both references are kept, so info and boxes must outlive the dialog.
LineUp::LineUp(PrinterInfo& info, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent)
    , info_(info)
    , boxes_(boxes)
{
    setObjectName(QStringLiteral("LineUp"));
    setWindowTitle(title);

    printerText_ = plainLabel(QString(), this);
    printerText_->setObjectName(QStringLiteral("printerText"));
    printerText_->setAccessibleName(QStringLiteral("Printer"));
    printerText_->setWordWrap(true);
    printerText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = printerText_->font();
    bold.setBold(true);
    printerText_->setFont(bold);

    guideText_ = plainLabel(QString(), this);
    guideText_->setObjectName(QStringLiteral("guideText"));
    guideText_->setAccessibleName(QStringLiteral("What to do"));
    guideText_->setWordWrap(true);

    // How far to move the print, each distance beside the same in inches.
    moveArea_ = new QWidget(this);
    // One parent holds the distances and the preview, so refresh() hides them and setBusy()
    // disables them in one call.
    moveArea_->setObjectName(QStringLiteral("moveArea"));
    rightBox_ = moveBox(QStringLiteral("Right"), moveArea_);
    rightBox_->setObjectName(QStringLiteral("rightBox"));
    downBox_ = moveBox(QStringLiteral("Down"), moveArea_);
    downBox_->setObjectName(QStringLiteral("downBox"));
    auto* rightLabel = plainLabel(QStringLiteral("&Right:"), moveArea_);
    rightLabel->setBuddy(rightBox_);
    auto* downLabel = plainLabel(QStringLiteral("&Down:"), moveArea_);
    downLabel->setBuddy(downBox_);
    rightInches_ = plainLabel(moveInInches(0.0), moveArea_);
    rightInches_->setObjectName(QStringLiteral("rightInches"));
    downInches_ = plainLabel(moveInInches(0.0), moveArea_);
    downInches_->setObjectName(QStringLiteral("downInches"));
    const QString hint = QStringLiteral("(less than 0 moves it %1)");
    auto* rightHint = plainLabel(hint.arg(QStringLiteral("left")), moveArea_);
    auto* downHint = plainLabel(hint.arg(QStringLiteral("up")), moveArea_);
    rightHint->setForegroundRole(QPalette::PlaceholderText);
    downHint->setForegroundRole(QPalette::PlaceholderText);
    resultText_ = plainLabel(QString(), moveArea_);
    resultText_->setObjectName(QStringLiteral("resultText"));
    resultText_->setAccessibleName(QStringLiteral("New margins"));
    resultText_->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(rightLabel, 0, 0);
    grid->addWidget(rightBox_, 0, 1);
    grid->addWidget(rightInches_, 0, 2);
    grid->addWidget(rightHint, 0, 3);
    grid->addWidget(downLabel, 1, 0);
    grid->addWidget(downBox_, 1, 1);
    grid->addWidget(downInches_, 1, 2);
    grid->addWidget(downHint, 1, 3);
    // The empty fifth column takes the spare width, which keeps the other four together on the
    // left.
    grid->setColumnStretch(4, 1);
    // Reserves room for the text of -50 mm, so the hints beside it hold still while shorter
    // distances come and go.
    grid->setColumnMinimumWidth(2, rightInches_->fontMetrics().horizontalAdvance(moveInInches(-moveLimitMm)));
    auto* moveLayout = new QVBoxLayout(moveArea_);
    moveLayout->setContentsMargins(0, 0, 0, 0);
    moveLayout->addWidget(plainLabel(QStringLiteral("Move the print by:"), moveArea_));
    moveLayout->addLayout(grid);
    moveLayout->addSpacing(4);
    moveLayout->addWidget(resultText_);

    // The shortcut is E because R already leads to the Right box.
    resetButton_ = new QPushButton(QStringLiteral("R&eset"), this);
    resetButton_->setObjectName(QStringLiteral("resetButton"));
    resetButton_->setToolTip(QStringLiteral("Back to the printer's own margins"));
    saveButton_ = new QPushButton(QStringLiteral("&Save"), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetButton_);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerText_);
    layout->addSpacing(2);
    layout->addWidget(guideText_);
    layout->addSpacing(6);
    layout->addWidget(moveArea_);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // The signal's value is dropped: showMove() reads both boxes itself, as the margins depend on
    // the two together.
    connect(rightBox_, &QDoubleSpinBox::valueChanged, this, &LineUp::showMove);
    connect(downBox_, &QDoubleSpinBox::valueChanged, this, &LineUp::showMove);
    connect(saveButton_, &QPushButton::clicked, this, &LineUp::save);
    connect(resetButton_, &QPushButton::clicked, this, &LineUp::reset);
    connect(cancelButton_, &QPushButton::clicked, this, &LineUp::reject);

    printerText_->setText(QStringLiteral("Asking the print server…"));
    // Stays in force until refresh() has its answer, so nothing can be saved from an empty
    // current_.
    setBusy(true);
    // Has to precede fitHeight(), which measures a window not yet visible at its minimum width.
    setMinimumWidth(600);
    fitHeight();
}

void LineUp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Asked once the window is up, not before: the print server may take a
    // few seconds to answer, and the user sees what is being waited for.
    if (!asked_) {
        // Show events come again when the window is restored or reopened; the flag keeps those
        // from asking a second time.
        asked_ = true;
        QMetaObject::invokeMethod(this, &LineUp::refresh, Qt::QueuedConnection);
    }
}

void LineUp::refresh()
{
    setBusy(true);
    current_ = info_.defaultGeometry();
    setBusy(false);

    printerText_->setText(printerLine(current_));
    guideText_->setText(lineUpGuide(current_));
    // Nothing to save for a printer that cannot be lined up; Reset stays
    // only where the user's own margins are what leaves no room.
    const bool canLineUp = !current_.unknown;
    moveArea_->setVisible(canLineUp);
    saveButton_->setVisible(canLineUp);
    // With NoRoom the user sees Reset and Close; with another reason, Close alone.
    resetButton_->setVisible(canLineUp || current_.unknown == Unknown::NoRoom);
    cancelButton_->setText(canLineUp ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    // With Save hidden, Enter has to fall to Close.
    cancelButton_->setDefault(!canLineUp);
    // The boxes have not changed, so no signal would bring the preview in line with the new
    // current_.
    showMove();
    fitHeight();
}

void LineUp::showMove()
{
    rightInches_->setText(moveInInches(rightBox_->value()));
    downInches_->setText(moveInInches(downBox_->value()));
    resultText_->setText(newMarginsSentence(current_, lineUpMargins(current_, rightBox_->value(), downBox_->value())));
}

void LineUp::fitHeight()
{
    // The wrapped lines take the height they need at the window's width, no
    // more: a window that lost the distances to move by shrinks. The layout
    // first takes in the controls just shown or hidden.
    layout()->activate();
    // The first call, from the constructor, measures at 600; later ones keep whatever width the
    // user has given the window.
    const int width = isVisible() ? this->width() : minimumWidth();
    resize(width, heightForWidth(width));
}

// A plain flag, not a count: the first setBusy(false) ends the busy state, so busy stretches must
// follow one another and not nest.
void LineUp::setBusy(bool now)
{
    busy_ = now;
    moveArea_->setEnabled(!now);
    saveButton_->setEnabled(!now);
    resetButton_->setEnabled(!now);
    cancelButton_->setEnabled(!now);
}

// Esc and the window's own close button arrive here too, so disabling Cancel would not be enough.
void LineUp::reject()
{
    // Closing while the print server is asked would leave its answer nowhere.
    if (!busy_) {
        QDialog::reject();
    }
}

void LineUp::save()
{
    const PageMargins margins = lineUpMargins(current_, rightBox_->value(), downBox_->value());
    // An empty refusal means the margins can be used. Otherwise the dialog stays open with the
    // distances as entered, as it does when the write fails.
    if (const QString refusal = lineUpRefusal(current_, margins); !refusal.isEmpty()) {
        boxes_.show(refusal, title, StyleMessage);
        return;
    }
    if (changeOffsets(margins)) {
        accept();
    }
}

void LineUp::reset()
{
    if (!changeOffsets(std::nullopt)) {
        return;
    }
    {
        // Without the blockers each setValue() could run showMove() against the geometry from
        // before the reset; refresh() updates the preview once the new one is in.
        const QSignalBlocker blockRight(rightBox_);
        const QSignalBlocker blockDown(downBox_);
        rightBox_->setValue(0.0);
        downBox_->setValue(0.0);
    }
    // The margins now in force are not known here, so they are asked for again, and the dialog
    // stays open to show them.
    refresh();
}

// No margins means a reset: all three offsets are then passed empty. True is returned only for the
// status Saved; any other outcome is shown to the user here, so callers need no message of their
// own.
bool LineUp::changeOffsets(std::optional<PageMargins> margins)
{
    // Save and Reset both end here. The print server writes while the
    // window's events go on, so the window is busy: no second press, no close.
    setBusy(true);
    const OptionsOutcome outcome =
        margins ? info_.setPageOffsets(current_.printer, margins->left, margins->top, margins->right)
                : info_.setPageOffsets(current_.printer, std::nullopt, std::nullopt, std::nullopt);
    // Comes before the outcome is looked at, so the controls work again after a failure as well.
    setBusy(false);
    if (outcome.status != OptionsOutcome::Status::Saved) {
        boxes_.show(offsetsMessage(outcome), title, StyleMessage);
        return false;
    }
    // Listeners hear of the change while the dialog is still open, before save() closes it or
    // reset() asks again.
    emit offsetsChanged();
    return true;
}

} // namespace quillet
