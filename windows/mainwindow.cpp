// SPDX-License-Identifier: GPL-3.0-or-later
// What the window Main does: its wiring, its modes and its handlers. How it
// looks is in mainform.cpp; what it does to print in mainprint.cpp; the sheet
// in the tray on its buttons and menu in mainsheet.cpp. The Sheet menu's
// windows are opened by the keepers Main holds (jobpreview.h,
// severalkeeper.h, printerwindows.h).

#include "windows/mainwindow.h"

#include "platform/messagestyle.h"
#include "sheet/labels.h"
#include "text/text.h"
#include "views/directorylist.h"
#include "views/entrylist.h"
#include "views/filelist.h"
#include "views/formcontrols.h"
#include "windows/disclaimer.h"
#include "windows/formtexts.h"
#include "windows/pickermode.h"
#include "windows/preview.h"
#include "windows/printedlabels.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace quillet {

namespace {

const QString version = QStringLiteral(QUILLET_VERSION);

} // namespace

void Main::connectHandlers()
{
    // Toggled, not clicked: a button chosen by keyboard, by an accessibility
    // client or from code chooses its label just as a click does.
    connect(labelGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            Optlabel_Click(id);
        }
    });
    // Each button and each item of the menus to the handler named after it.
    using Handler = void (Main::*)();
    const std::pair<QPushButton*, Handler> buttons[] = {
        {cmdprint, &Main::cmdprint_Click}, {cmdselfile, &Main::cmdselfile_Click}, {cmdok, &Main::cmdok_Click},
        {cmdadd, &Main::cmdadd_Click},     {cmdremove, &Main::cmdremove_Click},   {cmdreset, &Main::cmdreset_Click},
        {cmdexit, &Main::cmdexit_Click},   {cmdagre, &Main::cmdagre_Click},       {Cmdnoagre, &Main::Cmdnoagre_Click},
    };
    for (const auto& [button, handler] : buttons) {
        connect(button, &QPushButton::clicked, this, handler);
    }
    const std::pair<QAction*, Handler> items[] = {
        {munalp, &Main::munalp_Click},
        {mnupreview, &Main::mnupreview_Click},
        {mnualign, &Main::mnualign_Click},
        {mnulineup, &Main::mnulineup_Click},
        {mnuchooseprinter, &Main::mnuchooseprinter_Click},
        {mnuseveral, &Main::mnuseveral_Click},
        {mnumarkused, &Main::mnumarkused_Click},
        {mnumarkfree, &Main::mnumarkfree_Click},
        {mnunewsheet, &Main::mnunewsheet_Click},
        {mnuprinted, &Main::mnuprinted_Click},
    };
    for (const auto& [item, handler] : items) {
        connect(item, &QAction::triggered, this, handler);
    }
    connect(drive, &QComboBox::currentIndexChanged, this, &Main::drive_Change);
    connect(drivedir, &DirectoryList::opened, this, &Main::drivedir_Change);
    // The session's objects, and the windows beside the form.
    connect(&tray_, &SheetTray::changed, this, &Main::tray_Change);
    connect(&printer_, &QuilletPrinter::changed, this, &Main::printer_Change);
    connect(&printer_, &QuilletPrinter::fellBack, this, &Main::printer_FallBack);
    connect(&flow_, &PrintFlow::sendingChanged, this, &Main::flow_Sending);
    connect(&flow_, &PrintFlow::sent, this, &Main::flow_Sent);
    connect(&preview_, &JobPreview::printConfirmed, this, &Main::previewprint_Click);
    connect(&several_, &SeveralLabelsKeeper::printRequested, this, &Main::severalprint_Click);
    // What the preview shows follows the job as it is typed and chosen, and
    // the labels Several Labels checks.
    connect(&several_, &SeveralLabelsKeeper::labelsChanged, &preview_, &JobPreview::follow);
    connect(ndisk, &QLineEdit::textChanged, &preview_, &JobPreview::follow);
    for (QLineEdit* comment : txtcomm1) {
        connect(comment, &QLineEdit::textChanged, &preview_, &JobPreview::follow);
    }
    connect(files->model(), &QAbstractItemModel::rowsInserted, &preview_, &JobPreview::follow);
    connect(files->model(), &QAbstractItemModel::rowsRemoved, &preview_, &JobPreview::follow);
    connect(files->model(), &QAbstractItemModel::modelReset, &preview_, &JobPreview::follow);
    // The preview, if open, shows where the printer puts the page once it is lined up anew.
    connect(&printerWindows_, &PrinterWindows::offsetsChanged, &preview_, &JobPreview::askThePrinter);
}

