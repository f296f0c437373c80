// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/lineup.h"

#include "platform/messagestyle.h"
#include "platform/platform.h"
#include "sheet/alignmentpage.h"
#include "sheet/distance.h"
#include "views/formcontrols.h"
#include "views/measuredlabel.h"
#include "views/readout.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

// The chooser of the label measured. A screen reader hears its name, as its
// caption gives it, and the label chosen as its value: Qt's own combo box
// gives the label chosen as its name on Linux, leaving the caption to the
// buddy's relation, which not every screen reader follows.
class LabelChooser final : public QComboBox {
    Q_OBJECT
public:
    explicit LabelChooser(QWidget* parent);
};

namespace {

class LabelChooserAccessible final : public QAccessibleWidget {
public:
    explicit LabelChooserAccessible(QComboBox* chooser)
        : QAccessibleWidget(chooser, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text what) const override
    {
        return what == QAccessible::Value ? chooser()->currentText() : QAccessibleWidget::text(what);
    }
    // Its list, as Qt's own combo box has it.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(chooser()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child->object() == chooser()->view() ? 0 : -1;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            chooser()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    QComboBox* chooser() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* labelChooserAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(LabelChooser::staticMetaObject.className())) {
        return new LabelChooserAccessible(static_cast<LabelChooser*>(object));
    }
    return nullptr;
}

} // namespace

LabelChooser::LabelChooser(QWidget* parent)
    : QComboBox(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&labelChooserAccessible);
        return true;
    }();
    Q_UNUSED(installed)
}

namespace {

const QString title = QStringLiteral("Line Up the Printer");
// The boxes as they are named, to a screen reader and in what is said of them.
const QString rightName = QStringLiteral("Mark right of corner");
const QString belowName = QStringLiteral("Mark below corner");

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new MeasuredLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A box of millimetres that takes whatever is typed: what it holds is read,
// and told when it cannot be, rather than kept from being typed.
QLineEdit* distanceBox(const QString& objectName, const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setAccessibleName(name);
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(12);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-000.00 mm")) + 16);
    return box;
}

QString expectedText(const std::optional<QPointF>& mark, bool across, const QLocale& locale)
{
    return mark ? QStringLiteral("expected ") + inMillimetres(across ? mark->x() : mark->y(), locale) : QString();
}

} // namespace

