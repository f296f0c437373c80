// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window Main holds the label job in its controls: the disk name in ndisk,
// the entries in files, the comments in txtcomm1, and the chosen label in
// colpos and linepos. Every command is a handler of this window: it reads the
// controls, calls the page, printing or platform code, and reports through
// showmsg(). The platform (boxes, printer, volumes, first-start flag, sheet
// store) comes in by reference, so the window runs in tests with fakes.
// Quillet's printer is a QuilletPrinter: every print and every question of
// where the page lands goes through it. The sheet in its tray is a
// SheetTray: the window shows it on the position buttons and in the Preview,
// and chooses the label it names.
//
// Modes only change which controls are visible: compose mode and file-picking
// mode share the comment area; disclaimer mode lies over either.

#include "platform/platform.h"
#include "printing/labelpage.h"
#include "printing/printer.h"
#include "session/picker.h"
#include "session/quilletprinter.h"
#include "session/sheettray.h"
#include "sheet/labels.h"
#include "sheet/printergeometry.h"
#include "views/positionbutton.h"
#include "windows/printedlabels.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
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
class QRadioButton;

namespace quillet {

class DirectoryList;
class EntryList;
class FileList;
class Preview;
class SeveralLabels;

class Main final : public QMainWindow {
    Q_OBJECT
public:
    explicit Main(const Platform& platform, QWidget* parent = nullptr);
    ~Main() override;

    // Window modes.
    void enterFilePickingMode();
    void enterComposeMode();
    void enterDisclaimerMode();
    void leaveDisclaimerMode();

    // The label job as it stands in the controls.
    LabelJob labelJob() const;

    void showmsg();

    // Handlers, named after control and event.
    void Form_Load();
    void Optlabel_Click(int index);
    void cmdprint_Click();
    void cmdselfile_Click();
    void cmdok_Click();
    void drive_Change();
    void drivedir_Change(const QByteArray& directory);
    void listfile_Unreadable(const QString& path, const QString& reason);
    void cmdadd_Click();
    void cmdremove_Click();
    void cmdreset_Click();
    void cmdexit_Click();
    void munalp_Click();
    void mnunewsheet_Click();
    void mnumarkused_Click();
    void mnumarkfree_Click();
    void mnupreview_Click();
    void previewprint_Click(); // the Preview's Print
    void mnualign_Click();
    void mnulineup_Click();
    void mnuchooseprinter_Click();
    void mnuseveral_Click();
    void severalprint_Click(const QList<Label>& labels); // Several Labels' Print
    void mnuprinted_Click();
    void cmdagre_Click();
    void Cmdnoagre_Click();
    void showdisc();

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
    void fixSize();

    // The groups of controls the modes show and hide.
    std::vector<QWidget*> pickerControls() const;
    std::vector<QWidget*> commentControls() const;
    std::vector<QWidget*> disclaimerControls() const;
    std::vector<QWidget*> sheetControls() const;

    // Shows a step of the picker in its lists, and tells its notices.
    void showPicker(PickerStep step);

    // The Mark Label items: the one that applies to the chosen label.
    void showMarkItems();
    void setSheetMenuEnabled(bool enabled);

    // Selects the button of `label` and chooses it, as a click does.
    void chooseLabel(Label label);
    Label chosenLabel() const;
    // The position buttons and the Preview show which labels are used.
    void showSheet();
    // The reminder of how to load the sheet, before anything is printed.
    void showChecklist();
    // Runs `print` with Print and Clear out of reach meanwhile, and tells
    // what went wrong; true when the print server took the job.
    bool send(const std::function<PrintOutcome()>& print, Printed what = Printed::Label);
    // What Print and Several Labels do once Yes is answered: the used-label
    // question, the refusal of a label with no name, `sendPage` given the
    // job, and once the server has taken it, each of `labels` kept in the
    // catalogue and counted as used; true then.
    bool printOn(const QList<Label>& labels, const std::function<PrintOutcome(const LabelJob&)>& sendPage);
    // The preview, while it shows, follows the job and the sheet.
    void updatePreview();
    // The job and the sheet as they are now, to the Preview, shown or not.
    void givePreviewTheJob();
    // Where Quillet's printer puts the page now, its own offset included;
    // the window goes on while the print server answers.
    PrinterGeometry printerGeometry();
    // Quillet prints on another printer: its sheet shows, and the Preview
    // asks again where the page lands.
    void printerChanged();
    // The printer chosen was found gone; the default is Quillet's again.
    void printerFellBack(const QString& gone);

    Platform platform_;
    // Declared after platform_, whose seams they keep.
    QuilletPrinter printer_{platform_.printerChoice, platform_.printer, platform_.printerInfo};
    SheetTray tray_{platform_.sheet, platform_.boxes};
    Picker picker_{platform_.volumes};
    Preview* preview_ = nullptr;                     // built when first opened
    QPointer<SeveralLabels> several_;                // while Several Labels is open
    std::vector<QPointer<QWidget>> underDisclaimer_; // disabled while the disclaimer shows
    QButtonGroup* labelGroup_ = nullptr;
    bool printing_ = false;
    bool askingForPreview_ = false; // the Preview's Print waits for the print server's answer
    bool closing_ = false;
    bool askForNewSheet_ = false; // the sheet was full at start: asked once the window shows

    // Every label printed, and the window that shows them, built when first opened.
    CatalogueKeeper catalogue_{platform_.catalogue, platform_.boxes};
    PrintedLabels* printedLabels_ = nullptr;
};

} // namespace quillet