void Main::Form_Load()
{
    crlf = quillet::crlf;
    linepos = 3;
    colpos = 0;
    txtver->setText(QStringLiteral("V ") + version);
    // The sheet in the tray of Quillet's printer as it was left: its used
    // labels shown, the first free one chosen (the top left on a new sheet).
    printer_.load();
    tray_.load(printer_.chosen());
    chooseLabel(tray_.firstFree());
    if (!platform_.firstStart.isSet()) {
        showdisc();
    }
    // A full sheet left in the tray: asked about once the window shows, rather
    // than quietly choosing a used label.
    askForNewSheet_ = tray_.sheet().isFull();
}

Main::~Main()
{
    platform_.volumes.watch({});
    // The controls go after this body has run, and what they signal as they
    // go (a list's model emptied) must not reach a window that is no longer one.
    for (QObject* control : findChildren<QObject*>()) {
        control->disconnect(this);
    }
}

LabelJob Main::labelJob() const
{
    LabelJob job;
    job.column = colpos;
    job.line = linepos;
    job.diskName = ndisk->text();
    for (int i = 0; i < printLines; ++i) {
        const auto at = static_cast<std::size_t>(i);
        job.entries.at(at) = i < files->count() ? files->item(i)->text() : QString();
        job.comments.at(at) = txtcomm1.at(at)->text();
    }
    return job;
}

void Main::showmsg() { platform_.boxes.show(msgtext, QStringLiteral("System Message"), StyleMessage); }

void Main::showmsg(const QString& text)
{
    msgtext = text;
    showmsg();
}

// Label position

void Main::Optlabel_Click(int index)
{
    const std::optional<Label> label = Label::ofButton(index);
    if (!label) {
        return;
    }
    colpos = label->pageColumn();
    linepos = label->pageLine();
    // The caption's mnemonic reaches the chosen button.
    labelopt->setBuddy(Optlabel.at(static_cast<std::size_t>(index)));
    showMarkItems();
    preview_.follow();
}

void Main::chooseLabel(Label label)
{
    {
        const QSignalBlocker block(labelGroup_);
        Optlabel.at(static_cast<std::size_t>(label.button()))->setChecked(true);
    }
    Optlabel_Click(label.button());
}

// The sheet in the tray

Label Main::chosenLabel() const { return Label::atPage(colpos, linepos).value_or(Label()); }

void Main::mnuprinted_Click()
{
    if (printedLabels_ == nullptr) {
        printedLabels_ = new PrintedLabels(catalogue_, platform_.boxes, this);
        // Into the job's own controls; the chosen label stays the next free one.
        connect(printedLabels_, &PrintedLabels::openRequested, this,
                [this](const PrintedLabel& label) { putInControls(label, ndisk, files, txtcomm1); });
    }
    printedLabels_->showLabels();
}

// File picking

void Main::cmdselfile_Click() { picking_->start(platform_.currentDirectory); }

void Main::cmdok_Click() { picking_->finish(); }

void Main::drive_Change() { picking_->chooseVolume(drive->currentText()); }

void Main::drivedir_Change(const QByteArray& directory) { picking_->openDirectory(directory); }

void Main::cmdadd_Click() { picking_->add(); }

void Main::cmdremove_Click() { files->removeSelected(); }

// Clear, exit and about

void Main::cmdreset_Click()
{
    if (platform_.boxes.show(QStringLiteral("Clear all data?"), QStringLiteral("Comfirmation"), StyleConfirmClear)
        == AnswerNo) {
        return;
    }
    files->clear();
    ndisk->clear();
    picking_->showRoot();
    for (QLineEdit* comment : txtcomm1) {
        comment->clear();
    }
    cmdok_Click();
    // The sheet keeps its used labels: the first free one is chosen.
    chooseLabel(tray_.firstFree());
}

void Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Under the disclaimer the question waits for I Agree.
    if (askForNewSheet_ && !txtdisc->isVisibleTo(this)) {
        askForNewSheet_ = false;
        QTimer::singleShot(0, this, &Main::mnunewsheet_Click);
    }
}

void Main::closeEvent(QCloseEvent* event)
{
    flow_.cancel();
    QMainWindow::closeEvent(event);
}

void Main::cmdexit_Click()
{
    if (platform_.boxes.show(QStringLiteral("Exit Quillet?"), QStringLiteral("Comfirmation of exit"), StyleConfirmExit)
        == AnswerYes) {
        close();
    }
}

void Main::munalp_Click() { showmsg(aboutText(version)); }

// Disclaimer

void Main::showdisc() { disclaimer_->show(platform_.currentDirectory); }

void Main::cmdagre_Click()
{
    disclaimer_->agree();
    showMarkItems();
    if (askForNewSheet_) {
        askForNewSheet_ = false;
        mnunewsheet_Click();
    }
}

void Main::Cmdnoagre_Click()
{
    disclaimer_->refuse();
    close();
}

} // namespace quillet