LineUp::LineUp(PrinterInfo& info, PrinterOffsets& offsets, MessageBoxes& boxes, QWidget* parent)
    : ServerDialog(parent)
    , info_(info)
    , offsets_(offsets)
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

    // What was measured: on which label, and the two distances, each beside
    // what the page says it should be.
    measureArea_ = new QWidget(this);
    measureArea_->setObjectName(QStringLiteral("measureArea"));
    labelMeasured_ = new LabelChooser(measureArea_);
    labelMeasured_->setObjectName(QStringLiteral("labelMeasured"));
    labelMeasured_->setAccessibleName(QStringLiteral("Label measured"));
    for (const Label label : Label::all()) {
        labelMeasured_->addItem(label.spokenName(), label.index());
    }
    markRight_ = distanceBox(QStringLiteral("markRight"), rightName, measureArea_);
    markBelow_ = distanceBox(QStringLiteral("markBelow"), belowName, measureArea_);
    auto* labelCaption = plainLabel(QStringLiteral("&Label measured:"), measureArea_);
    labelCaption->setBuddy(labelMeasured_);
    auto* rightCaption = plainLabel(QStringLiteral("Mark &right of corner:"), measureArea_);
    rightCaption->setBuddy(markRight_);
    auto* belowCaption = plainLabel(QStringLiteral("Mark &below corner:"), measureArea_);
    belowCaption->setBuddy(markBelow_);
    rightExpected_ = plainLabel(QString(), measureArea_);
    rightExpected_->setObjectName(QStringLiteral("rightExpected"));
    belowExpected_ = plainLabel(QString(), measureArea_);
    belowExpected_->setObjectName(QStringLiteral("belowExpected"));
    auto* hint = plainLabel(QStringLiteral("In millimetres, less than 0 where the + lies left of the corner or above "
                                           "it."),
                            measureArea_);
    hint->setForegroundRole(QPalette::PlaceholderText);
    hint->setWordWrap(true);
    resultText_ = plainLabel(QString(), measureArea_);
    resultText_->setObjectName(QStringLiteral("resultText"));
    resultText_->setAccessibleName(QStringLiteral("What Save does"));
    resultText_->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(labelCaption, 0, 0);
    grid->addWidget(labelMeasured_, 0, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(rightCaption, 1, 0);
    grid->addWidget(markRight_, 1, 1);
    grid->addWidget(plainLabel(QStringLiteral("mm"), measureArea_), 1, 2);
    grid->addWidget(rightExpected_, 1, 3);
    grid->addWidget(belowCaption, 2, 0);
    grid->addWidget(markBelow_, 2, 1);
    grid->addWidget(plainLabel(QStringLiteral("mm"), measureArea_), 2, 2);
    grid->addWidget(belowExpected_, 2, 3);
    grid->setColumnStretch(3, 1);
    auto* measureLayout = new QVBoxLayout(measureArea_);
    measureLayout->setContentsMargins(0, 0, 0, 0);
    measureLayout->addLayout(grid);
    measureLayout->addWidget(hint);
    measureLayout->addSpacing(4);
    measureLayout->addWidget(resultText_);

    resetButton_ = makeDialogButton(this, QStringLiteral("resetButton"), QStringLiteral("R&eset"));
    resetButton_->setToolTip(QStringLiteral("Back to the printer's own margins, and no offset of its own"));
    saveButton_ = makeDialogButton(this, QStringLiteral("saveButton"), QStringLiteral("&Save"), DialogButton::Default);
    cancelButton_ = makeDialogButton(this, QStringLiteral("cancelButton"), QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerText_);
    layout->addSpacing(2);
    layout->addWidget(guideText_);
    layout->addSpacing(6);
    layout->addWidget(measureArea_);
    layout->addSpacing(6);
    layout->addLayout(buttonRow({resetButton_}, {saveButton_, cancelButton_}));
    setTabOrder(labelMeasured_, markRight_);
    setTabOrder(markRight_, markBelow_);

    connect(labelMeasured_, &QComboBox::currentIndexChanged, this, &LineUp::showExpected);
    connect(markRight_, &QLineEdit::textChanged, this, &LineUp::showPlan);
    connect(markBelow_, &QLineEdit::textChanged, this, &LineUp::showPlan);
    connect(saveButton_, &QPushButton::clicked, this, &LineUp::save);
    connect(resetButton_, &QPushButton::clicked, this, &LineUp::reset);
    connect(cancelButton_, &QPushButton::clicked, this, &LineUp::reject);

    showReadOut(printerText_, QStringLiteral("Asking the print server…"));
    setBusy(true);
    setMinimumWidth(600);
    fitHeight();
}

