// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window Main holds the label job in its controls: the disk name in ndisk,
// the entries in files, the comments in txtcomm1, and the chosen label in
// colpos and linepos. Every command is a handler of this window: it reads the
// controls, hands them to the session's objects, and words what they answer
// through showmsg(). The platform (boxes, printer, volumes, first-start flag,
// sheet store ...) comes in by reference, so the window runs in tests with
// fakes. The session's objects do the work: QuilletPrinter (every print and
// every question of where the page lands), SheetTray (the sheet shown on the
// position buttons and in the Preview), Picker (the three lists), the
// CatalogueKeeper, and PrintFlow (what a print does once asked for). The
// Sheet menu's windows are opened and kept in step by keepers beside it
// (JobPreview, SeveralLabelsKeeper, PrinterWindows), which read the form
// through JobForm.
//
// Modes only change which controls are visible, each shown and hidden by an
// object of its own: compose mode and file-picking mode (PickerMode) share
// the comment area; disclaimer mode (DisclaimerMode) lies over either.
// Controls of neither group keep their state.

#include "platform/platform.h"
#include "printing/labelpage.h"
#include "printing/printer.h"
#include "session/cataloguekeeper.h"
#include "session/jobform.h"
#include "session/picker.h"
#include "session/printflow.h"
#include "session/quilletprinter.h"
#include "session/sheettray.h"
#include "sheet/labels.h"
#include "views/positionbutton.h"
#include "windows/jobpreview.h"
#include "windows/printerwindows.h"
#include "windows/severalkeeper.h"

#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace quillet {

class DirectoryList;
class DisclaimerMode;
class EntryList;
class FileList;
class PickerMode;
class PrintedLabels;

class Main final : public QMainWindow, public JobForm {
    Q_OBJECT
public:
    explicit Main(const Platform& platform, QWidget* parent = nullptr);
    ~Main() override;

    // The label job as it stands in the controls, and the label chosen.
    LabelJob labelJob() const override;
    Label chosenLabel() const override;

    void showmsg();
    void showmsg(const QString& text); // as msgtext

    // Handlers, named after control and event.
    void Form_Load();
    void Optlabel_Click(int index);
    void cmdprint_Click();
    void cmdselfile_Click();
    void cmdok_Click();
    void drive_Change();
    void drivedir_Change(const QByteArray& directory);
    void cmdadd_Click();
    void cmdremove_Click();
    void cmdreset_Click();
    void cmdexit_Click();
    void munalp_Click();
    void mnunewsheet_Click();
    void mnumarkused_Click();
    void mnumarkfree_Click();
    void mnupreview_Click();
    void previewprint_Click(); // the Preview's Print, for the page it shows
    void mnualign_Click();
    void mnulineup_Click();
    void mnuchooseprinter_Click();
    void mnuseveral_Click();
    void severalprint_Click(const QList<Label>& labels); // Several Labels' Print
    void mnuprinted_Click();
    void cmdagre_Click();
    void Cmdnoagre_Click();
    void showdisc();
    // The session's: the sheet in the tray, Quillet's printer, a print.
    void tray_Change();
    void printer_Change();
    void printer_FallBack(const QString& gone);
    void flow_Sending(bool sending);
    void flow_Sent(const PrintOutcome& outcome, Printed what);

    // Controls keep the form's names; tests and accessibility clients find them by objectName.
    // clang-format off
    QLabel*                       Image1     = nullptr;
    QLabel*                       labname    = nullptr;
    QLabel*                       txtver     = nullptr;
    QLabel*                       Labdname   = nullptr;
    QLineEdit*                    ndisk      = nullptr;
    QLabel*                       labelopt   = nullptr;
    std::array<QFrame*, 4>        Line       {}; // Line1 to Line4
    std::array<PositionButton*, Label::count> Optlabel {}; // in the order of their buttons
    QPushButton*                  cmdselfile = nullptr;
    QPushButton*                  cmdprint   = nullptr;
    QPushButton*                  cmdreset   = nullptr;
    QPushButton*                  cmdexit    = nullptr;
    QLabel*                       labselname = nullptr;
    EntryList*                    files      = nullptr;
    QLabel*                       labcomm    = nullptr;
    QLabel*                       dirdef     = nullptr;
    std::array<QLabel*, 10>       labline    {};
    std::array<QLineEdit*, 10>    txtcomm1   {};
    QPushButton*                  cmdadd     = nullptr;
    QPushButton*                  cmdremove  = nullptr;
    QPushButton*                  cmdok      = nullptr;
    FileList*                     listfile   = nullptr;
    QComboBox*                    drive      = nullptr;
    DirectoryList*                drivedir   = nullptr;
    QPlainTextEdit*               txtdisc    = nullptr;
    QPushButton*                  cmdagre    = nullptr;
    QPushButton*                  Cmdnoagre  = nullptr;
    QMenu*                        mnuabout   = nullptr;
    QAction*                      munalp     = nullptr;
    // The sheet in the tray, beyond the form's own menu.
    QMenu*                        mnusheet    = nullptr;
    QAction*                      mnupreview  = nullptr;
    QAction*                      mnualign    = nullptr;
    QAction*                      mnulineup   = nullptr;
    QAction*                      mnuchooseprinter = nullptr;
    QAction*                      mnuseveral  = nullptr;
    QAction*                      mnumarkused = nullptr;
    QAction*                      mnumarkfree = nullptr;
    QAction*                      mnunewsheet = nullptr;
    // Every label printed.
    QMenu*                        mnulabels   = nullptr;
    QAction*                      mnuprinted  = nullptr;
    // clang-format on

    // The message shown by showmsg(), its line break, and the chosen label's
    // offsets on the page; every handler reads and writes them directly.
    QString msgtext;
    QString crlf;
    int colpos = 0;
    int linepos = 3;

protected:
    // Closing the window while a label is on its way cancels the job.
    void closeEvent(QCloseEvent* event) override;
    // A full sheet left in the tray is asked about once the window shows.
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void setAccessibleNames();
    void setTabOrder();
    void connectHandlers();

    // The Mark Label items: the one that applies to the chosen label.
    void showMarkItems();
    // Selects the button of `label` and chooses it, as a click does.
    void chooseLabel(Label label);
    // The checklist, then `question`; true unless answered No.
    bool confirmPrint(const QString& question);
    // Words what a print came to and chooses the next label; true when the job was taken.
    bool tell(const PrintFlow::Result& result);

    Platform platform_;
    // Declared after platform_, whose seams they keep.
    QuilletPrinter printer_{platform_.printerChoice, platform_.printer, platform_.printerInfo,
                            platform_.printerOffsets};
    SheetTray tray_{platform_.sheet, platform_.boxes};
    Picker picker_{platform_.volumes, readDirectory};
    CatalogueKeeper catalogue_{platform_.catalogue, platform_.boxes};
    PrintFlow flow_{printer_, tray_, catalogue_};
    // The Sheet menu's windows.
    SeveralLabelsKeeper several_{this, tray_, *this};
    JobPreview preview_{this, printer_, tray_, flow_, *this, several_};
    PrinterWindows printerWindows_{this, printer_, platform_.printerOffsets, platform_.boxes};
    PrintedLabels* printedLabels_ = nullptr; // built when first opened
    // The modes, each made with the controls it shows and hides.
    std::unique_ptr<PickerMode> picking_;
    std::unique_ptr<DisclaimerMode> disclaimer_;
    QButtonGroup* labelGroup_ = nullptr;
    bool askForNewSheet_ = false; // the sheet was full at start: asked once the window shows
};

} // namespace quillet
