// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/preview.h"

#include "views/formcontrols.h"
#include "views/readout.h"
#include "views/sheetview.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <utility>

namespace quillet {

namespace {

// How a read-out line shows its words: the Fit and Printer lines wrap and can
// be selected and copied, the Fit line (the verdict) in bold; a caption is one
// short line.
enum class ReadOut { Caption, Line, Verdict };

// An empty accessible name leaves the label's text as its name.
QLabel* readOut(ReadOut kind, const QString& objectName, const QString& accessibleName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    if (!accessibleName.isEmpty()) {
        label->setAccessibleName(accessibleName);
    }
    label->setTextFormat(Qt::PlainText);
    if (kind != ReadOut::Caption) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    if (kind == ReadOut::Verdict) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    return label;
}

} // namespace

Preview::Preview(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QStringLiteral("Preview"));

    sheetView_ = new SheetView(scene_, Zoom::Paper, this);
    sheetView_->setObjectName(QStringLiteral("sheetView"));
    sheetView_->setAccessibleName(QStringLiteral("Sheet"));
    labelView_ = new SheetView(scene_, Zoom::Label, this);
    labelView_->setObjectName(QStringLiteral("labelView"));
    labelView_->setAccessibleName(QStringLiteral("Label"));

    QLabel* sheetCaption = readOut(ReadOut::Caption, QStringLiteral("sheetCaption"), {}, this);
    sheetCaption->setText(QStringLiteral("The sheet"));
    labelCaption_ = readOut(ReadOut::Caption, QStringLiteral("labelCaption"), {}, this);
    fitText_ = readOut(ReadOut::Verdict, QStringLiteral("fitText"), QStringLiteral("Fit"), this);
    printerText_ = readOut(ReadOut::Line, QStringLiteral("printerText"), QStringLiteral("Printer"), this);

    printButton_ = makeDialogButton(this, QStringLiteral("printButton"), QStringLiteral("&Print"));
    closeButton_ = makeDialogButton(this, QStringLiteral("closeButton"), QStringLiteral("&Close"));

    auto* sheetColumn = new QVBoxLayout;
    sheetColumn->addWidget(sheetCaption);
    sheetColumn->addWidget(sheetView_, 1);
    auto* labelColumn = new QVBoxLayout;
    labelColumn->addWidget(labelCaption_);
    labelColumn->addWidget(labelView_, 1);
    auto* views = new QHBoxLayout;
    views->addLayout(sheetColumn, 276);
    views->addLayout(labelColumn, 344);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(views, 1);
    layout->addWidget(fitText_);
    layout->addWidget(printerText_);
    layout->addLayout(buttonRow({}, {printButton_, closeButton_}));

    connect(printButton_, &QPushButton::clicked, this, &Preview::printRequested);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);

    showScene(sheetScene(pages_, std::nullopt, scene_.used), PrinterLine::Update);
}

void Preview::setPages(const QList<ChosenPage>& pages)
{
    pages_ = pages;
    showScene(sheetScene(pages_, scene_.printer, scene_.used, diskSheetLetter, &lines_), PrinterLine::Keep);
}

void Preview::setPrinterGeometry(const PrinterGeometry& geometry)
{
    showScene(sheetScene(pages_, geometry, scene_.used, diskSheetLetter, &lines_), PrinterLine::Update);
}

void Preview::setUsed(const SheetState& used)
{
    // Which labels are used changes the drawing, not where the text lands;
    // the main window gives them with every keystroke, mostly unchanged.
    if (used == scene_.used) {
        return;
    }
    SheetScene scene = scene_;
    scene.used = used;
    showScene(std::move(scene), PrinterLine::Keep);
}

void Preview::showScene(SheetScene scene, PrinterLine printerLine)
{
    const SheetScene before = std::exchange(scene_, std::move(scene));
    showReadOut(fitText_, fitText(scene_));
    if (printerLine == PrinterLine::Update) {
        showReadOut(printerText_, printerText(scene_));
    }
    labelCaption_->setText(labelCaption(scene_));
    const std::optional<QList<PlacedCharacter>> changed = changedCharacters(before, scene_);
    // The sheet's description names the labels chosen and used: when only
    // characters changed, it says what it said.
    if (!changed || sheetView_->accessibleDescription().isEmpty()) {
        sheetView_->setAccessibleDescription(sceneDescription(scene_, Zoom::Paper));
    }
    labelView_->setAccessibleDescription(sceneDescription(scene_, Zoom::Label));
    sheetView_->showChange(changed);
    labelView_->showChange(changed);
}

} // namespace quillet