void LineUp::refresh()
{
    setBusy(true);
    current_ = info_.geometry();
    setBusy(false);

    showReadOut(printerText_, printerLine(current_));
    showReadOut(guideText_, lineUpGuide(current_));
    // Nothing to save for a printer that cannot be lined up; Reset stays
    // only where the user's own margins are what leaves no room.
    const bool canLineUp = !current_.unknown;
    measureArea_->setVisible(canLineUp);
    saveButton_->setVisible(canLineUp);
    resetButton_->setVisible(canLineUp || current_.unknown == Unknown::NoRoom);
    cancelButton_->setText(canLineUp ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    cancelButton_->setDefault(!canLineUp);
    // Fits the window's height to what it now shows, once: showExpected()
    // ends in showPlan(), which fits it.
    showExpected();
    if (canLineUp) {
        markRight_->setFocus();
    }
}

Label LineUp::measuredLabel() const
{
    return Label::fromIndex(labelMeasured_->currentData().toInt()).value_or(Label());
}

void LineUp::showExpected()
{
    const std::optional<QPointF> mark = markFromCorner(current_, measuredLabel());
    rightExpected_->setText(expectedText(mark, true, locale_));
    belowExpected_->setText(expectedText(mark, false, locale_));
    markRight_->setAccessibleDescription(rightExpected_->text());
    markBelow_->setAccessibleDescription(belowExpected_->text());
    showPlan();
}

std::optional<Measurement> LineUp::measurement(QString& problem) const
{
    const TypedDistance right = readDistance(markRight_->text(), locale_);
    const TypedDistance below = readDistance(markBelow_->text(), locale_);
    problem = distanceProblem(right, rightName, locale_);
    if (problem.isEmpty()) {
        problem = distanceProblem(below, belowName, locale_);
    }
    if (!problem.isEmpty()) {
        return std::nullopt;
    }
    return Measurement{measuredLabel(), right.millimetres, below.millimetres};
}

void LineUp::showPlan()
{
    showReadOut(resultText_, planText());
    fitHeight();
}

QString LineUp::planText() const
{
    if (current_.unknown) {
        return {};
    }
    // Until both distances are typed there is nothing wrong with them yet.
    if (markRight_->text().trimmed().isEmpty() || markBelow_->text().trimmed().isEmpty()) {
        return QStringLiteral("Type both distances as you measured them; what Save does shows here.");
    }
    QString problem;
    const std::optional<Measurement> measured = measurement(problem);
    if (!measured) {
        return problem;
    }
    const LineUpPlan plan = planLineUp(current_, *measured);
    const QString refusal = planRefusal(current_, plan, locale_);
    return refusal.isEmpty() ? planSentence(current_, plan, locale_) : refusal;
}

void LineUp::fitHeight()
{
    // The wrapped lines take the height they need at the window's width, no
    // more: a window that lost the distances to measure shrinks. The layouts
    // first take in the controls and words just shown, hidden or changed,
    // the inner one before the outer, which asks it.
    measureArea_->layout()->activate();
    measureArea_->updateGeometry();
    layout()->activate();
    const int width = isVisible() ? this->width() : minimumWidth();
    resize(width, heightForWidth(width));
}

void LineUp::enableControls(bool enabled)
{
    measureArea_->setEnabled(enabled);
    saveButton_->setEnabled(enabled);
    resetButton_->setEnabled(enabled);
    cancelButton_->setEnabled(enabled);
}

void LineUp::save()
{
    QString problem;
    const std::optional<Measurement> measured = measurement(problem);
    if (!measured) {
        boxes_.show(problem, title, StyleMessage);
        return;
    }
    const LineUpPlan plan = planLineUp(current_, *measured);
    if (const QString refusal = planRefusal(current_, plan, locale_); !refusal.isEmpty()) {
        boxes_.show(refusal, title, StyleMessage);
        return;
    }
    if (apply(plan)) {
        accept();
    }
}

void LineUp::reset()
{
    if (!apply(std::nullopt)) {
        return;
    }
    {
        const QSignalBlocker blockRight(markRight_);
        const QSignalBlocker blockBelow(markBelow_);
        markRight_->clear();
        markBelow_->clear();
    }
    refresh();
}

bool LineUp::apply(const std::optional<LineUpPlan>& plan)
{
    // Save and Reset both end here: the offset first, into Quillet's own
    // settings, then the margins through the print server; when those fail
    // the offset goes back to what it was, so the two always match. The
    // print server writes while the window's events go on, so the window is
    // busy: no second press, no close.
    const QString& printer = current_.printer;
    const QPointF before = current_.offset;
    if (!offsets_.setOffset(printer, plan ? std::optional(plan->offset) : std::nullopt)) {
        boxes_.show(offsetNotKeptMessage(), title, StyleMessage);
        return false;
    }
    setBusy(true);
    const OptionsOutcome outcome =
        plan ? info_.setPageOffsets(printer, plan->margins.left, plan->margins.top, plan->margins.right)
             : info_.setPageOffsets(printer, std::nullopt, std::nullopt, std::nullopt);
    setBusy(false);
    if (outcome.status != OptionsOutcome::Status::Saved) {
        offsets_.setOffset(printer, before.isNull() ? std::nullopt : std::optional(before));
        boxes_.show(offsetsMessage(outcome), title, StyleMessage);
        return false;
    }
    emit offsetsChanged();
    return true;
}

} // namespace quillet

#include "lineup.moc"
